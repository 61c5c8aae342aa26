#pragma once
// The purse's second row, in two halves: on the left the member's investments
// (amount and latest date), on the right the repayments to come (amount and
// next date). Each half is a button the purse wires to its list.
#include <memory>

#include "uikit/Button.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_ThriedCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;

    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;
    void layoutSubviews() override;
    std::string className() const override { return "KT_ThriedCell"; }

    std::shared_ptr<Label> one, two, three, four;  // captions
    std::shared_ptr<Label> five;          // repayment date
    std::shared_ptr<Label> six;           // investment date
    std::shared_ptr<Label> accountMoney;  // investment figure
    std::shared_ptr<Label> hongbaoLabel;  // repayment figure
    std::shared_ptr<Button> touziButton;    // the investment half
    std::shared_ptr<Button> hongbaoButton;  // the repayment half

private:
    // The plates holding each half's labels, sized with their button.
    std::shared_ptr<View> touziPlate_, hongbaoPlate_;
};
