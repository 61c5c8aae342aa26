/*
 * Implements the window: it swaps the root controller, shows the root when the window becomes key,
 * and routes taps. Appearance calls are made only while the window is key; makeKeyAndVisible sends
 * them for a root set earlier. deliverTap builds the chain from the hit view to its topmost
 * ancestor and offers the tap to a control, then to recognizers, then to views, noting on the
 * window a tap that a recognizer took alone.
 */
#include "Window.h"

#include "Control.h"
#include "GestureRecognizer.h"
#include "Screen.h"
#include "Transition.h"

Window::Window() : View(Screen::bounds()) {}
Window::Window(Rect frame) : View(frame) {}

void Window::setRootViewController(const std::shared_ptr<ViewController>& vc) {
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    // The swap runs through Transition::run, and its appearance calls are made inside a
    // Transition::Scope.
    Transition::run([self, vc] {
        auto old = self->root_;
        // Setting the current root again does nothing.
        if (old == vc) return;
        Transition::Scope scope;
        // The old root leaves with whatever it presents.
        std::shared_ptr<ViewController> oldTop = old;
        while (oldTop && oldTop->presentedViewController()) oldTop = oldTop->presentedViewController();
        if (self->key_ && oldTop) oldTop->beginAppearanceTransition(false, false);
        if (vc) {
            auto v = vc->view();
            // The new view takes the window's bounds before it begins to appear.
            v->setFrame(self->bounds());
        }
        if (self->key_ && vc) vc->beginAppearanceTransition(true, false);
        // The views of the old root and of every page it presents are taken out. Views never
        // loaded are skipped rather than asked for.
        for (auto p = old; p;) {
            if (p->isViewLoaded()) p->view()->removeFromSuperview();
            auto next = p->presentedViewController();
            p = next;
        }
        self->root_ = vc;
        // Index 0 puts the root's view beneath the window's other subviews.
        if (vc) self->insertSubview(vc->view(), 0);
        if (self->key_ && oldTop) oldTop->endAppearanceTransition();
        if (self->key_ && vc) vc->endAppearanceTransition();
    });
}

void Window::makeKeyAndVisible() {
    // A second call does nothing.
    if (key_) return;
    key_ = true;
    if (root_) {
        Transition::Scope scope;
        // The root's view is inserted only if it is not already in this window.
        if (root_->view()->superview().get() != this) insertSubview(root_->view(), 0);
        root_->beginAppearanceTransition(true, false);
        root_->endAppearanceTransition();
    }
}

std::shared_ptr<ViewController> Window::topPresentedController() const {
    auto v = root_;
    while (v && v->presentedViewController()) v = v->presentedViewController();
    return v;
}

void Window::layoutPages() {
    if (auto root = root_) root->layoutPages();
}

TapDelivery Window::deliverTap(const std::shared_ptr<View>& hit) {
    TapDelivery d;
    if (!hit) return d;
    std::vector<std::shared_ptr<View>> chain;
    // The chain runs from the hit up to its topmost ancestor; the last entry is a Window only when
    // the hit lies in one.
    for (auto cur = hit; cur; cur = cur->superview()) chain.push_back(cur);
    auto window = std::dynamic_pointer_cast<Window>(chain.back());
    if (window) window->lastTapNote_.clear();
    // The nearest control takes the tap outright; recognizers and touch handlers never see it.
    for (auto& v : chain) {
        if (auto control = std::dynamic_pointer_cast<Control>(v)) {
            d.responder = control;
            d.acted = control->handleTap();
            return d;
        }
    }
    for (auto& v : chain) {
        if (auto g = v->recognizeTap()) {
            d.recognizer = g;
            d.acted = true;
            d.cancelled = g->cancelsTouchesInView;
            break;
        }
    }
    // A recognizer that cancels touches keeps every view in the chain from responding.
    if (!d.cancelled) {
        for (auto& v : chain) {
            if (v->handleTouch()) {
                d.responder = v;
                d.acted = true;
                break;
            }
        }
    }
    if (d.recognizer && !d.responder && window) {
        std::string owner;
        if (auto v = d.recognizer->view()) {
            owner = v->className();
            // The walk goes up until the first owning controller is found: "of" when it owns the
            // recognizer's own view, "in" when it owns an ancestor, as in "TableView in [X]".
            for (auto p = v; p && owner.find('[') == std::string::npos; p = p->superview())
                if (auto c = p->owningController()) owner += p == v ? " of [" + c->className() + "]" : " in [" + c->className() + "]";
        }
        window->lastTapNote_ = "taken by the " + d.recognizer->describe() + " recognizer " + d.recognizer->actionNames() +
                               " on " + owner + (d.cancelled ? ", which cancels touches in its view" : ", no view took it");
    }
    return d;
}
