#include "wallet/KT_ThriedCell.h"

#include <algorithm>
#include <initializer_list>

#include "ui/AdaptiveClass.h"

void KT_ThriedCell::loadFromNib(const std::string&) {
    auto content = contentView();
    one = make<Label>();
    one->setText("投资金额(元)");
    two = make<Label>();
    two->setText("最近投资");
    three = make<Label>();
    three->setText("待收回款(元)");
    four = make<Label>();
    four->setText("最近回款");
    five = make<Label>();
    six = make<Label>();
    accountMoney = make<Label>();
    hongbaoLabel = make<Label>();
    // Each half is a transparent button holding its labels, so a tap anywhere on
    // a half is the button's; the row itself selects nothing.
    touziButton = make<Button>(ButtonType::Custom);
    hongbaoButton = make<Button>(ButtonType::Custom);
    auto plated = [](const std::shared_ptr<Button>& button, std::initializer_list<std::shared_ptr<Label>> labels) {
        // The labels sit on a plate that takes no touches, so a touch on them lands on the button.
        auto plate = make<View>();
        plate->setUserInteractionEnabled(false);
        plate->autoresizingMask = 18;
        for (auto& label : labels) plate->addSubview(label);
        button->addSubview(plate);
        return plate;
    };
    touziPlate_ = plated(touziButton, {one, accountMoney, two, six});
    hongbaoPlate_ = plated(hongbaoButton, {three, hongbaoLabel, four, five});
    content->addSubview(touziButton);
    content->addSubview(hongbaoButton);
}

void KT_ThriedCell::awakeFromNib() {
    for (auto& label : {one, two, three, four, five, six, accountMoney, hongbaoLabel})
        label->setFont(AdaptiveClass::syFontSize(16));
    for (auto& label : {one, two, three, four}) label->setTextColor(Color::rgb(102, 102, 102));
    for (auto& label : {five, six}) label->setTextColor(Color::rgb(181, 181, 181));
}

void KT_ThriedCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!one) return;
    const Rect b = contentView()->bounds();
    const double half = b.width() / 2;
    const double h = AdaptiveClass::cellHeight(20);
    const double top = b.height() / 2 - h - 2, bottom = b.height() / 2 + 2;
    // Each half: caption and figure above, caption and date below.
    touziButton->setFrame(Rect(0, 0, half, b.height()));
    hongbaoButton->setFrame(Rect(half, 0, half, b.height()));
    touziPlate_->setFrame(Rect(0, 0, half, b.height()));
    hongbaoPlate_->setFrame(Rect(0, 0, half, b.height()));
    // Each half's figures start at 55 % of the half. Longer ones start sooner (not
    // before their captions' texts end) and take the margin on their right, then
    // the one on the left, down to 4 points each.
    auto place = [&](const std::shared_ptr<Label>& upperCaption, const std::shared_ptr<Label>& upperFigure,
                     const std::shared_ptr<Label>& lowerCaption, const std::shared_ptr<Label>& lowerFigure, double left, double right) {
        auto needed = [](const std::shared_ptr<Label>& l) { return l->sizeThatFits(Size{}).width; };
        const double caption = std::max(needed(upperCaption), needed(lowerCaption));
        const double figure = std::max(needed(upperFigure), needed(lowerFigure));
        double x = half * 0.55, end = half - right;
        if (x + figure > end) x = std::max(left + caption + 2, end - figure);
        if (x + figure > end) end = std::min(half - 4, x + figure);
        if (x + figure > end) {
            const double shift = std::min(left - 4, x + figure - end);
            left -= shift;
            x -= shift;
        }
        // Still too wide: the figures are drawn a little smaller, whole.
        for (auto& f : {upperFigure, lowerFigure}) {
            f->adjustsFontSizeToFitWidth = x + figure > end;
            f->minimumScaleFactor = 0.8;
        }
        upperCaption->setFrame(Rect(left, top, x - left, h));
        upperFigure->setFrame(Rect(x, top, end - x, h));
        lowerCaption->setFrame(Rect(left, bottom, x - left, h));
        lowerFigure->setFrame(Rect(x, bottom, end - x, h));
    };
    place(one, accountMoney, two, six, 15, 8);
    place(three, hongbaoLabel, four, five, 8, 15);
}
