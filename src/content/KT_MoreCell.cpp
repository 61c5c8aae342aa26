/*
 * Builds a more-page row in code: an icon at the left and a text after it. awakeFromNib scales the
 * icon's two size constants and the label font. layoutSubviews reads those constants to centre the
 * icon vertically and to start the label 12 points after it.
 */
#include "content/KT_MoreCell.h"

#include "ui/AdaptiveClass.h"

void KT_MoreCell::loadFromNib(const std::string&) {
    iconImage = make<ImageView>();
    nameLabel = make<Label>();
    contentView()->addSubview(iconImage);
    contentView()->addSubview(nameLabel);
    wight = make<LayoutConstraint>("wight", 25);
    height = make<LayoutConstraint>("height", 25);
}

void KT_MoreCell::awakeFromNib() {
    wight->setConstant(AdaptiveClass::cellHeight(25));
    height->setConstant(AdaptiveClass::cellHeight(25));
    nameLabel->setFont(AdaptiveClass::syFontSize(16));
}

void KT_MoreCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!nameLabel) return;
    const Rect b = contentView()->bounds();
    iconImage->setFrame(Rect(15, (b.height() - height->constant) / 2, wight->constant, height->constant));
    const double x = 15 + wight->constant + 12;
    // With an icon side of 25 the label starts at x 52. On a 320-wide row its width is 320 - 52 -
    // 15 = 253, floored at zero.
    nameLabel->setFrame(Rect(x, 0, std::max(0.0, b.width() - x - 15), b.height()));
}
