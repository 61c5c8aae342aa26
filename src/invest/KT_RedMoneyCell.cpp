/*
 * Builds the red-packet row in code. loadFromNib creates the envelope picture, the labels and the
 * mark button, and makes named layout constants that all start at 0. awakeFromNib scales those
 * constants to the device and sets the fixed fonts and colours. setHongbao fills every text from
 * one packet, and layoutSubviews places every view by hand from the constants. layoutSubviews only
 * reads the constants, so awakeFromNib must run after loadFromNib and before the first layout, or
 * every size and gap comes out 0.
 */
#include "invest/KT_RedMoneyCell.h"

#include "foundation/Format.h"
#include "ui/AdaptiveClass.h"
#include "ui/RecordText.h"

namespace {
// One colour for the value and its "元" unit, so the two read as one figure on the envelope.
const Color kPale = Color::rgb(252, 248, 170);
}

// A flag counts only when it is exactly 1; a missing flag or any other value counts as not set.
// isApp alone decides whether the packet is usable here. isApp 1 with isPc 1 gives "source - 通用".
// isApp 1 with isPc not 1 gives "source - 移动端". Any other isApp gives "source - 不可用", whatever
// isPc holds.
std::string KT_RedMoneyCell::whereText(const Hongbao& h) {
    const bool pc = h.isPc.intValue() == 1;
    const bool app = h.isApp.intValue() == 1;
    if (app) return format(pc ? "%@ - 通用" : "%@ - 移动端", h.sourceString);
    return format("%@ - 不可用", h.sourceString);
}

void KT_RedMoneyCell::loadFromNib(const std::string&) {
    auto content = contentView();
    redMoneyImage = make<ImageView>(Rect());
    redMoneyImage->setImage(Image::named("hongbao.png"));
    moneyLabel = make<Label>(Rect());
    moneyLabel->setTextAlignment(TextAlignment::Center);
    // The value is drawn within its envelope: one wider than the picture shows smaller, whole.
    moneyLabel->adjustsFontSizeToFitWidth = true;
    moneyLabel->minimumScaleFactor = 0.35;
    yuanFixLabel = make<Label>(Rect());
    yuanFixLabel->setText("元");
    overDayLabel = make<Label>(Rect());
    xiangmuLAbvel = make<Label>(Rect());
    renZhengShengJiFixLabel = make<Label>(Rect());
    clickButton = make<Button>(Rect(), ButtonType::Custom);
    // Subviews are added in this order, so later ones draw over earlier ones: the value and its
    // unit lie on the envelope picture, and the button is on top.
    for (auto v : std::initializer_list<std::shared_ptr<View>>{redMoneyImage, moneyLabel, yuanFixLabel, renZhengShengJiFixLabel,
                                                                overDayLabel, xiangmuLAbvel, clickButton})
        content->addSubview(v);
    // Each constant starts at 0 and only gets its device size in awakeFromNib.
    auto c = [](const char* name) { return std::make_shared<LayoutConstraint>(name, 0); };
    redMoneyImageWidthCon = c("redMoneyImageWidthCon");
    redMoneyImageHeightCon = c("redMoneyImageHeightCon");
    selectImageWidthCon = c("selectImageWidthCon");
    selectImageHeightCon = c("selectImageHeightCon");
    viewHeightCon = c("viewHeightCon");
    space = c("space");
    space1 = c("space1");
    space2 = c("space2");
}

