#include "wallet/KT_ChongzhiAndTixianController.h"

#include "account/KT_ForgotPasswordViewController.h"
#include "components/IconFont.h"
#include "components/StatusOverlay.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/BarSegment.h"
#include "ui/Envelope.h"
#include "ui/Money.h"
#include "ui/PageLook.h"
#include "ui/Submission.h"
#include "ui/UnknownOutcomes.h"
#include "ui/WeakCall.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/ImageView.h"
#include "uikit/NavigationController.h"
#include "uikit/Nib.h"
#include "uikit/Screen.h"
#include "wallet/KT_AddbankViewController.h"
#include "wallet/KT_TixianRecordController.h"
#include "wallet/KT_WebPayController.h"

namespace {

const Color kAccent = PageLook::liveAccent();
const Color kGrey = Color::rgb(102, 102, 102);

double scaled(float n) { return AdaptiveClass::cellHeight(n); }

// The last four characters of a card number; what there is of a shorter one,
// nothing for a missing one.
std::string cardTail(const Value& cardNo) {
    if (cardNo.isNil()) return {};
    return text::lastChars(cardNo.stringValue(), 4);
}

// Tags of the load's alerts that have the page as delegate.
constexpr int kNoCardAlert = 1;
constexpr int kRefusalAlert = 2;

ImagePtr emptyImage() { return Image::drawn("", Size{0, 0}); }

// An input box: the picture with an icon at its left; its contents are added by the caller.
std::shared_ptr<ImageView> inputBox(Rect frame, const std::string& icon, Color iconColor) {
    auto box = make<ImageView>(frame);
    box->setImage(Image::named("Input_box.png"));
    box->setUserInteractionEnabled(true);
    const double side = scaled(20);
    auto iconView = make<ImageView>(Rect(12, (frame.height() - side) / 2, side, side));
    iconView->setImage(IconFont::imageWithIcon(icon, iconColor, side));
    box->addSubview(iconView);
    return box;
}

}  // namespace

// ---- building

std::shared_ptr<ViewController> KT_ChongzhiAndTixianController::anew() const {
    auto page = make<KT_ChongzhiAndTixianController>();
    page->segment_ = segmented ? segmented->selectedSegmentIndex() : segment_;
    return page;
}

void KT_ChongzhiAndTixianController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(245, 245, 245));
    str = kTopUpMode;
    loadControll();

    segmented = BarSegment::make({"充值", "提现"}, Rect(120, 10, Screen::width() - 240, 30));
    segmented->setSelectedSegmentIndex(segment_);
    segmented->addTarget(this, "changeSegment:", weakCall(this, &KT_ChongzhiAndTixianController::changeSegment), ValueChanged);

    BackButton::install(*this, weakCall(this, &KT_ChongzhiAndTixianController::cancelAction));

    view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &KT_ChongzhiAndTixianController::fingerTapped)));
}

