/*
 * Builds the form row in code: a caption, two fields drawn over box images and a save button.
 * loadFromNib makes the views and seven named constraints, all with constant 0. awakeFromNib sets
 * the fonts and gives the constraints their screen-scaled heights. layoutSubviews stacks the views
 * from those constants, so a layout that runs before awakeFromNib gives the fields and the button
 * zero height.
 */
#include "invest/KT_ZidongtouziThreeCell.h"

#include "ui/AdaptiveClass.h"
#include "ui/PageLook.h"

void KT_ZidongtouziThreeCell::loadFromNib(const std::string&) {
    auto content = contentView();
    label = make<Label>(Rect());
    label->setText("单笔投资上限(元)");
    inputImage = make<ImageView>(Rect());
    inputImage->setImage(Image::named("Input_box.png"));
    moneyLabel = make<TextField>(Rect());
    moneyLabel->setPlaceholder("请输入单笔最高投资金额");
    // The maximum may carry decimals, so it gets the decimal pad; the password takes digits only
    // and is hidden while typed.
    moneyLabel->keyboardType = KeyboardType::DecimalPad;
    iconImage = make<ImageView>(Rect());
    iconImage->setImage(Image::named("Input_box.png"));
    passTF = make<TextField>(Rect());
    passTF->setPlaceholder("请输入交易密码");
    passTF->secureTextEntry = true;
    passTF->keyboardType = KeyboardType::NumberPad;
    saveButton = make<Button>(Rect(), ButtonType::Custom);
    saveButton->setTitle("保存设置");
    saveButton->setTitleColor(Color::white());
    // The order of adding sets the drawing order: each field is added after its box image, so the
    // field is drawn on top of it.
    for (auto v : std::initializer_list<std::shared_ptr<View>>{label, inputImage, moneyLabel, iconImage, passTF, saveButton})
        content->addSubview(v);
    auto c = [](const char* name) { return std::make_shared<LayoutConstraint>(name, 0); };
    MOneyTf = c("MOneyTf");
    imageHight = c("imageHight");
    jiayiHight = c("jiayiHight");
    image2hight = c("image2hight");
    buttonhight = c("buttonhight");
    iconImagehight = c("iconImagehight");
    iconImageWight = c("iconImageWight");
}

void KT_ZidongtouziThreeCell::awakeFromNib() {
    const Font f = AdaptiveClass::syFontSize(16);
    label->setFont(f);
    moneyLabel->setFont(f);
    passTF->setFont(f);
    saveButton->titleLabel()->setFont(f);
    // The two fields, their box images and the button all get the scaled 48-point height; the
    // icon's two constraints get 20.
    for (auto& c : {MOneyTf, imageHight, jiayiHight, image2hight, buttonhight}) c->setConstant(AdaptiveClass::cellHeight(48));
    iconImagehight->setConstant(AdaptiveClass::cellHeight(20));
    iconImageWight->setConstant(AdaptiveClass::cellHeight(20));
    saveButton->layer().cornerRadius = 4;
    saveButton->setBackgroundColor(PageLook::liveAccent());
}

void KT_ZidongtouziThreeCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // A layout before loadFromNib has no subviews to place, so it stops here.
    if (!label) return;
    Rect b = contentView()->bounds();
    const double w = b.width() - 20;
    // The caption, the two fields and the button, in scaled steps that end
    // inside the row at every width (the row is 174 scaled points high).
    double y = 0;
    label->setFrame(Rect(10, y, w, AdaptiveClass::cellHeight(20)));
    // In unscaled points the stack runs: caption 0–20, maximum box 22–70, password box 72–120,
    // button 122–170, with 2-point gaps between them.
    y += AdaptiveClass::cellHeight(22);
    inputImage->setFrame(Rect(10, y, w, imageHight->constant));
    // The field starts 10 points inside its box and ends at the box's right edge (10 + w).
    moneyLabel->setFrame(Rect(20, y, w - 20, MOneyTf->constant));
    y += imageHight->constant + AdaptiveClass::cellHeight(2);
    iconImage->setFrame(Rect(10, y, w, image2hight->constant));
    passTF->setFrame(Rect(20, y, w - 20, jiayiHight->constant));
    y += image2hight->constant + AdaptiveClass::cellHeight(2);
    saveButton->setFrame(Rect(10, y, w, buttonhight->constant));
}
