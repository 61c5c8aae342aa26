/*
 * Builds the app's four tabs: each page is loaded from its nib, titled, given pictures the bar
 * does not tint, and wrapped in a GTN_CustomNavController. create forces the view to load, so the
 * tabs exist before the root is first shown.
 */
#include "app/KT_MyTabBarController.h"

#include "app/GTN_CustomNavController.h"
#include "content/KT_MorePageViewController.h"
#include "invest/KT_HomePageViewController.h"
#include "invest/KT_ProductListViewController.h"
#include "uikit/Nib.h"
#include "wallet/KT_MyPurseViewController.h"

namespace {
std::shared_ptr<ViewController> tab(std::shared_ptr<ViewController> page, const std::string& title, const std::string& image,
                                    const std::string& selectedImage) {
    page->setTitle(title);
    // Original rendering keeps the pictures' own colours instead of the bar's tint colour.
    page->tabBarItem().image = Image::named(image)->withOriginalRendering();
    page->tabBarItem().selectedImage = Image::named(selectedImage)->withOriginalRendering();
    auto nav = NavigationController::makeWithRoot<GTN_CustomNavController>(page);
    // The tab bar reads the item of its direct child, which is the navigation controller, so the
    // page's item is copied onto it.
    nav->tabBarItem() = page->tabBarItem();
    return nav;
}
}  // namespace

std::shared_ptr<KT_MyTabBarController> KT_MyTabBarController::create() {
    auto tabs = make<KT_MyTabBarController>();
    // Asking for the view loads it, which runs viewDidLoad and fills the four tabs now.
    tabs->view();
    return tabs;
}

void KT_MyTabBarController::viewDidLoad() {
    TabBarController::viewDidLoad();
    std::vector<std::shared_ptr<ViewController>> pages = {
        tab(Nib::controller<KT_HomePageViewController>("KT_HomePageViewController"), "首页", "home.png", "Homepac.png"),
        tab(Nib::controller<KT_ProductListViewController>("KT_ProductListViewController"), "产品列表", "chan.png", "MyChanpin.png"),
        tab(Nib::controller<KT_MyPurseViewController>("KT_MyPurseViewController"), "我的钱袋", "money.png", "my_account.png"),
        tab(Nib::controller<KT_MorePageViewController>("KT_MorePageViewController"), "更多", "more.png", "Morepac.png"),
    };
    setViewControllers(pages);
    tabBar()->setTintColor(Color::rgb(253, 124, 26, 1));
}
