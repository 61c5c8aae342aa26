/*
 * Runs the automatic-bidding settings page. Each time the page appears it asks "/user". Only when
 * that answer shows a transaction password does it ask "/zdtzTo" for the saved rule; the rule
 * lands in dic and showRule draws it. There are four sections: available money, amounts
 * (secondCell), conditions (thirdCell), and the password with its save and reset buttons
 * (fourthCell). Cells are remembered as they are built, so filling and saving can reach their
 * fields. What the member switches or types is kept in choices_ and laid over the rule. Saves and
 * resets go to "/zdtzSave" through save_, one at a time.
 */
#include "invest/AutomaticBidViewController.h"

#include <cctype>
#include <map>

#include "account/SafePasswordViewController.h"
#include "components/StatusOverlay.h"
#include "foundation/Defaults.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "invest/AutomaticMoneyCell.h"
#include "invest/AutomaticRowLook.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/BackButton.h"
#include "ui/ClosesItself.h"
#include "ui/Envelope.h"
#include "ui/TTCategory.h"
#include "ui/TablePage.h"
#include "ui/UnknownOutcomes.h"
#include "ui/WeakCall.h"
#include "uikit/Button.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/Keyboard.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

namespace {
// Shown in an upper-bound field that has no bound, and in the top amount while the whole balance
// is invested. saveSet turns it back into "" or "0" before sending.
const char* const kNoLimit = "不限";

// A lower bound, or an amount: what the service sent, nothing while it has sent
// nothing (a field never shows, and so never sends, "(null)").
std::string valueText(const Value& v) { return v.isNil() ? std::string() : format("%@", v); }
// An upper bound: "不限" when the service gives none.
std::string upperText(const Value& v) { return v.isNil() ? std::string(kNoLimit) : format("%@", v); }

// A row that is not built yet reads as empty text.
std::string fieldText(const std::shared_ptr<TextField>& field) { return field ? field->text() : std::string(); }
// "1" only for a switch that exists and is on. A missing row sends "0".
std::string switchText(const std::shared_ptr<Switch>& s) { return s && s->isOn() ? "1" : "0"; }

// Tests the six blank characters by value, so the test does not depend on the locale.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// Drops every registration of this page, including the keyboard one added when the password field
// starts editing.
AutomaticBidViewController::~AutomaticBidViewController() { NotificationCenter::defaultCenter().removeObserver(this); }

std::shared_ptr<TableView> AutomaticBidViewController::tableView() {
    if (!tableView_) {
        Rect bounds = view()->bounds();  // may load the view, whose set-up makes the table
        // Reading the bounds can run viewDidLoad, which calls tableView() and makes the table.
        // This second check keeps that table rather than making another.
        if (!tableView_) {
            tableView_ = TablePage::table(*this, bounds, TableViewStyle::Grouped);
            tableView_->separatorStyle = TableViewCellSeparatorStyle::None;
        }
    }
    return tableView_;
}

void AutomaticBidViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    auto table = tableView();
    view()->addSubview(table);
    table->setRowHeight(500);
    view()->setBackgroundColor(AutomaticRowLook::rowBackground());
    setTitle("自动投标");
    BackButton::install(*this, weakCall(this, &AutomaticBidViewController::cancelAction), BackButton::Look::Older);
    // A tap on the background ends editing, which puts the keyboard away.
    view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &AutomaticBidViewController::fingerTapped)));
}

void AutomaticBidViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Choices from an earlier visit are dropped, so each appearance starts again from the
    // service's rule.
    choices_ = {};
    // Runs on every appearance, so coming back from the password page checks the password state
    // again.
    loadUser();
}

std::shared_ptr<ViewController> AutomaticBidViewController::anew() const { return make<AutomaticBidViewController>(); }

