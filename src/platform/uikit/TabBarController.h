#pragma once
// Tabs of pages. A tap on a tab asks the delegate first (it may refuse); setting
// the selected index in code does not.
#include <memory>
#include <vector>

#include "ViewController.h"

class TabBarController;

class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;
    virtual bool shouldSelectViewController(TabBarController&, const std::shared_ptr<ViewController>&) { return true; }
    virtual void didSelectViewController(TabBarController&, const std::shared_ptr<ViewController>&) {}
};

class TabBar : public View {
public:
    TabBar();
    std::vector<TabBarItem*> items;
    long selectedIndex = 0;
    std::string className() const override { return "TabBar"; }
    std::string stateText() const override;
    std::string visibleText() const override;
};

class TabBarController : public ViewController {
public:
    TabBarController();
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> vcs, bool animated = false);
    long selectedIndex() const { return selected_; }
    void setSelectedIndex(long index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<ViewController>& vc);
    // A user's tap on a tab: asks the delegate; answers whether the tab changed.
    bool tapTab(long index);

    void setDelegate(const std::shared_ptr<TabBarControllerDelegate>& d) { delegate_ = d; }
    std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }
    bool hasDelegate() const { return !delegate_.expired(); }
    std::shared_ptr<TabBar> tabBar();
    // Hidden while the selected tab's stack shows a page pushed with hidesBottomBarWhenPushed.
    bool tabBarVisible() const;

    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> visibleChildren() const override;
    void layoutPages() override;
    std::string className() const override;
    // The tab bar's height: what of a selected page's view it lies over while shown
    // (the bar is see-through, so the pages reach under it).
    static constexpr double kBarHeight = 49;

private:
    void installSelected();
    std::vector<std::shared_ptr<ViewController>> tabs_;
    long selected_ = 0;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
    std::shared_ptr<TabBar> bar_;
};
using TabBarControllerPtr = std::shared_ptr<TabBarController>;
