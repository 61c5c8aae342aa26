#include "account/SafePasswordViewController.h"

#include "account/AccountLook.h"
#include "components/StatusOverlay.h"
#include "foundation/Defaults.h"
#include "foundation/Text.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/Envelope.h"
#include "ui/TTCategory.h"
#include "ui/WeakCall.h"
#include "ui/UnknownOutcomes.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

void SafePasswordViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(AccountLook::olderBackground());
    AccountLook::setBackButton(*this, Size{13, 21}, "angle_left.png", weakCall(this, &SafePasswordViewController::cancelAction));
    setTitle("交易密码");
    view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &SafePasswordViewController::fingerTapped)));
    loadControl();
}

void SafePasswordViewController::loadControl() {
    const double W = Screen::width();
    auto root = view();
    topView = GroupView::initWithFrame(Rect(10, 74, W - 20, 41), "input_top.png", "lock.png", "请输入交易密码");
    topView->textField->secureTextEntry = true;
    root->addSubview(topView);
    bottomView = GroupView::initWithFrame(Rect(10, bottom(topView), W - 20, 41), "input_bottom.png", "lock.png", "请重复交易密码");
    bottomView->textField->secureTextEntry = true;
    root->addSubview(bottomView);

    const double buttonWidth = W - 20;
    auto set = AccountLook::filledButton(Rect(10, bottom(bottomView) + 10, buttonWidth, 41), "设置", AccountLook::olderAccent(),
                                         Font::system(15), buttonWidth / 35);
    set->addTarget(this, "changePassword", weakCall(this, &SafePasswordViewController::changePassword));
    root->addSubview(set);
}

void SafePasswordViewController::changePassword() {
    if (submission_.inFlight()) return;  // one request at a time
    const std::string password = topView->textField->text();
    if (password != bottomView->textField->text()) {
        AlertView::show("提示", "两次输入密码不一致", nullptr, "确定");
        topView->textField->setText("");
        bottomView->textField->setText("");
        return;
    }
    if (text::length(password) < 8) {
        AlertView::show("设置失败", "设置密码不少为8位字符", nullptr, "确定");
        return;
    }
    StatusOverlay::showWithStatus("数据正在提交,请稍后", this);
    submission_.post(this, ServiceConfig::serviceBase() + "/userSafePwdUpdate", {{"newPassword", bottomView->textField->text()}},
                     {.success =
                          [this](const Value&) {
                              AlertView::show("提示", "交易密码设置成功", selfAs<AlertViewDelegate>(), "确定");
                          },
                      .refusal = Refusal::ToldWithCancel,
                      .unknown = unknownOutcome::kTransactionPasswordSet});
}

void SafePasswordViewController::alertViewClickedButtonAtIndex(AlertView&, long) {
    if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void SafePasswordViewController::cancelAction() {
    auto& defaults = Defaults::standard();
    auto nav = navigationController();
    if (defaults.integerForKey(SessionKey::Bank) == 1) {
        defaults.removeObjectForKey(SessionKey::Bank);
        if (nav) nav->popToRootViewControllerAnimated(true);
    } else if (nav) {
        nav->popViewControllerAnimated(true);
    }
}

void SafePasswordViewController::fingerTapped() { view()->endEditing(true); }
