/*
 * Builds the record row's labels in code and resets them to one loaded look before each fill and
 * on reuse. It lays them out as two lines of two columns. Each of the seven setters calls
 * resetRow, stores its record, writes the four shared labels and asks for layout. Only fund
 * movements also fill moneyLabel, placed just after a short "余额:" label.
 */
#include "ui/KT_TouziDetailCell.h"

#include "foundation/Format.h"
#include "foundation/Text.h"
#include "ui/AdaptiveClass.h"
#include "ui/Money.h"
#include "ui/RecordText.h"

using RecordText::date;
using RecordText::plain;

// The name is not used; every subview is created here.
void KT_TouziDetailCell::loadFromNib(const std::string&) {
    auto content = contentView();
    IconImage = make<ImageView>();
    nameLabel = make<Label>();
    shouyiLabel = make<Label>();
    shouyiLabel->setTextAlignment(TextAlignment::Right);
    timeLabel = make<Label>();
    addLabel = make<Label>();
    addLabel->setTextAlignment(TextAlignment::Right);
    moneyLabel = make<Label>();
    for (auto& v : std::initializer_list<std::shared_ptr<View>>{IconImage, nameLabel, shouyiLabel, timeLabel, addLabel, moneyLabel})
        content->addSubview(v);
}

void KT_TouziDetailCell::awakeFromNib() {
    // The loaded look; the setters start from it again on every fill.
    resetRow();
}

void KT_TouziDetailCell::resetRow() {
    // Without labels, because loadFromNib has not run yet, there is nothing to reset.
    if (!nameLabel) return;
    for (auto& label : {nameLabel, shouyiLabel, timeLabel, addLabel, moneyLabel}) {
        label->setText("");
        label->setTextColor(Color::black());
    }
    nameLabel->setFont(AdaptiveClass::syFontSize(16));
    timeLabel->setFont(AdaptiveClass::syFontSize(15));
    shouyiLabel->setFont(AdaptiveClass::syFontSize(16));
    addLabel->setFont(AdaptiveClass::syFontSize(15));
    moneyLabel->setFont(AdaptiveClass::syFontSize(15));
    timeLabel->setTextColor(grey());
    addLabel->setTextColor(grey());
    // Clearing every stored record means that once a setter stores its own, only the current
    // kind's record is kept.
    record = {};
    RecordModel = {};
    VoucherModel = {};
    MoneyRecord = {};
    Award = {};
    huikuan = {};
    friendList = {};
}

// The base reset runs first, then the row goes back to its loaded look.
void KT_TouziDetailCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    resetRow();
}

void KT_TouziDetailCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!nameLabel) return;
    const Rect b = contentView()->bounds();
    const double margin = 15;
    const double lineHeight = AdaptiveClass::cellHeight(22);
    // The two lines sit 2 points either side of the middle. If cellHeight(22) gives 22 and the
    // height is 60, the top line is at y 6 and the bottom line at y 32.
    const double topY = b.height() / 2 - lineHeight - 2;
    const double bottomY = b.height() / 2 + 2;
    // The left column is half + 20 wide and the right column half − 20. With width 320, half is
    // 145, so the columns are 165 and 125 wide and the right one starts at x 180.
    const double half = (b.width() - 2 * margin) / 2;
    // The icon gets a zero frame, so it never shows in this row.
    IconImage->setFrame(Rect(0, 0, 0, 0));
    nameLabel->setFrame(Rect(margin, topY, half + 20, lineHeight));
    shouyiLabel->setFrame(Rect(margin + half + 20, topY, half - 20, lineHeight));
    // Only the fund-movement row sets "余额:". The date label then shrinks to that text's width plus
    // 4, and moneyLabel takes the rest of the left column. Otherwise moneyLabel's width is half +
    // 20 − (half + 20), which is 0.
    const double timeWidth = timeLabel->text() == "余额:" ? TextMetrics::width("余额:", timeLabel->font()) + 4 : half + 20;
    timeLabel->setFrame(Rect(margin, bottomY, timeWidth, lineHeight));
    moneyLabel->setFrame(Rect(margin + timeWidth, bottomY, half + 20 - timeWidth, lineHeight));
    addLabel->setFrame(Rect(margin + half + 20, bottomY, half - 20, lineHeight));
}

void KT_TouziDetailCell::setRecord(const InvestRecord& value) {
    resetRow();
    record = value;
    nameLabel->setText(plain(value.borrowName));
    shouyiLabel->setText(format("%@", value.tenderAccount));
    timeLabel->setText(date(value.createDate, value.hasCreateDate, RecordText::kMinute));
    // An absent interest shows "+0" rather than "+(null)".
    addLabel->setText(value.interest.isNil() ? std::string("+0") : format("+%@", value.interest));
    setNeedsLayout();
}

