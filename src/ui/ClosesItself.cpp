/*
 * Closes a page, or leads on from it, while allowing for pages pushed over it. When the page is on
 * top, it pops or pushes with animation. Otherwise it edits the stack's array without animation,
 * either removing the page or inserting the next page right after it.
 */
#include "ui/ClosesItself.h"

#include <algorithm>
#include <vector>

#include "uikit/NavigationController.h"
#include "uikit/ViewController.h"

namespace kit {

namespace {
// When pages lie over `page` on its stack, takes it alone out of the stack and
// answers true.
bool leaveUnder(ViewController& page, const std::shared_ptr<NavigationController>& nav) {
    auto self = page.shared_from_this();
    if (nav->topViewController() == self) return false;
    auto pages = nav->viewControllers();
    auto at = std::find(pages.begin(), pages.end(), self);
    if (at == pages.end()) return true;  // already gone: nothing to close
    pages.erase(at);
    nav->setViewControllers(pages, false);
    return true;
}
}  // namespace

void closeItself(ViewController& page, const std::function<void(NavigationController&)>& back) {
    auto nav = page.navigationController();
    // A true answer from leaveUnder ends the call, so back runs only when the page is the top of
    // its stack.
    if (!nav || leaveUnder(page, nav)) return;
    back(*nav);
}

void closeItself(ViewController& page, Back back) {
    closeItself(page, [back](NavigationController& nav) {
        if (back == Back::ToRoot) nav.popToRootViewControllerAnimated(true);
        else nav.popViewControllerAnimated(true);
    });
}

void goOn(ViewController& page, const std::shared_ptr<ViewController>& next) {
    auto nav = page.navigationController();
    if (!nav || !next) return;
    auto self = page.shared_from_this();
    if (nav->topViewController() == self) return nav->pushViewController(next, true);
    auto pages = nav->viewControllers();
    auto at = std::find(pages.begin(), pages.end(), self);
    // A page no longer in its stack gets nothing inserted after it.
    if (at == pages.end()) return;
    pages.insert(at + 1, next);
    nav->setViewControllers(pages, false);
}

}  // namespace kit
