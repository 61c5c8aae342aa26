/*
 * Draws the home page's featured project card: the name; a progress ring holding the base rate,
 * its caption and an extra-rate badge; three columns for the term, the amount still open and the
 * minimum; and an invest button. loadFromNib creates the views and the named constraints, all with
 * constant 0. awakeFromNib then sets the scaled constants and builds the badge's labels.
 * setSecondModel fills the texts and the ring. layoutSubviews places every view from the
 * constraint constants. awakeFromNib must come after loadFromNib, because it uses what loadFromNib
 * creates.
 */
#include "invest/KT_DataShowTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "foundation/Format.h"
#include "foundation/RunLoop.h"
#include "invest/ProjectCardLook.h"
#include "ui/AdaptiveClass.h"
#include "ui/Money.h"

using namespace ProjectCardLook;

namespace {
// Each constraint starts at 0; awakeFromNib sets the real value, and layoutSubviews reads it as a
// plain length.
ConstraintPtr constraint(const char* name) { return std::make_shared<LayoutConstraint>(name, 0); }

// "%@" of a shown value; a missing one shows nothing rather than "(null)".
std::string textOf(const Value& v) { return v.isNil() ? "" : v.describe(); }
}  // namespace

double KT_DataShowTableViewCell::getDataShowTableViewCellHeight() {
    using A = AdaptiveClass;
    // The height is four scaled 16 gaps, the scaled 48 button, the ring's cellWidth(200) side, and
    // 80 fixed for the title, the two text rows and what is left below.
    return A::cellHeight(16) * 4 + A::cellHeight(48) + A::cellWidth(200) + 80;
}

double KT_DataShowTableViewCell::remainingAmount(const HomePageSecondModel& project) {
    double account = project.account.doubleValue();
    double schedule = project.schedule.doubleValue();
    // For example, 100000 at 37.5 % raised leaves 62500.
    double remain = account * (100 - schedule) / 100;
    // A NaN result shows 0, and a schedule above 100 would give a negative amount, which is
    // clamped to 0.
    return std::isnan(remain) ? 0 : std::max(0.0, remain);
}

// The rate, its sign, the caption and the badge are children of the ring's image view, so
// layoutSubviews gives their frames in the ring's own coordinates.
void KT_DataShowTableViewCell::loadFromNib(const std::string&) {
    auto content = contentView();
    content->setBackgroundColor(Color::white());
    titleLabel = label();
    titleLabel->setTextAlignment(TextAlignment::Center);
    cirleImageView = make<ImageView>(Rect());
    percentLabel = label();
    percentLabel->setTextAlignment(TextAlignment::Right);
    baiFenHaoFixLabel = label("%");
    nhsyLabel = label("预期年化收益率");
    nhsyLabel->setTextAlignment(TextAlignment::Center);
    jiaImage = make<ImageView>(Rect());
    qiXianFixLabel = label("项目期限");
    scsqLabel = label();
    qiXian_TianFixLabel = label("天");
    totalSumLabel = label("剩余可投");
    remainLabel = label();
    zongE_yuanFixLabel = label("元");
    startMoneyLabel = label("起投金额");
    startNumMoneyLabel = label();
    yuanLabel = label("元");
    investButton = make<Button>(ButtonType::Custom);
    investButton->setTitle("立即投资");
    for (auto v : std::initializer_list<std::shared_ptr<View>>{
             titleLabel, cirleImageView, qiXianFixLabel, scsqLabel, qiXian_TianFixLabel, totalSumLabel, remainLabel,
             zongE_yuanFixLabel, startMoneyLabel, startNumMoneyLabel, yuanLabel, investButton})
        content->addSubview(v);
    // The rate, its caption and the badge sit inside the ring.
    for (auto v : std::initializer_list<std::shared_ptr<View>>{percentLabel, baiFenHaoFixLabel, nhsyLabel, jiaImage})
        cirleImageView->addSubview(v);

    qiXian_xuXianMarginConstraint = constraint("qiXian_xuXianMarginConstraint");
    xuXian_baiFenBiMarginConstraint = constraint("xuXian_baiFenBiMarginConstraint");
    baiFenBi_nianHuaShouYiMarginConstraint = constraint("baiFenBi_nianHuaShouYiMarginConstraint");
    nianHuaShouYi_circleConstraint = constraint("nianHuaShouYi_circleConstraint");
    title_circleConstraint = constraint("title_circleConstraint");
    yuan_circleConstraint = constraint("yuan_circleConstraint");
    circleImageWidthConstraint = constraint("circleImageWidthConstraint");
    circleImageHeightConstraint = constraint("circleImageHeightConstraint");
    investBtnConstraint = constraint("investBtnConstraint");
    ljtz_qtjeConstraint = constraint("ljtz_qtjeConstraint");
    bottom_ljtzConstraint = constraint("bottom_ljtzConstraint");
    top = constraint("top");
    kuadu = constraint("kuadu");
    gdu = constraint("gdu");
    rrrrrr = constraint("rrrrrr");
}

