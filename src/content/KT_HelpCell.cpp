/*
 * Builds a help row in code: a title label and an arrow image, with two constraint objects holding
 * the arrow's size. loadFromNib makes the views, and awakeFromNib scales the sizes and font and
 * draws the arrow. layoutSubviews reads the constraints' constants, so it relies on loadFromNib
 * having run first.
 */
#include "content/KT_HelpCell.h"

#include "components/IconFont.h"
#include "ui/AdaptiveClass.h"

void KT_HelpCell::loadFromNib(const std::string&) {
    iconImage = make<ImageView>();
    NameLabel = make<Label>();
    contentView()->addSubview(NameLabel);
    contentView()->addSubview(iconImage);
    wight = make<LayoutConstraint>("wight", 25);
    height = make<LayoutConstraint>("height", 25);
}

void KT_HelpCell::awakeFromNib() {
    wight->setConstant(AdaptiveClass::cellHeight(25));
    height->setConstant(AdaptiveClass::cellHeight(25));
    NameLabel->setFont(AdaptiveClass::syFontSize(16));
    const double side = AdaptiveClass::cellHeight(25);
    // The arrow is drawn at the same scaled side that the two constraints hold, so the image fits
    // its frame exactly.
    iconImage->setImage(IconFont::imageWithIcon("fa-caret-right", std::nullopt, Color::rgb(192, 192, 192), Size{side, side}));
}

void KT_HelpCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!NameLabel) return;
    const Rect b = contentView()->bounds();
    // The arrow sits 10 points from the right edge, centred vertically: a 320 by 44 row with a
    // side of 25 puts it at x 285, y 9.5.
    iconImage->setFrame(Rect(b.width() - 10 - wight->constant, (b.height() - height->constant) / 2, wight->constant, height->constant));
    // The title leaves room for the margins and the arrow (320 - 35 - 25 = 260), and the width is
    // floored at zero on very narrow rows.
    NameLabel->setFrame(Rect(15, 0, std::max(0.0, b.width() - 35 - wight->constant), b.height()));
}
