#include "wallet/KT_ThriedCell.h"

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
    auto place = [&](const std::shared_ptr<Label>& caption, const std::shared_ptr<Label>& figure, double y, double left, double right) {
        caption->setFrame(Rect(left, y, half * 0.55 - left, h));
        figure->setFrame(Rect(half * 0.55, y, half * 0.45 - right, h));
    };
    place(one, accountMoney, top, 15, 8);
    place(two, six, bottom, 15, 8);
    place(three, hongbaoLabel, top, 8, 15);
    place(four, five, bottom, 8, 15);
}