void KT_TouziDetailCell::setRecordModel(const VoucherRecordModel& value) {
    resetRow();
    RecordModel = value;
    nameLabel->setText(plain(value.name));
    shouyiLabel->setText(format("%@", value.money));
    timeLabel->setText(date(value.createDate, value.hasCreateDate, RecordText::kMinute));
    // No state at all is reported as a failed top-up; any state but 1 is still under review.
    if (value.status.isNil()) addLabel->setText("充值失败");
    else if (value.status.intValue() == 1) addLabel->setText("充值成功");
    else addLabel->setText("审核中");
    setNeedsLayout();
}

void KT_TouziDetailCell::setVoucherModel(const WithdrawDepositVoucherModel& value) {
    resetRow();
    VoucherModel = value;
    // The card's last four characters, or what there is of a shorter number.
    std::string tail = value.cardNo.isNil() ? std::string() : text::lastChars(format("%@", value.cardNo), 4);
    nameLabel->setText(format("%@(尾号%@)", value.bankName, tail));
    shouyiLabel->setText(format("%@", value.money));
    timeLabel->setText(date(value.createDate, RecordText::kMinute));
    // status is switched on directly; each known code gets its own text.
    switch (value.status) {
    case 0: addLabel->setText("审核中"); break;
    case 1: addLabel->setText("提现成功"); break;
    case 2: addLabel->setText("提现失败"); break;
    case 3: addLabel->setText("用户取消"); break;
    case 4: addLabel->setText("处理中"); break;
    default: addLabel->setText(plain(value.statusShow)); break;  // a state this client does not know: the service's words
    }
    setNeedsLayout();
}

void KT_TouziDetailCell::setMoneyRecord(const ::MoneyRecord& value) {
    resetRow();
    MoneyRecord = value;
    nameLabel->setText(plain(value.typeShow));
    shouyiLabel->setText(date(value.createDate, value.hasCreateDate, RecordText::kMinute));
    timeLabel->setText("余额:");
    // intValue reads an absent sign as 0, which falls into the no-direction branch.
    const int sign = value.sign.intValue();
    if (sign == 1) {
        addLabel->setText(format("+%@", value.money));
        addLabel->setTextColor(moneyInGreen());
    } else if (sign == -1) {
        addLabel->setText(format("-%@", value.money));
        addLabel->setTextColor(orange());
    } else {
        // No direction given: the amount alone, in the row's grey.
        addLabel->setText(format("%@", value.money));
    }
    // This is set after resetRow's font, so only this kind shows the amount in bold.
    addLabel->setFont(AdaptiveClass::blodFontSize(15));
    moneyLabel->setText("¥ " + Money::balanceText(Money::Amount::sent(value.ableMoney)));
    moneyLabel->setTextColor(orange());
    setNeedsLayout();
}

void KT_TouziDetailCell::setAward(const KT_HongBaoAward& value) {
    resetRow();
    Award = value;
    // Tags are stripped from the remark so that markup never reaches the title.
    nameLabel->setText(handleStringWithString(plain(value.remark)));
    shouyiLabel->setText(format("+%@", value.money));
    shouyiLabel->setTextColor(orange());
    timeLabel->setText(date(value.createDate, RecordText::kMinute));
    addLabel->setText(plain(value.typeShow));
    setNeedsLayout();
}

void KT_TouziDetailCell::setHuikuan(const KT_HuiKuan& value) {
    resetRow();
    huikuan = value;
    nameLabel->setText(plain(value.borrowName));
    shouyiLabel->setText(format("%@", value.waitTotal));
    // Status 0, including an absent status read as 0, shows the pending green; any other status
    // shows orange.
    shouyiLabel->setTextColor(value.repaymentStatus.intValue() == 0 ? repaymentPendingGreen() : orange());
    // For example, instalment 3 of 12 reads "<day date>  (3/12)".
    timeLabel->setText(format("%@  (%@/%@)", date(value.repaymentDate, RecordText::kDay), value.repaymentPeriods, value.periods));
    addLabel->setText(format("+%@", value.waitInterest));
    setNeedsLayout();
}

void KT_TouziDetailCell::setFriendList(const KT_FriendList& value) {
    resetRow();
    friendList = value;
    nameLabel->setText(plain(value.username));
    shouyiLabel->setText("投资奖励");
    timeLabel->setText(date(value.createDate, RecordText::kMinute));
    // An absent reward shows "¥0" rather than "¥(null)".
    addLabel->setText(value.uadSumMoney.isNil() ? std::string("¥0") : format("¥%@", value.uadSumMoney));
    addLabel->setTextColor(orange());
    setNeedsLayout();
}

// Only forwards to RecordText::withoutTags.
std::string KT_TouziDetailCell::handleStringWithString(const std::string& text) { return RecordText::withoutTags(text); }
