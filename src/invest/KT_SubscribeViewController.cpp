/*
 * Drives the investment confirmation. loadView draws every view in code, and viewDidLoad wires
 * them and fills the figures, either from the InvestDetail handed over or, for a page made by
 * anew, blank until the service's answer comes. The detail record is the shared state: showDetail
 * reads the minimum, the open amount, the balance and the red packets from it, and each balance
 * answer replaces it. Red packets go to KT_RedMoneyViewController through the shared hongbaoArray
 * and come back as tureRedMoney and hongbaoIdArray, which sureInvest sends. Paying waits for any
 * balance request in flight, compares the typed amount with the balance, then posts one investment
 * at a time.
 */
#include "invest/KT_SubscribeViewController.h"

#include <algorithm>

#include "foundation/Format.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "ui/ClosesItself.h"
#include "ui/FigureLayout.h"
#include "ui/Money.h"
#include "invest/KT_RedMoneyViewController.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/PageLook.h"
#include "ui/UnknownOutcomes.h"
#include "ui/WeakCall.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/NavigationController.h"
#include "uikit/Nib.h"
#include "uikit/Screen.h"
#include "wallet/KT_ChongzhiAndTixianController.h"

namespace {
const Color kOrange = PageLook::liveAccent();
const Color kDark = Color::rgb(51, 51, 51);
const Color kMiddle = Color::rgb(102, 102, 102);
const Color kLight = Color::rgb(181, 181, 181);

Font font(float size, bool bold = false) { return AdaptiveClass::ultimateEditionBySize(size, bold); }

std::shared_ptr<Label> label(const std::string& text = "") {
    auto l = make<Label>(Rect());
    l->setText(text);
    return l;
}

// "%@" of a figure of the detail, "0" when the detail has none.
std::string figure(const Value& v) {
    // Any value that formats as "(null)" shows "0"; an empty text or a real 0 passes through
    // unchanged.
    std::string text = format("%@", v);
    return text == "(null)" ? "0" : text;
}

// A null detail reads as a shared empty record, so the readers below need no null checks.
const InvestDetail& record(const InvestDetailPtr& detail) { return detail ? *detail : InvestDetail::empty(); }

// The first row, 15 points from the top: the minimum amount and what is left to
// buy, each with its caption before it and its "元" after it.
constexpr double kFirstRowY = 15, kFirstRowHeight = 24;
struct FigureFrames {
    Rect caption, amount, unit;
};
// Example with w = 375: the caption spans 15 to 95, the amount starts at 95 and is 67.5 wide, and
// the unit sits at 162.5. leftFrames repeats this from 187.5, with its unit at 340.
FigureFrames lowestFrames(double w) {
    return {Rect(15, kFirstRowY, 80, kFirstRowHeight), Rect(95, kFirstRowY, w / 2 - 120, kFirstRowHeight),
            Rect(w / 2 - 25, kFirstRowY, 20, kFirstRowHeight)};
}
FigureFrames leftFrames(double w) {
    return {Rect(w / 2, kFirstRowY, 80, kFirstRowHeight), Rect(w / 2 + 80, kFirstRowY, w / 2 - 120, kFirstRowHeight),
            Rect(w - 35, kFirstRowY, 20, kFirstRowHeight)};
}
}  // namespace

