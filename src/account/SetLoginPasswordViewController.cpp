#include "account/SetLoginPasswordViewController.h"

#include "account/AccountLook.h"
#include "components/IconFont.h"
#include "net/ServiceConfig.h"
#include "ui/Envelope.h"
#include "ui/TTCategory.h"
#include "ui/WeakCall.h"
#include "ui/UnknownOutcomes.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

void SetLoginPasswordViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(AccountLook::olderBackground());
    AccountLook::setBackButton(*this, Size{13, 21}, "angle_left.png", weakCall(this, &SetLoginPasswordViewController::cancelAction));
    setTitle("登录密码");
    view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &SetLoginPasswordViewController::fingerTapped)));
    loadControl();
}

void SetLoginPasswordViewController::loadControl() {
    const double W = Screen::width();
    auto root = view();
    topView = GroupView::initWithFrame(Rect(10, 74, W - 20, 41), "input_top.png",
                                       IconFont::imageWithIcon("fa-key", Color::gray(), 15), "请输入原登录密码");
    topView->textField->secureTextEntry = true;
    root->addSubview(topView);
    midelView = GroupView::initWithFrame(Rect(10, bottom(topView), W - 20, 41), "input_middle.png", "lock.png", "请输入新登录密码");
    midelView->textField->secureTextEntry = true;
    root->addSubview(midelView);
    bottomView = GroupView::initWithFrame(Rect(10, bottom(midelView), W - 20, 41), "input_bottom.png", "lock.png", "请重复新登录密码");
    bottomView->textField->secureTextEntry = true;
    root->addSubview(bottomView);

    const double buttonWidth = W - 20;
    auto button = AccountLook::filledButton(Rect(10, bottom(bottomView) + 10, buttonWidth, 41), "修改",
                                            AccountLook::olderAccent(), Font::system(15), buttonWidth / 35);
    button->addTarget(this, "changePassword", weakCall(this, &SetLoginPasswordViewController::changePassword));
    root->addSubview(button);
}

void SetLoginPasswordViewController::changePassword() {
    if (submission_.inFlight()) return;  // one request at a time
    if (topView->textField->text().empty()) {
        AlertView::show("提示", "信息有误", nullptr, "确定");
        return;
    }
    if (midelView->textField->text() != bottomView->textField->text()) {
        AlertView::show("提示", "两次输入密码不一致", nullptr, "确定");
        midelView->textField->setText("");
        bottomView->textField->setText("");
        return;
    }
    submission_.post(this, ServiceConfig::serviceBase() + "/userLoginPwdUpdate",
                     {{"oldPassword", topView->textField->text()}, {"newPassword", bottomView->textField->text()}},
                     {.success =
                          [this](const Value&) {
                              AlertView::show("提示", "登录密码修改成功", selfAs<AlertViewDelegate>(), "确定");
                          },
                      .refusal = Refusal::ToldWithCancel,
                      .unknown = unknownOutcome::kLoginPasswordChange});
}

void SetLoginPasswordViewController::alertViewClickedButtonAtIndex(AlertView&, long) {
    if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void SetLoginPasswordViewController::cancelAction() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void SetLoginPasswordViewController::fingerTapped() { view()->endEditing(true); }
