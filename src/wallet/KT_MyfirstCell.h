#pragma once
// The purse's first row: the member's accumulated income under two captions.
#include <memory>
#include <string>

#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_MyfirstCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;

    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;
    void layoutSubviews() override;
    std::string className() const override { return "KT_MyfirstCell"; }

    std::shared_ptr<Label> one;         // caption
    std::shared_ptr<Label> two;         // caption
    std::shared_ptr<Label> moneyLabel;  // the income

private:
    // A caption's width, measured again only when its text or font changed.
    struct Measured {
        std::string text;
        Font font;
        double width = -1;
    };
    static double widthOf(const Label& caption, Measured& measured);
    Measured oneWidth_, twoWidth_;
};