void AutomaticBidViewController::showRule() {
    tableView()->reloadData();
    // Rows and the header out of sight are not built again: the ones the page
    // reads when it saves show the rule all the same.
    if (onSwitch) {
        // The header switch is set directly, because reloadData does not rebuild a header that is
        // out of sight.
        onSwitch->setOn(ruleOn());
        onSwitch->setHidden(dic.isAbsent());
    }
    fillAmounts();
    fillConditions();
}

// The member's own toggle wins; without one the rule is on only when "autoTenderStatus" is 1.
// Example: status 1 and no toggle gives on; toggling off gives off whatever the status.
bool AutomaticBidViewController::ruleOn() const { return choices_.on.value_or(dic["autoTenderStatus"].intValue() == 1); }

void AutomaticBidViewController::fillAmounts() {
    // The row is not built yet. cellForRowAtIndexPath calls this again when it builds the row.
    if (!secondCell) return;
    // Before the rule came the row claims nothing: no switch state, no amount.
    secondCell->onSwitch->setHidden(dic.isAbsent());
    // Before the rule comes, only what the member typed is shown.
    if (dic.isAbsent()) {
        secondCell->onSwitch->setOn(false);
        secondCell->secondField->setText(choices_.top.value_or(""));
        secondCell->thirdField->setText(choices_.leave.value_or(""));
        return;
    }
    // Whole-balance mode is the member's choice if they made one. Otherwise it is on whenever
    // "autoTenderRule" is not 1, which matches saveSet sending "1" only for fixed amounts.
    showWholeBalance(choices_.wholeBalance.value_or(dic["autoTenderRule"].intValue() != 1));
    auto& cell = *secondCell;
    // The saved amounts fill the fields only in fixed-amount mode. A nil amount leaves the field
    // as it was.
    if (!cell.onSwitch->isOn()) {
        const Value& top = dic["autoTenderMoneyTop"];
        const Value& leave = dic["autoTenderMoneyLeave"];
        if (!top.isNil()) cell.secondField->setText(valueText(top));
        if (!leave.isNil()) cell.thirdField->setText(valueText(leave));
    }
    // The typed amounts are set last, so they stand over the saved ones.
    if (choices_.top) cell.secondField->setText(*choices_.top);
    if (choices_.leave) cell.thirdField->setText(*choices_.leave);
}

void AutomaticBidViewController::fillConditions() {
    if (!thirdCell) return;
    auto& cell = *thirdCell;
    // Before the rule came: no bound ("不限" is one) and no switch state.
    for (auto& toggle : {cell.oneSwitch, cell.twoSwitch, cell.threeSwitch}) toggle->setHidden(dic.isAbsent());
    // Before the rule comes, an upper bound shows nothing. After it comes, a missing bound shows
    // "不限".
    const auto upper = [this](const Value& v) { return dic.isAbsent() ? std::string() : upperText(v); };
    cell.oneField->setText(valueText(dic["autoTenderRateBegin"]));
    cell.twoField->setText(upper(dic["autoTenderRateEnd"]));
    cell.threeField->setText(valueText(dic["autoTenderRewardBegin"]));
    cell.fourField->setText(upper(dic["autoTenderRewardEnd"]));
    cell.fiveField->setText(valueText(dic["autoTenderLimitBegin"]));
    cell.sixField->setText(upper(dic["autoTenderLimitEnd"]));
    // Each way switch is on only for the value 1.
    cell.oneSwitch->setOn(dic["tenderAutoWayOne"].intValue() == 1);
    cell.twoSwitch->setOn(dic["tenderAutoWayTwo"].intValue() == 1);
    cell.threeSwitch->setOn(dic["tenderAutoWayThree"].intValue() == 1);
}

// ---- loading

