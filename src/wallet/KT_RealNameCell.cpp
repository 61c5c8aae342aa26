/*
 * Lays out a disclosure row with an icon and a name on the left and a status mark and text on the
 * right. loadFromNib builds the views and ends in the default status, and prepareForReuse returns
 * a reused cell to that same state, so no row shows the status of another. layoutSubviews places
 * the status pieces from the right edge first, and the name takes the width that is left.
 */
#include "wallet/KT_RealNameCell.h"

#include "ui/AdaptiveClass.h"

void KT_RealNameCell::loadFromNib(const std::string&) {
    auto content = contentView();
    iconImage = make<ImageView>();
    nameLabel = make<Label>();
    nameLabel->setFont(AdaptiveClass::syFontSize(16));
    nameLabel->setTextColor(Color::rgb(51, 51, 51));
    statueImage = make<ImageView>();
    statueLabel = make<Label>();
    statueLabel->setFont(AdaptiveClass::syFontSize(14));
    statueLabel->setTextAlignment(TextAlignment::Right);
    content->addSubview(iconImage);
    content->addSubview(nameLabel);
    content->addSubview(statueImage);
    content->addSubview(statueLabel);
    accessoryType = TableViewCellAccessoryType::DisclosureIndicator;
    resetStatue();
}

void KT_RealNameCell::resetStatue() {
    // The default mark is looked up once per cell and kept, so each reset after that reuses the
    // same image.
    if (!defaultStatue_) defaultStatue_ = Image::named(kDefaultStatueImage);
    statueImage->setImage(defaultStatue_);
    statueLabel->setText("");
    statueLabel->setTextColor(Color::rgb(211, 95, 20));
}

void KT_RealNameCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    // A cell whose views were never built has nothing to clear.
    if (!statueImage) return;
    iconImage->setImage(nullptr);
    nameLabel->setText("");
    resetStatue();
}

void KT_RealNameCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!iconImage) return;
    Rect b = contentView()->bounds();
    double icon = 21;
    iconImage->setFrame(Rect(15, (b.height() - icon) / 2, icon, icon));
    double textHeight = AdaptiveClass::cellHeight(20);
    double statusWidth = AdaptiveClass::cellWidth(60);
    // The status text is 60 points wide, scaled, and sits 8 points from the right edge; the mark
    // goes 4 points to its left.
    statueLabel->setFrame(Rect(b.width() - statusWidth - 8, (b.height() - textHeight) / 2, statusWidth, textHeight));
    double mark = AdaptiveClass::cellWidth(18);
    statueImage->setFrame(Rect(statueLabel->frame().minX() - mark - 4, (b.height() - mark) / 2, mark, mark));
    // The name starts past the icon: 15 + 21 + 12 = 48. It ends 8 points before the mark, so it
    // shrinks when the row is narrow.
    double nameX = 15 + icon + 12;
    nameLabel->setFrame(Rect(nameX, (b.height() - textHeight) / 2, statueImage->frame().minX() - nameX - 8, textHeight));
}
