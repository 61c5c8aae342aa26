#include "invest/KT_ZidongTouziController.h"

#include "components/StatusOverlay.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/Text.h"
#include "invest/KT_ZidongTouziCell.h"
#include "invest/KT_ZidongTouziOneCell.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/ClosesItself.h"
#include "ui/Envelope.h"
#include "ui/Money.h"
#include "ui/TablePage.h"
#include "ui/UnknownOutcomes.h"
#include "ui/WeakCall.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/Nib.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

namespace {
const Color kBackground = Color::rgb(245, 245, 245);
}  // namespace

std::shared_ptr<ViewController> KT_ZidongTouziController::anew() const {
    return Nib::controller<KT_ZidongTouziController>("KT_ZidongTouziController");
}

void KT_ZidongTouziController::loadView() {
    // The page's interface file: a grouped table filling the view.
    tableView = TablePage::install(*this, make<View>(screenBounds()), TableViewStyle::Grouped);
}

void KT_ZidongTouziController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(kBackground);
    setTitle("自动投资");
    tableView->registerNib<KT_ZidongTouziOneCell>("KT_ZidongTouziOneCell", "OneCell");
    tableView->registerNib<KT_ZidongTouziCell>("KT_ZidongTouziCell", "TouziCell");
    tableView->registerNib<KT_ZidongtouziThreeCell>("KT_ZidongtouziThreeCell", "ThreeCell");
    tableView->separatorStyle = TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(kBackground);
    BackButton::install(*this, weakCall(this, &KT_ZidongTouziController::cancelAction));
    view()->addGestureRecognizer(makeTapRecognizer(this, "fingerTapped:", weakCall(this, &KT_ZidongTouziController::fingerTapped)));
}

void KT_ZidongTouziController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    loadSettings();
}

void KT_ZidongTouziController::loadSettings() {
    settings_.start(this, {.url = ServiceConfig::serviceBase() + "/zdtzTo",
                           .overlay = "数据加载中,请稍后",
                           .shows = Figures::AutoInvestment | Figures::Money,
                           .fillsForm = true,
                           .received = [this](const Value& answer) { showSettings(answer); },
                           .refused =
                               [this](const Value& answer) {
                                   refusedAlert_ = Envelope::tell(answer, {.delegate = selfAs<AlertViewDelegate>()});
                               }});
}

void KT_ZidongTouziController::showSettings(const Value& answer) {
    dic = answer;
    OnSwitch = answer["autoTenderStatus"].intValue() != 0;
    const Value& top = answer["autoTenderMoneyTop"];
    const Money::Amount topAmount = Money::Amount::sent(top);
    moneyTop = !topAmount.whole() || topAmount.roundedCents() != 0 ? top.stringValue() : "";
    readBorrowType(answer["autoTenderBorrowType"]);
    tableView->reloadData();
}

void KT_ZidongTouziController::readBorrowType(const Value& borrowType) {
    if (borrowType.isNil()) return;
    const std::string types = borrowType.describe();
    Log::f("autoTenderBorrowType: %@", types);
    const size_t length = text::length(types);
    if (length == 3) {
        btn = (int)leadingInteger(text::substring(types, 0, 1));
        btn2 = (int)leadingInteger(text::substringFrom(types, 2));
    } else if (length == 1) {
        if (leadingInteger(types) == 1) btn = 1;
        else btn2 = 2;
    } else {
        btn = 0;
        btn2 = 0;
    }
    Log::f("btn %d btn2 %d", btn, btn2);
}

// ---- rows

std::shared_ptr<TableViewCell> KT_ZidongTouziController::cellForRowAtIndexPath(TableView& table, IndexPath ip) {
    std::weak_ptr<KT_ZidongTouziController> weak = weakAs<KT_ZidongTouziController>();
    if (ip.section == 0) {
        auto row = std::dynamic_pointer_cast<KT_ZidongTouziOneCell>(table.dequeueReusableCellWithIdentifier("OneCell", ip));
        if (!row) return make<TableViewCell>();
        row->setBackgroundColor(kBackground);
        row->selectionStyle = TableViewCellSelectionStyle::None;
        row->onSwitch->setOn(OnSwitch);
        // Its state is the service's rule: until that came, neither on nor off shows.
        row->onSwitch->setHidden(dic.isAbsent());
        row->onSwitch->addTarget(
            this, "OnswitchThing:",
            [weak](Control& sender) {
                auto self = weak.lock();
                auto s = dynamic_cast<Switch*>(&sender);
                if (self && s) self->OnswitchThing(*s);
            },
            ValueChanged);
        return row;
    }
    auto form = std::dynamic_pointer_cast<KT_ZidongtouziThreeCell>(table.dequeueReusableCellWithIdentifier("ThreeCell", ip));
    if (!form) return make<TableViewCell>();
    cell = form;
    form->setBackgroundColor(kBackground);
    form->selectionStyle = TableViewCellSelectionStyle::None;
    if (!moneyTop.empty()) form->moneyLabel->setText(moneyTop);
    if (!OnSwitch) {
        form->moneyLabel->setText("");
        form->moneyLabel->setUserInteractionEnabled(false);
    } else {
        form->moneyLabel->setUserInteractionEnabled(true);
    }
    form->moneyLabel->setDelegate(selfAs<TextFieldDelegate>());
    form->saveButton->addTarget(this, "saveSet", weakCall(this, &KT_ZidongTouziController::saveSet));
    return form;
}

double KT_ZidongTouziController::heightForRowAtIndexPath(TableView&, IndexPath ip) {
    return ip.section == 0 ? AdaptiveClass::cellHeight(50) : AdaptiveClass::cellHeight(174);
}

