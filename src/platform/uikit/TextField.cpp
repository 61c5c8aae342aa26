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
    const bool keyboardUp = FirstResponder::current() != nullptr;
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
    // As on the phone, the keyboard's notice follows the delegate's did-begin.
    if (!keyboardUp) Keyboard::willShow();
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
