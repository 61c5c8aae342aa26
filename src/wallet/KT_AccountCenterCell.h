#pragma once
// A table cell with a name label and an icon that nothing creates or fills; no
// page uses it.
#include <memory>

#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_AccountCenterCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    std::shared_ptr<Label> nameLabel;
    std::shared_ptr<ImageView> iconImage;
    std::string className() const override { return "KT_AccountCenterCell"; }
};
