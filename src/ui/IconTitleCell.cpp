/*
 * Builds a settings row in code: an icon and a title go into the content view, with a disclosure
 * indicator. Both are cleared on reuse, and subclasses place them through layoutIconAndTitle.
 */
#include "ui/IconTitleCell.h"

#include "ui/AdaptiveClass.h"

void IconTitleCell::loadFromNib(const std::string&) {
    auto content = contentView();
    iconImage = make<ImageView>();
    nameLabel = make<Label>();
    nameLabel->setFont(AdaptiveClass::syFontSize(16));
    nameLabel->setTextColor(Color::rgb(51, 51, 51));
    content->addSubview(iconImage);
    content->addSubview(nameLabel);
    accessoryType = TableViewCellAccessoryType::DisclosureIndicator;
}

void IconTitleCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // A cell whose views were never built has nothing to clear.
    if (!iconImage) return;
    iconImage->setImage(nullptr);
    nameLabel->setText("");
}

void IconTitleCell::layoutIconAndTitle(double titleEnd) {
    Rect b = contentView()->bounds();
    double icon = 21;
    iconImage->setFrame(Rect(15, (b.height() - icon) / 2, icon, icon));
    double textHeight = AdaptiveClass::cellHeight(20);
    // The title starts after the 15-point inset, the 21-point icon and a 12-point gap, at x 48.
    // With a titleEnd of 300, the title is 244 wide.
    double nameX = 15 + icon + 12;
    nameLabel->setFrame(Rect(nameX, (b.height() - textHeight) / 2, titleEnd - nameX - 8, textHeight));
}
