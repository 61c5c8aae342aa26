/*
 * Builds the conditions row from four stacked panels. Three range panels are laid out alike by
 * rangePanel, each 41 high and placed under the one before. Under them sits a 123-high repayment
 * panel with its caption on the left half and three labelled switches on the right, split by two
 * dividers. The cell's members are bound from each returned tuple in the order panel, caption,
 * lower field, "至", upper field, unit.
 */
#include "invest/AutomaticThirdCell.h"

#include <string>
#include <tuple>

#include "invest/AutomaticRowLook.h"
#include "ui/TTCategory.h"
#include "uikit/Screen.h"

using namespace AutomaticRowLook;

namespace {
// A range panel: the caption, the lower bound, "至", the upper bound and the
// unit, left to right, on the panel's picture. Every range panel lays them out alike.
using RangePanel = std::tuple<std::shared_ptr<ImageView>, std::shared_ptr<Label>, std::shared_ptr<TextField>,
                              std::shared_ptr<Label>, std::shared_ptr<TextField>, std::shared_ptr<Label>>;

RangePanel rangePanel(Rect frame, const std::string& picture, const std::string& caption, const std::string& unit) {
    auto view = panel(frame, picture);
    auto captionLabel = label(Rect(10, 10, 150, 21), caption);
    // The caption takes 150 and "至" and the unit take 20 each, so the two fields split what is
    // left after 20 of margin. On a 355-wide panel each field is (335 - 190) / 2 = 72.5, and the
    // unit ends at 345, 10 short of the edge.
    auto lower = field(Rect(right(captionLabel), 10, ((width(view) - 20) - 190) * 0.5, height(captionLabel)), TextAlignment::Center);
    auto to = label(Rect(right(lower), 10, 20, 21), "至");
    auto upper = field(Rect(right(to), 10, width(lower), 21), TextAlignment::Center);
    auto unitLabel = label(Rect(right(upper), 10, 20, 21), unit);
    addSubviews(view, {captionLabel, lower, to, upper, unitLabel});
    return {view, captionLabel, lower, to, upper, unitLabel};
}
}  // namespace

void AutomaticThirdCell::didMake() {
    TableViewCell::didMake();
    // The tuples are unpacked straight into the members. Each later panel starts at the bottom of
    // the one before, so the three calls must run in this order.
    std::tie(firstView, firstLabel, oneField, oneLabel, twoField, twoLabel) =
        rangePanel(Rect(10, 10, Screen::width() - 20, 41), "input_top.png", "年利率范围", "%");
    std::tie(secondView, secondLabel, threeField, threeLabel, fourField, fourLabel) =
        rangePanel(Rect(10, bottom(firstView), width(firstView), height(firstView)), "input_middle.png", "奖励范围", "%");
    std::tie(thirdView, thirdLabel, fiveField, fiveLabel, sixField, sixLabel) =
        rangePanel(Rect(10, bottom(secondView), width(firstView), height(firstView)), "input_middle.png", "项目期限", "天");

    // Its top is the bottom of the third range panel (10 + 3 × 41 = 133), so the whole row is 256
    // high.
    fourthView = panel(Rect(left(firstView), bottom(thirdView), width(thirdView), 123), "input_bottom.png");
    fourthLabel = label(Rect(10, 10, width(fourthView) * 0.5 - 10, height(fourthView) - 20), "还款方式");
    // The dividers lie at a third and two thirds of the 123-high panel (41 and 82). They start
    // where the caption's half ends (177.5 on a 355-wide panel) and, being 177.5 wide, reach the
    // panel's right edge.
    oneImage = make<ImageView>(Rect(right(fourthLabel), height(fourthView) / 3, width(fourthLabel) + 10, 2));
    oneImage->setImage(Image::named("henxian.png"));
    twoImage = make<ImageView>(Rect(right(fourthLabel), 2 * height(fourthView) / 3, width(oneImage), 2));
    twoImage->setImage(Image::named("henxian.png"));
    topLabel = label(Rect(left(oneImage), 10, width(fourthLabel) * 0.5, 21), "月付息");
    midleLabel = label(Rect(left(topLabel), bottom(topLabel) + 20, width(topLabel), 21), "等本付息");
    bottomLabel = label(Rect(left(topLabel), bottom(midleLabel) + 20, width(topLabel), 21), "到期本息");
    oneSwitch = accentSwitch(Rect(right(topLabel) + 20, 5, 51, 31));
    // The labels sit at 10, 51 and 92. Each 31-high switch is raised 4 (5 for the first) to centre
    // it on its 21-high label.
    twoSwitch = accentSwitch(Rect(right(midleLabel) + 20, top(midleLabel) - 4, 51, 31));
    threeSwitch = accentSwitch(Rect(right(bottomLabel) + 20, top(bottomLabel) - 4, 51, 31));
    addSubviews(fourthView, {fourthLabel, oneImage, twoImage, topLabel, midleLabel, bottomLabel, oneSwitch, twoSwitch,
                             threeSwitch});

    addSubviews(contentView(), {firstView, secondView, thirdView, fourthView});
    setBackgroundColor(rowBackground());
}
