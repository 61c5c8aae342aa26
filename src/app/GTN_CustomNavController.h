#pragma once
// The navigation controller of each tab's stack: the edge swipe acts only on
// pushed pages, never on a tab's root page.
#include "uikit/NavigationController.h"

class GTN_CustomNavController : public NavigationController, public GestureRecognizerDelegate {
public:
    void viewDidLoad() override;
    bool shouldReceiveTouch(GestureRecognizer& g) override;
};
