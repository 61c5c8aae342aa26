#include "TextField.h"

#include "Keyboard.h"
#include "Window.h"
#include "foundation/Text.h"

namespace {
std::weak_ptr<View> g_firstResponder;
// True while a field that is about to begin editing takes over from the one being
// edited: the keyboard stays up, so the outgoing field posts no frame change.
bool g_handingOver = false;

// An input view stands in for the keyboard: at the bottom of the window, as wide
// as it, while its field is being edited.
void showInputView(const std::shared_ptr<View>& inputView, const std::shared_ptr<Window>& window) {
    if (!inputView || !window) return;
    const Rect screen = window->bounds();
    const double height = inputView->frame().height() > 0 ? inputView->frame().height() : 216;
    inputView->setFrame(Rect(0, screen.height() - height, screen.width(), height));
    window->addSubview(inputView);
}

void hideInputView(const std::shared_ptr<View>& inputView) {
    if (inputView && std::dynamic_pointer_cast<Window>(inputView->superview())) inputView->removeFromSuperview();
}

// The byte count of the last character when the text ends in a well-formed UTF-8
// character, else 0.
size_t lastCharacterBytes(const std::string& s) {
    size_t n = 0;
    while (n < 4 && n < s.size() && (static_cast<unsigned char>(s[s.size() - 1 - n]) & 0xC0) == 0x80) ++n;
    if (n == s.size()) return 0;
    const unsigned char lead = static_cast<unsigned char>(s[s.size() - 1 - n]);
    const size_t expected = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    return expected == n + 1 ? expected : 0;
}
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

TextField::TypingStop TextField::typingStop() const {
    for (auto p = superview(); p; p = p->superview()) {
        if (p->hidden()) return {TypingStop::Why::HolderHidden, p};
        if (!p->userInteractionEnabled()) return {TypingStop::Why::HolderTakesNoTouches, p};
    }
    if (hidden()) return {TypingStop::Why::Hidden, nullptr};
    if (!canBecomeFirstResponder()) return {TypingStop::Why::Disabled, nullptr};
    return {};
}

bool TextField::isFirstResponder() const { return FirstResponder::current().get() == this; }

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto keep = shared_from_this();
    auto d = delegate();
    if (d && !d->textFieldShouldBeginEditing(*this)) return false;
    if (auto other = FirstResponder::current()) {
        // Cleared even when the outgoing field's delegate throws: a stuck flag would
        // keep every later keyboard hidden from its observers.
        struct HandingOver {
            HandingOver() { g_handingOver = true; }
            ~HandingOver() { g_handingOver = false; }
        };
        bool resigned;
        {
            HandingOver scope;
            resigned = other->resignFirstResponder();
        }
        if (!resigned) return false;
    }
    FirstResponder::set(keep);
    showInputView(inputView, window());
    if (d) d->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(EditingDidBegin);
    // As on the phone, the keyboard's notice follows the delegate's did-begin, also
    // when the keyboard was up for another field: a page that rises for this field
    // hears it.
    Keyboard::willShow();
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    auto keep = shared_from_this();
    auto d = delegate();
    if (d && !d->textFieldShouldEndEditing(*this)) return false;
    FirstResponder::clear(this);
    hideInputView(inputView);
    if (d) d->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(EditingDidEnd);
    if (!g_handingOver && !FirstResponder::current()) Keyboard::willHide();
    return true;
}

void TextField::didMoveToWindow() {
    if (!window()) hideInputView(inputView);
}

namespace {
uint64_t lastEdit = 0;
}  // namespace

uint64_t TextField::editClock() { return lastEdit; }

void TextField::noteMemberEdit() { lastMemberEdit_ = ++lastEdit; }

void TextField::noteFilled() { lastFill_ = ++lastEdit; }

void TextField::setText(const std::string& t) {
    text_ = t;
    length_ = text::length(text_);
}

bool TextField::typeText(const std::string& s) {
    if (!isFirstResponder() && !becomeFirstResponder()) return false;
    auto keep = shared_from_this();
    if (auto d = delegate())
        if (!d->shouldChangeCharacters(*this, length_, 0, s)) return false;
    text_ += s;
    length_ += text::length(s);
    noteMemberEdit();
    sendActionsForControlEvents(EditingChanged);
    return true;
}

bool TextField::deleteBackward() {
    if (!isFirstResponder() && !becomeFirstResponder()) return false;
    auto keep = shared_from_this();
    if (length_ == 0) return false;
    // The last character whole: a character outside the basic plane takes two units.
    size_t bytes = lastCharacterBytes(text_);
    const size_t cut = bytes == 4 ? 2 : 1;
    if (auto d = delegate())
        if (!d->shouldChangeCharacters(*this, length_ - cut, cut, "")) return false;
    if (bytes == 0) {
        // Not well-formed at the end: cut it as the platform's strings would.
        std::u16string u = text::toUtf16(text_);
        u.erase(u.size() >= cut ? u.size() - cut : 0);
        setText(text::fromUtf16(u));
    } else {
        text_.erase(text_.size() - bytes);
        length_ -= cut;
    }
    noteMemberEdit();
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
    std::string shown = secureTextEntry ? std::string(length_, '*') : text_;
    std::string s = "text=" + text::quoted(shown) + " placeholder=" + text::quoted(placeholder_);
    if (secureTextEntry) s += " secure";
    if (isFirstResponder()) s += " editing";
    s += Control::stateText();
    return s;
}
