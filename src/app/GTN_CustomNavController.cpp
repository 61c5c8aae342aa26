/*
 * Turns off the edge-swipe back gesture whenever the stack holds only its root page.
 */
#include "app/GTN_CustomNavController.h"

void GTN_CustomNavController::viewDidLoad() {
    NavigationController::viewDidLoad();
    if (auto g = interactivePopGestureRecognizer()) g->setDelegate(selfAs<GestureRecognizerDelegate>());
}

bool GTN_CustomNavController::shouldReceiveTouch(GestureRecognizer&) { return viewControllers().size() != 1; }
