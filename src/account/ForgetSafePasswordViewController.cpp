/*
 * Builds and runs the older transaction-password recovery page. viewDidLoad adds the lazily made
 * one-row table that shows the phone number, then loadControl lays the login-password and code
 * rows over it and puts the code button and countdown label inside the code row. getNumber asks
 * the service for a code and starts the countdown on success. setSafeNumber posts the password and
 * code and, on success, moves on to the set-password page. The two requests use separate
 * Submissions, so a code request and a reset can be in flight together.
 */
#include "account/ForgetSafePasswordViewController.h"

#include "account/SafePasswordViewController.h"
#include "components/IconFont.h"
#include "components/StatusOverlay.h"
#include "foundation/Log.h"
#include "net/ServiceConfig.h"
#include "ui/BackButton.h"
#include "ui/ClosesItself.h"
#include "ui/Envelope.h"
#include "ui/PageLook.h"
#include "ui/TTCategory.h"
#include "ui/TablePage.h"
#include "ui/WeakCall.h"
#include "ui/UnknownOutcomes.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

std::shared_ptr<TableView> ForgetSafePasswordViewController::tableView() {
    // Made on the first call; later calls return the same table.
    if (!tableView_) {
        tableView_ = TablePage::table(*this, view()->bounds(), TableViewStyle::Grouped);
        // The table fills the view behind the rows, which sit at fixed positions; with scrolling
        // off it cannot slide under them.
        tableView_->scrollEnabled = false;
    }
    return tableView_;
}

void ForgetSafePasswordViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->addSubview(tableView());
    view()->setBackgroundColor(PageLook::olderBackground());
    BackButton::install(*this, weakCall(this, &ForgetSafePasswordViewController::cancelAction), BackButton::Look::Older);
    setTitle("忘记交易密码");
    view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &ForgetSafePasswordViewController::fingerTapped)));
    loadControl();
}

std::shared_ptr<TableViewCell> ForgetSafePasswordViewController::cellForRowAtIndexPath(TableView& table, IndexPath) {
    // Reuses a cell under the identifier "cell" or makes one; numberOfRowsInSection returns 1, so
    // there is only row 0.
    auto cell = table.dequeueReusableCellWithIdentifier("cell");
    if (!cell) cell = make<TableViewCell>(TableViewCellStyle::Default, "cell");
    // phoneNumber is read when the cell is made, so setPhoneNumber has to come before the table
    // loads or the row shows an empty number.
    cell->textLabel()->setText("当前手机: " + phoneNumber);
    cell->textLabel()->setTextAlignment(TextAlignment::Center);
    cell->textLabel()->setFont(Font::system(15));
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    return cell;
}

void ForgetSafePasswordViewController::loadControl() {
    const double W = Screen::width();
    auto root = view();
    // Fixed y 114 and height 41, unlike the adaptive rows of the newer pages.
    topView = GroupView::initWithFrame(Rect(10, 114, W - 20, 41), "input_top.png", "lock.png", "请输入登录密码");
    topView->textField->secureTextEntry = true;
    root->addSubview(topView);
    // The code row starts where the password row ends, with no gap, so the top and bottom images
    // meet.
    bottomView = GroupView::initWithFrame(Rect(10, bottom(topView), W - 20, 41), "input_bottom.png",
                                          IconFont::imageWithIcon("fa-comment-o", std::nullopt, Color::gray(), Size{15, 15}),
                                          "请输入短信验证码");
    root->addSubview(bottomView);

    // The button sits 5 in from the right and 5 from top and bottom: in a 355-wide row it spans x
    // 250 to 350.
    const Rect place(width(bottomView) - 105, 5, 100, height(bottomView) - 10);
    auto send = PageLook::filledButton(place, "获取验证码", PageLook::olderAccent(), Font::system(15), 100.0 / 30);
    send->setTag(kCodeButtonTag);
    send->addTarget(this, "getNumber", weakCall(this, &ForgetSafePasswordViewController::getNumber));
    bottomView->addSubview(send);
    auto label = make<Label>(Rect());
    label->setTag(kCountdownLabelTag);
    label->setBackgroundColor(Color::rgb(132, 132, 132));
    label->setTextAlignment(TextAlignment::Center);
    bottomView->addSubview(label);
    // The countdown gets the button's frame and the same 100.0 / 30 that the button got.
    sms_ = make<SmsCountdown>(send, label, place, 100.0 / 30);

    const double buttonWidth = W - 20;
    // The last argument is derived from the width: at buttonWidth 355 it is about 10.1.
    auto reset = PageLook::filledButton(Rect(10, bottom(bottomView) + 10, buttonWidth, 41), "重置交易密码",
                                        PageLook::olderAccent(), Font::system(15), buttonWidth / 35);
    reset->addTarget(this, "setSafeNumber", weakCall(this, &ForgetSafePasswordViewController::setSafeNumber));
    root->addSubview(reset);
}

void ForgetSafePasswordViewController::getNumber() {
    if (code_.inFlight()) return;  // one code request at a time
    // The spinner goes up before the request leaves.
    StatusOverlay::showWithStatus("正在提交,请稍后", this);
    // The service sends the code to the session's account: no number is named.
    code_.get(this, ServiceConfig::serviceBase() + "/sendPCodeUser",
              {.success =
                   [this](const Value& answer) {
                       Log::f("%@", answer.toJson());
                       // The countdown starts only on a success; a refused or failed request
                       // starts none.
                       sms_->start();
                   },
               .refused =
                   [](const Value& answer) {
                       Log::f("%@", answer.toJson());
                       // The refusal is logged and then shown with a cancel button.
                       Envelope::tell(answer, Refusal::ToldWithCancel);
                   },
               // Another code does no harm.
               .againIsHarmless = true});
}

void ForgetSafePasswordViewController::setSafeNumber() {
    if (reset_.inFlight()) return;  // one request at a time
    // The texts go as typed, with no check here; the service decides.
    reset_.post(this, ServiceConfig::serviceBase() + "/lostSafePwd",
                {{"oldPassword", topView->textField->text()}, {"codeReq", bottomView->textField->text()}},
                {.success =
                     [this](const Value&) {
                         // The recovery road of the set-password page follows only on the
                         // service's consent.
                         kit::goOn(*this, make<SafePasswordViewController>(SafePasswordViewController::Road::Recovery));
                     },
                 .refusal = Refusal::ToldWithCancel,
                 .unknown = unknownOutcome::kTransactionPasswordCheck});
}

void ForgetSafePasswordViewController::cancelAction() {
    // Off a navigation stack the tap does nothing.
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ForgetSafePasswordViewController::fingerTapped() { view()->endEditing(true); }

// With the phone it was handed: the code goes there.
std::shared_ptr<ViewController> ForgetSafePasswordViewController::anew() const {
    // Only the phone number carries over; the typed password and code do not.
    auto page = make<ForgetSafePasswordViewController>();
    page->setPhoneNumber(phoneNumber);
    return page;
}