double KT_ZidongTouziController::heightForHeaderInSection(TableView&, long section) {
    return section == 1 ? AdaptiveClass::cellHeight(20) : 0.01;
}

std::shared_ptr<View> KT_ZidongTouziController::viewForHeaderInSection(TableView&, long section) {
    if (section != 1) return nullptr;
    auto header = make<View>(Rect(0, 0, Screen::width(), 30));
    header->setBackgroundColor(kBackground);
    return header;
}

double KT_ZidongTouziController::heightForFooterInSection(TableView&, long section) {
    return section == 1 ? AdaptiveClass::cellHeight(300) : 0.01;
}

// ---- actions

void KT_ZidongTouziController::OnswitchThing(Switch& sender) {
    // The switch shows the member's saved setting: before that came, a turn of it
    // would be put back by the settings on arrival. The tap waits for them (or is
    // told how they ended) and then sets what the member chose.
    const bool chosen = sender.isOn();
    if (!settings_.ready([this, chosen] { setSwitch(chosen); })) {
        sender.setOn(OnSwitch);
        return;
    }
    setSwitch(chosen);
}

void KT_ZidongTouziController::setSwitch(bool on) {
    OnSwitch = on;
    tableView->reloadData();
}

bool KT_ZidongTouziController::textFieldShouldBeginEditing(TextField& field) {
    // The settings' answer writes the maximum the service holds into the field:
    // typing waits for it, so that what is typed is not written over.
    if (!cell || &field != cell->moneyLabel.get()) return true;
    auto typed = std::weak_ptr<TextField>(std::static_pointer_cast<TextField>(field.shared_from_this()));
    return settings_.ready([typed] {
        if (auto f = typed.lock()) f->becomeFirstResponder();
    });
}

bool KT_ZidongTouziController::aboveBalance(const std::string& typed) const {
    return Money::exceeds(Money::Amount::typed(typed), Money::Amount::sent(dic["ableMoney"]));
}

void KT_ZidongTouziController::refuseAboveBalance(TextField& field) {
    AlertView::show("提示失败", "单笔投资限额不能大于账户余额", nullptr, "确定");
    field.setText("");
}

void KT_ZidongTouziController::textFieldDidEndEditing(TextField& field) {
    // The maximum is checked against the balance that came with the settings:
    // without them there is nothing to check against (the field keeps what was typed).
    if (field.text().empty()) return;
    auto weak = std::weak_ptr<TextField>(std::static_pointer_cast<TextField>(field.shared_from_this()));
    if (!settings_.ready([this, weak] {
            if (auto typed = weak.lock()) textFieldDidEndEditing(*typed);
        }))
        return;
    if (aboveBalance(field.text())) refuseAboveBalance(field);
}

bool KT_ZidongTouziController::textFieldShouldReturn(TextField& field) {
    field.resignFirstResponder();
    return true;
}

void KT_ZidongTouziController::saveSet() {
    if (save_.inFlight() || !cell) return;  // one save at a time
    // The switch and the maximum start from the member's saved settings: without
    // them a save would overwrite those with a switched-off, empty setting.
    if (!settings_.ready([this] { saveSet(); })) return;
    const std::string password = cell->passTF->text();
    const std::string maximum = cell->moneyLabel->text();
    if (password.empty()) {
        AlertView::show("提示", "请输入交易密码", nullptr, "确定");
        return;
    }
    if (OnSwitch && maximum.empty()) {
        AlertView::show("提示", "请输入投资金额", nullptr, "确定");
        return;
    }
    // The field may still be in editing: its own check has not run yet.
    if (OnSwitch && aboveBalance(maximum)) {
        refuseAboveBalance(*cell->moneyLabel);
        return;
    }
    StatusOverlay::showInfoWithStatus("数据提交中,请稍等", this);
    const std::string status = OnSwitch ? "1" : "0";
    Log::f("zdtzSave: status %@, borrow types 1,2, maximum %@", status, maximum);
    save_.post(this, ServiceConfig::serviceBase() + "/zdtzSave",
               {
                   {"userAuto.autoTenderStatus", status},
                   {"userAuto.autoTenderBorrowType", "1,2"},
                   {"userAuto.autoTenderMoneyTop", maximum},
                   {"user.payPassword", password},
               },
               {.success = [this, maximum](const Value&) {
                   // What was saved is what the page shows and sends from now on:
                   // switched off, the maximum went empty.
                   moneyTop = maximum;
                   AlertView::show("提示", "保存设置成功", nullptr, "确定");
               },
                .unknown = unknownOutcome::kAutoInvestment,
                // The switch and the maximum shown are the ones the service holds.
                .changes = Figures::AutoInvestment});
}

void KT_ZidongTouziController::cancelAction() {
    StatusOverlay::dismiss(this);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void KT_ZidongTouziController::fingerTapped() { view()->endEditing(true); }

void KT_ZidongTouziController::alertViewClickedButtonAtIndex(AlertView& alert, long) {
    // Only the refused-settings alert has the page as its delegate: the page closes.
    if (refusedAlert_.lock().get() != &alert) return;
    kit::closeItself(*this);
}

void KT_ZidongTouziController::choice(Button& sender) {
    sender.setBackgroundImage(Image::named(btn ? "Unselected.png" : "Select.png"));
    btn = btn ? 0 : 1;
}

void KT_ZidongTouziController::choiceTwo(Button& sender) {
    sender.setBackgroundImage(Image::named(btn2 ? "Unselected.png" : "Select.png"));
    btn2 = btn2 ? 0 : 2;
}
