/*
 * Builds the balance row: a rounded, clipped panel with the caption on the left and the page's
 * amount, right-aligned, filling the rest of the panel.
 */
#include "invest/AutomaticMoneyCell.h"

#include "invest/AutomaticRowLook.h"
#include "ui/TTCategory.h"
#include "uikit/Screen.h"

using namespace AutomaticRowLook;

void AutomaticMoneyCell::didMake() {
    TableViewCell::didMake();
    backImage = panel(Rect(10, 10, Screen::width() - 20, 41), "input_top.png");
    backImage->layer().cornerRadius = width(backImage) / 30;
    backImage->setClipsToBounds(true);
    nameLabel = label(Rect(10, 10, 100, 21), "可用余额");
    // The amount starts where the caption ends (110) and stops 10 short of the panel's right edge:
    // on a 375-wide screen, 355 - 110 - 10 = 235 wide.
    moneyLabel = label(Rect(right(nameLabel), top(nameLabel), width(backImage) - right(nameLabel) - 10, height(nameLabel)));
    moneyLabel->setTextColor(accent());
    moneyLabel->setTextAlignment(TextAlignment::Right);
    addSubviews(backImage, {nameLabel, moneyLabel});
    contentView()->addSubview(backImage);
    setBackgroundColor(rowBackground());
}
