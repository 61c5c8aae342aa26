/*
 * Builds the same four nib pages as KT_MyTabBarController. Each one goes into a plain
 * NavigationController, and its tab item carries the title and pictures. The product list uses
 * chanpian.png and Chanpin.png here instead.
 */
#include "app/KT_TabBarController.h"

#include "content/KT_MorePageViewController.h"
#include "invest/KT_HomePageViewController.h"
#include "invest/KT_ProductListViewController.h"
#include "uikit/NavigationController.h"
#include "uikit/Nib.h"
#include "wallet/KT_MyPurseViewController.h"

namespace {
std::shared_ptr<ViewController> tab(std::shared_ptr<ViewController> page, const std::string& title, const std::string& image,
                                    const std::string& selectedImage) {
    page->setTitle(title);
    auto nav = NavigationController::withRoot(page);
    // Default rendering: the bar tints the pictures.
    nav->tabBarItem().title = title;
    nav->tabBarItem().image = Image::named(image);
    nav->tabBarItem().selectedImage = Image::named(selectedImage);
    return nav;
}
}  // namespace

void KT_TabBarController::viewDidLoad() {
    TabBarController::viewDidLoad();
    setViewControllers({
        tab(Nib::controller<KT_HomePageViewController>("KT_HomePageViewController"), "首页", "home.png", "Homepac.png"),
        tab(Nib::controller<KT_ProductListViewController>("KT_ProductListViewController"), "产品列表", "chanpian.png", "Chanpin.png"),
        tab(Nib::controller<KT_MyPurseViewController>("KT_MyPurseViewController"), "我的钱袋", "money.png", "my_account.png"),
        tab(Nib::controller<KT_MorePageViewController>("KT_MorePageViewController"), "更多", "more.png", "Morepac.png"),
    });
    // The orange tint, rgb 253, 124, 26, colours the selected tab's title and its tinted pictures.
    tabBar()->setTintColor(Color::rgb(253, 124, 26, 1));
}
