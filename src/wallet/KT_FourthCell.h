#pragma once
// A plain menu row: an icon and a title. Account settings and the purse fill
// both outlets on every use.
#include <memory>

#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_FourthCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;

    void loadFromNib(const std::string& name) override;
    void prepareForReuse() override;
    void layoutSubviews() override;

    std::shared_ptr<ImageView> iconImage;
    std::shared_ptr<Label> nameLabel;
};
