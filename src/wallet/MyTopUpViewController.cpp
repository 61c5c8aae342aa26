/*
 * The older top-up page. Each time it appears with a user id, load() asks "/rechargeTo" for the
 * bound card, and any outcome builds the form once. An answer with a nonzero status is kept in dic
 * and shows the name and card number. Submitting sends "/rechargeSave" with the amount, the
 * password and fields from dic, at most once per appearance, and passes a success to
 * CardPayViewController::payOrder. The no-card alerts lead to adding a card, and any other alert
 * closes the page.
 */
#include "wallet/MyTopUpViewController.h"

#include "components/StatusOverlay.h"
#include "foundation/Defaults.h"
#include "foundation/Format.h"
#include "foundation/Url.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/BackButton.h"
#include "ui/ClosesItself.h"
#include "ui/Envelope.h"
#include "ui/PageLook.h"
#include "ui/UnknownOutcomes.h"
#include "ui/WeakCall.h"
#include "uikit/ImageView.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "wallet/AddBankCardViewController.h"
#include "wallet/CardPayViewController.h"
#include "wallet/VoucherRecordViewController.h"

namespace {

// An empty stored user id stops both the load and the submit.
bool hasUserId() { return !Defaults::standard().string(SessionKey::UserId).empty(); }

// A value of the stored answer as it goes into the order query: its text, nothing when missing.
std::string queryValue(const Value& v) { return Url::encodeQueryValue(v.stringValue()); }

}  // namespace

void MyTopUpViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    // Laid out below its bar, see-through or not: the form starts at the view's top.
    edgesForExtendedLayout = 0;
    view()->setBackgroundColor(Color::rgb(252, 252, 252));
    configurationNavigationController();
}

void MyTopUpViewController::configurationNavigationController() {
    BackButton::install(*this, weakCall(this, &MyTopUpViewController::cancelAction), BackButton::Look::Older);
    setTitle("我的充值");
    auto record = make<Button>(Rect(0, 0, 60, 40), ButtonType::Custom);
    record->setTitle("充值记录");
    record->setTitleColor(Color::rgb(139, 161, 168));
    record->titleLabel()->setFont(Font::system(13));
    record->addTarget(this, "InputRecord", weakCall(this, &MyTopUpViewController::InputRecord));
    navigationItem().rightBarButtonItem = make<BarButtonItem>(record);
}

void MyTopUpViewController::InputRecord() {
    if (auto nav = navigationController()) nav->pushViewController(make<VoucherRecordViewController>(), true);
}

void MyTopUpViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Cleared on each appearance, so a member who comes back to the page can submit again.
    isSubmit = false;
    // Without a user id nothing loads, so the form is never built and the submit guard returns at
    // once.
    if (!hasUserId()) return;
    load();
}

void MyTopUpViewController::load() {
    // A reload shows the form empty again: emptied as it goes out, so that what
    // the member types while it is out stands.
    if (submitButton_) {
        topGroupView->textField->setText("");
        bottomGroupView->textField->setText("");
    }
    // The form is built by any answer; a failed transport is told and builds it
    // without the card, so that its button asks for the card again.
    recharge_.start(this, {.url = ServiceConfig::serviceBase() + "/rechargeTo",
                           .overlay = "数据加载中",
                           .tellsFailure = true,
                           .shows = Figures::Money | Figures::Account,
                           .received = [this](const Value& answer) { showCard(answer); },
                           .refused =
                               [this](const Value& answer) {
                                   // The form is built before the alert, so the page behind the
                                   // alert is not empty.
                                   addControlView();
                                   auto delegate = selfAs<AlertViewDelegate>();
                                   // A no-card refusal is kept in alertView1, whose click leads to
                                   // adding a card. Any other refusal is kept in alertView2, whose
                                   // click closes the page.
                                   if (Envelope::read(answer) == Verdict::NoBankCard)
                                       alertView1 = Envelope::tell(answer, {.orEmpty = true, .delegate = delegate});
                                   else
                                       alertView2 = Envelope::tell(answer, {.orEmpty = true, .delegate = delegate});
                               },
                           .failed = [this] { addControlView(); }});
}

void MyTopUpViewController::showCard(const Value& answer) {
    addControlView();
    const Value& status = answer["status"];  // null reads as 0
    // The status must be present and nonzero. For example, 1 shows the card, while 0 or a missing
    // status gives the no-card alert and leaves dic as it was.
    if (!status.isNil() && status.intValue() != 0) {
        dic = answer;
        userNameLabel->setText(answer["realName"].stringValue());
        bankIDLabel->setText(answer["cardNo"].stringValue());
    } else {
        tellNoCard();
    }
}

void MyTopUpViewController::tellNoCard() {
    // The alert is kept in alertView0 so that its click can be told apart and lead to adding a
    // card.
    alertView0 = AlertView::show("提示", "没有绑定银行卡,请先绑定银行卡.", selfAs<AlertViewDelegate>(), "确定");
}

