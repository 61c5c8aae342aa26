/*
 * Lays out the product detail's orange header row by hand: the annual rate with its optional award
 * badge, the term and minimum purchase, a funded-share bar, and the total and remaining amounts.
 * loadFromNib creates every label, view and constraint. awakeFromNib must follow it, since it sets
 * the real constants and styles, builds the badge's two labels and draws an empty record.
 * setInvestDetail writes the figures and the bar's width into sliderViewWidthCon, then asks for
 * layout. layoutSubviews places every frame from the screen width, the constants and the texts'
 * widths, and skips the work when none of these changed.
 */
#include "invest/KT_ProductDetailTopCell.h"

#include <algorithm>
#include <cmath>

#include "foundation/Format.h"
#include "ui/FigureLayout.h"
#include "invest/ObjectText.h"
#include "ui/AdaptiveClass.h"
#include "ui/PageLook.h"
#include "uikit/Screen.h"

namespace {
const Color kOrange = PageLook::liveAccent();
const Color kPeach = Color::rgb(255, 229, 203);

Font font(float size, bool bold = false) { return AdaptiveClass::ultimateEditionBySize(size, bold); }

std::shared_ptr<Label> label(const std::string& text = "") {
    auto l = make<Label>(Rect());
    l->setText(text);
    return l;
}

// These constraints only hold a constant that layoutSubviews reads. awakeFromNib sets all of them
// except sliderViewWidthCon, which setInvestDetail sets from the funded share.
ConstraintPtr constraint(const char* name, double constant = 0) { return std::make_shared<LayoutConstraint>(name, constant); }

void paint(const std::shared_ptr<Label>& l, Font f, Color c) {
    l->setFont(f);
    l->setTextColor(c);
}
}  // namespace

void KT_ProductDetailTopCell::loadFromNib(const std::string&) {
    auto content = contentView();
    nianHuaShouYiFixLabel = label("年化收益率");
    nianHuaShouYiFixLabel->setTextAlignment(TextAlignment::Center);
    percentLabel = label();
    percentLabel->setTextAlignment(TextAlignment::Right);
    baiFenHaoFixLabel = label("%");
    jiaImage = make<ImageView>(Rect());
    qiXianFixLabel = label("项目期限");
    deadlineLabel = label();
    tianFixLabel = label("天");
    lineFixImageView = make<ImageView>(Rect());
    startMoneyLabel = label();
    yuanQiGouFixLabel = label("元起购");
    progressBar = make<Slider>(Rect());
    sliderView_ = make<View>(Rect());
    sliderView_->setBackgroundColor(Color::white());
    zongJinEFixLabel = label("总金额");
    sumMoneyLabel = label();
    yuanFixLabel = label("元");
    shengYuKeTouFixLabel = label("剩余可投");
    residueLabel = label();
    lastYuanFixLabel = label("元");
    for (auto v : std::initializer_list<std::shared_ptr<View>>{
             nianHuaShouYiFixLabel, percentLabel, baiFenHaoFixLabel, jiaImage, qiXianFixLabel, deadlineLabel, tianFixLabel,
             lineFixImageView, startMoneyLabel, yuanQiGouFixLabel, progressBar, sliderView_, zongJinEFixLabel,
             sumMoneyLabel, yuanFixLabel, shengYuKeTouFixLabel, residueLabel, lastYuanFixLabel})
        content->addSubview(v);

    nianHuaShouYi_topHeightCon = constraint("nianHuaShouYi_topHeightCon");
    baiFenHao_nianHuaShouYiCon = constraint("baiFenHao_nianHuaShouYiCon");
    tian_baiFenHaoHeightCon = constraint("tian_baiFenHaoHeightCon");
    slider_tianHeightCon = constraint("slider_tianHeightCon");
    lastYuan_sliderHeightCon = constraint("lastYuan_sliderHeightCon");
    sliderViewHeightCon = constraint("sliderViewHeightCon", 5);
    sliderViewWidthCon = constraint("sliderViewWidthCon", 0);
    spacea = constraint("spacea");
    imageHight = constraint("imageHight");
    imageimagewidth = constraint("imageimagewidth");
    space22 = constraint("space22");
}

