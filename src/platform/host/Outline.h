#pragma once
// The visible screen as text: the window's tree (controllers marked where their
// views begin), the navigation and tab bars, then the alerts and sheets on screen
// and the status overlay. It is what the runner prints and what a failing test
// shows.
#include <memory>
#include <string>

class Window;
class View;

namespace Outline {
std::string of(const std::shared_ptr<Window>& window);
std::string ofView(const std::shared_ptr<View>& view);
}  // namespace Outline
