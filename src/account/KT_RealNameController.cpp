#include "account/KT_RealNameController.h"

#include <algorithm>

#include "components/StatusOverlay.h"
#include "foundation/Defaults.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "net/AppConfig.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/ClosesItself.h"
#include "ui/Envelope.h"
#include "ui/PageLook.h"
#include "ui/Submission.h"
#include "ui/WeakCall.h"
#include "ui/UnknownOutcomes.h"
#include "uikit/Button.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

namespace {
const Color kGrey = Color::rgb(102, 102, 102);

std::shared_ptr<Label> greyLabel(Rect frame, const std::string& text, double fontSize) {
    auto label = make<Label>(frame);
    label->setText(text);
    label->setFont(AdaptiveClass::syFontSize((float)fontSize));
    label->setTextColor(kGrey);
    return label;
}

// A centred grey note as tall as its text needs.
std::shared_ptr<Label> noteLabel(double x, double y, double width, const std::string& text) {
    Font font = AdaptiveClass::syFontSize(15);
    Size size = TextMetrics::size(text, font, width);
    auto label = make<Label>(Rect(x, y, width, size.height));
    label->setText(text);
    label->setFont(font);
    label->setTextColor(kGrey);
    label->setTextAlignment(TextAlignment::Center);
    label->setNumberOfLines(0);
    return label;
}
}  // namespace

void KT_RealNameController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(245, 245, 245));
    setTitle("实名认证");
    view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &KT_RealNameController::fingerTapped)));
    loadControll();

    BackButton::install(*this, weakCall(this, &KT_RealNameController::cancelAction));

    // A fresh page forgets an earlier success until this one succeeds.
    Defaults::standard().removeObjectForKey(SessionKey::RealName);
}

void KT_RealNameController::loadControll() {
    const double x = 10;
    const double width = Screen::width() - 20;
    const double rowHeight = AdaptiveClass::cellHeight(48);
    const double textHeight = AdaptiveClass::cellHeight(20);
    auto root = view();

    double y = 15;
    root->addSubview(greyLabel(Rect(x, y, width, textHeight), "请确保一下信息真实有效", 16));
    y += textHeight + 15;
    oneView = GroupView::initWithFrame(Rect(x, y, width, rowHeight), "Input_box.png", "姓名", "你的真实姓名", 40);
    root->addSubview(oneView);
    y += rowHeight + 15;
    twoView = GroupView::initWithFrame(Rect(x, y, width, rowHeight), "Input_box.png", "身份证", "你的真实身份证号码", 50);
    root->addSubview(twoView);
    y += rowHeight + 15;
    root->addSubview(greyLabel(Rect(x, y, width, textHeight), "交易密码用户投资及提现时使用", 16));
    y += textHeight + 15;
    threeView = GroupView::initWithFrame(Rect(x, y, width, rowHeight), "Input_box.png", "设置交易密码", "8~20个字符", 100);
    threeView->textField->secureTextEntry = true;
    root->addSubview(threeView);
    y += rowHeight + 20;

    auto done = PageLook::filledButton(Rect(x, y, width, rowHeight), "完成", PageLook::liveAccent(), AdaptiveClass::syFontSize(16), 4);
    done->addTarget(this, "wancheng", weakCall(this, &KT_RealNameController::wancheng));
    root->addSubview(done);
    y += rowHeight + 15;

    auto manual = noteLabel(x, y, width, "若实名认证不通过,请联系我们的客服申请人工实名认证");
    root->addSubview(manual);
    y += manual->frame().height() + 15;
    root->addSubview(noteLabel(x, y, width, "客服电话:" + AppConfig::hotline()));
}

void KT_RealNameController::fingerTapped() { view()->endEditing(true); }

void KT_RealNameController::wancheng() {
    view()->endEditing(true);
    if (submission_.inFlight()) return;  // one verification at a time
    const std::string name = oneView->textField->text();
    const std::string cardId = twoView->textField->text();
    const std::string payPassword = threeView->textField->text();
    if (name.empty() || cardId.empty() || payPassword.empty()) {
        AlertView::show("提示失败", "请填写完整的信息", nullptr, "确定");
        return;
    }
    const size_t length = text::length(payPassword);
    if (length < 8 || length > 20) {
        AlertView::show("提示失败", "密码字符长度8-20之间", nullptr, "确定");
        return;
    }

    StatusOverlay::showInfoWithStatus("正在提交, 请稍等", this);
    // The three values go as typed: the identity check is the service's.
    submission_.post(this, ServiceConfig::serviceBase() + "/userReal",
                     {{"user.realName", name}, {"user.cardId", cardId}, {"user.payPassword", payPassword}},
                     {.success =
                          [this](const Value&) {
                              AlertView::show("提示", "实名认证成功", selfAs<AlertViewDelegate>(), "确定");
                          },
                      // The service's message as it is: an answer without one shows an empty alert.
                      .refused =
                          [](const Value& answer) {
                              Envelope::tell(answer, {.orEmpty = true});
                          },
                      .unknown = unknownOutcome::kRealName,
                      // The real name and the transaction password the account shows.
                      .changes = Figures::Account});
}

void KT_RealNameController::alertViewClickedButtonAtIndex(AlertView&, long) {
    verified_ = true;
    Defaults::standard().setObject("1", SessionKey::RealName);
    auto self = std::static_pointer_cast<KT_RealNameController>(shared_from_this());
    RunLoop::main().after(0.5, [self] {
        // Gone already (answered after the user left, or left by the back button
        // meanwhile): nothing to close; under a page the member went on to: only itself.
        kit::closeItself(*self);
    });
}

void KT_RealNameController::cancelAction() {
    StatusOverlay::dismiss(this);
    auto nav = navigationController();
    if (!nav) return;
    // Verified: the road goes on on the page that opened this one, where the
    // pop after the success leads too; the back button must not take it away.
    if (verified_) {
        if (nav->topViewController() == shared_from_this()) nav->popViewControllerAnimated(true);
        return;
    }
    if (Flagstr == "chongzhi") {
        nav->popToRootViewControllerAnimated(true);
        return;
    }
    if (Flagstr == "bank") {
        // The binding page below opened this one: back ends where the binding
        // road started, on the page under the binding page. A stack without one
        // returns one page instead, so the back button always leads somewhere.
        const auto& stack = nav->viewControllers();
        auto here = std::find(stack.begin(), stack.end(), shared_from_this());
        if (here != stack.end() && here - stack.begin() >= 2) {
            nav->popToViewController(*(here - 2), true);
            return;
        }
    }
    nav->popViewControllerAnimated(true);
}

// Made as the card binding makes it: with what the verification is for.
std::shared_ptr<ViewController> KT_RealNameController::anew() const {
    auto page = make<KT_RealNameController>();
    page->setFlagstr(Flagstr);
    return page;
}