void KT_ProductDetailTopCell::awakeFromNib() {
    contentView()->setBackgroundColor(kOrange);
    setBackgroundColor(kOrange);
    // The figures are for reading only: the row takes no touches.
    setUserInteractionEnabled(false);
    nianHuaShouYi_topHeightCon->setConstant(AdaptiveClass::cellHeight(16));
    baiFenHao_nianHuaShouYiCon->setConstant(AdaptiveClass::cellHeight(10));
    tian_baiFenHaoHeightCon->setConstant(AdaptiveClass::cellHeight(10));
    slider_tianHeightCon->setConstant(AdaptiveClass::cellHeight(8));
    lastYuan_sliderHeightCon->setConstant(AdaptiveClass::cellHeight(8));
    spacea->setConstant(AdaptiveClass::cellWidth(25));
    imageHight->setConstant(AdaptiveClass::cellWidth(26));
    imageimagewidth->setConstant(AdaptiveClass::cellWidth(74));
    space22->setConstant(AdaptiveClass::cellWidth(25));

    jiaImage->setImage(Image::named("touzixiangqing"));
    // The "+" and the award rate live inside the badge picture, so they move with it and hide with
    // it; layoutSubviews replaces these first frames.
    plusLabel_ = make<Label>(Rect(AdaptiveClass::cellWidth(10), 0, AdaptiveClass::cellWidth(12), AdaptiveClass::cellWidth(26)));
    plusLabel_->setText("+");
    paint(plusLabel_, Font::system(12), kOrange);
    jiaShouyiLabel = make<Label>(
        Rect(plusLabel_->frame().maxX(), 0, AdaptiveClass::cellWidth(52), AdaptiveClass::cellWidth(26)));
    paint(jiaShouyiLabel, Font::system(16), kOrange);
    jiaImage->addSubview(plusLabel_);
    jiaImage->addSubview(jiaShouyiLabel);

    // Fonts, colours and pictures that no record changes: set once, here.
    paint(nianHuaShouYiFixLabel, font(16), kPeach);
    paint(percentLabel, font(64, true), Color::white());
    paint(baiFenHaoFixLabel, font(24, true), Color::white());
    for (const auto& l : {deadlineLabel, startMoneyLabel, sumMoneyLabel, residueLabel}) paint(l, font(16), Color::white());
    for (const auto& l : {qiXianFixLabel, tianFixLabel, yuanQiGouFixLabel, zongJinEFixLabel, shengYuKeTouFixLabel,
                          yuanFixLabel, lastYuanFixLabel})
        paint(l, font(16), kPeach);
    lineFixImageView->setBackgroundColor(kPeach);
    progressBar->minimumValue = 0;
    progressBar->maximumValue = 100;
    progressBar->minimumTrackImage = Image::named("backgroundSlider.png");
    progressBar->thumbTintColor = Color::clear();
    progressBar->thumbImage = Image::named("5sSlider.png");
    sliderViewHeightCon->setConstant(AdaptiveClass::cellHeight(5));
    // This comes last because it writes into jiaShouyiLabel, made just above, and it lays the row
    // out once with zero-state figures.
    setInvestDetail(nullptr);
}

void KT_ProductDetailTopCell::setInvestDetail(const InvestDetailPtr& detail) {
    investDetail = detail;
    const InvestDetail& d = detail ? *detail : InvestDetail::empty();

    percentLabel->setText(formatFixed(d.baseApr.floatValue(), 2));
    const float award = d.awardApr.floatValue();
    jiaShouyiLabel->setText(formatFixed(award, 2) + "%");
    // Any award above zero is worth showing, a fraction of a per cent included.
    jiaImage->setHidden(!(award > 0));
    setObjectText(*deadlineLabel, d.timeLimit);
    setObjectText(*startMoneyLabel, d.lowestAccount);
    setObjectText(*sumMoneyLabel, d.account);
    setObjectText(*residueLabel, d.balance);

    // The slider's own value stays at zero; the funded share is drawn by sliderView_ over it, with
    // its width taken from sliderViewWidthCon.
    progressBar->setValue(0);
    // The funded share, held to 0-100 % so the bar stays inside the track.
    float schedule = d.showSchedule.floatValue();
    // NaN must become 0 first: std::clamp decides by less-than comparisons, and a NaN would pass
    // through it unchanged.
    if (std::isnan(schedule)) schedule = 0;
    schedule = std::clamp(schedule, 0.0f, 100.0f);
    // The bar spans the screen less 20 on each side. At a width of 375 and 50 per cent, the fill
    // is 335 × 0.5 = 167.5.
    sliderViewWidthCon->setConstant((Screen::width() - 40) * schedule / 100);
    // Lays the row out only when the bar's share (or anything else it is made from) changed.
    layoutSubviews();
}