void AutomaticBidViewController::loadUser() {
    // The answer is read whatever its envelope says: only "safePwdStatus" counts.
    user_.start(this, {.url = ServiceConfig::serviceBase() + "/user",
                       .overlay = "数据加载中",
                       .overlaySpins = true,
                       .readsEnvelope = false,
                       .shows = Figures::Account,
                       // Its answer asks for the rule the rows show.
                       .fillsForm = true,
                       .received =
                           [this](const Value& answer) {
                               // A "safePwdStatus" of 0 means no transaction password: the page
                               // alerts and never asks for the rule, so settings_ stays NotYet.
                               if (answer["safePwdStatus"].intValue() == 0) return askForTransactionPassword();
                               // Asked for already with this one (both asked again together): once is enough.
                               if (!settings_.sentSince(user_)) loadSettings();
                           }});
}

void AutomaticBidViewController::askForTransactionPassword() {
    // Kept so that alertViewClickedButtonAtIndex can tell this alert, which leads to the password
    // page, from the save alert.
    alertView = AlertView::show("提示", "请设置交易密码", selfAs<AlertViewDelegate>(), "确定");
}

void AutomaticBidViewController::loadSettings() {
    // A refusal is no rule to show or to save: it counts as no settings.
    settings_.start(this, {.url = ServiceConfig::serviceBase() + "/zdtzTo",
                           .overlay = "数据加载中",
                           .overlaySpins = true,
                           .shows = Figures::AutoInvestment | Figures::Money,
                           .fillsForm = true,
                           .received =
                               [this](const Value& answer) {
                                   // What the member set while it was out stands over it.
                                   dic = answer;
                                   // dic is replaced whole, then every row and the header switch
                                   // are drawn again, with choices_ laid over the rule.
                                   showRule();
                               },
                           // A load a tap asked for again was told by the tap already.
                           .failed =
                               [this] {
                                   // A failed load alerts only when it was not asked for again.
                                   if (!settings_.askedAgain()) AlertView::show("提示", "数据加载失败", nullptr, "确定");
                               }});
}

bool AutomaticBidViewController::settingsReady() {
    // Once the rule has been asked for, the save waits on that load and passes saveSet to ready.
    if (settings_.state() != PageLoad::State::NotYet) return settings_.ready([this] { saveSet(); });
    // The settings are asked for once the user answer shows a transaction password.
    if (!user_.ready([this] { saveSet(); })) return false;
    // The user answer came but the rule was never asked for, which means there is no transaction
    // password. The page asks for one and does not save.
    askForTransactionPassword();
    return false;
}

// Decides whether a switch or field may change now. When it may not, the change waits and then
// runs on the user load, and on the rule load if the rule was asked for.
bool AutomaticBidViewController::rowsReady(std::function<void()> then) {
    if (!user_.ready(then)) return false;
    // No transaction password: there is no rule to wait for.
    if (settings_.state() == PageLoad::State::NotYet) return true;
    return settings_.ready(std::move(then));
}

// ---- rows

template <typename Cell>
static std::shared_ptr<Cell> rowOf(TableView& table, const char* identifier) {
    // Reuses a queued cell of this identifier when it has the right type; otherwise makes a new
    // one.
    auto cell = std::dynamic_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) cell = make<Cell>(TableViewCellStyle::Default, identifier);
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    return cell;
}

