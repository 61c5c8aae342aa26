#include "TextField.h"

#include "foundation/Text.h"

namespace {
std::weak_ptr<View> g_firstResponder;
}

namespace FirstResponder {
std::shared_ptr<View> current() { return g_firstResponder.lock(); }
void set(const std::shared_ptr<View>& v) { g_firstResponder = v; }
void clear(const View* v) {
    if (g_firstResponder.lock().get() == v) g_firstResponder.reset();
}
}  // namespace FirstResponder

TextField::TextField() = default;
TextField::TextField(Rect frame) : Control(frame) {}

bool TextField::isFirstResponder() const { return FirstResponder::current().get() == this; }

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto keep = shared_from_this();
    auto d = delegate();
    if (d && !d->textFieldShouldBeginEditing(*this)) return false;
    if (auto other = FirstResponder::current()) {
        if (!other->resignFirstResponder()) return false;
    }
    FirstResponder::set(keep);
    if (d) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(EditingDidBegin);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    auto keep = shared_from_this();
    auto d = delegate();
    if (d && !d->textFieldShouldEndEditing(*this)) return false;
    FirstResponder::clear(this);
    if (d) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(EditingDidEnd);
    return true;
}

bool TextField::typeText(const std::string& s) {
    if (!isFirstResponder() && !becomeFirstResponder()) return false;
    auto keep = shared_from_this();
    size_t at = text::length(text_);
    if (auto d = delegate())
        if (!d->shouldChangeCharacters(*this, at, 0, s)) return false;
    text_ += s;
    sendActionsForControlEvents(EditingChanged);
    return true;
}

bool TextField::deleteBackward() {
    if (!isFirstResponder() && !becomeFirstResponder()) return false;
    auto keep = shared_from_this();
    size_t len = text::length(text_);
    if (len == 0) return false;
    // A character outside the basic plane takes two units; delete it whole.
    std::u16string u = text::toUtf16(text_);
    size_t cut = 1;
    if (u.size() >= 2 && u[u.size() - 1] >= 0xDC00 && u[u.size() - 1] <= 0xDFFF) cut = 2;
    if (auto d = delegate())
        if (!d->shouldChangeCharacters(*this, len - cut, cut, "")) return false;
    u.resize(u.size() - cut);
    text_ = text::fromUtf16(u);
    sendActionsForControlEvents(EditingChanged);
    return true;
}

bool TextField::pressReturn() {
    if (!isFirstResponder()) return false;
    auto keep = shared_from_this();
    bool result = true;
    if (auto d = delegate()) result = d->textFieldShouldReturn(*this);
    sendActionsForControlEvents(EditingDidEndOnExit);
    return result;
}

bool TextField::handleTap() {
    if (!enabled() || !userInteractionEnabled()) return false;
    return becomeFirstResponder();
}

std::string TextField::stateText() const {
    std::string shown = secureTextEntry ? std::string(text::length(text_), '*') : text_;
    std::string s = "text=\"" + shown + "\" placeholder=\"" + placeholder_ + "\"";
    if (secureTextEntry) s += " secure";
    if (isFirstResponder()) s += " editing";
    s += Control::stateText();
    return s;
}
