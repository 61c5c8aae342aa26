#include "Window.h"

#include "Screen.h"
#include "Transition.h"

Window::Window() : View(Screen::bounds()) {}
Window::Window(Rect frame) : View(frame) {}

void Window::setRootViewController(const std::shared_ptr<ViewController>& vc) {
    auto self = std::static_pointer_cast<Window>(shared_from_this());
    Transition::run([self, vc] {
        auto old = self->root_;
        if (old == vc) return;
        Transition::Scope scope;
        // The old root leaves with whatever it presents.
        std::shared_ptr<ViewController> oldTop = old;
        while (oldTop && oldTop->presentedViewController()) oldTop = oldTop->presentedViewController();
        if (self->key_ && oldTop) oldTop->beginAppearanceTransition(false, false);
        if (vc) {
            auto v = vc->view();
            v->setFrame(self->bounds());
        }
        if (self->key_ && vc) vc->beginAppearanceTransition(true, false);
        for (auto p = old; p;) {
            if (p->isViewLoaded()) p->view()->removeFromSuperview();
            auto next = p->presentedViewController();
            p = next;
        }
        self->root_ = vc;
        if (vc) self->insertSubview(vc->view(), 0);
        if (self->key_ && oldTop) oldTop->endAppearanceTransition();
        if (self->key_ && vc) vc->endAppearanceTransition();
    });
}

void Window::makeKeyAndVisible() {
    if (key_) return;
    key_ = true;
    if (root_) {
        Transition::Scope scope;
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