std::shared_ptr<TableViewCell> AutomaticBidViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    auto delegate = selfAs<TextFieldDelegate>();
    switch (indexPath.section) {
    case 0: {
        auto cell = rowOf<AutomaticMoneyCell>(table, AutomaticMoneyCell::kReuseIdentifier);
        // Shows "￥" followed by "ableMoney", or nothing before the rule comes.
        cell->moneyLabel->setText(dic.isAbsent() ? std::string() : format("￥%@", dic["ableMoney"]));
        return cell;
    }
    case 1: {
        auto cell = rowOf<AutomaticSecondCell>(table, AutomaticSecondCell::kReuseIdentifier);
        // Remembered so that the fill, the whole-balance switch and saveSet reach this row's
        // fields. A cell given out again replaces the earlier one.
        secondCell = cell;
        cell->secondField->setDelegate(delegate);
        cell->thirdField->setDelegate(delegate);
        cell->onSwitch->addTarget(
            this, "balanceInvest",
            weakCall(this, &AutomaticBidViewController::balanceInvest),
            ValueChanged);
        // Filled at once, because the rule may have come before the row was built.
        fillAmounts();
        return cell;
    }
    case 2: {
        auto cell = rowOf<AutomaticThirdCell>(table, AutomaticThirdCell::kReuseIdentifier);
        thirdCell = cell;
        fillConditions();
        for (auto& field : {cell->oneField, cell->twoField, cell->threeField, cell->fourField, cell->fiveField, cell->sixField})
            field->setDelegate(delegate);
        for (auto& toggle : {cell->oneSwitch, cell->twoSwitch, cell->threeSwitch})
            toggle->addTarget(
                this, "conditionSwitched:",
                [weak = weakAs<AutomaticBidViewController>()](Control& sender) {
                    auto self = weak.lock();
                    if (auto s = dynamic_cast<Switch*>(&sender); self && s) self->conditionSwitched(*s);
                },
                ValueChanged);
        return cell;
    }
    default: {
        auto cell = rowOf<AutomaticFourthCell>(table, AutomaticFourthCell::kReuseIdentifier);
        fourthCell = cell;
        // The password field's delegate is the page too: it is the one field that rowsReady never
        // holds back, and the one that moves the view for the keyboard.
        cell->safeImage->textField->setDelegate(delegate);
        cell->saveButton->addTarget(this, "saveSet", weakCall(this, &AutomaticBidViewController::saveSet));
        cell->resetButton->addTarget(this, "resetSet", weakCall(this, &AutomaticBidViewController::resetSet));
        return cell;
    }
    }
}

// Fixed heights by section; section 3, and anything after it, is 122.
double AutomaticBidViewController::heightForRowAtIndexPath(TableView&, IndexPath indexPath) {
    switch (indexPath.section) {
    case 0: return 61;
    case 1: return 143;
    case 2: return 266;
    default: return 122;
    }
}

std::shared_ptr<View> AutomaticBidViewController::viewForHeaderInSection(TableView&, long section) {
    // The password section has no header.
    if (section == 3) return nullptr;
    const double W = Screen::width();
    auto header = make<Label>(Rect(0, 0, W, 47));
    header->setFont(Font::system(15));
    header->setUserInteractionEnabled(true);
    // The note fills the right two thirds less 10. On a 375-wide screen it starts at x 125 and is
    // 240 wide.
    auto note = make<Label>(Rect(width(header) / 3, 0, width(header) * 2 / 3 - 10, height(header)));
    note->setFont(Font::system(13));
    note->adjustsFontSizeToFitWidth = true;
    note->setAlpha(0.8);
    note->setTextAlignment(TextAlignment::Right);
    if (section == 0) {
        header->setText("   自动投资状态");
        header->setFont(Font::system(17));
        // A 51 × 31 switch 20 in from the right edge, at x 304 on a 375-wide screen.
        onSwitch = AutomaticRowLook::accentSwitch(Rect(width(header) - 51 - 20, 8, 51, 31));
        onSwitch->setTintColor(AutomaticRowLook::accent());
        onSwitch->setOn(ruleOn());
        // Hidden until the rule comes, so the header claims no state it does not know.
        onSwitch->setHidden(dic.isAbsent());
        onSwitch->addTarget(
            this, "setingLight",
            weakCall(this, &AutomaticBidViewController::setingLight),
            ValueChanged);
        header->addSubview(onSwitch);
    } else if (section == 1) {
        header->setText("   投资金额设置");
        // Section 1's note is added with no text.
        header->addSubview(note);
    } else {
        header->setText("   投资条件设置");
        note->setText("* 修改以下参数会影响排名");
        header->addSubview(note);
    }
    return header;
}

// ---- switches and fields

void AutomaticBidViewController::setingLight() { choices_.on = onSwitch && onSwitch->isOn(); }

