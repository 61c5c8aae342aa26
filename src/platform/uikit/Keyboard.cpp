/*
 * Computes the keyboard's up and down frames from the screen size and posts them as frame-change
 * notices; it also reads a notice's userInfo back. The frame travels as an object with x, y, width
 * and height keys, which endFrame reads again.
 */
#include "Keyboard.h"

#include "Screen.h"
#include "foundation/NotificationCenter.h"

namespace {
Value rectValue(Rect r) {
    return Value::object({{"x", r.origin.x}, {"y", r.origin.y}, {"width", r.size.width}, {"height", r.size.height}});
}

void postFrame(Rect end) {
    NotificationCenter::defaultCenter().post(
        Keyboard::kWillChangeFrameNotification,
        Value::object({{Keyboard::kFrameEndUserInfoKey, rectValue(end)},
                       {Keyboard::kAnimationDurationUserInfoKey, Keyboard::kAnimationDuration}}));
}
}  // namespace

namespace Keyboard {
double height() { return 216; }

// On a 320 × 568 screen, the frame when up is (0, 352, 320, 216) and when down is (0, 568, 320,
// 216).
Rect shownFrame() { return Rect(0, Screen::height() - height(), Screen::width(), height()); }
Rect hiddenFrame() { return Rect(0, Screen::height(), Screen::width(), height()); }

void willShow() { postFrame(shownFrame()); }
void willHide() { postFrame(hiddenFrame()); }

Rect endFrame(const Value& userInfo) {
    const Value& f = userInfo[kFrameEndUserInfoKey];
    return Rect(f["x"].doubleValue(), f["y"].doubleValue(), f["width"].doubleValue(), f["height"].doubleValue());
}

double animationDuration(const Value& userInfo) { return userInfo[kAnimationDurationUserInfoKey].doubleValue(); }
}  // namespace Keyboard
