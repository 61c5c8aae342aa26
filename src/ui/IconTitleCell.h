#pragma once
// IconTitleCell: the menu row of account settings and the purse: a 21-point
// icon and a title (16, RGB(51,51,51)) on the left, a disclosure indicator. A
// reused row loses the icon and the title of its earlier fill. Rows that show
// more on the right end the title before it (layoutIconAndTitle).
#include <memory>

#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class IconTitleCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;

    void loadFromNib(const std::string& name) override;
    void prepareForReuse() override;

    std::shared_ptr<ImageView> iconImage;
    std::shared_ptr<Label> nameLabel;

protected:
    // Places the icon and the title, the title ending 8 points before `titleEnd`.
    void layoutIconAndTitle(double titleEnd);
};