void KT_SubscribeViewController::loadView() {
    // The page's interface file, drawn in code: the figures, the amount, the red
    // packets, what is left to pay, the balance, the password and the pay button.
    auto root = make<View>(screenBounds());
    root->setBackgroundColor(Color::rgb(245, 245, 245));
    const double w = Screen::width();

    qiGouJinEFixLabel = label("起购金额");
    subScribeSectionLabel = label();
    yuanFixLabel = label("元");
    shengYuKeGouFixLabel = label("剩余可购");
    shengYuKeGouLabel = label();
    shengYuKeGou_yuanFixLabel = label("元");
    niXuShenGouFixLabel = label("您需申购");
    subscribeMoneyLabel = make<TextField>(Rect());
    subscribeMoneyLabel->setPlaceholder("请输入投资金额");
    subscribeMoneyLabel->keyboardType = KeyboardType::DecimalPad;
    niXuShenGou_yuanFixLabel = label("元");
    zuiDuoKeYongFixLabel = label();
    zuiDuoKeYongFixLabel->setBackgroundColor(kOrange);
    redMoneyView = make<View>(Rect());
    redMoneyView->setBackgroundColor(Color::white());
    hongBaoFixLabel = label("使用红包");
    moneyNumLabel = label();
    moneyNumLabel->setTextAlignment(TextAlignment::Right);
    shiYongHongBao_yuanFixLabel = label("元");
    redMoneyView->addSubview(hongBaoFixLabel);
    redMoneyView->addSubview(moneyNumLabel);
    redMoneyView->addSubview(shiYongHongBao_yuanFixLabel);
    zhiFuXinXiFixLabel = label("还需支付");
    residueMoney2Label = label();
    yuE_secondYuanFixLabel = label("元");
    yuEFixLabel = label("可用余额");
    AbleMoneyLabel = label();
    AbleMoneyLabel->setBackgroundColor(kOrange);
    securePW = make<TextField>(Rect());
    securePW->setPlaceholder("请输入交易密码");
    securePW->secureTextEntry = true;
    sureToPayButton = make<Button>(Rect(), ButtonType::Custom);
    sureToPayButton->setTitle("确认支付");
    daoQiBenJinShouYiZiDongGuiFixLabel = label("到期本金及收益自动归还至账户余额");

    // Rows from the top, each 48 high (the page scales them in its constraints).
    double y = kFirstRowY;
    // Each item's rect is taken relative to the running y; a height of 0 means the row's height.
    // Every row then moves y down by its height plus 10.
    auto row = [&](std::initializer_list<std::pair<std::shared_ptr<View>, Rect>> items, double height = 48) {
        for (auto& [v, r] : items) {
            v->setFrame(Rect(r.minX(), y + r.minY(), r.width(), r.height() > 0 ? r.height() : height));
            root->addSubview(v);
        }
        y += height + 10;
    };
    // The figures' row is only added here; placeFigures frames it, so it does not go through row.
    for (auto& v : {qiGouJinEFixLabel, subScribeSectionLabel, yuanFixLabel, shengYuKeGouFixLabel, shengYuKeGouLabel,
                    shengYuKeGou_yuanFixLabel})
        root->addSubview(v);
    placeFigures();
    // y is moved past the figures' row by hand, since that row did not go through row.
    y += kFirstRowHeight + 10;
    row({{niXuShenGouFixLabel, Rect(15, 0, 80, 0)}, {subscribeMoneyLabel, Rect(95, 0, w - 140, 0)},
         {niXuShenGou_yuanFixLabel, Rect(w - 35, 0, 20, 0)}});
    row({{zuiDuoKeYongFixLabel, Rect(15, 0, w - 30, 20)}}, 20);
    // The packet row is placed apart because its labels are framed inside redMoneyView; y then
    // moves by 48 plus 10.
    redMoneyView->setFrame(Rect(0, y, w, 48));
    hongBaoFixLabel->setFrame(Rect(15, 0, 100, 48));
    moneyNumLabel->setFrame(Rect(115, 0, w - 165, 48));
    shiYongHongBao_yuanFixLabel->setFrame(Rect(w - 45, 0, 30, 48));
    root->addSubview(redMoneyView);
    y += 58;
    row({{zhiFuXinXiFixLabel, Rect(15, 0, 80, 0)}, {residueMoney2Label, Rect(95, 0, w - 140, 0)},
         {yuE_secondYuanFixLabel, Rect(w - 35, 0, 20, 0)}});
    row({{yuEFixLabel, Rect(15, 0, 80, 0)}, {AbleMoneyLabel, Rect(95, 0, w - 110, 0)}});
    row({{securePW, Rect(15, 0, w - 30, 0)}});
    row({{sureToPayButton, Rect(15, 0, w - 30, 0)}});
    row({{daoQiBenJinShouYiZiDongGuiFixLabel, Rect(15, 0, w - 30, 20)}}, 20);
    setView(root);

    // These constants start at 0 and are given their device sizes in
    // initializeViewsConstraintForDevices.
    auto c = [](const char* name) { return std::make_shared<LayoutConstraint>(name, 0); };
    niXuShenGou_qiGouJinEMarginConStraint = c("niXuShenGou_qiGouJinEMarginConStraint");
    space = c("space");
    hongBaoDiKouXianJin_niXuShenGouMarginConstraint = c("hongBaoDiKouXianJin_niXuShenGouMarginConstraint");
    shiYongHongBao_HongBaoDiKouXianJinMarginConstraint = c("shiYongHongBao_HongBaoDiKouXianJinMarginConstraint");
    miMa_keYOngYuEXuZhiFuMarginConstraint = c("miMa_keYOngYuEXuZhiFuMarginConstraint");
    queRenQuZhiFu_miMaMarginConstraint = c("queRenQuZhiFu_miMaMarginConstraint");
    daoQiBenJinShouYi_QueRenQuZhiFuMarginConstraint = c("daoQiBenJinShouYi_QueRenQuZhiFuMarginConstraint");
    niXuShenGouViewHeightConstraint = c("niXuShenGouViewHeightConstraint");
    shiYongHongBaoHeightConstraint = c("shiYongHongBaoHeightConstraint");
    keYongYuEXuZhiFuHeightConstraint = c("keYongYuEXuZhiFuHeightConstraint");
    qingShuRiAnQuanMiMaHeightConstraint = c("qingShuRiAnQuanMiMaHeightConstraint");
    queRenQuZhiFuHeightConstraint = c("queRenQuZhiFuHeightConstraint");
}

