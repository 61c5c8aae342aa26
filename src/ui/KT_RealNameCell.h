#pragma once
// The row of a bank card's binding and verification state: an icon and a title
// on the left (IconTitleCell), a state picture and a state text on the right. Account settings
// and the purse fill its outlets; the state picture starts as the cell's own
// "not verified" mark, and a reused cell goes back to it, so a row that does not
// set the picture never shows the mark of an earlier fill.
#include <memory>

#include "ui/IconTitleCell.h"

class KT_RealNameCell : public IconTitleCell {
public:
    using IconTitleCell::IconTitleCell;

    void loadFromNib(const std::string& name) override;
    void prepareForReuse() override;
    void layoutSubviews() override;

    // The state picture the cell shows until a fill sets another.
    static constexpr const char* kDefaultStatueImage = "weirenz.png";

    std::shared_ptr<ImageView> statueImage;
    std::shared_ptr<Label> statueLabel;

private:
    void resetStatue();
    ImagePtr defaultStatue_;  // made once: a reused cell shows it again without a new picture
};