void KT_ChongzhiAndTixianController::loadControll() {
    auto root = view();
    const double W = Screen::width();
    const double x = 15;
    const double width = W - 30;

    // The orange band reaches under the transparent navigation bar.
    auto band = make<View>(Rect(0, 0, W, scaled(130) + 64));
    band->setBackgroundColor(kAccent);
    root->addSubview(band);

    auto caption = make<Label>(Rect(x, 64 + scaled(20), width, scaled(20)));
    caption->setText("可用余额(元)");
    caption->setFont(AdaptiveClass::syFontSize(16));
    caption->setTextColor(Color::rgb(255, 216, 216));
    caption->setTextAlignment(TextAlignment::Center);
    band->addSubview(caption);

    moneyLabel = make<Label>(Rect(x, caption->frame().maxY() + scaled(10), width, scaled(50)));
    moneyLabel->setFont(AdaptiveClass::blodFontSize(36));
    moneyLabel->setTextColor(Color::white());
    moneyLabel->setTextAlignment(TextAlignment::Center);
    band->addSubview(moneyLabel);

    const double rowHeight = scaled(48);
    const double fieldHeight = rowHeight;
    auto amountBox = inputBox(Rect(x, band->frame().maxY() + 10, width, rowHeight), "fa-usd", Color::rgb(253, 179, 84));
    tf = make<TextField>(Rect(scaled(20) + 24, 0, 250, fieldHeight));
    tf->setFont(AdaptiveClass::syFontSize(16));
    tf->keyboardType = KeyboardType::DecimalPad;
    amountBox->addSubview(tf);
    auto unit = make<Label>(Rect(width - 50, 0, 40, fieldHeight));
    unit->setText("元");
    unit->setFont(AdaptiveClass::syFontSize(16));
    unit->setTextColor(kGrey);
    unit->setTextAlignment(TextAlignment::Right);
    amountBox->addSubview(unit);
    root->addSubview(amountBox);

    auto passwordBox = inputBox(Rect(x, amountBox->frame().maxY() + 10, width, rowHeight), "fa-unlock-alt", Color::rgb(98, 233, 199));
    atf = make<TextField>(Rect(scaled(20) + 24, 0, width - scaled(20) - 24 - 60, fieldHeight));
    atf->setFont(AdaptiveClass::syFontSize(16));
    atf->setPlaceholder("请输入交易密码");
    atf->secureTextEntry = true;
    passwordBox->addSubview(atf);
    auto forgot = make<Button>(Rect(width - 60, 0, 50, fieldHeight), ButtonType::System);
    forgot->setTitle("忘记");
    forgot->setTitleColor(Color::black());
    forgot->titleLabel()->setFont(AdaptiveClass::syFontSize(16));
    forgot->addTarget(this, "forgotPassword", weakCall(this, &KT_ChongzhiAndTixianController::forgotPassword));
    passwordBox->addSubview(forgot);
    root->addSubview(passwordBox);

    bLabel = make<Label>(Rect(x, passwordBox->frame().maxY() + 10, width, scaled(20)));
    bLabel->setFont(AdaptiveClass::syFontSize(14));
    bLabel->setTextColor(Color::black());
    root->addSubview(bLabel);

    // No title and no action until a mode is rendered.
    submitButton = PageLook::filledButton(Rect(x, bLabel->frame().maxY() + 15, width, rowHeight), "", kAccent, Font::system(15), 4);
    submitButton->setTag(kSubmitTag);
    // Until the card's answer draws a mode, the button has no title and no order
    // to make: a tap says so and asks for the card again.
    submitButton->addTarget(this, "submitBeforeRendering", weakCall(this, &KT_ChongzhiAndTixianController::submitBeforeRendering));
    root->addSubview(submitButton);
}

// ---- appearing and leaving

void KT_ChongzhiAndTixianController::takeFurnitureOffBar() {
    BarSegment::takeOff(segmented);
    if (auto button = recordButton()) button->removeFromSuperview();
}

std::shared_ptr<Button> KT_ChongzhiAndTixianController::recordButton() const {
    auto nav = navigationController();
    if (!nav) return nullptr;
    for (auto& v : nav->navigationBar()->subviews())
        if (v->tag() == kRecordButtonTag) return std::dynamic_pointer_cast<Button>(v);
    return nullptr;
}

void KT_ChongzhiAndTixianController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    BarSegment::putOn(*this, segmented);
    if (auto nav = navigationController()) {
        // The orange band shows through the bar.
        auto bar = nav->navigationBar();
        bar->backgroundImage = emptyImage();
        bar->shadowImage = emptyImage();
    }
    loadRecharge();
    loadCash();
}

void KT_ChongzhiAndTixianController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    // Also on a push above and on a swipe back, which skips the back button:
    // the bar is shared with the pages that show next.
    takeFurnitureOffBar();
    if (auto nav = navigationController()) {
        auto bar = nav->navigationBar();
        bar->backgroundImage = Image::named("Top_Article.png");
        bar->shadowImage = nullptr;
    }
}

// ---- loads

void KT_ChongzhiAndTixianController::showBalance(const Value& amount) {
    // With its cents, rounded down: a rounded figure could promise money the account lacks.
    moneyLabel->setText(Money::balanceText(Money::Amount::sent(amount)));
}

