#pragma once
// The window: the root controller's view, the views of presented pages above it,
// and any view a page adds over everything (a full-window picture, say).
#include <memory>

#include "ViewController.h"

class Window : public View {
public:
    Window();
    explicit Window(Rect frame);
    std::shared_ptr<ViewController> rootViewController() const { return root_; }
    // Replaces the root: the old root disappears, the new one appears.
    void setRootViewController(const std::shared_ptr<ViewController>& vc);
    void makeKeyAndVisible();
    bool isKeyWindow() const { return key_; }
    // The page on top: the root's deepest presented page.
    std::shared_ptr<ViewController> topPresentedController() const;
    std::string className() const override { return "Window"; }

private:
    std::shared_ptr<ViewController> root_;
    bool key_ = false;
};
using WindowPtr = std::shared_ptr<Window>;
