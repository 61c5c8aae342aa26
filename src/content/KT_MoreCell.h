#pragma once
// KT_MoreCell: a row of the more page, made from the interface file
// "KT_MoreCell" (reuse identifier "morecell"): an icon and a text.
#include <memory>
#include <string>

#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_MoreCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    static constexpr const char* kNibName = "KT_MoreCell";
    static constexpr const char* kReuseIdentifier = "morecell";

    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;
    void layoutSubviews() override;

    std::shared_ptr<ImageView> iconImage;
    std::shared_ptr<Label> nameLabel;
    ConstraintPtr wight;   // the icon's width
    ConstraintPtr height;  // the icon's height

    std::string className() const override { return "KT_MoreCell"; }
};
