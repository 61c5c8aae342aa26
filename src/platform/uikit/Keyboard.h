#pragma once
// The on-screen keyboard, as far as pages see it: its frame-change notice.
//
// The keyboard comes up when a text field begins editing, and goes down when the
// field being edited ends editing without another one taking over. Moving from one
// field to another keeps it up, and its notice comes again for the new field (its
// end frame the same), as on the phone: a page that moves for one field hears it
// whichever field was edited before. Each time, the default NotificationCenter gets
// "UIKeyboardWillChangeFrameNotification" with a userInfo object holding the end
// frame (in screen coordinates) under kFrameEndUserInfoKey and the animation's
// duration in seconds under kAnimationDurationUserInfoKey. Up, the keyboard
// covers the bottom `height()` points of the screen across its width; down, the
// same frame lies just below the screen. TextField drives it; nothing else needs to.
#include "Geometry.h"
#include "foundation/Value.h"

namespace Keyboard {
inline constexpr const char* kWillChangeFrameNotification = "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* kFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* kAnimationDurationUserInfoKey = "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr double kAnimationDuration = 0.25;

// The keyboard's height in points (the phone's portrait keyboard).
double height();
// The frame it has when up, and when down.
Rect shownFrame();
Rect hiddenFrame();

// Posted by TextField.
void willShow();
void willHide();

// Reading a notice's userInfo: the end frame (an empty rect when missing) and
// the duration (0 when missing).
Rect endFrame(const Value& userInfo);
double animationDuration(const Value& userInfo);
}  // namespace Keyboard
