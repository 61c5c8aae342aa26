#pragma once
// KT_MoreUsCell: a menu row made from the interface file "KT_MoreUsCell": an
// icon, a name and a status text on the right. No page registers it.
#include <memory>
#include <string>

#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_MoreUsCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    static constexpr const char* kNibName = "KT_MoreUsCell";

    void loadFromNib(const std::string& name) override;
    void layoutSubviews() override;

    std::shared_ptr<ImageView> iconImage;
    std::shared_ptr<Label> nameLabel;
    std::shared_ptr<Label> statueLabel;

    std::string className() const override { return "KT_MoreUsCell"; }
};
