/*
 * Puts the page lifecycle into effect. view() loads the view lazily; parent and child links and
 * the present/dismiss pair keep up the tree of pages; begin/endAppearanceTransition send the will
 * and did callbacks and pass them on to visibleChildren(). A presentation is hung from the top of
 * a parent chain. presented_ holds the presented page strongly and presenting_ points back weakly,
 * so in "A presents B, B presents C" the chain is owned from A. Present and dismiss do their work
 * inside Transition::run and a Transition::Scope. For a visible page they call begin on both pages
 * before the view moves and end on both after it.
 */
#include "ViewController.h"

#include <algorithm>

#include "foundation/Log.h"
#include "NavigationController.h"
#include "Screen.h"
#include "TabBarController.h"
#include "Transition.h"
#include "Window.h"
#include "Application.h"

// A disabled item answers false without acting. A custom view takes the tap before any action is
// tried.
bool BarButtonItem::tap() {
    if (!enabled) return false;
    if (customView) return customView->handleTap();
    if (action) {
        // The action is copied first, so an action that reassigns or clears this item's action
        // does not destroy the function while it runs.
        auto fn = action;
        fn();
        return true;
    }
    return false;
}

ViewController::ViewController() = default;
ViewController::~ViewController() = default;

Rect ViewController::screenBounds() const { return Screen::bounds(); }

std::shared_ptr<View> ViewController::view() {
    // loading_ stops a call to view() made from inside loadView from loading again; that call gets
    // whatever view_ holds at that moment.
    if (!view_ && !loading_) {
        loading_ = true;
        // Holds the page alive through loadView and viewDidLoad, and is the owner handed to the
        // view.
        auto keep = shared_from_this();
        loadView();
        // An override of loadView that sets no view still leaves the page with a plain
        // screen-sized view, so view() never answers null after loading.
        if (!view_) view_ = make<View>(screenBounds());
        view_->setOwningController(keep);
        loading_ = false;
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> v) {
    view_ = std::move(v);
    if (view_) view_->setOwningController(shared_from_this());
}

void ViewController::loadView() {
    auto v = make<View>(screenBounds());
    setView(v);
}

void ViewController::layoutPages() {
    // Keeps this page alive while its children and presented page lay out, in case one of them
    // drops the last other reference.
    auto keep = shared_from_this();
    for (auto& child : visibleChildren()) child->layoutPages();
    if (auto p = presented_) p->layoutPages();
}

void ViewController::setTitle(const std::string& t) {
    title_ = t;
    navItem_.title = t;
    tabItem_.title = t;
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto tab = std::dynamic_pointer_cast<TabBarController>(p)) return tab;
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    // Walks up the parent chain, so a child of a presented container answers the page that
    // presented the container.
    for (const ViewController* v = this; v;) {
        if (auto p = v->presenting_.lock()) return p;
        auto parent = v->parent_.lock();
        v = parent.get();
    }
    return nullptr;
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    // A null child or the page itself is ignored.
    if (!child || child.get() == this) return;
    // Detaches the child from any earlier parent first, so a child sits in one list only. Adding
    // it again to the same parent moves it to the end rather than listing it twice.
    child->removeFromParentViewController();
    children_.push_back(child);
    child->parent_ = weak_from_this();
}

void ViewController::removeFromParentViewController() {
    auto parent = parent_.lock();
    if (!parent) return;
    // The parent's list may hold the last strong reference. keep stops erase() from destroying
    // this page while it is still running here, and it is also the value removed.
    auto keep = shared_from_this();
    auto& list = parent->children_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    parent_.reset();
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        // A second begin in the same direction does nothing, so nested containers that forward
        // appearance send each callback once.
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
        // The view is loaded before viewWillAppear, so the hook can always touch it.
        view();
        appearance_ = Appearance::Appearing;
        lastAnimated_ = animated;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
        appearance_ = Appearance::Disappearing;
        lastAnimated_ = animated;
        viewWillDisappear(animated);
    }
    // Children get their callbacks after the page's own, so a container's will-callback comes
    // before its visible child's.
    for (auto& c : visibleChildren()) c->beginAppearanceTransition(appearing, animated);
}

void ViewController::afterNextDidAppear(std::function<void()> fn) {
    if (fn) afterDidAppear_.push_back(std::move(fn));
}

