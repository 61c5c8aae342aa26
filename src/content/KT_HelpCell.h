#pragma once
// KT_HelpCell: a title row of the content lists, made from the interface file
// "KT_HelpCell" (reuse identifier "KT_HelpCell"): the title, and an arrow drawn
// from the icon font at the row's end.
#include <memory>
#include <string>

#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_HelpCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    static constexpr const char* kNibName = "KT_HelpCell";
    static constexpr const char* kReuseIdentifier = "KT_HelpCell";

    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;
    void layoutSubviews() override;

    std::shared_ptr<ImageView> iconImage;
    std::shared_ptr<Label> NameLabel;
    ConstraintPtr wight;   // the arrow's width
    ConstraintPtr height;  // the arrow's height

    std::string className() const override { return "KT_HelpCell"; }
};
