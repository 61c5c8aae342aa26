/*
 * Keeps a stack of page controllers under one navigation bar. Each push, pop and replacement is
 * queued through Transition::run, and its closure checks the stack again when it runs.
 * transition() then brackets install(), which keeps only the top page's view in the container,
 * with the appearance calls of the leaving and the arriving page. updateBar points the bar at the
 * top page's navigation item, keeps the bar in front and frames the page in layoutTopPage. There
 * the page sits between the navigation bar and a parent tab bar, or reaches under them with its
 * scroll view inset instead.
 */
#include "NavigationController.h"

#include <algorithm>

#include "Screen.h"
#include "ScrollView.h"
#include "TabBarController.h"
#include "Transition.h"
#include "foundation/Text.h"
#include "render/Render.h"

namespace {
constexpr double kBarTop = 20;
constexpr double kBarHeight = 44;
}

NavigationBar::NavigationBar() : View(Rect(0, kBarTop, Screen::width(), kBarHeight)) {}

std::string NavigationBar::stateText() const {
    std::string s;
    if (item) {
        s += "title=" + text::quoted(item->title);
        if (item->leftBarButtonItem) s += " left=" + (item->leftBarButtonItem->customView ? item->leftBarButtonItem->customView->className() : text::quoted(item->leftBarButtonItem->title));
        if (item->rightBarButtonItem) s += " right=" + (item->rightBarButtonItem->customView ? item->rightBarButtonItem->customView->className() : text::quoted(item->rightBarButtonItem->title));
    }
    if (backgroundImage) s += " background=" + backgroundImage->outlined();
    s += " titleColor=" + titleColor.describe();
    if (!translucent) s += " opaque";
    return s;
}

std::string NavigationBar::visibleText() const { return item ? item->title : ""; }

bool NavigationBar::isOpaque() const {
    if (!translucent) return true;
    if (!backgroundImage) return false;
    // Render::opaqueImage runs only when the background image pointer changes; repeated layouts
    // reuse the cached answer.
    if (probed_ != backgroundImage) {
        probed_ = backgroundImage;
        probedOpaque_ = Render::opaqueImage(backgroundImage);
    }
    return probedOpaque_;
}

NavigationController::NavigationController() {
    popGesture_ = std::make_shared<GestureRecognizer>(GestureRecognizer::Kind::EdgePan);
}

std::shared_ptr<NavigationController> NavigationController::withRoot(const std::shared_ptr<ViewController>& root) {
    return makeWithRoot<NavigationController>(root);
}

std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
    if (!bar_) bar_ = make<NavigationBar>();
    return bar_;
}

void NavigationController::loadView() {
    auto v = make<View>(screenBounds());
    setView(v);
    v->addSubview(navigationBar());
    // Pages set before the view loaded have no view in the tree yet; the top one gets it here.
    if (auto top = topViewController()) install(top);
}

void NavigationController::viewDidLoad() {}

std::vector<std::shared_ptr<ViewController>> NavigationController::visibleChildren() const {
    if (stack_.empty()) return {};
    return {stack_.back()};
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    if (!top) return nullptr;
    std::shared_ptr<ViewController> v = top;
    while (auto p = v->presentedViewController()) v = p;
    return v;
}

void NavigationController::install(const std::shared_ptr<ViewController>& vc) {
    // Before the stack's view loads nothing is put in; loadView installs the top page later.
    if (!isViewLoaded()) return;
    auto container = view();
    // Only the top page's view is in the tree.
    for (auto& other : stack_)
        if (other != vc && other->isViewLoaded() && other->view()->superview() == container) other->view()->removeFromSuperview();
    auto v = vc->view();
    // Index 0 keeps the page behind the bar, which updateBar also brings to the front.
    if (v->superview() != container) container->insertSubview(v, 0);
    updateBar();
}

void NavigationController::layoutPages() {
    layoutTopPage();
    ViewController::layoutPages();
}

void NavigationController::layoutTopPage() {
    auto top = topViewController();
    if (!top || !isViewLoaded() || !top->isViewLoaded()) return;
    auto page = top->view();
    if (page->superview() != view()) return;
    const Rect box = view()->bounds();
    const bool underTop = top->edgesForExtendedLayout & 1, underBottom = top->edgesForExtendedLayout & 4;
    double y0 = box.minY(), y1 = box.maxY(), topGuide = 0, bottomGuide = 0;
    auto bar = navigationBar();
    if (!barHidden_ && !bar->hidden()) {
        // With the bar's frame from its constructor and a box starting at 0, maxY is 64. An opaque
        // bar (or a page not reaching under it) starts the page at 64. Otherwise the page starts
        // at 0 and topGuide is 64, which insets its list instead.
        if (bar->isOpaque() || !underTop) y0 = bar->frame().maxY();
        else topGuide = bar->frame().maxY() - y0;
    }
    if (auto tabs = std::dynamic_pointer_cast<TabBarController>(parentViewController());
        tabs && tabs->isViewLoaded() && tabs->tabBarVisible()) {
        // How far the tab bar overlaps this view's bottom, never below 0. A view ending at 480
        // over a tab bar starting at 431 gives 49.
        const double covered = std::max(0.0, view()->frame().maxY() - tabs->tabBar()->frame().minY());
        if (underBottom) bottomGuide = covered;
        else y1 -= covered;
    }
    page->setFrame(Rect(box.x(), y0, box.width(), std::max(0.0, y1 - y0)));
    if (!top->automaticallyAdjustsScrollViewInsets) return;
    auto list = std::dynamic_pointer_cast<ScrollView>(page);
    // Only the page's view or its first subview is looked at for a scroll view; deeper lists get
    // no bar insets.
    if (!list && !page->subviews().empty()) list = std::dynamic_pointer_cast<ScrollView>(page->subviews().front());
    if (list) list->setBarInsets(topGuide, bottomGuide);
}

