/*
 * Adds a state picture and a state text to the icon-title row and resets both to the default mark
 * and empty text on load and on reuse. It lays them out from the right edge, and the icon and
 * title take the space that is left.
 */
#include "ui/KT_RealNameCell.h"

#include <algorithm>

#include "ui/AdaptiveClass.h"

void KT_RealNameCell::loadFromNib(const std::string& name) {
    IconTitleCell::loadFromNib(name);
    auto content = contentView();
    statueImage = make<ImageView>();
    statueLabel = make<Label>();
    statueLabel->setFont(AdaptiveClass::syFontSize(14));
    statueLabel->setTextAlignment(TextAlignment::Right);
    content->addSubview(statueImage);
    content->addSubview(statueLabel);
    resetStatue();
}

void KT_RealNameCell::resetStatue() {
    // The default picture is loaded once per cell and kept, so every reset reuses the same image.
    if (!defaultStatue_) defaultStatue_ = Image::named(kDefaultStatueImage);
    statueImage->setImage(defaultStatue_);
    statueLabel->setText("");
    statueLabel->setTextColor(Color::rgb(211, 95, 20));
}

void KT_RealNameCell::prepareForReuse() {
    IconTitleCell::prepareForReuse();
    // A cell reused before loadFromNib made the outlets has nothing to reset.
    if (statueImage) resetStatue();
}

void KT_RealNameCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!iconImage) return;
    Rect b = contentView()->bounds();
    double textHeight = AdaptiveClass::cellHeight(20);
    // The state text (a balance on the purse) is as wide as it needs; the title gives way.
    double statusWidth = std::max(AdaptiveClass::cellWidth(60), statueLabel->sizeThatFits(Size{}).width);
    statueLabel->setFrame(Rect(b.width() - statusWidth - 8, (b.height() - textHeight) / 2, statusWidth, textHeight));
    double mark = AdaptiveClass::cellWidth(18);
    // The mark sits 4 points left of the text. For example, with width 320, status width 60 and
    // mark 18, the text starts at x 252, the mark at 230, and the title stops at 230.
    statueImage->setFrame(Rect(statueLabel->frame().minX() - mark - 4, (b.height() - mark) / 2, mark, mark));
    layoutIconAndTitle(statueImage->frame().minX());
}
