/*
 * Checks the current-password row, then leaves the comparison of the new pair to newOnesMatch; any
 * alert's button sends the page to the root of its stack.
 */
#include "account/SetLoginPasswordViewController.h"

#include "ui/ClosesItself.h"
#include "uikit/NavigationController.h"

bool SetLoginPasswordViewController::check() {
    // Only emptiness is checked here.
    if (oneView->textField->text().empty()) {
        AlertView::show("提示", "信息有误", nullptr, "确定");
        return false;
    }
    return newOnesMatch();
}

void SetLoginPasswordViewController::alertViewClickedButtonAtIndex(AlertView&, long) { kit::closeItself(*this, kit::Back::ToRoot); }
