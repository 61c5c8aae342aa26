/*
 * Builds a red packet row in code and fills it from one record. loadFromNib makes the views and
 * nine named constraints, each starting at 0. awakeFromNib sets the constraint constants and the
 * fonts through AdaptiveClass, and layoutSubviews computes every frame from those constants.
 * setHongbao fills the pictures, colours and texts from one record, using the static text helpers.
 * loadFromNib must run before awakeFromNib, because awakeFromNib uses the constraints and labels
 * that loadFromNib makes.
 */
#include "rewards/KT_HongbaoViewCell.h"

#include "foundation/Format.h"
#include "ui/AdaptiveClass.h"
#include "ui/RecordText.h"

namespace {
// Each constraint starts at 0; only awakeFromNib gives it a size.
ConstraintPtr constraint(const char* name) { return make<LayoutConstraint>(name, 0); }
}  // namespace

void KT_HongbaoViewCell::loadFromNib(const std::string&) {
    auto content = contentView();
    bigIamge = make<ImageView>(Image::named("hongbao_bg.png"));
    hongbaoImage = make<ImageView>();
    rightImage = make<ImageView>();
    moneyLabel = make<Label>();
    moneyLabel->setTextAlignment(TextAlignment::Center);
    // The value is drawn within its envelope: one wider than the picture shows smaller, whole.
    moneyLabel->adjustsFontSizeToFitWidth = true;
    // With a 28-point font, the amount can shrink to about 9.8 points before it stops fitting.
    moneyLabel->minimumScaleFactor = 0.35;
    yuan = make<Label>();
    yuan->setText("元");
    shengjiLabel = make<Label>();
    timeLanel = make<Label>();
    xiangmuLabel = make<Label>();
    content->addSubview(bigIamge);
    content->addSubview(hongbaoImage);
    hongbaoImage->addSubview(moneyLabel);
    hongbaoImage->addSubview(yuan);
    for (auto& v : std::initializer_list<std::shared_ptr<View>>{shengjiLabel, timeLanel, xiangmuLabel, rightImage}) content->addSubview(v);
    width = constraint("width");
    height = constraint("height");
    top = constraint("top");
    left = constraint("left");
    samllWidth = constraint("samllWidth");
    smallHight = constraint("smallHight");
    space = constraint("space");
    space2 = constraint("space2");
    eneSpace = constraint("eneSpace");
}

void KT_HongbaoViewCell::awakeFromNib() {
    width->setConstant(AdaptiveClass::cellHeight(76));
    height->setConstant(AdaptiveClass::cellHeight(86));
    top->setConstant(AdaptiveClass::cellHeight(12));
    left->setConstant(AdaptiveClass::cellHeight(12));
    smallHight->setConstant(AdaptiveClass::cellHeight(50));
    samllWidth->setConstant(AdaptiveClass::cellHeight(50));
    space->setConstant(AdaptiveClass::cellHeight(7));
    space2->setConstant(AdaptiveClass::cellHeight(9));
    eneSpace->setConstant(AdaptiveClass::cellHeight(15));
    moneyLabel->setFont(AdaptiveClass::blodFontSize(28));
    yuan->setFont(AdaptiveClass::blodFontSize(16));
    shengjiLabel->setFont(AdaptiveClass::syFontSize(18));
    timeLanel->setFont(AdaptiveClass::syFontSize(16));
    xiangmuLabel->setFont(AdaptiveClass::syFontSize(16));
}