void KT_SubscribeViewController::viewDidLoad() {
    KT_GeneralViewController::viewDidLoad();
    subscribeMoneyLabel->setDelegate(selfAs<TextFieldDelegate>());
    subscribeMoneyLabel->borderStyle = BorderStyle::None;
    view()->setUserInteractionEnabled(true);
    view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &KT_SubscribeViewController::fingerTapped)));
    sureToPayButton->layer().cornerRadius = AdaptiveClass::cellHeight(10);
    sureToPayButton->setClipsToBounds(true);
    // The figures and actions are set first, then the fixed faces, then the constants; all of them
    // need the views that loadView built.
    initializeDataByInvestDetailData();
    initializeFixViewsAttribute();
    initializeViewsConstraintForDevices();
    // The captions and units have their faces now: the figures' row is laid out by the texts as drawn.
    placeFigures();
    // The balance shown is the detail's until it is asked for (again); a page
    // handed the project alone asks for its figures at once.
    if (record(detail).ID.stringValue().empty()) return;
    // A page made by anew sends the request now. Otherwise the request is only prepared, and the
    // detail's balance stands until refreshBalance starts it.
    if (figuresToLoad_) balance_.start(this, balanceRequest());
    else balance_.prepare(this, balanceRequest());
}

void KT_SubscribeViewController::leftButton() {
    BackButton::install(*this, weakCall(this, &KT_SubscribeViewController::left_notice), BackButton::Look::Live, "left_notice:");
}

void KT_SubscribeViewController::configurationNavigationController() {
    if (auto bar = applyLiveBarLook()) bar->translucent = false;
    setTitle("投资确认页");
}

// A fresh page for the same project copies only the id and the name; figuresToLoad_ makes it take
// every figure from the service rather than from this page's detail.
std::shared_ptr<ViewController> KT_SubscribeViewController::anew() const {
    auto page = Nib::controller<KT_SubscribeViewController>("KT_SubscribeViewController");
    auto project = std::make_shared<InvestDetail>();
    project->ID = record(detail).ID;
    page->detail = project;
    page->projectName = projectName;
    page->figuresToLoad_ = true;
    return page;
}

void KT_SubscribeViewController::initializeDataByInvestDetailData() {
    // A page still waiting for its figures shows blanks instead of an empty record's zeros.
    if (figuresToLoad_) showNoFigures();
    else showDetail();
    moneyNumLabel->setFont(font(16));
    moneyNumLabel->setTextColor(kDark);
    // A tap anywhere on the packet row opens the packet choice.
    redMoneyView->addGestureRecognizer(makeTapRecognizer(this, "handleSingleTapFrom:", weakCall(this, &KT_SubscribeViewController::handleSingleTapFrom)));
    sureToPayButton->addTarget(this, "sureToPayAction:", weakCall(this, &KT_SubscribeViewController::sureToPayAction));
}

