#pragma once
// A submit row that no page uses: one "申请提现" button on a clear background.
#include <memory>

#include "uikit/Button.h"
#include "uikit/TableViewCell.h"

class MywithdrawDepositSubmitCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    void didMake() override;

    std::shared_ptr<Button> submitButton;
    std::string className() const override { return "MywithdrawDepositSubmitCell"; }
};
