#pragma once
// KT_TouziDetailCell: the one record row of the wallet and rewards lists. It
// draws seven kinds of record, one setter each: own investments (setRecord),
// top-ups (setRecordModel), withdrawals (setVoucherModel), fund movements
// (setMoneyRecord), cash awards (setAward), repayments (setHuikuan) and invited
// friends (setFriendList). Lists register the interface file "KT_TouziDetailCell"
// under the reuse identifier "TouziDetailCell".
//
// Four labels serve every kind (title, main amount, date line, right-hand
// value); `moneyLabel` only fund movements. Every setter starts from the row as
// it was loaded (texts empty, the loaded fonts and colours, no record of any
// other kind), so a reused row never shows what its previous record put in,
// whatever kind that was.
//
// Money is printed as the service sent it ("%@"), except a fund movement's
// balance, which is shown to the cent, rounded down (Money::balanceText).
// Dates are milliseconds since 1970 shown in the device's time zone; a time the
// service did not send shows as nothing.
#include <memory>
#include <string>

#include "ui/KT_FriendList.h"
#include "ui/KT_HongBaoAward.h"
#include "ui/PageLook.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"
#include "ui/InvestRecord.h"
#include "ui/KT_HuiKuan.h"
#include "ui/MoneyRecord.h"
#include "ui/VoucherRecordModel.h"
#include "ui/WithdrawDepositVoucherModel.h"

class KT_TouziDetailCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;

    static constexpr const char* kNibName = "KT_TouziDetailCell";
    static constexpr const char* kReuseIdentifier = "TouziDetailCell";
    static Color orange() { return PageLook::liveAccent(); }
    static Color moneyInGreen() { return Color::rgb(12, 112, 0); }
    static Color repaymentPendingGreen() { return Color::rgb(0, 162, 24); }
    static Color grey() { return Color::rgb(102, 102, 102); }

    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;
    void prepareForReuse() override;
    void layoutSubviews() override;

    void setRecord(const InvestRecord& value);
    void setRecordModel(const VoucherRecordModel& value);
    void setVoucherModel(const WithdrawDepositVoucherModel& value);
    void setMoneyRecord(const ::MoneyRecord& value);
    void setAward(const KT_HongBaoAward& value);
    void setHuikuan(const KT_HuiKuan& value);
    void setFriendList(const KT_FriendList& value);

    // The text with every "<...>" tag removed. A "<" that no ">" follows stays,
    // with the text after it.
    static std::string handleStringWithString(const std::string& text);

    // Outlets.
    std::shared_ptr<Label> nameLabel;
    std::shared_ptr<ImageView> IconImage;
    std::shared_ptr<Label> shouyiLabel;
    std::shared_ptr<Label> timeLabel;
    std::shared_ptr<Label> addLabel;
    std::shared_ptr<Label> moneyLabel;

    // The last record given to each setter (only the current kind's is kept).
    InvestRecord record;
    VoucherRecordModel RecordModel;
    WithdrawDepositVoucherModel VoucherModel;
    ::MoneyRecord MoneyRecord;
    KT_HongBaoAward Award;
    KT_HuiKuan huikuan;
    KT_FriendList friendList;

    std::string className() const override { return "KT_TouziDetailCell"; }

private:
    // Back to the row as loaded: empty texts, loaded fonts and colours, no records.
    void resetRow();
};