void KT_SubscribeViewController::showDetail() {
    const InvestDetail& d = record(detail);
    subScribeSectionLabel->setText(figure(d.lowestAccount));
    shengYuKeGouLabel->setText(figure(d.balance));
    for (auto& l : {subScribeSectionLabel, shengYuKeGouLabel}) {
        l->setFont(font(16));
        l->setTextColor(kOrange);
    }
    placeFigures();
    showBalance();

    // Red packets whose validity has run out are not offered; the rest keep their
    // order. What the member chose stays chosen, in the order chosen, while the
    // service still offers it (a packet spent meanwhile is not sent again).
    const std::vector<std::string> chosen = hongbaoIdArray;
    dataArray.clear();
    hongbaoArray->clear();
    for (const auto& entry : d.userHongbaoItem.elements()) {
        // An entry that is not an object, or whose overDays is below 0, is skipped; overDays 0 is
        // still offered.
        if (!entry.isObject() || entry["overDays"].intValue() < 0) continue;
        dataArray.push_back(entry);
        hongbaoArray->push_back(std::make_shared<Hongbao>(entry));
    }
    tureRedMoney = 0;
    hongbaoIdArray.clear();
    // The ids are visited in the order chosen, and each one marks the first unmarked packet with
    // that id; an id no longer offered drops out. Example: chosen {"a", "c"} with a (5) and b (10)
    // offered marks a, so tureRedMoney is 5 and hongbaoIdArray is {"a"}.
    for (const auto& id : chosen)
        for (const auto& packet : *hongbaoArray)
            if (packet->hasID() && !packet->dianji && packet->ID.stringValue() == id) {
                packet->dianji = true;
                tureRedMoney += packet->money.doubleValue();
                hongbaoIdArray.push_back(id);
                break;
            }
    showPackets();
}

void KT_SubscribeViewController::showPackets() {
    // The packet total is rounded for display, and the rest to pay follows from it.
    moneyNumLabel->setText(Money::roundedText(Money::Amount::of(tureRedMoney)));
    showResidue();
}

void KT_SubscribeViewController::placeFigures() {
    const double w = Screen::width();
    const FigureFrames lowest = lowestFrames(w), left = leftFrames(w);
    FigureLayout::amountRow(*qiGouJinEFixLabel, *subScribeSectionLabel, *yuanFixLabel, lowest.caption, lowest.amount, lowest.unit);
    FigureLayout::amountRow(*shengYuKeGouFixLabel, *shengYuKeGouLabel, *shengYuKeGou_yuanFixLabel, left.caption, left.amount, left.unit);
}

void KT_SubscribeViewController::showBalance() {
    const Value& able = record(detail).userAbleMoney;
    // A missing balance shows 0; otherwise the balance is formatted from the value as sent.
    AbleMoneyLabel->setText(able.isNil() ? "  *账户余额0元  "
                                         : "  *账户余额" + Money::balanceText(Money::Amount::sent(able)) + "元  ");
    AbleMoneyLabel->setFont(font(16));
    AbleMoneyLabel->setTextColor(Color::white());
    AbleMoneyLabel->setHidden(false);
}

void KT_SubscribeViewController::showNoFigures() {
    for (auto& l : {subScribeSectionLabel, shengYuKeGouLabel}) {
        l->setText("");
        l->setFont(font(16));
        l->setTextColor(kOrange);
    }
    AbleMoneyLabel->setText("");
    // The balance stays hidden until the service's figures arrive.
    AbleMoneyLabel->setHidden(true);
    placeFigures();
    showPackets();
}

void KT_SubscribeViewController::initializeFixViewsAttribute() {
    for (auto& l : {qiGouJinEFixLabel, yuanFixLabel, shengYuKeGouFixLabel, shengYuKeGou_yuanFixLabel, zhiFuXinXiFixLabel,
                    shiYongHongBao_yuanFixLabel, yuE_secondYuanFixLabel}) {
        l->setFont(font(16));
        l->setTextColor(kDark);
    }
    for (auto& l : {niXuShenGouFixLabel, niXuShenGou_yuanFixLabel, yuEFixLabel}) {
        l->setFont(font(16));
        l->setTextColor(kMiddle);
    }
    hongBaoFixLabel->setFont(font(16));
    hongBaoFixLabel->setTextColor(kLight);
    daoQiBenJinShouYiZiDongGuiFixLabel->setFont(font(13));
    daoQiBenJinShouYiZiDongGuiFixLabel->setTextColor(kLight);
    zuiDuoKeYongFixLabel->setFont(font(16));
    zuiDuoKeYongFixLabel->setTextColor(Color::white());
    sureToPayButton->titleLabel()->setFont(font(18));
    sureToPayButton->setTitleColor(Color::white());
    sureToPayButton->setBackgroundColor(kOrange);
}

