/*
 * Collects a real name and an identity-card number and posts them to "/userReal". sureAction
 * rejects an empty field and sends one request at a time. On success it closes the page along a
 * path chosen by the session key Bank. The back button follows the same key: it goes to the root
 * (and clears the key) or to the second page. Both paths use popToSecondPage.
 */
#include "account/RealNameViewController.h"

#include "components/StatusOverlay.h"
#include "foundation/Defaults.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/BackButton.h"
#include "ui/ClosesItself.h"
#include "ui/Envelope.h"
#include "ui/PageLook.h"
#include "ui/WeakCall.h"
#include "ui/UnknownOutcomes.h"
#include "uikit/AlertView.h"
#include "uikit/Button.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

namespace {
// Back to the second page of the stack; when this page is itself the second page
// (or the stack is shorter), one page back instead, so that back always leads
// somewhere.
void popToSecondPage(const std::shared_ptr<NavigationController>& nav) {
    const auto& stack = nav->viewControllers();
    // Example: with a stack of [root, A, this] (size 3), this pops to A, which is also one page
    // back. With [root, A, B, this] it pops to A. With [root, this] it pops one page.
    if (stack.size() < 3) {
        nav->popViewControllerAnimated(true);
        return;
    }
    nav->popToViewController(stack[1], true);
}
}  // namespace

void RealNameViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(238, 238, 238));
    setTitle("实名认证");
    view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &RealNameViewController::fingerTapped)));

    const double width = Screen::width() - 20;
    // The two rows sit at y 80 and y 121 (80 + 41), so their top and bottom pieces form one card.
    // The note follows at 172 and the button at 212.
    topView = GroupView::initWithFrame(Rect(10, 80, width, 41), "input_top.png", std::string("user.png"), "请输入您的真实姓名");
    view()->addSubview(topView);
    bottomView = GroupView::initWithFrame(Rect(10, 121, width, 41), "input_bottom.png", std::string("lock.png"), "请输入您的身份证号码");
    view()->addSubview(bottomView);

    auto note = make<Label>(Rect(13, 172, width - 6, 30));
    note->setText("注: 为了您的资金安全和权益, 请如实填写真实姓名和身份证号码。");
    note->setFont(Font::system(12));
    note->setTextColor(Color::rgb(132, 132, 132));
    note->setNumberOfLines(0);
    view()->addSubview(note);

    auto sure = PageLook::filledButton(Rect(10, 212, width, 41), "确定", PageLook::olderAccent(), Font::system(15), width / 35);
    sure->addTarget(this, "sureAction", weakCall(this, &RealNameViewController::sureAction));
    view()->addSubview(sure);

    BackButton::install(*this, weakCall(this, &RealNameViewController::cancelAction), BackButton::Look::Older);
}

void RealNameViewController::fingerTapped() { view()->endEditing(true); }

void RealNameViewController::sureAction() {
    // A tap while the request is out does nothing, not even show an alert.
    if (submission_.inFlight()) return;  // one request at a time
    const std::string name = topView->textField->text();
    const std::string cardId = bottomView->textField->text();
    // If either field is empty, the page shows one alert and sends no request.
    if (name.empty() || cardId.empty()) {
        AlertView::show("提示", "请输入姓名或身份证号", nullptr, "确定");
        return;
    }
    // The overlay spins while the request is out.
    StatusOverlay::showWithStatus("正在刷新数据", this);
    submission_.post(this, ServiceConfig::serviceBase() + "/userReal", {{"user.realName", name}, {"user.cardId", cardId}},
                     {.success =
                          [this](const Value&) {
                              // When Bank is 1, success goes one page back. Otherwise it goes to
                              // the second page. Unlike the back button, success leaves Bank
                              // stored.
                              kit::closeItself(*this, [](NavigationController& nav) {
                                  if (Defaults::standard().integerForKey(SessionKey::Bank) == 1) nav.popViewControllerAnimated(true);
                                  else popToSecondPage(std::static_pointer_cast<NavigationController>(nav.shared_from_this()));
                              });
                          },
                      .refused =
                          [](const Value& answer) {
                              // A refusal is told with a cancel button as well as the confirm
                              // button.
                              Envelope::tell(answer, {.withCancel = true, .orEmpty = true});
                          },
                      .unknown = unknownOutcome::kRealName,
                      .changes = Figures::Account});
}

void RealNameViewController::cancelAction() {
    StatusOverlay::dismiss(this);
    auto nav = navigationController();
    if (!nav) return;
    auto& defaults = Defaults::standard();
    // When Bank is 1, the key is removed before going to the root, so a later visit takes the
    // second-page path.
    if (defaults.integerForKey(SessionKey::Bank) == 1) {
        defaults.removeObjectForKey(SessionKey::Bank);
        nav->popToRootViewControllerAnimated(true);
        return;
    }
    popToSecondPage(nav);
}

// The new page is blank; nothing typed here is carried over.
std::shared_ptr<ViewController> RealNameViewController::anew() const { return make<RealNameViewController>(); }
