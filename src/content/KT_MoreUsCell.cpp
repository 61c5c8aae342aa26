/*
 * Builds a menu row in code with a fixed 20-point icon, a name and a grey right-aligned status
 * text. layoutSubviews splits the row in half, with the name in the left half and the status in
 * the right.
 */
#include "content/KT_MoreUsCell.h"

void KT_MoreUsCell::loadFromNib(const std::string&) {
    iconImage = make<ImageView>(Rect(15, 12, 20, 20));
    nameLabel = make<Label>();
    nameLabel->setFont(Font::system(15));
    statueLabel = make<Label>();
    statueLabel->setFont(Font::system(13));
    statueLabel->setTextAlignment(TextAlignment::Right);
    statueLabel->setTextColor(Color::gray());
    contentView()->addSubview(iconImage);
    contentView()->addSubview(nameLabel);
    contentView()->addSubview(statueLabel);
}

void KT_MoreUsCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!nameLabel) return;
    const Rect b = contentView()->bounds();
    iconImage->setFrame(Rect(15, (b.height() - 20) / 2, 20, 20));
    // The name starts at 47, which is the icon's 15 plus its 20 plus a 12-point gap. On a 320-wide
    // row the name is 113 wide, and the status starts at 160 with width 145.
    nameLabel->setFrame(Rect(47, 0, std::max(0.0, b.width() / 2 - 47), b.height()));
    statueLabel->setFrame(Rect(b.width() / 2, 0, std::max(0.0, b.width() / 2 - 15), b.height()));
}