void AutomaticBidViewController::showWholeBalance(bool on) {
    if (!secondCell) return;
    secondCell->onSwitch->setOn(on);
    // On: top is "不限" and leave is "0", both locked. Off: both are cleared and can be edited.
    secondCell->secondField->setText(on ? kNoLimit : "");
    secondCell->thirdField->setText(on ? "0" : "");
    secondCell->secondField->setUserInteractionEnabled(!on);
    secondCell->thirdField->setUserInteractionEnabled(!on);
}

void AutomaticBidViewController::balanceInvest() {
    if (!secondCell) return;
    const bool on = secondCell->onSwitch->isOn();
    // Recorded so a later fillAmounts, after the rule comes, keeps the member's mode.
    choices_.wholeBalance = on;
    showWholeBalance(on);
}

void AutomaticBidViewController::conditionSwitched(Switch& sender) {
    const bool chosen = sender.isOn();
    // Held weakly, so a change that waits does not keep the switch alive.
    auto toggle = std::weak_ptr<Switch>(std::static_pointer_cast<Switch>(sender.shared_from_this()));
    // If the rows are ready, the flip stands. If not, the switch is flipped back now, and the
    // lambda given to rowsReady sets the member's choice again later.
    if (rowsReady([toggle, chosen] {
            if (auto s = toggle.lock()) s->setOn(chosen);
        }))
        return;
    sender.setOn(!chosen);  // as the rule shows it, until it came
}

bool AutomaticBidViewController::textFieldShouldBeginEditing(TextField& field) {
    // The password needs no rule, so it can always be typed.
    if (&field == passwordField().get()) return true;
    auto typed = std::weak_ptr<TextField>(std::static_pointer_cast<TextField>(field.shared_from_this()));
    // Other fields can be edited only when the rows are ready. Otherwise editing is refused, and
    // the lambda gives the field focus again later.
    return rowsReady([typed] {
        if (auto f = typed.lock()) f->becomeFirstResponder();
    });
}

std::shared_ptr<TextField> AutomaticBidViewController::passwordField() const {
    // Null until the password row is built.
    return fourthCell ? fourthCell->safeImage->textField : nullptr;
}

void AutomaticBidViewController::textFieldDidBeginEditing(TextField& field) {
    if (&field != passwordField().get()) return;
    // Only the password field moves the view. Its observer is removed when editing ends and in the
    // destructor.
    NotificationCenter::defaultCenter().addObserver(
        Keyboard::kWillChangeFrameNotification, this, [weak = weakAs<AutomaticBidViewController>()](const Notification& n) {
            if (auto self = weak.lock()) self->keyboardShown(n);
        });
}

void AutomaticBidViewController::keyboardShown(const Notification& notification) {
    // The view rises by the part of it the keyboard covers: the keyboard's top less
    // the view's foot on the screen (its height when it fills the screen; a view
    // below an opaque bar ends at the screen's foot too). The platform's view
    // animations complete at once; the duration is the keyboard's.
    const Rect end = Keyboard::endFrame(notification.userInfo);
    // Example: a keyboard top at y 401 and a view foot at 667 move the view up by 266.
    view()->setTransform(Transform::translate(0, end.y() - view()->frameInRoot().maxY()));
}

