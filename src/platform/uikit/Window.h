#pragma once
// The window: the root controller's view, the views of presented pages above it,
// and any view a page adds over everything (a full-window picture, say).
#include <memory>

#include "ViewController.h"

class GestureRecognizer;

// What became of a tap that the window delivered.
struct TapDelivery {
    bool acted = false;
    std::shared_ptr<View> responder;                // the control or view that responded itself
    std::shared_ptr<GestureRecognizer> recognizer;  // the tap recognizer that recognized the tap
    bool cancelled = false;                         // the recognizer cancelled the touch for the views under it
};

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
    // Places every page on screen between its bars (ViewController::layoutPages),
    // as the phone's layout pass does before a frame is drawn: what reads the tree
    // for a picture, an outline or a finger calls it first.
    void layoutPages();
    std::string className() const override { return "Window"; }

    // Delivers a tap that hit-testing landed on `hit`, as the phone does: the first
    // control from `hit` up keeps the tap; otherwise the tap recognizers of `hit`
    // and its ancestors see it, nearest first, and the first that recognizes takes
    // it; unless that one cancels touches in its view, the nearest view from `hit`
    // up with a response of its own (a cell, say) responds too. When the tap went
    // to a recognizer alone, the hit's window notes it for the outline.
    static TapDelivery deliverTap(const std::shared_ptr<View>& hit);
    // The last tap that a recognizer took and no view saw, described; empty when
    // the last tap reached a view.
    const std::string& lastTapNote() const { return lastTapNote_; }
    void forgetLastTap() { lastTapNote_.clear(); }

private:
    std::string lastTapNote_;
    std::shared_ptr<ViewController> root_;
    bool key_ = false;
};
using WindowPtr = std::shared_ptr<Window>;
