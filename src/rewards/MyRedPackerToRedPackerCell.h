#pragma once
// MyRedPackerToRedPackerCell: a row of the older red-packet list, built in code
// (80 high). At the left a red-packet picture with the amount on it; to its
// right a white card with three lines: "红包编号" and the number, "到期时间" with
// the state (days left, "已使用" or "已过期") followed by the expiry date, and
// "红包来源" with where the red packet came from.
//
// Each fill sets every label, so a reused row keeps nothing of its last record.
#include <memory>

#include "rewards/MyRedPackerToRedPackerModel.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class MyRedPackerToRedPackerCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    void didMake() override;

    void setRedPackerModel(const MyRedPackerToRedPackerModel& model);

    MyRedPackerToRedPackerModel redPackerModel;
    std::shared_ptr<Label> hbNoLabel;
    std::shared_ptr<Label> endTimeLabel;
    std::shared_ptr<Label> pastDueLabel;
    std::shared_ptr<Label> sourceStringLabel;
    std::shared_ptr<Label> MoneyLabel;
    std::shared_ptr<ImageView> hongbaoImageView;  // the red-packet picture holding the amount
    std::shared_ptr<ImageView> cardImageView;     // the white card holding the three lines

    std::string className() const override { return "MyRedPackerToRedPackerCell"; }
};