void KT_HongbaoViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Until loadFromNib has made the views, layout does nothing.
    if (!moneyLabel) return;
    const Rect b = contentView()->bounds();
    // The background is inset by half of each margin. With left 12 and top 12, it leaves 6 on
    // every side.
    bigIamge->setFrame(Rect(left->constant / 2, top->constant / 2, b.width() - left->constant, b.height() - top->constant));
    hongbaoImage->setFrame(Rect(left->constant, top->constant, width->constant, height->constant));
    const double w = width->constant;
    // The value keeps clear of the envelope's sides: a long one shrinks within them.
    const double inset = AdaptiveClass::cellHeight(4);
    // The amount fills 25% to 65% of the envelope's height, 4 in from each side. With height 86,
    // it starts at 21.5 and is 34.4 high.
    moneyLabel->setFrame(Rect(inset, height->constant * 0.25, w - 2 * inset, height->constant * 0.4));
    // "元" sits under the amount, from 65% to 90% of the envelope's height. With height 86, that is
    // 55.9 to 77.4.
    yuan->setFrame(Rect(0, height->constant * 0.65, w, height->constant * 0.25));
    yuan->setTextAlignment(TextAlignment::Center);
    // The text column starts right of the envelope plus eneSpace. With the unscaled values 12 + 76
    // + 15, that is 103.
    const double x = left->constant + width->constant + eneSpace->constant;
    // The column ends before the stamp and its margin, and is clamped at zero on a narrow row.
    const double textWidth = std::max(0.0, b.width() - x - samllWidth->constant - left->constant);
    const double lineHeight = AdaptiveClass::cellHeight(22);
    shengjiLabel->setFrame(Rect(x, top->constant + space->constant, textWidth, lineHeight));
    // Each line of text sits space2 below the bottom of the line above it.
    timeLanel->setFrame(Rect(x, shengjiLabel->frame().maxY() + space2->constant, textWidth, lineHeight));
    xiangmuLabel->setFrame(Rect(x, timeLanel->frame().maxY() + space2->constant, textWidth, lineHeight));
    // The stamp sits at the top right, half a margin in from the right edge and half the top
    // margin down.
    rightImage->setFrame(Rect(b.width() - samllWidth->constant - left->constant / 2, top->constant / 2, samllWidth->constant, smallHight->constant));
}

std::string KT_HongbaoViewCell::sourceText(const KT_Hongbao& value) {
    // isApp and isPc count only when they are exactly 1. Both give "通用", app alone gives "移动端", pc
    // alone gives "PC端", and neither gives the source alone.
    const bool app = value.isApp.intValue() == 1;
    const bool pc = value.isPc.intValue() == 1;
    if (app && pc) return format("%@ - 通用", value.sourceString);
    if (app) return format("%@ - 移动端", value.sourceString);
    if (pc) return format("%@ - PC端", value.sourceString);
    return format("%@", value.sourceString);
}

std::string KT_HongbaoViewCell::termText(const KT_Hongbao& value) {
    // A packet with limitStart 30 and limitEnd 90 reads "项目期限: 30-90天".
    return format("项目期限: %ld-%ld天", (long)value.limitStart.integerValue(), (long)value.limitEnd.integerValue());
}

std::string KT_HongbaoViewCell::validUntilText(const KT_Hongbao& value) {
    std::string date = RecordText::date(value.endTime, RecordText::kDay);
    return format("有效期至: %@", date);
}

void KT_HongbaoViewCell::setHongbao(const KT_Hongbao& value) {
    hongbao_ = value;
    // Status 0 gets the red envelope, a pale yellow amount and the "Unused" stamp. Status 1 gets
    // the "use" stamp, and any other value, such as 2, gets the "Fail" stamp; both of these get
    // the grey envelope and a white amount.
    const long state = value.status.integerValue();
    const bool unused = state == 0;
    hongbaoImage->setImage(Image::named(unused ? "Red.png" : "red_gray.png"));
    const Color amount = unused ? Color::rgb(255, 255, 151) : Color::white();
    moneyLabel->setTextColor(amount);
    yuan->setTextColor(amount);
    rightImage->setImage(Image::named(state == 0 ? "Unused.png" : state == 1 ? "use.png" : "Fail.png"));
    moneyLabel->setText(format("%@", value.money));
    shengjiLabel->setText(sourceText(value));
    timeLanel->setText(termText(value));
    xiangmuLabel->setText(validUntilText(value));
    // The grey text colours are set on every fill along with everything else.
    timeLanel->setTextColor(Color::rgb(102, 102, 102));
    xiangmuLabel->setTextColor(Color::rgb(102, 102, 102));
}