void KT_RedMoneyCell::awakeFromNib() {
    yuanFixLabel->setFont(AdaptiveClass::ultimateEditionBySize(16, false));
    yuanFixLabel->setTextColor(kPale);
    redMoneyImageWidthCon->setConstant(AdaptiveClass::cellWidth(83));
    redMoneyImageHeightCon->setConstant(AdaptiveClass::cellHeight(84));
    selectImageWidthCon->setConstant(AdaptiveClass::cellWidth(22));
    // The button's height is scaled with cellWidth, like its width, so the button stays square
    // whatever the screen's proportions.
    selectImageHeightCon->setConstant(AdaptiveClass::cellWidth(22));
    viewHeightCon->setConstant(AdaptiveClass::cellHeight(106));
    space->setConstant(AdaptiveClass::cellHeight(15));
    space1->setConstant(AdaptiveClass::cellHeight(9));
    space2->setConstant(AdaptiveClass::cellHeight(9));
    xiangmuLAbvel->setFont(AdaptiveClass::syFontSize(16));
    xiangmuLAbvel->setTextColor(Color::rgb(102, 102, 102));
}

void KT_RedMoneyCell::setHongbao(const HongbaoPtr& h) {
    hongbao = h;
    // With a null packet the row is filled from an empty record, so every label is still
    // overwritten and nothing from the previous packet stays.
    const Hongbao& r = h ? *h : Hongbao();
    moneyLabel->setText(format("%@", r.money));
    moneyLabel->setFont(AdaptiveClass::ultimateEditionBySize(32, true));
    moneyLabel->setTextColor(kPale);
    // Example: limitStart 30 and limitEnd 90 give "项目期限: 30-90天".
    overDayLabel->setText(format("项目期限: %d-%d天", r.limitStart.intValue(), r.limitEnd.intValue()));
    overDayLabel->setTextColor(Color::rgb(102, 102, 102));
    overDayLabel->setFont(AdaptiveClass::ultimateEditionBySize(16, false));
    const std::string until = RecordText::date(r.endTime, RecordText::kDay);
    xiangmuLAbvel->setText(format("有效期至: %@", until));
    renZhengShengJiFixLabel->setText(whereText(r));
    renZhengShengJiFixLabel->setFont(AdaptiveClass::ultimateEditionBySize(18, false));
    renZhengShengJiFixLabel->setTextColor(Color::rgb(51, 51, 51));
}

void KT_RedMoneyCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Layout can be asked for before loadFromNib has built the views; this check keeps the frames
    // below from using null labels.
    if (!moneyLabel) return;
    Rect b = contentView()->bounds();
    // The image is centred in a band of viewHeightCon height that starts half a space below the
    // top. In design units, a 106 band and an 84 image leave 11 above and 11 below.
    const double top = space->constant / 2;
    const double imageW = redMoneyImageWidthCon->constant, imageH = redMoneyImageHeightCon->constant;
    redMoneyImage->setFrame(Rect(15, top + (viewHeightCon->constant - imageH) / 2, imageW, imageH));
    // The value takes the middle half of the envelope's height and its width less 20 points, which
    // are left for the "元" label placed right after it.
    moneyLabel->setFrame(Rect(15, redMoneyImage->frame().minY() + imageH / 4, imageW - 20, imageH / 2));
    yuanFixLabel->setFrame(Rect(15 + imageW - 20, redMoneyImage->frame().minY() + imageH / 4, 20, imageH / 2));
    const double x = 15 + imageW + 12;
    // The text column starts 12 points right of the image and ends 15 points before the button,
    // which itself sits 15 from the right edge.
    const double textW = b.width() - x - selectImageWidthCon->constant - 30;
    const double line = AdaptiveClass::cellHeight(22);
    // The three text lines stack from the top with space1 above the first and space2 between
    // lines, each one cellHeight(22) tall.
    double y = top + space1->constant;
    renZhengShengJiFixLabel->setFrame(Rect(x, y, textW, line));
    y += line + space2->constant;
    overDayLabel->setFrame(Rect(x, y, textW, line));
    y += line + space2->constant;
    xiangmuLAbvel->setFrame(Rect(x, y, textW, line));
    // The button is centred on the cell's real height, not on viewHeightCon as the image is.
    clickButton->setFrame(Rect(b.width() - selectImageWidthCon->constant - 15, (b.height() - selectImageHeightCon->constant) / 2,
                               selectImageWidthCon->constant, selectImageHeightCon->constant));
}
