#pragma once
// StatusOverlay: the one status overlay of the application (a HUD). Pages reach it
// through static calls; there is never more than one notice on screen, and a newer
// call replaces what is showing.
//
// Kinds of notice:
//   - a spinner with text (showWithStatus) stays until dismiss() or a newer notice;
//   - info, success, error, image and text-only notices fade by themselves after
//     0.5 s + 0.06 s per character of their text (UTF-16 units), at most 5 s. The
//     fade is a delayed task on the main run loop, so tests move it with virtual
//     time; a newer notice or dismiss() cancels the pending fade.
//
// A notice may name the page that shows it (its owner). dismiss(owner) hides only
// a notice that owner showed (or one that names no page): the late answer of a
// page the member already left does not take away what another page shows now.
// dismiss() hides whatever shows.
//
// The overlay leaves the page beneath usable: its view takes no touches and is not
// part of the window's tree. The host's outline prints view() over the window when
// isVisible(). The background colour is a setting of the overlay, not of a notice:
// once set, it holds for every later notice until reset().
#include <memory>
#include <string>

#include "uikit/Graphics.h"
#include "uikit/Label.h"
#include "uikit/View.h"

class ViewController;

class StatusOverlay {
public:
    enum class Kind { None, Spinner, Info, Success, Error, Image, Text };
    // The page that shows a notice; null for none.
    using Owner = const ViewController*;

    // Spinner with text; stays until dismissed.
    static void showWithStatus(const std::string& text, Owner owner = nullptr);
    // Self-hiding notices.
    static void showInfoWithStatus(const std::string& text, Owner owner = nullptr);
    static void showSuccessWithStatus(const std::string& text, Owner owner = nullptr);
    static void showErrorWithStatus(const std::string& text, Owner owner = nullptr);
    // An image notice; without an image it is a text-only notice.
    static void showImage(ImagePtr image, const std::string& text, Owner owner = nullptr);
    // Text-only notice.
    static void showStatus(const std::string& text, Owner owner = nullptr);
    // Hides at once (no-op when nothing shows).
    static void dismiss();
    // Hides at once when `owner` showed the notice, or when it names no page.
    static void dismiss(Owner owner);
    // The page that showed the current notice (null when hidden or none named).
    static Owner owner();

    static void setBackgroundColor(Color color);
    static Color backgroundColor();
    static Color defaultBackgroundColor() { return Color::white(1, 0.9); }

    static bool isVisible();
    static std::string text();      // text of the current notice ("" when hidden)
    static Kind kind();             // Kind::None when hidden
    static ImagePtr image();        // the picture above the text (spinner, icon or the given image)
    static std::string kindName(Kind kind);

    // How long a self-hiding notice with this text stays.
    static double displayDuration(const std::string& text);

    // The view the outline draws: className "StatusOverlay", a Label inside with
    // the text, centred on the screen, hidden while nothing shows.
    static std::shared_ptr<View> view();
    static std::shared_ptr<Label> label();

    // Back to the start: hidden, fade cancelled, default background (test hosts).
    static void reset();
};