void KT_DataShowTableViewCell::awakeFromNib() {
    using A = AdaptiveClass;
    // Heights scale with cellHeight; the ring scales with cellWidth on both sides, so it stays
    // square.
    qiXian_xuXianMarginConstraint->setConstant(A::cellHeight(10));
    xuXian_baiFenBiMarginConstraint->setConstant(A::cellHeight(5));
    baiFenBi_nianHuaShouYiMarginConstraint->setConstant(A::cellHeight(5));
    nianHuaShouYi_circleConstraint->setConstant(A::cellHeight(30));
    title_circleConstraint->setConstant(A::cellHeight(16));
    yuan_circleConstraint->setConstant(A::cellHeight(16));
    circleImageWidthConstraint->setConstant(A::cellWidth(200));
    circleImageHeightConstraint->setConstant(A::cellWidth(200));
    investBtnConstraint->setConstant(A::cellHeight(48));
    ljtz_qtjeConstraint->setConstant(A::cellHeight(16));
    bottom_ljtzConstraint->setConstant(A::cellHeight(16));
    top->setConstant(A::cellWidth(52));
    kuadu->setConstant(A::cellWidth(26));
    gdu->setConstant(A::cellWidth(92));
    rrrrrr->setConstant(A::cellWidth(-15));

    investButton->layer().cornerRadius = 10;
    investButton->layer().masksToBounds = true;
    investButton->setBackgroundColor(kOrange);

    jiaImage->setImage(Image::named("shouye"));
    // Inside jiaImage, "加送" starts at a scaled x of 10, and the award label starts at its right
    // edge.
    jiaSongLabel_ = make<Label>(Rect(A::cellWidth(10), 0, A::cellWidth(30), A::cellWidth(26)));
    jiaSongLabel_->setText("加送");
    jiaSongLabel_->setFont(font(11));
    double e = jiaSongLabel_->frame().maxX();
    baifenLabel = make<Label>(Rect(e, 0, A::cellWidth(87 - e), A::cellWidth(26)));
    baifenLabel->setFont(font(16));
    for (auto& l : {jiaSongLabel_, baifenLabel}) {
        l->setTextColor(Color::white());
        jiaImage->addSubview(l);
    }
    // Filling once with no project blanks the card and creates the progress ring before any data
    // arrives.
    setSecondModel(nullptr);
}

void KT_DataShowTableViewCell::setSecondModel(std::shared_ptr<HomePageSecondModel> project) {
    using A = AdaptiveClass;
    secondModel_ = project;
    static const HomePageSecondModel none;
    // A null project is drawn from a static default record, so one code path blanks every text;
    // the rate and the amount still open show empty rather than 0.00.
    const HomePageSecondModel& p = project ? *project : none;

    titleLabel->setText(textOf(p.name));
    titleLabel->setFont(font(18, true));
    titleLabel->setTextColor(kDark);

    nhsyLabel->setFont(font(20));
    nhsyLabel->setTextColor(kMiddle);

    // Any extra rate above nothing is worth showing, 0.5 % too.
    float award = p.awardApr.floatValue();
    baifenLabel->setText(format("%.2f%%", award));
    // The badge is hidden for zero, for negative values and for NaN, since NaN > 0 is false.
    jiaImage->setHidden(!(award > 0));

    float rate = p.baseApr.floatValue();
    percentLabel->setText(project ? format("%.2f", rate) : "");
    percentLabel->setFont(font(45, true));
    percentLabel->setTextColor(kOrange);
    baiFenHaoFixLabel->setFont(font(25, true));
    baiFenHaoFixLabel->setTextColor(kOrange);

    scsqLabel->setText(textOf(p.timeLimit));
    scsqLabel->setTextColor(kDark);
    scsqLabel->setFont(font(20));
    for (auto& l : {qiXianFixLabel, qiXian_TianFixLabel}) {
        l->setTextColor(kGrey);
        l->setFont(font(20));
    }

    // Worked out in double, shown to the nearest cent.
    remainLabel->setText(project ? format(" %@ ", Money::roundedText(Money::Amount::of(remainingAmount(p)))) : "");
    remainLabel->setFont(font(16));
    remainLabel->setTextColor(kDark);
    for (auto& l : {totalSumLabel, zongE_yuanFixLabel, yuanLabel, startMoneyLabel}) {
        l->setFont(font(16));
        l->setTextColor(kGrey);
    }
    startNumMoneyLabel->setText(textOf(p.lowestAccount));
    startNumMoneyLabel->setFont(font(16));
    startNumMoneyLabel->setTextColor(kDark);

    investButton->setTitleColor(Color::white());
    investButton->titleLabel()->setFont(font(16));

    // The ring is made once per cell and reused on every fill; inserting it at index 0 keeps the
    // rate labels above it.
    if (!closedIndicator) {
        // It sits 10 above the top of the ring view and is sized by cellHeight, not cellWidth;
        // layoutSubviews centres the rate stack on this frame.
        closedIndicator = make<ProgressRing>(Rect(0, -10, A::cellHeight(200), A::cellHeight(200)), ProgressRing::Style::Closed);
        closedIndicator->setBackgroundColor(Color::clear());
        closedIndicator->trackColor = kGrey;
        closedIndicator->arcColor = kOrange;
        closedIndicator->arcWidth = 5;
        closedIndicator->radiusPercent = 0.5;
        closedIndicator->loadIndicator();
        cirleImageView->insertSubview(closedIndicator, 0);
    }
    std::weak_ptr<ProgressRing> ring = closedIndicator;
    // The progress is applied on a later run-loop turn; the weak reference skips the update if the
    // ring has been freed by then.
    RunLoop::main().post([ring, rate] {
        if (auto r = ring.lock()) r->update(100, rate);
    });
    layoutSubviews();
}