void ViewController::endAppearanceTransition() {
    // The children are read before viewDidAppear runs, so a callback that changes the visible
    // children does not change who gets the end.
    auto children = visibleChildren();
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(lastAnimated_);
        // The queue is moved out before it runs, so a function that calls afterNextDidAppear again
        // waits for the following appearance instead of running now.
        auto after = std::move(afterDidAppear_);
        afterDidAppear_.clear();
        for (auto& fn : after) fn();
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(lastAnimated_);
    }
    // Children are ended even when this page had no transition in progress; each child checks its
    // own state.
    for (auto& c : children) c->endAppearanceTransition();
}

namespace {
std::shared_ptr<ViewController> topAncestor(std::shared_ptr<ViewController> vc) {
    while (auto p = vc->parentViewController()) vc = p;
    return vc;
}
std::shared_ptr<ViewController> deepestPresented(std::shared_ptr<ViewController> vc) {
    while (auto p = vc->presentedViewController()) vc = p;
    return vc;
}
}  // namespace

void ViewController::presentViewController(const std::shared_ptr<ViewController>& vc, bool animated, std::function<void()> completion) {
    if (!vc) return;
    auto self = shared_from_this();
    Transition::run([self, vc, animated, completion] {
        // Presentation hangs from the top of the parent chain. Presenting from a page inside a
        // navigation controller makes the navigation controller the presenter.
        auto context = topAncestor(self);
        if (context->presented_) {
            Log::f("Warning: Attempt to present %@ on %@ which is already presenting %@", vc->className(), context->className(),
                   context->presented_->className());
            return;
        }
        // A page already presented, or held by a container, is refused.
        if (vc->presenting_.lock() || vc->parentViewController()) {
            Log::f("Application tried to present modally an active controller %@.", vc->className());
            return;
        }
        {
            Transition::Scope scope;
            vc->lastStyle_ = vc->modalTransitionStyle;
            vc->lastAnimated_ = animated;
            context->presented_ = vc;
            vc->presenting_ = context;
            auto v = vc->view();
            v->setFrame(Screen::bounds());
            // Appearance callbacks are sent only when the presenter is on screen; a hidden
            // presenter only gains the presented page.
            bool visible = context->isVisible();
            if (visible) {
                context->beginAppearanceTransition(false, animated);
                vc->beginAppearanceTransition(true, animated);
            }
            // The presented view joins the window only when the presenter's view is in one.
            if (auto window = context->view()->window()) window->addSubview(v);
            if (visible) {
                context->endAppearanceTransition();
                vc->endAppearanceTransition();
            }
        }
        if (completion) completion();
    });
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    auto self = shared_from_this();
    Transition::run([self, animated, completion] {
        // Who presents what is to go: this page's own presentation, else the one
        // of an ancestor, else the presentation this page belongs to.
        std::shared_ptr<ViewController> context;
        // Example: A presents B and B presents C. Dismissing from B finds B (it presents C) and
        // removes C. Dismissing from C finds no presentation above, so it uses C's presenter B.
        // Dismissing from A removes both B and C.
        for (auto v = self; v; v = v->parentViewController())
            if (v->presented_) { context = v; break; }
        if (!context) {
            auto top = topAncestor(self);
            context = top->presenting_.lock();
        }
        if (!context || !context->presented_) return;
        {
            Transition::Scope scope;
            auto gone = context->presented_;
            // The page actually on screen is the top of the chain, so it is the one told it
            // disappears.
            auto topmost = deepestPresented(gone);
            bool visible = topmost->isVisible();
            if (visible) {
                topmost->beginAppearanceTransition(false, animated);
                context->beginAppearanceTransition(true, animated);
            }
            // Take down the whole chain of presentations above the context.
            for (auto v = gone; v;) {
                // next is read before presented_ is reset; otherwise the walk would stop after the
                // first page.
                auto next = v->presented_;
                // The isViewLoaded check keeps view() from loading a view only to remove it.
                if (v->isViewLoaded()) v->view()->removeFromSuperview();
                v->presenting_.reset();
                v->presented_.reset();
                v = next;
            }
            // Dropping this strong link releases the chain, unless something else holds the pages.
            context->presented_.reset();
            if (visible) {
                topmost->endAppearanceTransition();
                context->endAppearanceTransition();
            }
            // Pages of a chain that did not get callbacks are no longer on screen either.
            gone->appearance_ = Appearance::Disappeared;
        }
        if (completion) completion();
    });
}

// typeid of *this gives the dynamic type, so a subclass reports its own name.
std::string ViewController::className() const { return demangledName(typeid(*this)); }
