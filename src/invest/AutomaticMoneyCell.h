#pragma once
// AutomaticMoneyCell: the balance row of the older automatic-bidding page (reuse
// identifier "MoneyCell"): one rounded panel with "可用余额" and, on the right in
// the accent colour, the amount the page puts into moneyLabel. Built in code; the
// whole row exists once it is made. It has no behaviour of its own.
#include <memory>
#include <string>

#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class AutomaticMoneyCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MoneyCell";
    using TableViewCell::TableViewCell;
    void didMake() override;

    std::shared_ptr<ImageView> backImage;  // the panel, holding the two labels
    std::shared_ptr<Label> nameLabel;      // "可用余额"
    std::shared_ptr<Label> moneyLabel;     // the page's amount

    std::string className() const override { return "AutomaticMoneyCell"; }
};
