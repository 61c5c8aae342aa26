/*
 * Adds the recovery link under the inherited confirm button and handles the page's exits. The
 * success alert's button closes the page, the link pushes the older recovery page with the phone
 * number, and cancel pops.
 */
#include "account/ChangeSafePasswordViewController.h"

#include "account/ForgetSafePasswordViewController.h"
#include "ui/ClosesItself.h"
#include "ui/TTCategory.h"
#include "ui/WeakCall.h"
#include "uikit/NavigationController.h"

void ChangeSafePasswordViewController::loadControll() {
    PasswordChangePage::loadControll();
    auto change = confirmButton();
    // The link copies the confirm button's width and height and sits 10 below it.
    auto forget = make<Button>(Rect(left(change), bottom(change) + 10, width(change), height(change)), ButtonType::System);
    forget->setTitle("忘记交易密码?");
    forget->setTintColor(Color::rgb(252, 252, 252));
    forget->titleLabel()->setFont(Font::system(13));
    forget->addTarget(this, "forgetPassword", weakCall(this, &ChangeSafePasswordViewController::forgetPassword));
    view()->addSubview(forget);
}

// Any button of the alert closes the page; the index is ignored.
void ChangeSafePasswordViewController::alertViewClickedButtonAtIndex(AlertView&, long) { kit::closeItself(*this); }

void ChangeSafePasswordViewController::forgetPassword() {
    auto page = make<ForgetSafePasswordViewController>();
    page->setPhoneNumber(phoneNumber);
    // Without a navigation controller the tap does nothing.
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

void ChangeSafePasswordViewController::cancelAction() {
    // The spinner of a request in flight stays until its answer.
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
