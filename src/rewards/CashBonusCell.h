#pragma once
// CashBonusCell: a total row of the older cash-award page (40 high): the
// caption on the left and the value on the right.
#include <memory>

#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class CashBonusCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    void didMake() override;

    std::shared_ptr<Label> explainLabel;
    std::shared_ptr<Label> explainValueLabel;

    std::string className() const override { return "CashBonusCell"; }
};
