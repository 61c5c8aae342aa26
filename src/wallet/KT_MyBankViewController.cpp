/*
 * Shows the member's bound bank card. loadControll builds a card with a logo and three labels,
 * followed by a fixed reminder text. viewWillAppear asks "/bankTo" for the card each time the page
 * shows. apply then fills the labels from the answer, matching the answer's bankId against its
 * card list to find the bank's name and logo.
 */
#include "wallet/KT_MyBankViewController.h"

#include "components/StatusOverlay.h"
#include "foundation/Format.h"
#include "foundation/Text.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/Envelope.h"
#include "ui/WeakCall.h"
#include "uikit/AlertView.h"
#include "uikit/Button.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

namespace {
const Color kGrey = Color::rgb(102, 102, 102);

// Scales a design height for the current screen through AdaptiveClass.
double S(float n) { return AdaptiveClass::cellHeight(n); }

std::shared_ptr<Label> cardLabel(Rect frame, Color color) {
    auto label = make<Label>(frame);
    label->setFont(AdaptiveClass::blodFontSize(16));
    label->setTextColor(color);
    return label;
}
}  // namespace

// For example, "6222021234567890" becomes "**** **** *** 7890".
std::string KT_MyBankViewController::maskedCardNumber(const Value& cardNo) {
    const std::string number = cardNo.stringValue();
    return format("**** **** *** %@", text::lastChars(number, 4));
}

void KT_MyBankViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(245, 245, 245));
    setTitle("我的银行卡");
    loadControll();
    BackButton::install(*this, weakCall(this, &KT_MyBankViewController::cancelAction));
}

void KT_MyBankViewController::loadControll() {
    const double W = Screen::width();
    auto band = make<View>(Rect(0, 0, W, S(180)));
    band->setBackgroundColor(Color::rgb(242, 242, 242));
    view()->addSubview(band);

    // The card is inset 40 points on each side, so on a 375-point screen it is 295 wide and the
    // lower labels are 255 wide.
    auto card = make<View>(Rect(40, 20, W - 80, S(140)));
    card->setBackgroundColor(Color::white());
    card->layer().cornerRadius = 4;
    band->addSubview(card);
    const double cardWidth = card->frame().width();

    aimageView = make<ImageView>(Rect(20, 15, S(25), S(25)));
    card->addSubview(aimageView);
    // The name starts 5 points right of the logo and shares its top edge.
    nameLabel = cardLabel(Rect(aimageView->frame().maxX() + 5, aimageView->frame().minY(), 250, S(25)), Color::black());
    card->addSubview(nameLabel);
    numberLabel = cardLabel(Rect(20, aimageView->frame().maxY() + 17, cardWidth - 40, S(20)), kGrey);
    card->addSubview(numberLabel);
    userLabel = cardLabel(Rect(20, numberLabel->frame().maxY() + 17, cardWidth - 40, S(20)), kGrey);
    card->addSubview(userLabel);

    auto heading = make<Label>(Rect(20, band->frame().maxY() + 20, band->frame().width(), S(20)));
    heading->setText("温馨提示");
    heading->setFont(AdaptiveClass::blodFontSize(18));
    heading->setTextColor(kGrey);
    view()->addSubview(heading);

    auto reminder = make<Label>(Rect(30, heading->frame().maxY() + 10, W - 40, S(100)));
    reminder->setNumberOfLines(0);
    // The leading spaces indent the first line of the reminder.
    AttributedString text(
        "       注册青禾通时请使用常用手机号码注册,请确保该手机号码为在青禾通绑定的银行卡开卡时预留手机号码,银行卡开户名,身份证号码须与青禾通实名一致");
    text.lineSpacing = 5;
    reminder->setAttributedText(text);
    reminder->setFont(Font::system(16));
    reminder->setTextColor(kGrey);
    // Sizing after the text and font are set lets the label grow to the full reminder.
    reminder->sizeToFit();
    view()->addSubview(reminder);
}

void KT_MyBankViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // No overlay; a failed transport leaves the card as it is.
    card_.start(this, {.url = ServiceConfig::serviceBase() + "/bankTo",
                       .shows = Figures::Account,
                       .received = [this](const Value& answer) { apply(answer); },
                       .refusal = Refusal::ToldWithCancel});
}

void KT_MyBankViewController::apply(const Value& answer) {
    const std::string bankId = answer["bankId"].stringValue();
    // Every entry whose bankId matches sets the name and logo, so the last match wins. With no
    // match, the name and logo keep what they showed.
    for (const auto& bank : answer["bankCardList"].elements()) {
        // Entries with a null bankId are skipped even when their string form equals the wanted id.
        if (bank["bankId"].stringValue() != bankId || bank["bankId"].isNil()) continue;
        const std::string name = bank["bankName"].stringValue();
        nameLabel->setText(name);
        aimageView->setImage(Image::named(format("%@.png", name)));
    }
    // The number and holder are set on every answer, whether or not a bank matched.
    numberLabel->setText(maskedCardNumber(answer["cardNo"]));
    // A null realName clears the holder instead of showing a null's text.
    userLabel->setText(answer["realName"].isNil() ? std::string() : answer["realName"].stringValue());
}

void KT_MyBankViewController::cancelAction() {
    StatusOverlay::dismiss(this);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
