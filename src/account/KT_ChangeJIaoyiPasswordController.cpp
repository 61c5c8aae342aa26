/*
 * Adds a grey "忘记交易密码" link under the shared password-change form's confirm button; a tap on it
 * pushes the transaction-password recovery page onto the navigation stack.
 */
#include "account/KT_ChangeJIaoyiPasswordController.h"

#include "account/KT_ForgotPasswordViewController.h"
#include "ui/AdaptiveClass.h"
#include "ui/TTCategory.h"
#include "ui/WeakCall.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

void KT_ChangeJIaoyiPasswordController::loadControll() {
    // The base form must be laid out first: the link's y is taken from the bottom of
    // confirmButton(), 8 points below it.
    PasswordChangePage::loadControll();
    const double W = Screen::width();
    auto forgot = make<Button>(Rect(10, bottom(confirmButton()) + 8, W - 20, AdaptiveClass::cellHeight(48)), ButtonType::System);
    forgot->setTitle("忘记交易密码");
    forgot->setTitleColor(Color::rgb(102, 102, 102));
    forgot->titleLabel()->setFont(AdaptiveClass::syFontSize(16));
    forgot->addTarget(this, "forgotPassword", weakCall(this, &KT_ChangeJIaoyiPasswordController::forgotPassword));
    view()->addSubview(forgot);
}

void KT_ChangeJIaoyiPasswordController::forgotPassword() {
    if (auto nav = navigationController()) nav->pushViewController(make<KT_ForgotPasswordViewController>(), true);
}
