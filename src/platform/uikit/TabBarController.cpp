/*
 * The controller holds its tabs as child controllers, a TabBar created on first use, and the
 * selected index. installSelected is the one step that brings the bar and the container view in
 * line with that state: it puts the selected tab's view behind the bar at full size and removes
 * the other tabs' views. setViewControllers and setSelectedIndex run inside Transition::run and,
 * only when the controller is visible, bracket installSelected with begin and end appearance
 * calls. tapTab wraps setSelectedIndex with the delegate's veto and notice.
 */
#include "TabBarController.h"

#include "NavigationController.h"
#include "Screen.h"
#include "Transition.h"
#include "foundation/Text.h"

// The bar spans the screen's width at its bottom, measured at the moment the bar is made.
TabBar::TabBar() : View(Rect(0, Screen::height() - TabBarController::kBarHeight, Screen::width(), TabBarController::kBarHeight)) {}

std::string TabBar::stateText() const {
    std::string s;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) s += " | ";
        // A null item shows an empty title, and the selected one is bracketed, as in A | [B] | C.
        std::string t = items[i] ? text::escapedForLine(items[i]->title) : "";
        s += ((long)i == selectedIndex ? "[" + t + "]" : t);
    }
    s += " tint=" + tintColor().describe();
    return s;
}

std::string TabBar::visibleText() const {
    std::string s;
    // Each title is followed by a space, the last one included.
    for (auto* i : items) s += (i ? i->title : "") + " ";
    return s;
}

TabBarController::TabBarController() = default;

std::shared_ptr<TabBar> TabBarController::tabBar() {
    // Created on first use by loadView, installSelected or a caller.
    if (!bar_) bar_ = make<TabBar>();
    return bar_;
}

void TabBarController::loadView() {
    auto v = make<View>(screenBounds());
    setView(v);
    v->addSubview(tabBar());
    installSelected();
}

std::vector<std::shared_ptr<ViewController>> TabBarController::visibleChildren() const {
    if (auto s = selectedViewController()) return {s};
    return {};
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    // selected_ stays 0 even with no tabs, so an empty controller gives null.
    if (selected_ < 0 || selected_ >= (long)tabs_.size()) return nullptr;
    return tabs_[selected_];
}

void TabBarController::installSelected() {
    auto bar = tabBar();
    bar->items.clear();
    // The items point at each tab's own tabBarItem and are rebuilt on every call, so they follow
    // tabs_.
    for (auto& t : tabs_) bar->items.push_back(&t->tabBarItem());
    bar->selectedIndex = selected_;
    // Before the view loads only the bar is updated; loadView calls this again.
    if (!isViewLoaded()) return;
    auto container = view();
    auto sel = selectedViewController();
    for (auto& t : tabs_)
        if (t != sel && t->isViewLoaded() && t->view()->superview() == container) t->view()->removeFromSuperview();
    if (sel) {
        auto v = sel->view();
        v->setFrame(container->bounds());
        // Inserted at index 0 so the page lies under the bar, which the last step brings to the
        // front.
        if (v->superview() != container) container->insertSubview(v, 0);
    }
    container->bringSubviewToFront(bar);
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool) {
    auto self = std::static_pointer_cast<TabBarController>(shared_from_this());
    Transition::run([self, vcs = std::move(vcs)] {
        Transition::Scope scope;
        auto from = self->selectedViewController();
        bool visible = self->isVisible();
        // Old tabs stop being children before the new ones are added, so a controller in both
        // lists is removed and then added again.
        for (auto& t : self->tabs_) t->removeFromParentViewController();
        self->tabs_.clear();
        for (auto& v : vcs) {
            self->addChildViewController(v);
            self->tabs_.push_back(v);
        }
        // The index is kept while it is still in range; for example, 3 with two new tabs becomes
        // 0.
        if (self->selected_ >= (long)self->tabs_.size() || self->selected_ < 0) self->selected_ = 0;
        auto to = self->selectedViewController();
        // Appearance calls are made only when the controller is visible and the selection changed;
        // both begins come before the views swap and both ends come after.
        if (visible && from && from != to) from->beginAppearanceTransition(false, false);
        if (visible && to && from != to) to->beginAppearanceTransition(true, false);
        self->installSelected();
        if (visible && from && from != to) from->endAppearanceTransition();
        if (visible && to && from != to) to->endAppearanceTransition();
    });
}

void TabBarController::setSelectedIndex(long index) {
    auto self = std::static_pointer_cast<TabBarController>(shared_from_this());
    Transition::run([self, index] {
        // An out-of-range index or the current one does nothing.
        if (index < 0 || index >= (long)self->tabs_.size() || index == self->selected_) return;
        Transition::Scope scope;
        auto from = self->selectedViewController();
        auto to = self->tabs_[index];
        bool visible = self->isVisible();
        // The new tab's view is asked for before any appearance call rather than first inside
        // installSelected.
        to->view();
        if (visible && from) from->beginAppearanceTransition(false, false);
        self->selected_ = index;
        if (visible) to->beginAppearanceTransition(true, false);
        self->installSelected();
        if (visible && from) from->endAppearanceTransition();
        if (visible) to->endAppearanceTransition();
    });
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& vc) {
    // No match does nothing; a controller listed twice is selected at each of its indexes in turn.
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i] == vc) setSelectedIndex((long)i);
}

bool TabBarController::tapTab(long index) {
    if (index < 0 || index >= (long)tabs_.size()) return false;
    // Holds the controller while the delegate runs.
    auto keep = shared_from_this();
    auto target = tabs_[index];
    // A refusal leaves everything unchanged; otherwise didSelect runs and true is returned, also
    // for a tap on the tab already selected.
    if (auto d = delegate())
        if (!d->shouldSelectViewController(*this, target)) return false;
    setSelectedIndex(index);
    if (auto d = delegate()) d->didSelectViewController(*this, target);
    return true;
}

void TabBarController::layoutPages() {
    // The selected page is resized only while its view sits in the container.
    if (isViewLoaded())
        if (auto sel = selectedViewController(); sel && sel->isViewLoaded() && sel->view()->superview() == view())
            sel->view()->setFrame(view()->bounds());
    ViewController::layoutPages();
}

bool TabBarController::tabBarVisible() const {
    auto sel = selectedViewController();
    // The stack's root is exempt: only pages pushed above it hide the bar.
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(sel)) {
        for (auto& vc : nav->viewControllers())
            if (vc->hidesBottomBarWhenPushed && vc != nav->viewControllers().front()) return false;
    }
    return true;
}

// Reports the base ViewController's class name.
std::string TabBarController::className() const { return ViewController::className(); }
