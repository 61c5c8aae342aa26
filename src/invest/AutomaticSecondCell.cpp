#include "invest/AutomaticSecondCell.h"

#include "invest/AutomaticRowLook.h"
#include "ui/FigureLayout.h"
#include "ui/TTCategory.h"
#include "uikit/Screen.h"

using namespace AutomaticRowLook;

void AutomaticSecondCell::didMake() {
    TableViewCell::didMake();
    firstView = panel(Rect(10, 10, Screen::width() - 20, 41), "input_top.png");
    firstLabel = label(Rect(10, 10, 200, 21), "余额全部投资");
    firstLabel->setUserInteractionEnabled(true);
    // Placed by the panel's right edge in the row, as the panel sits 10 in.
    onSwitch = accentSwitch(Rect(right(firstView) - 51 - 20, 5, 51, 31));
    onSwitch->setTintColor(accent());
    addSubviews(firstView, {firstLabel, onSwitch});

    secondView = panel(Rect(10, bottom(firstView), width(firstView), height(firstView)), "input_middle.png");
    // The captions are as wide as their texts: the amounts beside them (up to
    // "88888888.88") take the rest of the panel, right-aligned as before.
    secondLabel = label(Rect(10, 10, width(firstLabel), height(firstLabel)), "单笔最高限额");
    secondLabel->setFrame(Rect(10, 10, FigureLayout::textWidth(*secondLabel), height(firstLabel)));
    secondField = field(Rect(right(secondLabel) + 10, 10, width(secondView) - 30 - width(secondLabel), height(secondLabel)),
                        TextAlignment::Right);
    secondField->setPlaceholder("不限");
    secondField->placeholderColor = entered();
    addSubviews(secondView, {secondLabel, secondField});

    thirdView = panel(Rect(10, bottom(secondView), width(firstView), height(firstView)), "input_bottom.png");
    thirdLabel = label(Rect(10, 10, width(secondLabel), 21), "保留金额");
    thirdField = field(Rect(right(thirdLabel) + 10, 10, width(secondField), 21), TextAlignment::Right);
    thirdField->setPlaceholder("0");
    thirdField->placeholderColor = entered();
    addSubviews(thirdView, {thirdLabel, thirdField});

    addSubviews(contentView(), {firstView, secondView, thirdView});
    setBackgroundColor(rowBackground());
}