void MyTopUpViewController::addControlView() {
    if (submitButton_) return;  // built once
    auto root = view();
    const double W = Screen::width();
    double y = 0;

    // Captures y by reference, and each call adds a 41-high box and moves y down. The value label
    // is 180 wide and ends 16 from the box's right edge: with W 375, the box is 355 wide and the
    // label starts at x 159.
    auto row = [&](const std::string& caption, std::shared_ptr<Label>& value) {
        auto box = make<ImageView>(Rect(10, y, W - 20, 41));
        box->setImage(Image::named("input_middle.png"));
        auto label = make<Label>(Rect(10, 0, 110, 41));
        label->setText(caption);
        label->setFont(Font::system(15));
        box->addSubview(label);
        value = make<Label>(Rect(box->frame().width() - 16 - 180, 0, 180, 41));
        value->setTextAlignment(TextAlignment::Right);
        box->addSubview(value);
        root->addSubview(box);
        y += 41;
    };
    row("银行开户名", userNameLabel);
    row("绑定银行帐号", bankIDLabel);
    y += 10;

    // The amount field uses a decimal pad and is prefixed with a bold grey "￥".
    topGroupView = GroupView::initWithFrame(Rect(10, y, W - 20, 41), "input_top.png", "", "请输入充值金额", 20);
    topGroupView->NameLabel->setText("￥");
    topGroupView->NameLabel->setFont(Font::boldSystem(15));
    topGroupView->NameLabel->setTextColor(Color::rgb(132, 132, 132));
    topGroupView->textField->keyboardType = KeyboardType::DecimalPad;
    root->addSubview(topGroupView);
    y += 41;

    // The password field hides what is typed.
    bottomGroupView = GroupView::initWithFrame(Rect(10, y, W - 20, 41), "input_bottom.png", std::string("lock.png"), "请输入交易密码");
    bottomGroupView->textField->secureTextEntry = true;
    root->addSubview(bottomGroupView);
    y += 41 + 10;

    auto note = make<Label>(Rect(13, y, W - 26, 30));
    note->setText("注: 为了您的资金安全和权益,开户名必须和实名认证一致.");
    note->setFont(Font::system(12));
    note->setNumberOfLines(0);
    note->setAlpha(0.5);
    root->addSubview(note);
    y += 30 + 10;

    submitButton_ = PageLook::filledButton(Rect(10, y, W - 20, 41), "前往充值", PageLook::olderAccent(), Font::system(15),
                                           (W - 20) / 29);
    submitButton_->setClipsToBounds(true);
    // Bound through weakCall, so a tap after the page is gone reaches nothing.
    submitButton_->addTarget(this, "submitButtonAction:", weakCall(this, &MyTopUpViewController::submitButtonAction));
    root->addSubview(submitButton_);
}

void MyTopUpViewController::submitButtonAction() {
    // No user, or a submit already made since the page last appeared: the tap does nothing.
    if (!hasUserId() || isSubmit) return;
    if (!topGroupView) return;  // no form yet
    // The order carries the bound card's answer: not before it came.
    if (!recharge_.ready([this] { submitButtonAction(); })) return;
    // No card answer was stored, so there is no card to charge.
    if (!dic.isObject()) {
        tellNoCard();
        return;
    }
    // The typed amount and password are URL-encoded here, and the other values are encoded through
    // queryValue. idNo is taken from the stored "cardId".
    const std::string url =
        format("%@/rechargeSave?userAccountRecharge.money=%@&realName=%@&idNo=%@&cardNo=%@&safepwd=%@&registerTime=%@",
               ServiceConfig::serviceBase(), Url::encodeQueryValue(topGroupView->textField->text()),
               queryValue(dic["realName"]), queryValue(dic["cardId"]), queryValue(dic["cardNo"]),
               Url::encodeQueryValue(bottomGroupView->textField->text()), queryValue(dic["registerTime"]));
    // Once until the page is next shown, whatever the answer.
    isSubmit = true;
    submission_.get(this, url,
                    {.success =
                         [this](const Value& answer) {
                             // A success answer becomes the card payment, and a payment whose end
                             // is not known is told with the top-up text.
                             CardPayViewController::payOrder(*this, answer, unknownOutcome::kTopUp);
                         },
                     .refused =
                         [this](const Value& answer) {
                             // The alert has a "返回" button and reports to this page, which closes
                             // when it is clicked. Both fields are emptied so the refused amount
                             // and password do not remain.
                             Envelope::tell(answer, {.orEmpty = true, .button = "返回", .delegate = selfAs<AlertViewDelegate>()});
                             topGroupView->textField->setText("");
                             bottomGroupView->textField->setText("");
                         },
                     // Nothing is paid before the kit: another order does no harm.
                     .againIsHarmless = true});
    // The overlay stays up until an alert is clicked, since alertViewClickedButtonAtIndex
    // dismisses it.
    StatusOverlay::showInfoWithStatus("正在提交中,请稍候", this);
}

void MyTopUpViewController::alertViewClickedButtonAtIndex(AlertView& alert, long) {
    // The overlay is dismissed for every alert, before any navigation.
    StatusOverlay::dismiss(this);
    auto nav = navigationController();
    if (!nav) return;
    if (&alert == alertView0.get() || &alert == alertView1.get()) {
        // The key is set before the add-card page opens, and cancelAction removes the same key.
        Defaults::standard().setObject("1", SessionKey::Bank);
        kit::goOn(*this, make<AddBankCardViewController>());
        return;
    }
    // Any other alert, including a submit refusal and alertView2, closes the page.
    kit::closeItself(*this);
}

void MyTopUpViewController::textFieldDidEndEditing(TextField& textField) {
    // Only the leading integer counts. For example, "150.5" reads as 150 and passes, while "99.9"
    // reads as 99 and is alerted and cleared.
    if (leadingInteger(textField.text()) > 99) return;
    AlertView::show("提示", "充值金额不能小于100", nullptr, "确定");
    textField.setText("");
}

void MyTopUpViewController::cancelAction() {
    // Leaving the page clears the key that the no-card alerts set.
    Defaults::standard().removeObjectForKey(SessionKey::Bank);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
