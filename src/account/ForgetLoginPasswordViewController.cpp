/*
 * Builds and runs the login-password recovery page. viewDidLoad styles the page and calls
 * loadControl, which takes the shared phone and code rows from AccountLook and adds "确认" below
 * them. getNumber hands the phone row's text to the shared countdown. changeSetLoginPassword posts
 * phone and code through one Submission, and the success alert's button closes the page.
 */
#include "account/ForgetLoginPasswordViewController.h"

#include "account/AccountLook.h"
#include "components/StatusOverlay.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/ClosesItself.h"
#include "ui/Envelope.h"
#include "ui/PageLook.h"
#include "ui/TTCategory.h"
#include "ui/WeakCall.h"
#include "ui/UnknownOutcomes.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

void ForgetLoginPasswordViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(PageLook::liveBackground());
    setTitle("忘记密码");
    BackButton::install(*this, weakCall(this, &ForgetLoginPasswordViewController::cancelAction));
    view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &ForgetLoginPasswordViewController::fingerTapped)));
    loadControl();
}

void ForgetLoginPasswordViewController::loadControl() {
    const double W = Screen::width();
    const double H = AdaptiveClass::cellHeight(48);
    // The countdown is kept in sms_ so that getNumber can request through it; the three row
    // pointers let the handlers read the fields.
    auto rows = AccountLook::addPhoneCodeRows(*this, "获取验证码", weakCall(this, &ForgetLoginPasswordViewController::getNumber));
    topView = rows.phone;
    bottomView = rows.code;
    midelView = rows.sendHost;
    sms_ = rows.sms;

    // 20 below the code row, full width and row height like the phone row.
    auto sure = PageLook::filledButton(Rect(10, bottom(bottomView) + 20, W - 20, H), "确认", PageLook::liveAccent(),
                                       AdaptiveClass::syFontSize(16), 4);
    sure->addTarget(this, "changeSetLoginPassword", weakCall(this, &ForgetLoginPasswordViewController::changeSetLoginPassword));
    view()->addSubview(sure);
}

void ForgetLoginPasswordViewController::getNumber() {
    // Whatever the row holds: the service decides.
    sms_->request(this, ServiceConfig::serviceBase() + "/sendPCodeb", {{"phoneReg", topView->textField->text()}});
}

void ForgetLoginPasswordViewController::changeSetLoginPassword() {
    if (submission_.inFlight()) return;  // one recovery at a time
    // Both texts go unchecked and as typed; a refusal is told with a cancel button, and an unknown
    // outcome uses the login-recovery entry.
    submission_.post(this, ServiceConfig::serviceBase() + "/checklogp",
                     {{"phone", topView->textField->text()}, {"codeReg", bottomView->textField->text()}},
                     {.success =
                          [this](const Value&) {
                              // This page is the alert's delegate, so its button lands in
                              // alertViewClickedButtonAtIndex.
                              AlertView::show("提示", "临时密码已通过信息发送到您的手机\n请登录后修改密码",
                                              selfAs<AlertViewDelegate>(), "确定");
                          },
                      .refusal = Refusal::ToldWithCancel,
                      .unknown = unknownOutcome::kLoginPasswordRecovery});
}

void ForgetLoginPasswordViewController::alertViewClickedButtonAtIndex(AlertView&, long) {
    // The keyboard goes down before the page closes, so no field keeps focus on the way out.
    view()->endEditing(true);
    kit::closeItself(*this);
}

void ForgetLoginPasswordViewController::cancelAction() {
    view()->endEditing(true);
    // A spinner a request left up is taken down before the pop.
    StatusOverlay::dismiss(this);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ForgetLoginPasswordViewController::fingerTapped() { view()->endEditing(true); }

std::shared_ptr<ViewController> ForgetLoginPasswordViewController::anew() const {
    // A fresh page with empty rows; nothing typed here is carried over.
    return make<ForgetLoginPasswordViewController>();
}