void KT_SubscribeViewController::initializeViewsConstraintForDevices() {
    // Every margin and row height is the design value scaled by cellHeight for the device.
    niXuShenGou_qiGouJinEMarginConStraint->setConstant(AdaptiveClass::cellHeight(50));
    space->setConstant(AdaptiveClass::cellHeight(15));
    for (auto& c : {hongBaoDiKouXianJin_niXuShenGouMarginConstraint, shiYongHongBao_HongBaoDiKouXianJinMarginConstraint,
                    miMa_keYOngYuEXuZhiFuMarginConstraint, queRenQuZhiFu_miMaMarginConstraint})
        c->setConstant(AdaptiveClass::cellHeight(16));
    daoQiBenJinShouYi_QueRenQuZhiFuMarginConstraint->setConstant(AdaptiveClass::cellHeight(10));
    for (auto& c : {niXuShenGouViewHeightConstraint, shiYongHongBaoHeightConstraint, keYongYuEXuZhiFuHeightConstraint,
                    qingShuRiAnQuanMiMaHeightConstraint, queRenQuZhiFuHeightConstraint})
        c->setConstant(AdaptiveClass::cellHeight(48));
}

// Every rest and limit shown is computed from this typed amount.
Money::Amount KT_SubscribeViewController::amount() const { return Money::Amount::typed(subscribeMoneyLabel->text()); }

void KT_SubscribeViewController::showResidue() {
    // Example: 1000 typed with 15.5 of packets shows 984.5 to pay, rounded for display.
    residueMoney2Label->setText(Money::roundedText(amount() - Money::Amount::of(tureRedMoney)));
    residueMoney2Label->setFont(font(16));
    residueMoney2Label->setTextColor(kDark);
}

void KT_SubscribeViewController::viewWillAppear(bool animated) {
    KT_GeneralViewController::viewWillAppear(animated);
    showPackets();
    // Back from another page (the top-up page above all): the balance may have changed.
    if (appeared_) refreshBalance();
    appeared_ = true;
}

void KT_SubscribeViewController::refreshBalance() {
    // A page with no project id asks for nothing.
    if (record(detail).ID.stringValue().empty()) return;
    balance_.start(this, balanceRequest());
}

PageLoad::Request KT_SubscribeViewController::balanceRequest() {
    const std::string id = record(detail).ID.stringValue();
    // A refusal changes nothing and says nothing; the pay button asks again.
    return {.url = ServiceConfig::serviceBase() + "/borrow/" + Url::encodePathSegment(id),
            .shows = Figures::Money,
            .received =
                [this](const Value& answer) {
                    // The whole answer: the open amount, the balance and the packets
                    // on offer are the service's now (the detail page keeps its own
                    // record until it reloads).
                    auto fresh = InvestDetail::initWithDictionary(answer);
                    // The project asked for stays the page's, whatever the answer names.
                    fresh->ID = record(detail).ID;
                    // Once detail is replaced, the pay check and the packet limit use the fresh
                    // balance and award scale.
                    detail = fresh;
                    // From here on the page counts as having figures.
                    figuresToLoad_ = false;
                    // showDetail filters the packets again and keeps only the choices still
                    // offered, so a packet spent meanwhile drops out of hongbaoIdArray.
                    showDetail();
                },
            .refusal = Refusal::Quiet};
}

// ---- editing

void KT_SubscribeViewController::textFieldDidBeginEditing(TextField& field) { field.setTextColor(kOrange); }

void KT_SubscribeViewController::textFieldDidEndEditing(TextField&) {
    showResidue();
    // The limit is the typed amount taken as a percentage by awardScale: 10000 typed with
    // awardScale 2 allows 200.
    const Money::Amount limit = amount().percentOf(Money::Amount::sent(record(detail).awardScale));
    zuiDuoKeYongFixLabel->setText("  *最多使用" + Money::balanceText(limit) + "元  ");
}

bool KT_SubscribeViewController::textFieldShouldReturn(TextField& field) {
    // Return closes the keyboard, which ends editing and brings the rest and the limit up to date.
    field.resignFirstResponder();
    return true;
}

