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
// text::escapedForLine() (foundation/Text.h), as the log's lines are.
#include <memory>
#include <string>

class Window;
class View;

namespace Outline {
std::string of(const std::shared_ptr<Window>& window);
std::string ofView(const std::shared_ptr<View>& view);
}  // namespace Outline
