/*
 * Builds the row's two image views, seven labels and choice button in code, adds them to the
 * content view, and creates its fourteen named layout constraints. awakeFromNib then styles the
 * labels and sets each constraint's constant, so it must run after loadFromNib: until then its
 * pointers are empty.
 */
#include "invest/KT_ZidongTouziCell.h"

#include "ui/AdaptiveClass.h"

void KT_ZidongTouziCell::loadFromNib(const std::string&) {
    auto content = contentView();
    BigImage = make<ImageView>(Rect());
    iconImage = make<ImageView>(Rect());
    touziLabel = make<Label>(Rect());
    nianhuaLabel = make<Label>(Rect());
    timeLabel = make<Label>(Rect());
    BIliLabel = make<Label>(Rect());
    HuanKuanLabel = make<Label>(Rect());
    QitouLabel = make<Label>(Rect());
    MoneyLabel = make<Label>(Rect());
    ChoiceButton = make<Button>(Rect(), ButtonType::Custom);
    for (auto v : std::initializer_list<std::shared_ptr<View>>{BigImage, iconImage, touziLabel, nianhuaLabel, timeLabel, BIliLabel,
                                                                HuanKuanLabel, QitouLabel, MoneyLabel, ChoiceButton})
        content->addSubview(v);
    // Each constraint starts with constant 0; its real size is set only in awakeFromNib.
    auto c = [](const char* name) { return std::make_shared<LayoutConstraint>(name, 0); };
    imageHight = c("imageHight");
    iamgeWight = c("iamgeWight");
    bigImageHight = c("bigImageHight");
    imageTop = c("imageTop");
    timetop = c("timetop");
    ViewHight = c("ViewHight");
    spceTouzi = c("spceTouzi");
    sapceTime = c("sapceTime");
    butoonSpace = c("butoonSpace");
    spce = c("spce");
    apce = c("apce");
    buttonWight = c("buttonWight");
    hightButton = c("hightButton");
    buttonHight = c("buttonHight");
}

void KT_ZidongTouziCell::awakeFromNib() {
    BigImage->setBackgroundColor(Color::white());
    for (auto& l : {touziLabel, nianhuaLabel, timeLabel, BIliLabel}) l->setFont(AdaptiveClass::syFontSize(16));
    for (auto& l : {HuanKuanLabel, QitouLabel, MoneyLabel}) l->setFont(AdaptiveClass::syFontSize(15));
    HuanKuanLabel->setTextColor(Color::rgb(102, 102, 102));
    QitouLabel->setTextColor(Color::rgb(102, 102, 102));
    // Each constant is a design value scaled by AdaptiveClass::cellHeight for the device. A
    // constraint left out of this table would keep its constant of 0.
    const std::pair<ConstraintPtr, float> constants[] = {
        {imageHight, 34}, {iamgeWight, 116}, {bigImageHight, 110}, {imageTop, 28},   {timetop, 20},
        {ViewHight, 36},  {spceTouzi, 15},   {sapceTime, 15},      {butoonSpace, 25}, {spce, 11},
        {apce, 11},       {buttonWight, 30}, {hightButton, 30},    {buttonHight, 22}};
    for (auto& [constraint, value] : constants) constraint->setConstant(AdaptiveClass::cellHeight(value));
}
