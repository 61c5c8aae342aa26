#pragma once
// MyRedPackerCheckDetailCell2: a row of the red-packet ledger, built in code
// (80 high). A bullet, the entry's kind and its time on the first line; under
// them a panel with a red-packet picture, the signed amount ("+10" in, "-10"
// out) and the red packet's number ("红包编号为空!" when the entry names none).
//
// The views are made on first use; each fill sets every label.
#include <memory>

#include "rewards/MyRedPackerCheckDetailModel.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class MyRedPackerCheckDetailCell2 : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    void didMake() override;

    void setCheckDetailModel(const MyRedPackerCheckDetailModel& model);

    MyRedPackerCheckDetailModel checkDetailModel;
    std::shared_ptr<ImageView> leftImageView();
    std::shared_ptr<Label> titleLabel();
    std::shared_ptr<Label> rechargeDateLabel();
    std::shared_ptr<ImageView> moneyRewardImage();
    std::shared_ptr<Label> moneyRewardLabel();
    std::shared_ptr<Label> hbNoLabel();

    std::string className() const override { return "MyRedPackerCheckDetailCell2"; }

private:
    std::shared_ptr<ImageView> leftImageView_, moneyRewardImage_;
    std::shared_ptr<Label> titleLabel_, rechargeDateLabel_, moneyRewardLabel_, hbNoLabel_;
};
