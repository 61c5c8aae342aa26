#include "Outline.h"

#include <sstream>
#include <string_view>

#include "components/StatusOverlay.h"
#include "foundation/Text.h"
#include "uikit/Application.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "uikit/Window.h"

namespace {

// One line of the outline, then the line's end. Each text in it was escaped where
// it was put in (quoted, or escaped for the line), once: the line is not again.
void line(std::ostringstream& out, const std::string& text) { out << text << '\n'; }

bool tabBarHidden(const View& v) {
    auto c = v.superview() ? v.superview()->owningController() : nullptr;
    auto tab = std::dynamic_pointer_cast<TabBarController>(c);
    return tab && !tab->tabBarVisible();
}

void print(std::ostringstream& out, const std::shared_ptr<View>& v, int depth) {
    if (!v || v->hidden() || v->alpha() <= 0.01) return;
    if (dynamic_cast<TabBar*>(v.get()) && tabBarHidden(*v)) return;
    std::string pad(depth * 2, ' ');
    if (auto c = v->owningController()) {
        std::string head = pad + "[" + c->className();
        if (!c->title().empty()) {
            head += ' ';
            head += text::quoted(c->title());
        }
        line(out, head + "]");
    }
    // Where the view is drawn: moved by its transform as the picture and the finger
    // place it; one that also scales or turns names the rest, which its subviews'
    // frames are drawn through.
    std::string text = pad + v->className() + " " + v->drawnFrame().describe();
    if (const Transform t = v->transform(); !t.isTranslation()) text += " transform=" + t.describe();
    std::string state = v->stateText();
    if (!state.empty()) text += " " + state;
    if (v->tag()) text += " tag=" + std::to_string(v->tag());
    if (!v->userInteractionEnabled()) text += " no-touch";
    line(out, text);
    if (auto bar = std::dynamic_pointer_cast<NavigationBar>(v); bar && bar->item) {
        auto item = bar->item;
        if (item->leftBarButtonItem && item->leftBarButtonItem->customView) {
            out << pad << "  (left item)\n";
            print(out, item->leftBarButtonItem->customView, depth + 2);
        }
        if (item->titleView) {
            out << pad << "  (title view)\n";
            print(out, item->titleView, depth + 2);
        }
        if (item->rightBarButtonItem && item->rightBarButtonItem->customView) {
            out << pad << "  (right item)\n";
            print(out, item->rightBarButtonItem->customView, depth + 2);
        }
    }
    for (auto& s : v->subviews()) print(out, s, depth + 1);
}
}  // namespace

namespace Outline {
std::string ofView(const std::shared_ptr<View>& view) {
    std::ostringstream out;
    print(out, view, 0);
    return out.str();
}

std::string of(const std::shared_ptr<Window>& window) {
    std::ostringstream out;
    if (!window) return "(no window)\n";
    window->layoutPages();
    print(out, window, 0);
    if (!window->lastTapNote().empty()) line(out, "(last tap: " + text::escapedForLine(window->lastTapNote()) + ")");
    auto& app = Application::shared();
    for (auto& a : app.alerts()) {
        std::string text = "Alert " + text::quoted(a->title()) + " " + text::quoted(a->message());
        for (auto& b : a->buttonTitles()) text += " [" + text::escapedForLine(b) + "]";
        line(out, text);
    }
    for (auto& s : app.sheets()) {
        std::string text = "ActionSheet " + text::quoted(s->title());
        for (auto& b : s->buttonTitles()) text += " [" + text::escapedForLine(b) + "]";
        line(out, text);
    }
    if (StatusOverlay::isVisible())
        line(out, std::string("StatusOverlay ") + StatusOverlay::kindName(StatusOverlay::kind()) + " " + text::quoted(StatusOverlay::text()));
    return out.str();
}
}  // namespace Outline
