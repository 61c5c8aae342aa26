/*
 * Keeps one process-wide list of views laid over the key window, each with its owner, held weakly
 * so a view removed elsewhere simply drops out. takeAway is the one pass that prunes dead entries
 * and removes the chosen views. lay adds a cover or re-owns it, setRoot removes every cover before
 * swapping the root, and sessionEnded removes the Member ones.
 */
#include "ui/WindowCovers.h"

#include <vector>

#include "uikit/Application.h"
#include "uikit/View.h"
#include "uikit/ViewController.h"
#include "uikit/Window.h"

namespace WindowCovers {

namespace {
struct Cover {
    std::weak_ptr<View> view;
    Owner owner;
};

std::vector<Cover>& covers() {
    static std::vector<Cover> all;
    return all;
}

// Takes away the covers `goes` names (and forgets those already gone).
template <typename Goes>
void takeAway(Goes goes) {
    std::vector<Cover> kept;
    std::vector<std::shared_ptr<View>> going;
    for (auto& cover : covers()) {
        auto view = cover.view.lock();
        // A view still alive but out of any window counts as gone and is forgotten, not removed
        // again.
        if (!view || !view->window()) continue;  // gone by itself
        if (goes(cover)) going.push_back(view);
        else kept.push_back(cover);
    }
    // The list is rewritten before any chosen view is taken off its superview.
    covers() = std::move(kept);
    for (auto& view : going) view->removeFromSuperview();
}
}  // namespace

void lay(const std::shared_ptr<View>& view, Owner owner) {
    auto window = Application::shared().keyWindow();
    if (!view || !window) return;
    if (view->superview() != window) window->addSubview(view);
    // Prunes only, so the search below sees live entries.
    takeAway([](const Cover&) { return false; });
    for (auto& cover : covers())
        if (cover.view.lock() == view) {
            // One entry per view: laying a view again changes only its owner.
            cover.owner = owner;
            return;
        }
    covers().push_back({view, owner});
}

void setRoot(const std::shared_ptr<ViewController>& root) {
    auto window = Application::shared().keyWindow();
    if (!window) return;
    // Every cover goes before the root changes, so none lies over the new root.
    takeAway([](const Cover&) { return true; });
    window->setRootViewController(root);
}

void sessionEnded() {
    takeAway([](const Cover& cover) { return cover.owner == Owner::Member; });
}

}  // namespace WindowCovers
