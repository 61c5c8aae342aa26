#pragma once
// ViewController with the platform's lifecycle. The view is loaded on first
// access of view() (loadView, then viewDidLoad). Appearance callbacks run in the
// platform's order on every transition, which completes at once:
//   the incoming page loads its view; the outgoing page gets viewWillDisappear,
//   the incoming viewWillAppear; then the outgoing viewDidDisappear and the
//   incoming viewDidAppear.
// Containers (navigation, tab bar) forward appearance to their visible child;
// a page presented full screen makes its presenter disappear and reappear.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Graphics.h"
#include "View.h"

class NavigationController;
class TabBarController;
class Button;

// A bar button: a custom view (usually a button) or a title with an action.
class BarButtonItem {
public:
    explicit BarButtonItem(std::shared_ptr<View> customView) : customView(std::move(customView)) {}
    BarButtonItem(std::string title, std::function<void()> action) : title(std::move(title)), action(std::move(action)) {}
    void didMake() {}
    std::shared_ptr<View> customView;
    std::string title;
    std::function<void()> action;
    bool enabled = true;
    // A user's tap: the custom view's tap, or the action.
    bool tap();
};
using BarButtonItemPtr = std::shared_ptr<BarButtonItem>;

struct NavigationItem {
    std::string title;
    std::shared_ptr<View> titleView;
    BarButtonItemPtr leftBarButtonItem;
    BarButtonItemPtr rightBarButtonItem;
    std::vector<BarButtonItemPtr> leftBarButtonItems, rightBarButtonItems;
    BarButtonItemPtr backBarButtonItem;
    bool hidesBackButton = false;
};

struct TabBarItem {
    std::string title;
    ImagePtr image;
    ImagePtr selectedImage;
    std::string badgeValue;
};

enum class ModalTransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve, PartialCurl };

class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    virtual ~ViewController();
    virtual void didMake() {}

    // The view, loaded on first access.
    std::shared_ptr<View> view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> v);
    // The interface file this page was made from ("" when built in code).
    const std::string& nibName() const { return nibName_; }
    void setNibName(const std::string& n) { nibName_ = n; }

    // Lifecycle hooks.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    virtual void didReceiveMemoryWarning() {}

    // Title: also the navigation item's title and the tab item's title.
    const std::string& title() const { return title_; }
    virtual void setTitle(const std::string& t);
    NavigationItem& navigationItem() { return navItem_; }
    TabBarItem& tabBarItem() { return tabItem_; }
    bool hidesBottomBarWhenPushed = false;
    bool automaticallyAdjustsScrollViewInsets = true;
    int edgesForExtendedLayout = 15;
    ModalTransitionStyle modalTransitionStyle = ModalTransitionStyle::CoverVertical;
    ModalTransitionStyle lastTransitionStyle() const { return lastStyle_; }

    // Relations.
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;
    std::shared_ptr<ViewController> presentingViewController() const;
    std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }

    // Presentation. Presenting from a page that already presents is refused with a
    // log line. Dismissing dismisses what this page presents, else the
    // presentation this page belongs to, else nothing.
    void presentViewController(const std::shared_ptr<ViewController>& vc, bool animated, std::function<void()> completion = nullptr);
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = nullptr);
    bool lastTransitionAnimated() const { return lastAnimated_; }

    // Appearance (containers forward to their visible children).
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    Appearance appearance() const { return appearance_; }
    bool isVisible() const { return appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing; }
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    // Runs `fn` once, right after the page's next viewDidAppear (for what a page's
    // helper must do when the page shows again, after the page's own loads went
    // out, those it sends as it appears included).
    void afterNextDidAppear(std::function<void()> fn);
    virtual std::vector<std::shared_ptr<ViewController>> visibleChildren() const { return {}; }
    // Lays out the pages this one holds on screen, as the phone does before it draws:
    // a container places its visible children's views (a navigation controller its
    // top page between the bars), then they theirs, then the page this one presents.
    virtual void layoutPages();

    // Child management (containers).
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();

    // The page as another of its own bases (a delegate protocol, say).
    template <typename T>
    std::shared_ptr<T> selfAs() { return std::dynamic_pointer_cast<T>(shared_from_this()); }
    template <typename T>
    std::weak_ptr<T> weakAs() { return std::dynamic_pointer_cast<T>(shared_from_this()); }

    virtual std::string className() const;

protected:
    // The frame a page's view gets when the page has no container (screen bounds).
    Rect screenBounds() const;

private:
    friend class NavigationController;
    friend class TabBarController;
    friend class Window;
    std::shared_ptr<View> view_;
    bool loading_ = false;
    std::string nibName_;
    std::string title_;
    NavigationItem navItem_;
    TabBarItem tabItem_;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    Appearance appearance_ = Appearance::Disappeared;
    std::vector<std::function<void()>> afterDidAppear_;
    bool lastAnimated_ = false;
    ModalTransitionStyle lastStyle_ = ModalTransitionStyle::CoverVertical;
};
using ViewControllerPtr = std::shared_ptr<ViewController>;