void KT_ChongzhiAndTixianController::loadRecharge() {
    // The appearance's load tells its failure (unless the page was left meanwhile);
    // the one after a withdrawal's answer is quiet: no second alert over its own.
    recharge_.start(this, {.url = ServiceConfig::serviceBase() + "/rechargeTo",
                           .overlay = "数据加载中",
                           .tellsFailure = true,
                           .shows = Figures::Money | Figures::Account,
                           .received = [this](const Value& answer) { showCard(answer); },
                           .refused = [this](const Value& answer) { refuseCard(answer); }});
}

void KT_ChongzhiAndTixianController::showCard(const Value& answer) {
    if (!navigationController()) return;  // left meanwhile
    const Value& status = answer["status"];
    noCard_ = status.isNil() || status.intValue() == 0;
    if (noCard_) {
        tellNoCard();
        return;
    }
    dic = answer;
    changeSegment();
    showBalance(answer["ableMoney"]);
}

void KT_ChongzhiAndTixianController::refuseCard(const Value& answer) {
    if (!navigationController()) return;
    if (Envelope::read(answer) == Verdict::NoBankCard) {
        noCard_ = true;
        alertView1 = Envelope::tell(answer, {.delegate = selfAs<AlertViewDelegate>()});
        alertView1->tag = kNoCardAlert;
        return;
    }
    alertView2 = Envelope::tell(answer, {.delegate = selfAs<AlertViewDelegate>()});
    alertView2->tag = kRefusalAlert;
}

void KT_ChongzhiAndTixianController::tellNoCard() {
    alertView0 = AlertView::show("提示", "没有绑定银行卡,请先绑定银行卡.", selfAs<AlertViewDelegate>(), "确定");
    alertView0->tag = kNoCardAlert;
}

void KT_ChongzhiAndTixianController::loadCash() {
    cash_.start(this, {.url = ServiceConfig::serviceBase() + "/cashTo",
                       .overlay = "数据加载中",
                       .shows = Figures::Money,
                       .received =
                           [this](const Value& answer) {
                               dicu = answer;
                               // The terms may come after the mode was drawn: show them, keep what was typed.
                               if (rendered_ && str == kWithdrawalMode) fillWithdrawalTexts();
                           },
                       // Nothing is told: the withdrawal asks for the terms again when it needs them.
                       .refusal = Refusal::Quiet});
}

// ---- modes

void KT_ChongzhiAndTixianController::changeSegment() {
    if (auto button = recordButton()) button->removeFromSuperview();
    chongzhi(segmented && segmented->selectedSegmentIndex() == 1 ? kWithdrawalMode : kTopUpMode);
}

void KT_ChongzhiAndTixianController::fillWithdrawalTexts() {
    // Without terms there is no card to name and no fee to state: nothing shows
    // until they come (a withdrawal asks for them again).
    const bool haveTerms = dicu.isObject();
    bLabel->setText(haveTerms ? format("提现至: %@ (尾号 %@)", dicu["bankName"], cardTail(dicu["cardNo"])) : std::string());
    if (!bbbLabel) return;
    AttributedString fee(haveTerms ? format("每月前%@笔提现免手续费,超过每笔收%@元手续费,本月您已累计提现 %@ 笔", dicu["cashChargeTimes"],
                                            dicu["feeFixed"], dicu["userCashChargeTimes"])
                                   : std::string());
    fee.lineSpacing = 5;
    bbbLabel->setAttributedText(fee);
    bbbLabel->setFrame(Rect(bbbLabel->frame().origin, Size{Screen::width() - 30, 0}));
    bbbLabel->sizeToFit();
}