void KT_ProductDetailTopCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!percentLabel) return;
    const double w = Screen::width();
    // The width each label reports for its current text, used both to detect a change and to widen
    // frames.
    auto needed = [](const std::shared_ptr<Label>& l) { return l->sizeThatFits(Size{}).width; };
    // The frames depend on the screen, the constraints and how wide the figures' texts are, not on the row's size.
    if (!laidOutFor_.changed({w, nianHuaShouYi_topHeightCon->constant, baiFenHao_nianHuaShouYiCon->constant,
                              tian_baiFenHaoHeightCon->constant, slider_tianHeightCon->constant,
                              lastYuan_sliderHeightCon->constant, sliderViewHeightCon->constant,
                              sliderViewWidthCon->constant, spacea->constant, imageHight->constant,
                              imageimagewidth->constant, space22->constant, needed(percentLabel), needed(jiaShouyiLabel),
                              needed(sumMoneyLabel), needed(residueLabel)}))
        return;
    // The row starts under the page's own header (64 points).
    double y = 64 + nianHuaShouYi_topHeightCon->constant;
    nianHuaShouYiFixLabel->setFrame(Rect(0, y, w, 20));
    y += 20 + baiFenHao_nianHuaShouYiCon->constant;
    const double rateHeight = AdaptiveClass::cellHeight(64);
    // The rate ends right of the middle, further right when its text needs the room; "%" and the award follow it.
    const double rateEnd = std::max(w / 2 + 40, needed(percentLabel));
    percentLabel->setFrame(Rect(0, y, rateEnd, rateHeight));
    // The "%" takes the lower half of the rate's height, 24 wide, right after it.
    baiFenHaoFixLabel->setFrame(Rect(rateEnd, y + rateHeight / 2, 24, rateHeight / 2));
    // The award's badge holds its "+" and its whole rate, with as much room after the rate as before the "+".
    const double inset = AdaptiveClass::cellWidth(10), badgeHeight = AdaptiveClass::cellWidth(26);
    plusLabel_->setFrame(Rect(inset, 0, AdaptiveClass::cellWidth(12), badgeHeight));
    const double awardWidth = std::max(AdaptiveClass::cellWidth(52), needed(jiaShouyiLabel));
    jiaShouyiLabel->setFrame(Rect(plusLabel_->frame().maxX(), 0, awardWidth, badgeHeight));
    const double rateTextEnd = jiaShouyiLabel->frame().minX() + needed(jiaShouyiLabel);
    // Take an inset of 10, a "+" 12 wide and a 52 minimum. A 40-wide rate text gives a label from
    // 22 to 74 and a badge of at least 74. A 70-wide text gives a label ending at 92 and a badge
    // of 102, 10 past the text.
    jiaImage->setFrame(Rect(rateEnd + spacea->constant, y,
                            std::max({imageimagewidth->constant, jiaShouyiLabel->frame().maxX(), rateTextEnd + inset}),
                            imageHight->constant));
    y += rateHeight + tian_baiFenHaoHeightCon->constant;
    const double half = w / 2;
    // Left half: the caption runs from 20 to 90, the term from 90 to 30 short of the middle, "天"
    // just after it, and a one-point divider sits at the middle. At 375 the term is 67.5 wide.
    qiXianFixLabel->setFrame(Rect(20, y, 70, 20));
    deadlineLabel->setFrame(Rect(90, y, half - 120, 20));
    tianFixLabel->setFrame(Rect(half - 30, y, 20, 20));
    lineFixImageView->setFrame(Rect(half, y, 1, 20));
    // A minimum wider than its place pushes its unit along.
    startMoneyLabel->setFrame(Rect(half + space22->constant, y,
                                   std::max(half - space22->constant - 70, FigureLayout::textWidth(*startMoneyLabel)), 20));
    yuanQiGouFixLabel->setFrame(Rect(std::max(w - 70, startMoneyLabel->frame().maxX()), y, 60, 20));
    y += 20 + slider_tianHeightCon->constant;
    // The track and the fill share one origin and height; sliderView_ was added after progressBar,
    // so it is drawn over the track.
    progressBar->setFrame(Rect(20, y, w - 40, sliderViewHeightCon->constant));
    sliderView_->setFrame(Rect(20, y, sliderViewWidthCon->constant, sliderViewHeightCon->constant));
    y += sliderViewHeightCon->constant + lastYuan_sliderHeightCon->constant;
    // Caption, amount and "元" in each half (a large amount starts sooner and pushes its "元" along).
    FigureLayout::amountRow(*zongJinEFixLabel, *sumMoneyLabel, *yuanFixLabel, Rect(20, y, 50, 20), Rect(70, y, half - 110, 20),
                     Rect(half - 40, y, 20, 20));
    FigureLayout::amountRow(*shengYuKeTouFixLabel, *residueLabel, *lastYuanFixLabel, Rect(half, y, 70, 20), Rect(half + 70, y, half - 110, 20),
                     Rect(w - 40, y, 20, 20));
}
