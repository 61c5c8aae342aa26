#include "account/ForgetLoginPasswordViewController.h"

#include "account/AccountLook.h"
#include "components/IconFont.h"
#include "components/StatusOverlay.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/Envelope.h"
#include "ui/TTCategory.h"
#include "ui/WeakCall.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

void ForgetLoginPasswordViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(AccountLook::liveBackground());
    setTitle("忘记密码");
    AccountLook::setBackButton(*this, Size{10, 17}, "return.png", weakCall(this, &ForgetLoginPasswordViewController::cancelAction));
    view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &ForgetLoginPasswordViewController::fingerTapped)));
    loadControl();
}

void ForgetLoginPasswordViewController::loadControl() {
    const double W = Screen::width();
    const double H = AdaptiveClass::cellHeight(48);
    auto root = view();

    topView = GroupView::initWithFrame(Rect(10, 15, W - 20, H), "Input_box.png",
                                       IconFont::imageWithIcon("fa-mobile", Color::gray(), 20), "请输入手机号码");
    root->addSubview(topView);
    bottomView = GroupView::initWithFrame(Rect(10, bottom(topView) + 15, W - 180, H), "Input_box.png",
                                          IconFont::imageWithIcon("fa-comment-o", Color::gray(), 15), "请输入短信验证码");
    root->addSubview(bottomView);
    midelView = GroupView::initWithFrame(Rect(right(bottomView) + 10, top(bottomView), 150, H), "Input_box.png", "lock.png", "");
    midelView->textField->setUserInteractionEnabled(false);
    root->addSubview(midelView);

    auto send = AccountLook::filledButton(midelView->bounds(), "获取验证码", AccountLook::liveAccent(),
                                          AdaptiveClass::syFontSize(16), 4);
    send->addTarget(this, "getNumber", weakCall(this, &ForgetLoginPasswordViewController::getNumber));
    midelView->addSubview(send);
    auto label = make<Label>(Rect());
    label->setBackgroundColor(Color::rgb(102, 102, 102));
    label->setTextColor(Color::white());
    label->setTextAlignment(TextAlignment::Center);
    midelView->addSubview(label);
    sms_ = make<SmsCountdown>(send, label, midelView->bounds(), 4);

    auto sure = AccountLook::filledButton(Rect(10, bottom(bottomView) + 20, W - 20, H), "确认", AccountLook::liveAccent(),
                                          AdaptiveClass::syFontSize(16), 4);
    sure->addTarget(this, "changeSetLoginPassword", weakCall(this, &ForgetLoginPasswordViewController::changeSetLoginPassword));
    root->addSubview(sure);
}

void ForgetLoginPasswordViewController::getNumber() {
    // Whatever the row holds: the service decides.
    sms_->request(this, ServiceConfig::serviceBase() + "/sendPCodeb", {{"phoneReg", topView->textField->text()}});
}

void ForgetLoginPasswordViewController::countdown() { sms_->countdown(); }

void ForgetLoginPasswordViewController::changeSetLoginPassword() {
    if (submission_.inFlight()) return;  // one recovery at a time
    submission_.post(this, ServiceConfig::serviceBase() + "/checklogp",
                     {{"phone", topView->textField->text()}, {"codeReg", bottomView->textField->text()}},
                     {.success =
                          [this](const Value&) {
                              AlertView::show("提示", "临时密码已通过信息发送到您的手机\n请登录后修改密码",
                                              selfAs<AlertViewDelegate>(), "确定");
                          },
                      .refusal = Refusal::ToldWithCancel});
}

void ForgetLoginPasswordViewController::alertViewClickedButtonAtIndex(AlertView&, long) {
    view()->endEditing(true);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ForgetLoginPasswordViewController::cancelAction() {
    view()->endEditing(true);
    StatusOverlay::dismiss(this);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ForgetLoginPasswordViewController::fingerTapped() { view()->endEditing(true); }
