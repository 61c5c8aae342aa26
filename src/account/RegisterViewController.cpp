/*
 * Registers a member with a phone, an SMS code and a login password. loadControll gets the phone
 * and code rows from AccountLook and adds two password rows, a confirm button and a login link.
 * getNumber validates the phone before sms_ requests a code. registerUser checks the passwords and
 * fields, then posts "/reg" with device details. A success that starts a session replaces the
 * app's root with the purse tab. anew carries the typed phone over to a fresh page.
 */
#include "account/RegisterViewController.h"

#include "account/AccountLook.h"
#include "components/StatusOverlay.h"
#include "foundation/Defaults.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "services/AdIdentifier.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/Envelope.h"
#include "ui/PageLook.h"
#include "ui/Session.h"
#include "ui/TTCategory.h"
#include "ui/WeakCall.h"
#include "ui/UnknownOutcomes.h"
#include "uikit/AlertView.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

void RegisterViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(PageLook::liveBackground());
    setTitle("注册");
    BackButton::install(*this, weakCall(this, &RegisterViewController::cancelAction));
    loadControl();
    view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &RegisterViewController::fingerTapped)));
}

void RegisterViewController::loadControl() {
    const double W = Screen::width();
    const double H = AdaptiveClass::cellHeight(48);
    auto root = view();
    // AccountLook returns the phone row, the code row, the send button's host and the SMS sender
    // that getNumber uses.
    auto rows = AccountLook::addPhoneCodeRows(*this, "发送短信验证码", weakCall(this, &RegisterViewController::getNumber));
    topView = rows.phone;
    midelView = rows.code;
    bottomView = rows.sendHost;
    sms_ = rows.sms;
    // keptPhone_ is set only by anew, which refills the phone after an unknown outcome.
    topView->textField->setText(keptPhone_);

    // Both password rows follow the code row in 15-point steps, in the live input-box style.
    thirdView = GroupView::initWithFrame(Rect(10, bottom(midelView) + 15, W - 20, H), "Input_box.png", "lock.png",
                                         "请输入登录密码");
    thirdView->textField->secureTextEntry = true;
    root->addSubview(thirdView);
    UserView = GroupView::initWithFrame(Rect(10, bottom(thirdView) + 15, W - 20, H), "Input_box.png", "lock.png",
                                        "请重复输入登录密码");
    UserView->textField->secureTextEntry = true;
    root->addSubview(UserView);

    auto sure = PageLook::filledButton(Rect(10, bottom(UserView) + 20, W - 20, H), "确定", PageLook::liveAccent(),
                                       Font::system(15), 4);
    sure->addTarget(this, "registerUser", weakCall(this, &RegisterViewController::registerUser));
    root->addSubview(sure);

    // The login link is 70 points wide and centred 12 points below the confirm button.
    auto login = make<Button>(Rect((W - 70) / 2, bottom(sure) + 12, 70, 30));
    login->setTitle("登录");
    login->setTitleColor(PageLook::olderAccent());
    login->titleLabel()->setFont(AdaptiveClass::syFontSize(16));
    login->addTarget(this, "login", weakCall(this, &RegisterViewController::login));
    root->addSubview(login);
}

// Example: "13812345678" passes. "15412345678" fails because of "154". "14812345678" fails on its
// second digit, and a 10-digit number fails on its length.
bool RegisterViewController::isValidateMobile(const std::string& m) {
    if (m.size() != 11) return false;
    for (char c : m)
        if (c < '0' || c > '9') return false;
    if (m[0] != '1') return false;
    // The second digit must be 3, 7 or 8. A 5 is accepted too, unless the third digit is 4.
    switch (m[1]) {
    case '3':
    case '7':
    case '8': return true;
    case '5': return m[2] != '4';
    default: return false;
    }
}

void RegisterViewController::getNumber() {
    const std::string phone = topView->textField->text();
    if (!isValidateMobile(phone)) {
        // This alert offers "取消" and "确定". Neither one sends a request.
        AlertView::show("获取失败", "请输入正确的手机号码", nullptr, "取消", {"确定"});
        return;
    }
    // The phone is sent as "phoneReg". The callback only changes the overlay's background colour.
    sms_->request(this, ServiceConfig::serviceBase() + "/sendPCode", {{"phoneReg", phone}}, [] {
        // An overlay setting: it holds for every later notice.
        StatusOverlay::setBackgroundColor(Color{0, 0, 0, 0.2});
    });
}

void RegisterViewController::registerUser() {
    // The keyboard closes even when the tap is then ignored.
    view()->endEditing(true);
    if (submission_.inFlight()) return;  // one registration at a time
    // The password match is checked before the fields are filled-checked. Two empty passwords are
    // equal, pass this step, and then fail the filled check below.
    if (thirdView->textField->text() != UserView->textField->text()) {
        AlertView::show("提示", "两次输入密码不一致", nullptr, "确定");
        thirdView->textField->setText("");
        UserView->textField->setText("");
        return;
    }
    const std::string phone = topView->textField->text();
    const std::string code = midelView->textField->text();
    const std::string password = thirdView->textField->text();
    // The repeat field is not checked here. After the match check it equals the password, so an
    // empty password is already caught.
    if (phone.empty() || code.empty() || password.empty()) {
        AlertView::show("提示", "信息请填写完整", nullptr, "确定");
        return;
    }
    StatusOverlay::showWithStatus("用户正在注册", this);
    auto& defaults = Defaults::standard();
    // The advertising identifier is sent with the registration as "idfa".
    const std::string idfa = AdIdentifier::shared().advertisingIdentifier();
    // The answer acts even after the user has left: it refers to nothing of the page.
    submission_.post(this, ServiceConfig::serviceBase() + "/reg",
                     {{"user.password", password},
                      {"user.phone", phone},
                      {"codeReg", code},
                      {"way", "3"},
                      {"idfa", idfa},
                      {"appType", "0"},
                      {"deviceToken", defaults.string(SessionKey::DeviceToken)},
                      {"placeName", ""}},
                     {.success =
                          [](const Value& answer) {
                              // Session::start reports whether a session began. Only then is the
                              // root replaced with the purse tab.
                              if (Session::start(answer)) {
                                  AccountLook::replaceRootWithPurseTab();
                                  return;
                              }
                              // A success without a usable token started no session: not a success.
                              AlertView::show("提示", "注册失败,请稍后再试", nullptr, "取消", {"确定"});
                          },
                      .refusal = Refusal::ToldWithCancel,
                      .unknown = unknownOutcome::kRegistration,
                      // The phone stays: the member is told to log in with it to see
                      // whether the registration went through, and a new code goes to
                      // it. The code and the passwords are typed again.
                      .keeps = {topView->textField}});
}

void RegisterViewController::login() {
    // The login link goes one page back.
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void RegisterViewController::cancelAction() {
    // The overlay is dismissed and the keyboard closed before the page pops.
    StatusOverlay::dismiss(this);
    view()->endEditing(true);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void RegisterViewController::fingerTapped() { view()->endEditing(true); }

// The phone typed stays (the submission `keeps` it): the member is told to log
// in with it to see whether the registration went through, and a new code goes
// to it. Nothing else comes along.
std::shared_ptr<ViewController> RegisterViewController::anew() const {
    auto page = make<RegisterViewController>();
    // Before the view loads topView is null, so no phone is kept.
    if (topView) page->keptPhone_ = topView->textField->text();
    return page;
}