void KT_ChongzhiAndTixianController::chongzhi(const std::string& mode) {
    auto root = view();
    // The fee block of an earlier rendering.
    for (int tag : {kFeeIconTag, kFeeHeadingTag, kFeeTextTag})
        while (auto old = root->viewWithTag(tag)) {
            if (old == root) break;
            old->removeFromSuperview();
        }

    if (auto nav = navigationController()) {
        if (auto old = recordButton()) old->removeFromSuperview();
        const double W = Screen::width();
        auto record = make<Button>(Rect(W - 80, 5, 80, 40), ButtonType::Custom);
        record->setTitle(mode);
        record->setTitleColor(Color::white());
        record->titleLabel()->setFont(Font::system(16));
        record->setTag(kRecordButtonTag);
        record->addTarget(this, "InputRecord:", [weak = weakAs<KT_ChongzhiAndTixianController>()](Control& sender) {
            if (auto self = weak.lock()) self->InputRecord(static_cast<Button&>(sender));
        });
        nav->navigationBar()->addSubview(record);
    }

    // A new fee block under the submit button; shown in withdrawal mode only.
    const double side = scaled(20);
    const double top = submitButton->frame().maxY() + 50;
    auto icon = make<ImageView>(Rect(15, top, side, side));
    icon->setImage(IconFont::imageWithIcon("fa-credit-card", kGrey, side));
    icon->setTag(kFeeIconTag);
    auto heading = make<Label>(Rect(15 + side + 8, top, 200, side));
    heading->setText("余额提现");
    heading->setFont(AdaptiveClass::syFontSize(18));
    heading->setTag(kFeeHeadingTag);
    bbbLabel = make<Label>(Rect(15, top + side + 10, Screen::width() - 30, 0));
    bbbLabel->setTag(kFeeTextTag);
    bbbLabel->setNumberOfLines(0);
    bbbLabel->setFont(AdaptiveClass::syFontSize(16));
    bbbLabel->setTextColor(kGrey);

    // A reload draws the mode again: what was typed for it stays.
    const bool sameMode = rendered_ && str == mode;
    str = mode;
    rendered_ = true;
    if (!sameMode) clearFields();
    if (mode == kWithdrawalMode) {
        fillWithdrawalTexts();
        tf->setPlaceholder("请输入转出金额");
        tf->setDelegate(nullptr);
        submitButton->setTitle("确认提现");
        submitButton->addTarget(this, "suretixian", weakCall(this, &KT_ChongzhiAndTixianController::suretixian));
        root->addSubview(icon);
        root->addSubview(heading);
        root->addSubview(bbbLabel);
    } else {
        tf->setDelegate(selfAs<TextFieldDelegate>());
        submitButton->setTitle("确认充值");
        // Both submits stay attached once added; each acts only in its own mode.
        submitButton->addTarget(this, "sureChongzhi", weakCall(this, &KT_ChongzhiAndTixianController::sureChongzhi));
        // No card line before the bound card came.
        bLabel->setText(dic.isObject() ? format("支持方式: %@ (尾号 %@)", dic["bankName"], cardTail(dic["cardNo"])) : std::string());
        tf->setPlaceholder("请输入充值金额");
    }
}

void KT_ChongzhiAndTixianController::clearFields() {
    tf->setText("");
    atf->setText("");
}

// ---- submissions

void KT_ChongzhiAndTixianController::submitBeforeRendering() {
    if (rendered_) return;
    // Until the card's answer draws a mode there is no order to make.
    if (noCard_) {
        tellNoCard();
        return;
    }
    // Waits for the card under way (the mode it draws is what the member sees next).
    recharge_.ready([] {});
}

