#pragma once
// A value row of the older withdrawal page: a title on the left and one figure
// on the right (the balance in grey-black, the limits in orange). Its members
// are made on first access; the page adds the title and the one value label it
// fills to the cell itself.
#include <memory>

#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class MyWithdrawDepositCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    void didMake() override;

    std::shared_ptr<ImageView> aImageView();   // (0, 0, W, 51), added by the cell
    std::shared_ptr<Label> leftLabel();        // the row's title
    std::shared_ptr<Label> balanceLabel();     // the balance: bold 17, alpha 0.7
    std::shared_ptr<Label> limitLabel();       // a limit: bold 17, orange
    std::shared_ptr<Label> nameLabel();        // not used by the page
    std::shared_ptr<Label> withdrawNOLabel();  // not used by the page

    std::string className() const override { return "MyWithdrawDepositCell"; }

private:
    std::shared_ptr<ImageView> aImageView_;
    std::shared_ptr<Label> leftLabel_, balanceLabel_, limitLabel_, nameLabel_, withdrawNOLabel_;
};
