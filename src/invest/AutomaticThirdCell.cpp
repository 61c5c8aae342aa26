#include "invest/AutomaticThirdCell.h"

#include "invest/AutomaticRowLook.h"
#include "ui/TTCategory.h"
#include "uikit/Screen.h"

using namespace AutomaticRowLook;

void AutomaticThirdCell::didMake() {
    TableViewCell::didMake();
    const auto range = [](Rect frame) { return field(frame, TextAlignment::Center); };

    firstView = panel(Rect(10, 10, Screen::width() - 20, 41), "input_top.png");
    firstLabel = label(Rect(10, 10, 150, 21), "年利率范围");
    oneField = range(Rect(right(firstLabel), 10, ((width(firstView) - 20) - 190) * 0.5, height(firstLabel)));
    oneLabel = label(Rect(right(oneField), 10, 20, 21), "至");
    twoField = range(Rect(right(oneLabel), 10, width(oneField), 21));
    twoLabel = label(Rect(right(twoField), 10, 20, 21), "%");
    addSubviews(firstView, {firstLabel, oneField, oneLabel, twoField, twoLabel});

    secondView = panel(Rect(10, bottom(firstView), width(firstView), height(firstView)), "input_middle.png");
    secondLabel = label(Rect(left(firstLabel), 10, width(firstLabel), height(firstLabel)), "奖励范围");
    threeField = range(Rect(left(oneField), 10, width(oneField), 21));
    threeLabel = label(Rect(right(threeField), 10, 20, 21), "至");
    fourField = range(Rect(right(threeLabel), 10, width(threeField), 21));
    fourLabel = label(Rect(right(fourField), 10, 20, 21), "%");
    addSubviews(secondView, {secondLabel, threeField, threeLabel, fourField, fourLabel});

    // The term panel's pieces line up with the reward panel's (same x positions).
    thirdView = panel(Rect(10, bottom(secondView), width(firstView), height(firstView)), "input_middle.png");
    thirdLabel = label(Rect(left(firstLabel), 10, width(firstLabel), height(firstLabel)), "项目期限");
    fiveField = range(Rect(left(oneField), 10, width(oneField), 21));
    fiveLabel = label(Rect(right(threeField), 10, 20, 21), "至");
    sixField = range(Rect(right(threeLabel), 10, width(threeField), 21));
    sixLabel = label(Rect(right(fourField), 10, 20, 21), "天");
    addSubviews(thirdView, {thirdLabel, fiveField, fiveLabel, sixField, sixLabel});

    fourthView = panel(Rect(left(firstView), bottom(thirdView), width(thirdView), 123), "input_bottom.png");
    fourthLabel = label(Rect(10, 10, width(fourthView) * 0.5 - 10, height(fourthView) - 20), "还款方式");
    oneImage = make<ImageView>(Rect(right(fourthLabel), height(fourthView) / 3, width(fourthLabel) + 10, 2));
    oneImage->setImage(Image::named("henxian.png"));
    twoImage = make<ImageView>(Rect(right(fourthLabel), 2 * height(fourthView) / 3, width(oneImage), 2));
    twoImage->setImage(Image::named("henxian.png"));
    topLabel = label(Rect(left(oneImage), 10, width(fourthLabel) * 0.5, 21), "月付息");
    midleLabel = label(Rect(left(topLabel), bottom(topLabel) + 20, width(topLabel), 21), "等本付息");
    bottomLabel = label(Rect(left(topLabel), bottom(midleLabel) + 20, width(topLabel), 21), "到期本息");
    oneSwitch = accentSwitch(Rect(right(topLabel) + 20, 5, 51, 31));
    twoSwitch = accentSwitch(Rect(right(midleLabel) + 20, top(midleLabel) - 4, 51, 31));
    threeSwitch = accentSwitch(Rect(right(bottomLabel) + 20, top(bottomLabel) - 4, 51, 31));
    addSubviews(fourthView, {fourthLabel, oneImage, twoImage, topLabel, midleLabel, bottomLabel, oneSwitch, twoSwitch,
                             threeSwitch});

    addSubviews(contentView(), {firstView, secondView, thirdView, fourthView});
    setBackgroundColor(rowBackground());
}