void KT_ChongzhiAndTixianController::sureChongzhi() {
    if (str != kTopUpMode) return;
    if (submission_.inFlight()) return;  // one order per tap
    // The order is built from the bound card's answer.
    if (noCard_) {
        tellNoCard();
        return;
    }
    if (!recharge_.ready([this] { sureChongzhi(); })) return;
    if (!dic.isObject()) return;
    const std::string amount = tf->text();
    const std::string password = atf->text();
    if (amount.empty() || password.empty()) {
        AlertView::show("提示失败", "请输入完整的信息", nullptr, "确定");
        return;
    }
    StatusOverlay::showInfoWithStatus("正在提交中,请稍候", this);
    submission_.post(this, ServiceConfig::serviceBase() + "/rechargeSave",
                     {{"userAccountRecharge.money", amount},
                      {"realName", dic["realName"].stringValue()},
                      {"idNo", dic["cardId"].stringValue()},
                      {"cardNo", dic["cardNo"].stringValue()},
                      {"safepwd", password},
                      {"registerTime", dic["registerTime"].stringValue()}},
                     {.success =
                          [this](const Value& answer) {
                              // The typed fields stay: the payment may still be abandoned.
                              KT_WebPayController::payOrder(*this, answer, unknownOutcome::kTopUp);
                          },
                      .refused =
                          [this](const Value& answer) {
                              Envelope::tell(answer, {.button = "返回"});
                              clearFields();
                          },
                      // Nothing is paid before the payment page: another order does no harm.
                      .againIsHarmless = true});
}

void KT_ChongzhiAndTixianController::suretixian() {
    if (str != kWithdrawalMode) return;
    if (submission_.inFlight()) return;  // one withdrawal per tap
    // The member withdraws knowing the card it goes to and the fee: not before the terms came.
    if (!cash_.ready([this] { suretixian(); })) return;
    const std::string amount = tf->text();
    const std::string password = atf->text();
    if (amount.empty() || password.empty()) {
        AlertView::show("提示失败", "请输入完整的信息", nullptr, "确定");
        return;
    }
    submission_.get(this,
                    format("%@/cashSave?cashMoney=%@&safepwd=%@", ServiceConfig::serviceBase(), Url::encodeQueryValue(amount),
                           Url::encodeQueryValue(password)),
                    {.success =
                         [this, amount](const Value& answer) {
                             Envelope::tell(answer, Refusal::Told);
                             // An estimate in cents until the next load brings the service's figure;
                             // none while no balance has been shown (it would go below zero), nor
                             // over a figure past whole cents (it would be another number).
                             const Money::Amount balance = Money::Amount::typed(moneyLabel->text());
                             if (!moneyLabel->text().empty() && balance.whole())
                                 moneyLabel->setText(Money::balanceText(balance - Money::Amount::typed(amount)));
                             clearFields();
                         },
                     .refused =
                         [this](const Value& answer) {
                             Envelope::tell(answer, {.ending = "!"});
                             clearFields();
                         },
                     .unknown = unknownOutcome::kWithdrawal,
                     // The balance, the month's count and the fee, as the service has them now.
                     .changes = Figures::Money});
}

// ---- other pages

void KT_ChongzhiAndTixianController::InputRecord(Button& sender) {
    auto list = Nib::controller<KT_TixianRecordController>("KT_TixianRecordController");
    list->setTitle(sender.currentTitle() == kWithdrawalMode ? kWithdrawalMode : kTopUpMode);
    if (segmented) segmented->setHidden(true);
    if (auto nav = navigationController()) nav->pushViewController(list, true);
}

void KT_ChongzhiAndTixianController::forgotPassword() {
    if (segmented) segmented->setHidden(true);
    if (auto nav = navigationController()) nav->pushViewController(make<KT_ForgotPasswordViewController>(), true);
}

void KT_ChongzhiAndTixianController::alertViewClickedButtonAtIndex(AlertView& alert, long) {
    auto nav = navigationController();
    // Already led away by an earlier alert of the same kind.
    if (!nav || nav->topViewController() != shared_from_this()) return;
    if (segmented) segmented->setHidden(true);
    // By kind, not by identity: two loads answering alike (a quick return) show two alerts.
    if (alert.tag == kNoCardAlert) {
        auto binding = make<KT_AddbankViewController>();
        binding->setChongzhi("1");
        nav->pushViewController(binding, true);
        return;
    }
    nav->popViewControllerAnimated(true);
}

void KT_ChongzhiAndTixianController::cancelAction() {
    StatusOverlay::dismiss(this);
    takeFurnitureOffBar();
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void KT_ChongzhiAndTixianController::fingerTapped() { view()->endEditing(true); }
