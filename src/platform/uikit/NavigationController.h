#pragma once
// A stack of pages with one navigation bar whose look persists across pages and
// to which pages may add and remove their own subviews. The interactive swipe
// back pops the top page without running the page's own back action; its
// delegate may refuse it.
#include <memory>
#include <vector>

#include "GestureRecognizer.h"
#include "ViewController.h"

class NavigationBar : public View {
public:
    NavigationBar();
    ImagePtr backgroundImage;       // for the default bar metrics
    ImagePtr shadowImage;
    Font titleFont = Font::boldSystem(17);
    Color titleColor = Color::black();
    bool translucent = true;
    int barStyle = 0;               // 0 default, 1 black
    std::optional<Color> barTintColor;
    // What the bar shows now (the top page's navigation item).
    NavigationItem* item = nullptr;
    std::string className() const override { return "NavigationBar"; }
    std::string stateText() const override;
    std::string visibleText() const override;
    // Whether the page shows through the bar: not when the bar is not translucent
    // or its background picture covers it whole. A page under an opaque bar starts
    // below it.
    bool isOpaque() const;

private:
    mutable ImagePtr probed_;       // the background whose opacity was looked at last
    mutable bool probedOpaque_ = false;
};

class NavigationController : public ViewController {
public:
    NavigationController();
    static std::shared_ptr<NavigationController> withRoot(const std::shared_ptr<ViewController>& root);
    template <typename T = NavigationController>
    static std::shared_ptr<T> makeWithRoot(const std::shared_ptr<ViewController>& root) {
        auto nav = make<T>();
        nav->setViewControllers({root}, false);
        return nav;
    }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated);
    std::shared_ptr<ViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    std::shared_ptr<ViewController> visibleViewController() const;
    void pushViewController(const std::shared_ptr<ViewController>& vc, bool animated);
    std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& vc, bool animated);

    std::shared_ptr<NavigationBar> navigationBar();
    bool navigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    // The edge swipe. The recognizer exists from the start; a subclass may make
    // itself its delegate in viewDidLoad.
    std::shared_ptr<GestureRecognizer> interactivePopGestureRecognizer() const { return popGesture_; }
    // A user's swipe from the left edge: pops when the recognizer is enabled and
    // its delegate lets it; answers whether it popped.
    bool swipeBack();
    // Whether such a swipe would pop (asks the recognizer's delegate as a swipe does).
    bool canSwipeBack() const;

    void loadView() override;
    void viewDidLoad() override;
    std::vector<std::shared_ptr<ViewController>> visibleChildren() const override;
    // The top page between the bars, as the phone lays it out: below the navigation
    // bar when the bar is opaque (or the page does not reach under it), else under
    // it; above the tab bar when the page does not reach under that, else to the
    // bottom. A page that reaches under a bar has its list (its view, or its view's
    // first subview, when that is a scroll view) inset by what the bar covers,
    // unless it says otherwise (automaticallyAdjustsScrollViewInsets), so the list's
    // first and last rows scroll clear of the bars.
    void layoutPages() override;
    std::string className() const override;

private:
    void install(const std::shared_ptr<ViewController>& vc);
    void transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to, bool animated);
    void updateBar();
    void layoutTopPage();
    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<NavigationBar> bar_;
    std::shared_ptr<GestureRecognizer> popGesture_;
    bool barHidden_ = false;
};
using NavigationControllerPtr = std::shared_ptr<NavigationController>;
