/*
 * Checks the two new transaction passwords before they are sent, closes the page once the success
 * alert is answered, and picks how far the back button goes from a stored "bank" flag.
 */
#include "account/SafePasswordViewController.h"

#include "foundation/Defaults.h"
#include "foundation/Text.h"
#include "net/SessionKeys.h"
#include "ui/ClosesItself.h"
#include "uikit/NavigationController.h"

// Runs before the submission. The match test comes first, so a pair that differs gets the mismatch
// refusal whatever its length; a matching pair of 7 characters gets the 8-character alert.
bool SafePasswordViewController::check() {
    if (!newOnesMatch()) return false;
    if (text::length(oneView->textField->text()) < 8) {
        AlertView::show("设置失败", "设置密码不少为8位字符", nullptr, "确定");
        return false;
    }
    return true;
}

// Any button of any alert this page shows closes it back to the root of the stack.
void SafePasswordViewController::alertViewClickedButtonAtIndex(AlertView&, long) { kit::closeItself(*this, kit::Back::ToRoot); }

void SafePasswordViewController::cancelAction() {
    auto& defaults = Defaults::standard();
    auto nav = navigationController();
    // The flag is removed as it is read, so a later opening that does not set it again pops only
    // one page.
    if (defaults.integerForKey(SessionKey::Bank) == 1) {
        defaults.removeObjectForKey(SessionKey::Bank);
        if (nav) nav->popToRootViewControllerAnimated(true);
    } else if (nav) {
        nav->popViewControllerAnimated(true);
    }
}
