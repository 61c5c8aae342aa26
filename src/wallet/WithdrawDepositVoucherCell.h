#pragma once
// A row of the older withdrawal records: the state and, at the top right, the
// request time (when the withdrawal has been handled) or the service's state
// text; then three framed boxes: the amount less its fee, the bank and card, and
// the branch with the request time. Every fill writes every text of the row and
// shows only the top-right variant of the record it now shows.
#include <memory>

#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"
#include "ui/WithdrawDepositVoucherModel.h"

class WithdrawDepositVoucherCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    void didMake() override;

    std::shared_ptr<ImageView> dotImageView;
    std::shared_ptr<Label> statusLabel;
    std::shared_ptr<ImageView> topImageView;
    std::shared_ptr<Label> moneyFeeLabel;
    std::shared_ptr<ImageView> middleImageView;
    std::shared_ptr<Label> bankNameLabel;
    std::shared_ptr<Label> cardNoLabel;
    std::shared_ptr<ImageView> bottomImageView;
    std::shared_ptr<Label> branchLabel;
    std::shared_ptr<Label> createDateLabel;
    std::shared_ptr<Label> rechargeDateLabel;  // top right, with its caption "申请时间"
    std::shared_ptr<Label> statusShowLabel;    // top right, with its caption "处理时间"
    WithdrawDepositVoucherModel withdrawDepositVoucherModel;

    void setWithdrawDepositVoucherModel(const WithdrawDepositVoucherModel& model);
    // The state text of a withdrawal state ("" outside 0 to 4).
    static std::string statusText(long long status);
    std::string className() const override { return "WithdrawDepositVoucherCell"; }

private:
    std::shared_ptr<Label> rechargeCaption_, statusShowCaption_, createCaption_;
};