void AutomaticBidViewController::textFieldDidEndEditing(TextField& field) {
    if (&field == passwordField().get()) {
        // Stops following the keyboard and puts the view back where it was.
        NotificationCenter::defaultCenter().removeObserver(this);
        view()->setTransform(Transform::identity());
        return;
    }
    const bool number = isPureFloat(field.text());
    if (secondCell && (&field == secondCell->secondField.get() || &field == secondCell->thirdField.get())) {
        // A valid number becomes the member's choice. Otherwise the field is cleared after an
        // alert, and any earlier choice is kept.
        auto& choice = &field == secondCell->secondField.get() ? choices_.top : choices_.leave;
        if (number) {
            choice = field.text();
        } else {
            AlertView::show("提示", "输入格式有误", nullptr, "确定");
            field.setText("");
        }
        return;
    }
    // A valid number in a condition field stays as typed, and nothing is checked while the
    // conditions row is missing.
    if (!thirdCell || number) return;
    const TextField* f = &field;
    if (f == thirdCell->oneField.get() || f == thirdCell->threeField.get() || f == thirdCell->fiveField.get()) {
        AlertView::show("提示", "输入格式有误", nullptr, "确定");
        // A bad lower bound, empty text included, becomes "0" with an alert.
        field.setText("0");
    } else if (f == thirdCell->twoField.get() || f == thirdCell->fourField.get() || f == thirdCell->sixField.get()) {
        // A bad upper bound quietly becomes "不限", which saveSet sends as an empty value.
        field.setText(kNoLimit);
    }
}

// Accepts blanks around an optional sign, then digits with an optional fraction (at least one
// digit in all), then an optional exponent. Examples: " -1.5e3 " and ".5" pass; "." and "3e" fail,
// because a bare "e" stays unread.
bool AutomaticBidViewController::isPureFloat(const std::string& text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && isBlank(text[i])) ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && isDigit(text[i])) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        size_t exponent = 0;
        while (j < n && isDigit(text[j])) ++j, ++exponent;
        if (exponent > 0) i = j;  // a bare "e" is not part of the number
    }
    while (i < n && isBlank(text[i])) ++i;
    // True only when every character was read.
    return i == n;
}

// ---- saving

void AutomaticBidViewController::saveSet() {
    if (save_.inFlight()) return;  // one save or reset at a time
    // The rows start from the member's saved rule: without it a save would
    // overwrite that rule with the rows' blanks.
    if (!settingsReady()) return;
    // The row may not be built yet: that reads as an empty password and gets the same alert.
    const std::string password = fieldText(passwordField());
    if (password.empty()) {
        AlertView::show("提示", "请输入交易密码", nullptr, "确定");
        return;
    }
    StatusOverlay::showWithStatus("正在保存设置,请稍后", this);
    // A "不限" top amount is sent, and left showing, as "0".
    if (secondCell && secondCell->secondField->text() == kNoLimit) secondCell->secondField->setText("0");
    if (thirdCell)
        for (auto& upper : {thirdCell->twoField, thirdCell->fourField, thirdCell->sixField})
            if (upper->text() == kNoLimit) upper->setText("");
    // Reads a field of the remembered row through a member pointer. A row that is missing gives
    // "".
    const auto second = [this](auto member) { return secondCell ? fieldText((*secondCell).*member) : std::string(); };
    const auto third = [this](auto member) { return thirdCell ? fieldText((*thirdCell).*member) : std::string(); };
    // The rule is sent as "0" in whole-balance mode and "1" for fixed amounts, the reverse of how
    // fillAmounts reads it.
    const bool wholeBalance = secondCell && secondCell->onSwitch->isOn();
    std::map<std::string, std::string> fields = {
        {"userAuto.autoTenderStatus", switchText(onSwitch)},
        {"userAuto.autoTenderRule", wholeBalance ? "0" : "1"},
        {"userAuto.autoTenderMoneyTop", second(&AutomaticSecondCell::secondField)},
        {"userAuto.autoTenderMoneyLeave", second(&AutomaticSecondCell::thirdField)},
        {"userAuto.autoTenderRateBegin", third(&AutomaticThirdCell::oneField)},
        {"userAuto.autoTenderRateEnd", third(&AutomaticThirdCell::twoField)},
        {"userAuto.autoTenderRewardBegin", third(&AutomaticThirdCell::threeField)},
        {"userAuto.autoTenderRewardEnd", third(&AutomaticThirdCell::fourField)},
        {"userAuto.autoTenderLimitBegin", third(&AutomaticThirdCell::fiveField)},
        {"userAuto.autoTenderLimitEnd", third(&AutomaticThirdCell::sixField)},
        {"userAuto.tenderAutoWayOne", switchText(thirdCell ? thirdCell->oneSwitch : nullptr)},
        {"userAuto.tenderAutoWayTwo", switchText(thirdCell ? thirdCell->twoSwitch : nullptr)},
        {"userAuto.tenderAutoWayThree", switchText(thirdCell ? thirdCell->threeSwitch : nullptr)},
        {"user.payPassword", password},
    };
    save_.post(this, ServiceConfig::serviceBase() + "/zdtzSave", fields,
               {.success =
                    [this](const Value& answer) {
                        Log::f("%@", answer.describe());
                        // The alert has the page as its delegate, so tapping it closes the page.
                        AlertView::show("提示", "保存成功", selfAs<AlertViewDelegate>(), "确定");
                    },
                .refused = [](const Value& answer) { refuse(answer); },
                .unknown = unknownOutcome::kAutoBid,
                .changes = Figures::AutoInvestment});
}

