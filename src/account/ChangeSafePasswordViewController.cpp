#include "account/ChangeSafePasswordViewController.h"

#include "account/AccountLook.h"
#include "account/ForgetSafePasswordViewController.h"
#include "components/IconFont.h"
#include "components/StatusOverlay.h"
#include "net/ServiceConfig.h"
#include "ui/Envelope.h"
#include "ui/TTCategory.h"
#include "ui/WeakCall.h"
#include "ui/UnknownOutcomes.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

void ChangeSafePasswordViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(AccountLook::olderBackground());
    AccountLook::setBackButton(*this, Size{13, 21}, "angle_left.png", weakCall(this, &ChangeSafePasswordViewController::cancelAction));
    setTitle("修改交易密码");
    view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &ChangeSafePasswordViewController::fingerTapped)));
    loadControl();
}

void ChangeSafePasswordViewController::loadControl() {
    const double W = Screen::width();
    auto root = view();
    topView = GroupView::initWithFrame(Rect(10, 74, W - 20, 41), "input_top.png",
                                       IconFont::imageWithIcon("fa-key", std::nullopt, Color::gray(), Size{15, 15}),
                                       "请输入原始密码");
    topView->textField->secureTextEntry = true;
    root->addSubview(topView);
    midelView = GroupView::initWithFrame(Rect(10, bottom(topView), W - 20, 41), "input_middle.png", "lock.png", "请输入交易密码");
    midelView->textField->secureTextEntry = true;
    root->addSubview(midelView);
    bottomView = GroupView::initWithFrame(Rect(10, bottom(midelView), W - 20, 41), "input_bottom.png", "lock.png", "请重复交易密码");
    bottomView->textField->secureTextEntry = true;
    root->addSubview(bottomView);

    const double buttonWidth = W - 20;
    auto change = AccountLook::filledButton(Rect(10, bottom(bottomView) + 10, buttonWidth, 41), "修改",
                                            Color::rgb(252, 252, 252), Font::system(15), buttonWidth / 35);
    change->addTarget(this, "changePassword", weakCall(this, &ChangeSafePasswordViewController::changePassword));
    root->addSubview(change);

    auto forget = make<Button>(Rect(left(change), bottom(change) + 10, width(change), height(change)), ButtonType::System);
    forget->setTitle("忘记交易密码?");
    forget->setTintColor(Color::rgb(252, 252, 252));
    forget->titleLabel()->setFont(Font::system(13));
    forget->addTarget(this, "forgetPassword", weakCall(this, &ChangeSafePasswordViewController::forgetPassword));
    root->addSubview(forget);
}

void ChangeSafePasswordViewController::changePassword() {
    if (submission_.inFlight()) return;  // one request at a time
    if (midelView->textField->text() != bottomView->textField->text()) {
        AlertView::show("提示", "两次输入密码不一致", nullptr, "确定");
        midelView->textField->setText("");
        bottomView->textField->setText("");
        return;
    }
    StatusOverlay::showWithStatus("数据正在提交,请稍后", this);
    submission_.post(this, ServiceConfig::serviceBase() + "/userSafePwdUpdate",
                     {{"oldPassword", topView->textField->text()}, {"newPassword", bottomView->textField->text()}},
                     {.success =
                          [this](const Value&) {
                              AlertView::show("提示", "交易密码修改成功", selfAs<AlertViewDelegate>(), "确定");
                          },
                      .refusal = Refusal::ToldWithCancel,
                      .unknown = unknownOutcome::kTransactionPasswordChange});
}

void ChangeSafePasswordViewController::alertViewClickedButtonAtIndex(AlertView&, long) {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ChangeSafePasswordViewController::forgetPassword() {
    auto page = make<ForgetSafePasswordViewController>();
    page->setPhoneNumber(phoneNumber);
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

void ChangeSafePasswordViewController::cancelAction() {
    // The spinner of a request in flight stays until its answer.
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ChangeSafePasswordViewController::fingerTapped() { view()->endEditing(true); }
