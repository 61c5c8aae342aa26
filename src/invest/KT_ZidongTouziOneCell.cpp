/*
 * Builds the switch row in code. loadFromNib makes the caption and a 51×31 switch, awakeFromNib
 * sets the font and scales the switch, and layoutSubviews places both.
 */
#include "invest/KT_ZidongTouziOneCell.h"

#include "ui/AdaptiveClass.h"
#include "ui/PageLook.h"
#include "uikit/Screen.h"

void KT_ZidongTouziOneCell::loadFromNib(const std::string&) {
    label = make<Label>(Rect());
    label->setText("开启自动投资");
    onSwitch = make<Switch>(Rect(0, 0, 51, 31));
    onSwitch->onTintColor = PageLook::liveAccent();
    contentView()->addSubview(label);
    contentView()->addSubview(onSwitch);
}

void KT_ZidongTouziOneCell::awakeFromNib() {
    label->setFont(AdaptiveClass::syFontSize(16));
    // The switch is drawn for the widest phone; narrower ones shrink it.
    const double width = Screen::width();
    // A 320-point screen draws the switch at 85% and a 375-point one at 90%; any other width keeps
    // it full size.
    if (width == 320) onSwitch->setTransform(Transform::scale(0.85, 0.85));
    else if (width == 375) onSwitch->setTransform(Transform::scale(0.9, 0.9));
}

void KT_ZidongTouziOneCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!label) return;
    Rect b = contentView()->bounds();
    label->setFrame(Rect(15, 0, b.width() - 90, b.height()));
    // The switch sits 66 points from the right edge, centred vertically: on a 44-high row its top
    // is (44 − 31) / 2 = 6.5.
    onSwitch->setFrame(Rect(b.width() - 66, (b.height() - 31) / 2, 51, 31));
}