void NavigationController::updateBar() {
    auto bar = navigationBar();
    auto top = topViewController();
    bar->item = top ? &top->navigationItem() : nullptr;
    bar->setHidden(barHidden_);
    // Pages are inserted at the back, so the bar must end up over them.
    if (isViewLoaded()) view()->bringSubviewToFront(bar);
    layoutTopPage();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    barHidden_ = hidden;
    navigationBar()->setHidden(hidden);
    layoutTopPage();
}

void NavigationController::transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to, bool animated) {
    Transition::Scope scope;
    // Appearance callbacks go out only while this controller is appearing or appeared; a hidden
    // stack swaps pages silently.
    bool visible = appearance() == Appearance::Appeared || appearance() == Appearance::Appearing;
    // A stack whose own view is not loaded yet (a tab not shown yet) leaves its
    // pages' views unloaded too: they load with the stack's view, as on the phone.
    if (to && isViewLoaded()) to->view();
    // Both begins come before the view swap and both ends after it, so each page's callbacks
    // bracket the change. When from equals to, as when a replacement keeps the top page, none are
    // sent.
    if (visible && from && from != to) from->beginAppearanceTransition(false, animated);
    if (visible && to && from != to) to->beginAppearanceTransition(true, animated);
    if (to) install(to);
    else updateBar();
    // install only removes views of pages still in the stack, and a popped page has already left
    // it, so its view is taken out here.
    if (from && from != to && from->isViewLoaded() && isViewLoaded() && from->view()->superview() == view()) from->view()->removeFromSuperview();
    if (visible && from && from != to) from->endAppearanceTransition();
    if (visible && to && from != to) to->endAppearanceTransition();
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& vc, bool animated) {
    if (!vc) return;
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    Transition::run([self, vc, animated] {
        // Checked when the queued transition runs, not when asked, because an earlier queued
        // change may have pushed the same page already.
        if (std::find(self->stack_.begin(), self->stack_.end(), vc) != self->stack_.end()) return;
        auto from = self->topViewController();
        self->addChildViewController(vc);
        self->stack_.push_back(vc);
        self->transition(from, vc, animated);
    });
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    // The answer is given at once, though the pop happens when the transition runs. The closure
    // does nothing if by then `popped` is no longer the top or fewer than two pages remain.
    if (stack_.size() < 2) return nullptr;
    auto popped = stack_.back();
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    Transition::run([self, popped, animated] {
        if (self->stack_.size() < 2 || self->stack_.back() != popped) return;
        self->stack_.pop_back();
        self->transition(popped, self->stack_.back(), animated);
        // Leaves its parent only after transition, so its disappearance callbacks run while it is
        // still a child.
        popped->removeFromParentViewController();
    });
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(const std::shared_ptr<ViewController>& vc, bool animated) {
    auto it = std::find(stack_.begin(), stack_.end(), vc);
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    // The pages answered now; the closure recomputes `gone` from the stack as it is when it runs.
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    Transition::run([self, vc, animated] {
        auto pos = std::find(self->stack_.begin(), self->stack_.end(), vc);
        if (pos == self->stack_.end() || pos + 1 == self->stack_.end()) return;
        std::vector<std::shared_ptr<ViewController>> gone(pos + 1, self->stack_.end());
        auto from = self->stack_.back();
        self->stack_.erase(pos + 1, self->stack_.end());
        self->transition(from, vc, animated);
        for (auto& g : gone) g->removeFromParentViewController();
    });
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
    if (stack_.empty()) return {};
    return popToViewController(stack_.front(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated) {
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    Transition::run([self, vcs = std::move(vcs), animated] {
        auto from = self->topViewController();
        auto old = self->stack_;
        // Dropped pages leave their parent now, except the current top. That page stays a child
        // through the transition and leaves afterwards if it is not kept.
        for (auto& o : old)
            if (std::find(vcs.begin(), vcs.end(), o) == vcs.end() && o != from) o->removeFromParentViewController();
        self->stack_.clear();
        for (auto& v : vcs) {
            self->addChildViewController(v);
            self->stack_.push_back(v);
        }
        auto to = self->topViewController();
        self->transition(from, to, animated);
        if (from && std::find(vcs.begin(), vcs.end(), from) == vcs.end()) from->removeFromParentViewController();
    });
}

bool NavigationController::canSwipeBack() const {
    if (!popGesture_ || !popGesture_->enabled) return false;
    // The delegate is asked both questions in order, and either refusal stops the swipe. The stack
    // size is checked only after the delegate has answered.
    if (auto d = popGesture_->delegate()) {
        if (!d->shouldReceiveTouch(*popGesture_)) return false;
        if (!d->gestureRecognizerShouldBegin(*popGesture_)) return false;
    }
    return stack_.size() >= 2;
}

// A non-null answer means the stack had two pages or more when asked; the pop itself runs with the
// queued transition.
bool NavigationController::swipeBack() { return canSwipeBack() && popViewControllerAnimated(true) != nullptr; }

std::string NavigationController::className() const { return ViewController::className(); }
