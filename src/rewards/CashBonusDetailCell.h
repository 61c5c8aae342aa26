#pragma once
// CashBonusDetailCell: an award row of the older cash-award page (60 high): a
// bullet, the award's kind and its time on the first line; under them a panel
// with the amount ("￥%@") and the remark with its markup tags removed.
#include <memory>
#include <string>

#include "rewards/CashBonusModel.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class CashBonusDetailCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    void didMake() override;

    void setCashBonusModel(const CashBonusModel& model);
    // The text with every "<...>" tag taken out (the shared record row's rule:
    // a "<" that no ">" follows stays, with the text after it).
    static std::string handleStringWithString(const std::string& text);

    CashBonusModel cashBonusModel;
    std::shared_ptr<ImageView> leftImageView;
    std::shared_ptr<Label> investAwardLabel;
    std::shared_ptr<Label> rechargeDateLabel;
    std::shared_ptr<ImageView> moneyRewardImage;
    std::shared_ptr<Label> moneyRewardLabel;
    std::shared_ptr<Label> remarkLabel;

    std::string className() const override { return "CashBonusDetailCell"; }
};