// A tap anywhere ends editing, so textFieldDidEndEditing updates the rest and the limit.
void KT_SubscribeViewController::fingerTapped() { view()->endEditing(true); }

// ---- red packets

void KT_SubscribeViewController::handleSingleTapFrom() {
    const Money::Amount limit = amount().percentOf(Money::Amount::sent(record(detail).awardScale));
    // The limit is fixed at the moment of the tap; changing the amount afterwards does not update
    // a choice already made.
    freeMoney = limit.yuan();
    zuiDuoKeYongFixLabel->setText("  *最多使用" + Money::balanceText(limit) + "元  ");
    auto choice = Nib::controller<KT_RedMoneyViewController>("KT_RedMoneyViewController");
    // The shared list: marks made on the choice page are set on these very records, which
    // showDetail reads again after a refresh.
    choice->setSumHongbaoArray(hongbaoArray);
    choice->freeMoney = freeMoney;
    std::weak_ptr<KT_SubscribeViewController> weak = weakAs<KT_SubscribeViewController>();
    // Held weakly so the choice page does not keep this one alive; packets without an id are not
    // kept.
    choice->returnSumMoney([weak](double sum, const HongbaoList& chosen) {
        auto self = weak.lock();
        if (!self) return;
        // This runs on every disappearance of the choice page, and viewWillAppear then redraws the
        // packets and the rest.
        self->tureRedMoney = sum;
        self->hongbaoIdArray.clear();
        for (const auto& h : chosen)
            if (h && h->hasID()) self->hongbaoIdArray.push_back(h->ID.stringValue());
    });
    if (auto nav = navigationController()) nav->pushViewController(choice, true);
}

// ---- paying

void KT_SubscribeViewController::sureToPayAction() {
    if (invest_.inFlight()) return;  // one investment at a time
    // Back from another page the balance is asked for again: the amount is
    // compared with that one, once it has come.
    if (balance_.state() != PageLoad::State::NotYet && !balance_.ready([this] { sureToPayAction(); })) return;
    // The whole amount is compared: red packets do not lower it.
    if (Money::exceeds(amount(), Money::Amount::sent(record(detail).userAbleMoney))) {
        // Tagged so the dismiss handler can tell it from the success alert; button 1, "确定", opens
        // the top-up page.
        auto alert = make<AlertView>("提示", "您账户余额不足,请充值.", selfAs<AlertViewDelegate>(), "取消",
                                     std::vector<std::string>{"确定"});
        alert->tag = kTopUpTag;
        alert->show();
        return;
    }
    sureInvest();
}

void KT_SubscribeViewController::sureInvest() {
    // The chosen ids are joined by commas, giving empty text when none are chosen; clientType is
    // always "2".
    const std::map<std::string, std::string> fields = {
        {"tenderMoney", subscribeMoneyLabel->text()},
        {"safepwd", securePW->text()},
        {"clientType", "2"},
        {"hongbaoArray", text::join(hongbaoIdArray, ",")},
    };
    // The project id is encoded as a single path segment.
    invest_.post(this,
                 format("%@/investDo/%@", ServiceConfig::serviceBase(), Url::encodePathSegment(record(detail).ID.stringValue())),
                 fields, {.success = [this](const Value&) {
                     // The page closes on the alert: nothing more is asked for it.
                     balance_.reset();
                     auto alert = make<AlertView>("提示", "项目投资成功", selfAs<AlertViewDelegate>(), "确定");
                     // The success tag makes the page close when this alert is dismissed.
                     alert->tag = kSuccessTag;
                     alert->show();
                 },
                 .unknown = unknownOutcome::kInvestment,
                 // The balance, the project's open amount, the red packets.
                 .changes = Figures::Money});
}

void KT_SubscribeViewController::alertViewDidDismissWithButtonIndex(AlertView& alert, long index) {
    auto nav = navigationController();
    // Without a navigation controller, neither closing nor opening the top-up page can happen.
    if (!nav) return;
    if (alert.tag == kSuccessTag) {
        kit::closeItself(*this);
    } else if (alert.tag == kTopUpTag && index == 1) {
        // Cancel, index 0, only dismisses the alert.
        kit::goOn(*this, make<KT_ChongzhiAndTixianController>());
    }
}

void KT_SubscribeViewController::left_notice() {
    // Back pops this page alone.
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void KT_SubscribeViewController::testCancel() {
    // Pops straight back to the root page.
    if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}
