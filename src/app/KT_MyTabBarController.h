#pragma once
// The four-tab root: home, product list, purse, more; each tab's page inside its
// own GTN_CustomNavController. Index 0 is the home tab, index 2 the purse tab.
#include "uikit/TabBarController.h"

class KT_MyTabBarController : public TabBarController {
public:
    void viewDidLoad() override;
    // Builds the four tabs now (viewDidLoad does it on first display).
    static std::shared_ptr<KT_MyTabBarController> create();
};
