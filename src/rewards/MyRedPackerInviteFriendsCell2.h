#pragma once
// MyRedPackerInviteFriendsCell2: a row of the older friends list, built in code
// (161 high): a bullet and the friend's user name, then three panels, one under
// the other: "累计投资额" with the friend's total investment, "投资奖励" with the
// award the friend brought (each "￥0.00" when the service sends none), and
// "好友注册时间" with the registration time.
//
// The views are made on first use; each fill sets every label.
#include <memory>

#include "rewards/MyRedPackerInviteFriendsModel.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class MyRedPackerInviteFriendsCell2 : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    void didMake() override;

    void setInviteFriendsModel(const MyRedPackerInviteFriendsModel& model);

    MyRedPackerInviteFriendsModel inviteFriendsModel;
    std::shared_ptr<ImageView> leftImageView();
    std::shared_ptr<Label> statusLabel();
    std::shared_ptr<ImageView> moneyRewardImage();
    std::shared_ptr<ImageView> middleImageView();
    std::shared_ptr<ImageView> typeNameImage();
    std::shared_ptr<Label> moneyRewardLabel();
    std::shared_ptr<Label> moneyRewardLabel2();
    std::shared_ptr<Label> rechargeDateLabel();
    std::shared_ptr<Label> typeNameLabel();

    std::string className() const override { return "MyRedPackerInviteFriendsCell2"; }

private:
    std::shared_ptr<ImageView> leftImageView_, moneyRewardImage_, middleImageView_, typeNameImage_;
    std::shared_ptr<Label> statusLabel_, moneyRewardLabel_, moneyRewardLabel2_, rechargeDateLabel_, typeNameLabel_;
};