void KT_DataShowTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Nothing is placed until loadFromNib has made the title and the constraints.
    if (!titleLabel || !top) return;
    double w = bounds().width();
    double y = title_circleConstraint->constant;
    titleLabel->setFrame(Rect(15, y, w - 30, 24));
    y = titleLabel->frame().maxY() + title_circleConstraint->constant;
    double ring = circleImageWidthConstraint->constant;
    // For example, a 200 ring in a cell 375 wide starts at x 87.5.
    cirleImageView->setFrame(Rect((w - ring) / 2, y, ring, circleImageHeightConstraint->constant));
    // The rate with its sign, its caption and the badge stand in the ring's
    // middle, the rate centred across it, so that none meets the ring.
    const double rateWidth = percentLabel->sizeThatFits(Size{}).width;
    const double signWidth = baiFenHaoFixLabel->sizeThatFits(Size{}).width;
    const double badgeHeight = AdaptiveClass::cellWidth(26);
    // With both gaps 5 and a badge 26 high, the stack is 114; in a 200 ring offset by -10, the
    // rate starts at 33.
    const double stack = 54 + xuXian_baiFenBiMarginConstraint->constant + 24 + baiFenBi_nianHuaShouYiMarginConstraint->constant + badgeHeight;
    const double ringSide = closedIndicator ? closedIndicator->frame().height() : ring;
    const double rateY = (closedIndicator ? closedIndicator->frame().y() : 0) + (ringSide - stack) / 2;
    // The rate and its sign are centred together: a rate 100 wide and a sign 20 wide in a 200 ring
    // put the rate at x 40.
    percentLabel->setFrame(Rect((ring - rateWidth - signWidth) / 2, rateY, rateWidth, 54));
    baiFenHaoFixLabel->setFrame(Rect(percentLabel->frame().maxX(), rateY + 18, 30, 30));
    nhsyLabel->setFrame(Rect(0, percentLabel->frame().maxY() + xuXian_baiFenBiMarginConstraint->constant, ring, 24));
    // The badge as wide as its texts need.
    const Rect award = baifenLabel->frame();
    baifenLabel->setFrame(Rect(award.x(), award.y(), std::max(AdaptiveClass::cellWidth(87 - award.x()), baifenLabel->sizeThatFits(Size{}).width), award.height()));
    // The badge is at least a scaled 87 wide, grows with the award label's right edge plus half of
    // the "加送" inset, and is centred in the ring.
    const double badgeWidth = std::max(AdaptiveClass::cellWidth(87), baifenLabel->frame().maxX() + jiaSongLabel_->frame().x() / 2);
    jiaImage->setFrame(Rect((ring - badgeWidth) / 2, nhsyLabel->frame().maxY() + baiFenBi_nianHuaShouYiMarginConstraint->constant, badgeWidth, badgeHeight));
    y = cirleImageView->frame().maxY() + yuan_circleConstraint->constant;
    // The row below the ring splits the width less 30 into three equal columns; on a width of 375,
    // each is 115.
    double col = (w - 30) / 3;
    qiXianFixLabel->setFrame(Rect(15, y, col, 20));
    // Each value takes a share of its column, with its unit after it: term 60/40, amount 80/20,
    // minimum 70/30. A value wider than its share pushes its unit to the right.
    scsqLabel->setFrame(Rect(15, y + 22, col * 0.6, 22));
    qiXian_TianFixLabel->setFrame(Rect(15 + col * 0.6, y + 22, col * 0.4, 22));
    totalSumLabel->setFrame(Rect(15 + col, y, col, 20));
    // The amount still open shows whole, its unit after it.
    remainLabel->setFrame(Rect(15 + col, y + 22, std::max(col * 0.8, remainLabel->sizeThatFits(Size{}).width), 22));
    zongE_yuanFixLabel->setFrame(Rect(remainLabel->frame().maxX(), y + 22, col * 0.2, 22));
    startMoneyLabel->setFrame(Rect(15 + 2 * col, y, col, 20));
    startNumMoneyLabel->setFrame(Rect(15 + 2 * col, y + 22, std::max(col * 0.7, startNumMoneyLabel->sizeThatFits(Size{}).width), 22));
    yuanLabel->setFrame(Rect(startNumMoneyLabel->frame().maxX(), y + 22, col * 0.3, 22));
    // The button comes below both text rows, which take 44 together, after the scaled gap, and is
    // as wide as the three columns.
    y += 44 + ljtz_qtjeConstraint->constant;
    investButton->setFrame(Rect(15, y, w - 30, investBtnConstraint->constant));
}
