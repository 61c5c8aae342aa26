/*
 * Lays out the recovery form and gives the code button, a countdown label and their rectangle to
 * SmsCountdown. Each showing reloads the user centre; its answer is kept in dic and fills the
 * masked-number line. getNumber reads the number from dic only once userCentre_ is ready. queren
 * checks the three fields, then sends them in one GET through submission_, whose success alert
 * closes the page.
 */
#include "account/KT_ForgotPasswordViewController.h"

#include "account/PasswordChangePage.h"
#include "components/StatusOverlay.h"
#include "foundation/Format.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/ClosesItself.h"
#include "ui/PageLook.h"
#include "ui/Submission.h"
#include "ui/TTCategory.h"
#include "ui/TransportFailure.h"
#include "ui/WeakCall.h"
#include "ui/UnknownOutcomes.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

namespace {
// The account's phone number in a user-centre answer, "" when it names none.
std::string username(const Value& answer) {
    const Value& name = answer["username"];
    // A username of number type is also turned into text; any other type gives "", which the
    // callers treat as no number.
    return name.isString() || name.isNumber() ? name.stringValue() : std::string();
}
}  // namespace

std::string KT_ForgotPasswordViewController::maskedPhone(const std::string& phone) {
    // Lengths are counted with text::length, so a 6-character text comes back unmasked.
    if (text::length(phone) < 7) return phone;
    // Four characters from index 3 are replaced: "13800000000" keeps "138", masks positions 3–6
    // and keeps the last "0000", giving "138****0000".
    return text::replaceRange(phone, 3, 4, "****");
}

void KT_ForgotPasswordViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(PageLook::liveBackground());
    setTitle("找回交易密码");
    view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &KT_ForgotPasswordViewController::fingerTapped)));
    loadControll();
    BackButton::install(*this, weakCall(this, &KT_ForgotPasswordViewController::cancelAction));
}

void KT_ForgotPasswordViewController::loadControll() {
    const double W = Screen::width();
    const double H = AdaptiveClass::cellHeight(48);
    const Font font = AdaptiveClass::syFontSize(16);
    auto root = view();

    topView = GroupView::initWithFrame(Rect(10, 15, W - 20, H), "Input_box.png", std::string(), "请输入身份证后8位数");
    root->addSubview(topView);

    oneLabel = make<Label>(Rect(10, bottom(topView) + 15, W - 20, AdaptiveClass::cellHeight(20)));
    oneLabel->setTextColor(Color::rgb(102, 102, 102));
    oneLabel->setFont(font);
    root->addSubview(oneLabel);

    // The code row is 160 narrower than topView: 10 for the gap and 150 for the button at
    // right(bottomView) + 10.
    bottomView = GroupView::initWithFrame(Rect(10, bottom(oneLabel) + 15, width(topView) - 160, H), "Input_box.png",
                                          std::string(), "请输入短信验证码");
    root->addSubview(bottomView);

    // The same rectangle goes to SmsCountdown along with both the button and the label.
    const Rect place(right(bottomView) + 10, top(bottomView), 150, H);
    auto send = PageLook::filledButton(place, "获取验证码", PageLook::liveAccent(), font, 4);
    send->setTag(kCodeButtonTag);
    send->addTarget(this, "getNumber", weakCall(this, &KT_ForgotPasswordViewController::getNumber));
    root->addSubview(send);
    // The countdown label starts with an empty frame.
    auto label = make<Label>(Rect());
    label->setTag(kCountdownLabelTag);
    label->setTextColor(Color::white());
    label->setTextAlignment(TextAlignment::Center);
    label->setBackgroundColor(Color::rgb(181, 181, 181));
    root->addSubview(label);
    sms_ = make<SmsCountdown>(send, label, place, 4);

    threeView = GroupView::initWithFrame(Rect(10, bottom(bottomView) + 15, width(topView), H), "Input_box.png",
                                         std::string(), "请输入新的交易密码");
    threeView->textField->secureTextEntry = true;
    root->addSubview(threeView);

    auto sure = PageLook::filledButton(Rect(10, bottom(threeView) + 20, W - 20, H), "确认", PageLook::liveAccent(), font, 4);
    sure->addTarget(this, "queren", weakCall(this, &KT_ForgotPasswordViewController::queren));
    root->addSubview(sure);
}

