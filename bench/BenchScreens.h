#pragma once
// The three screens the screen benchmarks measure, set up the same way for each:
// the product list on its tab, a product's detail pushed over it, and the purse
// on its tab. Each answers null when its page is not on screen.
#include <memory>

#include "BenchSupport.h"
#include "FakeService.h"
#include "TestHost.h"
#include "app/AppDelegate.h"
#include "app/KT_MyTabBarController.h"
#include "invest/KT_ProductDetailViewController.h"
#include "invest/KT_ProductListViewController.h"
#include "uikit/NavigationController.h"
#include "uikit/Nib.h"
#include "wallet/KT_MyPurseViewController.h"

namespace bench {

// The product list's tab, with the user centre and the list's page 1 answered as given.
inline std::shared_ptr<KT_ProductListViewController> openList(TestHost& host, const FakeService::Answer& userCentre,
                                                              const FakeService::Answer& page) {
    host.service().stubAnswer("GET", "/rest/userCenter", userCentre);
    host.service().stubAnswer("GET", "/rest/borrow", page);
    host.tab(1);
    return host.top<KT_ProductListViewController>();
}

// Project 1001's detail pushed over the list (its answer stubbed by the caller).
inline std::shared_ptr<KT_ProductDetailViewController> openDetail(KT_ProductListViewController& list) {
    auto detail = Nib::controller<KT_ProductDetailViewController>("KT_ProductDetailViewController");
    detail->idString = "1001";
    detail->nameString = "新手专享标 第1期";
    detail->hidesBottomBarWhenPushed = true;
    list.navigationController()->pushViewController(detail, true);
    return detail;
}

// The purse's tab with its summary answered as given and the avatar a tiny picture.
struct PurseTab {
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<KT_MyPurseViewController> purse;  // null when the purse is not on screen
};
inline PurseTab openPurse(TestHost& host, const FakeService::Answer& summary) {
    host.service().stubAnswer("GET", "/rest/userCenter", summary);
    FakeService::Answer picture;
    picture.contentType = "image/png";
    picture.body = tinyPng();
    host.service().stubAnswer("GET", "/mobile/upload/avatar.png", picture);
    host.tab("我的钱袋");
    PurseTab tab;
    tab.nav = std::dynamic_pointer_cast<NavigationController>(host.app()->tabBarController->viewControllers()[2]);
    if (tab.nav) tab.purse = std::dynamic_pointer_cast<KT_MyPurseViewController>(tab.nav->viewControllers().front());
    if (tab.purse && host.top() != tab.purse) tab.purse = nullptr;
    return tab;
}

// Another page over the purse, so that popping it brings the purse back (which checks the session again).
inline void pushOverPurse(NavigationController& nav) {
    auto other = make<ViewController>();
    other->hidesBottomBarWhenPushed = true;
    nav.pushViewController(other, false);
}

}  // namespace bench
