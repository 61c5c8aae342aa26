#pragma once
// An earlier four-tab root that the launch no longer uses (it builds
// KT_MyTabBarController). The same four pages and titles, each in a plain
// navigation controller (so the edge swipe acts on a tab's root page too), with
// tab images the bar tints, and no login gate on the purse tab.
#include "uikit/TabBarController.h"

class KT_TabBarController : public TabBarController, public TabBarControllerDelegate {
public:
    void viewDidLoad() override;
};