void KT_ForgotPasswordViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Reloaded on every showing, not only at load, so the line and dic follow the latest answer.
    loadUserCentre();
}

void KT_ForgotPasswordViewController::loadUserCentre() {
    userCentre_.start(this, {.url = ServiceConfig::serviceBase() + "/userCenter",
                             .received =
                                 [this](const Value& answer) {
                                     // The whole answer is kept, so getNumber can read the number
                                     // later without asking again.
                                     dic = answer;
                                     std::string phone = username(answer);
                                     // An answer without a number clears the line instead of
                                     // keeping an older number.
                                     oneLabel->setText(phone.empty() ? std::string()
                                                                     : "你绑定的手机号码: " + maskedPhone(phone));
                                 },
                             // A refusal leaves the line as it was; the code button says so when tapped.
                             .refusal = Refusal::Quiet});
}

void KT_ForgotPasswordViewController::getNumber() {
    // The code goes to the account's number: before the user centre has named
    // it, the tap says so and asks the user centre again.
    if (!userCentre_.ready([this] { getNumber(); })) return;
    // The number comes from the stored answer, not from the label, which holds only the masked
    // form.
    const std::string phone = username(dic);
    if (phone.empty()) {
        // The user centre is ready but named no number: the user gets the failure alert, the user
        // centre is asked again, and no code request goes out.
        transport::tellFailure();
        userCentre_.again();
        return;
    }
    // The countdown object makes the request, with the number sent as "phoneReg".
    sms_->request(this, ServiceConfig::serviceBase() + "/sendPCodeb", {{"phoneReg", phone}});
}

void KT_ForgotPasswordViewController::queren() {
    if (submission_.inFlight()) return;  // one reset at a time
    const std::string cardTail = topView->textField->text();
    const std::string code = bottomView->textField->text();
    const std::string newPassword = threeView->textField->text();
    // An empty field, or a new password of the wrong length, stops here; these are the same checks
    // the password-change pages use.
    if (!PasswordChangePage::checkFilled({cardTail, code, newPassword}) || !PasswordChangePage::checkLength(newPassword)) return;
    StatusOverlay::showInfoWithStatus("正在提交数据,请稍等", this);
    // Each value is percent-encoded, so a "&" or "=" typed into a field cannot split the query
    // into other parameters.
    submission_.get(this,
                    format("%@/lostSafePwd?newPassword=%@&codeReq=%@&cardId=%@", ServiceConfig::serviceBase(),
                           Url::encodeQueryValue(newPassword), Url::encodeQueryValue(code),
                           Url::encodeQueryValue(cardTail)),
                    {.success = [this](const Value&) {
                        // This page is the alert's delegate, so its button runs
                        // alertViewClickedButtonAtIndex, which closes the page.
                        AlertView::show("提示", "交易密码已修改成功", selfAs<AlertViewDelegate>(), "确定");
                    },
                     .unknown = unknownOutcome::kTransactionPasswordRecovery});
}

// Every button closes the page; the index is not looked at.
void KT_ForgotPasswordViewController::alertViewClickedButtonAtIndex(AlertView&, long) { kit::closeItself(*this); }

void KT_ForgotPasswordViewController::cancelAction() {
    // Takes down this page's status overlay, including one left by a submission still in flight,
    // before popping.
    StatusOverlay::dismiss(this);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void KT_ForgotPasswordViewController::fingerTapped() { view()->endEditing(true); }

// A fresh, empty page: no field, answer or countdown is carried over from this one.
std::shared_ptr<ViewController> KT_ForgotPasswordViewController::anew() const { return make<KT_ForgotPasswordViewController>(); }
