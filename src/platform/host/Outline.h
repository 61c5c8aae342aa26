#pragma once
// The visible screen as text: the window's tree (controllers marked where their
// views begin), the navigation and tab bars, then the alerts and sheets on screen
// and the status overlay. It is what the runner prints and what a failing test
// shows.
//
// One view, alert or sheet is one line, whatever its texts hold: the texts come
// from the service, and one holding a line break, a terminal's escape sequence or
// a right-to-left override must not print a line (or hide one) that a reader or
// a script would take for the app's own. Every line is therefore printed through
// escaped(): control characters as `\n`, `\t`, `\r` or `\xNN`, and the invisible
// format characters (bidirectional overrides and isolates, zero-width ones, the
// line and paragraph separators) as `\u202e`-style escapes.
#include <memory>
#include <string>
#include <string_view>

class Window;
class View;

namespace Outline {
std::string of(const std::shared_ptr<Window>& window);
std::string ofView(const std::shared_ptr<View>& view);
// The text with what could break or disguise a line escaped (see above); bytes
// that are not UTF-8 as `\xNN`. Everything else, quotes and backslashes too, as it is.
std::string escaped(std::string_view text);
}  // namespace Outline
