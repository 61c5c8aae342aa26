#pragma once
// The application row of the older withdrawal page: the amount and the
// transaction password, the card that receives the money ("提现至: ", the
// holder and the card's last four digits) and the "申请提现" button.
#include <memory>

#include "ui/GroupView.h"
#include "uikit/Button.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class ApplyWithdrawCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    void didMake() override;

    std::shared_ptr<GroupView> topView;     // amount
    std::shared_ptr<GroupView> bottomView;  // transaction password
    std::shared_ptr<Label> bankLabel;
    std::shared_ptr<Label> nameLabel;
    std::shared_ptr<Label> NumLabel;
    std::shared_ptr<Button> submitButton;

    std::string className() const override { return "ApplyWithdrawCell"; }
};