void AutomaticBidViewController::resetSet() {
    // A reset does not wait for the rule, because it sends none of it.
    if (save_.inFlight()) return;
    const std::string password = fieldText(passwordField());
    if (password.empty()) {
        AlertView::show("提示", "请输入交易密码", nullptr, "确定");
        return;
    }
    StatusOverlay::showWithStatus("正在设置,请稍后", this);
    // Fixed values: nothing of the loaded rule is sent.
    std::map<std::string, std::string> fields = {
        {"userAuto.autoTenderStatus", "0"},     {"userAuto.autoTenderRule", "0"},
        {"userAuto.autoTenderMoneyTop", "0"},   {"userAuto.autoTenderMoneyLeave", "0"},
        {"userAuto.autoTenderRateBegin", "0"},  {"userAuto.autoTenderRateEnd", "100"},
        {"userAuto.autoTenderRewardBegin", "0"}, {"userAuto.autoTenderRewardEnd", "100"},
        {"userAuto.autoTenderLimitBegin", "0"}, {"userAuto.autoTenderLimitEnd", "3"},
        {"userAuto.tenderAutoWayOne", "0"},     {"userAuto.tenderAutoWayTwo", "0"},
        {"userAuto.tenderAutoWayThree", "0"},   {"user.payPassword", password},
    };
    save_.post(this, ServiceConfig::serviceBase() + "/zdtzSave", fields,
               {.success =
                    [this](const Value&) {
                        // This alert has no delegate, so the page stays open.
                        AlertView::show("提示", "重置成功", nullptr, "确定");
                        // The rule is the fixed one now, nothing the member had set on it.
                        choices_ = {};
                        showRule();
                        // The password is cleared after a reset; a save leaves it as typed.
                        if (auto field = passwordField()) field->setText("");
                    },
                .refused = [](const Value& answer) { refuse(answer); },
                .unknown = unknownOutcome::kAutoBid,
                .changes = Figures::AutoInvestment});
}

void AutomaticBidViewController::refuse(const Value& answer) {
    Log::f("%@", answer.describe());
    // Logs the refusal and shows the envelope's message, told with a cancel button.
    Envelope::tell(answer, Refusal::ToldWithCancel);
}

// ---- leaving

void AutomaticBidViewController::alertViewClickedButtonAtIndex(AlertView& alert, long) {
    auto nav = navigationController();
    if (!nav) return;
    // The set-password alert: the page marks "1" under SessionKey::Bank and opens the password
    // page.
    if (alertView && &alert == alertView.get()) {
        auto page = make<SafePasswordViewController>();
        Defaults::standard().setObject("1", SessionKey::Bank);
        kit::goOn(*this, page);
        return;
    }
    // Any other alert that reaches this handler is the save alert, so the page closes.
    kit::closeItself(*this);  // "保存成功"
}

void AutomaticBidViewController::cancelAction() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void AutomaticBidViewController::fingerTapped() { view()->endEditing(true); }
