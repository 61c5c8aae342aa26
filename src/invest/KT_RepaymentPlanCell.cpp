/*
 * Builds the five centred column labels and seven named width constants of a plan row in code.
 * awakeFromNib scales the constants to the device, and layoutSubviews lays the columns out from
 * left to right with them. The constants are all 0 until awakeFromNib runs, so the columns only
 * get a width after it.
 */
#include "invest/KT_RepaymentPlanCell.h"

#include "ui/AdaptiveClass.h"

void KT_RepaymentPlanCell::loadFromNib(const std::string&) {
    periods = make<Label>(Rect());
    repaymentDate = make<Label>(Rect());
    repaymentAmount = make<Label>(Rect());
    repaymentMoney = make<Label>(Rect());
    repaymentInterest = make<Label>(Rect());
    // Every column is centred and added in reading order: number, date, total, principal,
    // interest.
    for (auto& l : {periods, repaymentDate, repaymentAmount, repaymentMoney, repaymentInterest}) {
        l->setTextAlignment(TextAlignment::Center);
        contentView()->addSubview(l);
    }
    auto c = [](const char* name) { return std::make_shared<LayoutConstraint>(name, 0); };
    leftLeadingConstraint = c("leftLeadingConstraint");
    qiShuWidthConstraint = c("qiShuWidthConstraint");
    qishu_huanKuanRiQiSpaceConstrailt = c("qishu_huanKuanRiQiSpaceConstrailt");
    huanKuanRiQiWidthConstraint = c("huanKuanRiQiWidthConstraint");
    huanKuanZhongEWidthConstraint = c("huanKuanZhongEWidthConstraint");
    huanKuanBenJinWidthConstraint = c("huanKuanBenJinWidthConstraint");
    rightTrailingConstraint = c("rightTrailingConstraint");
}

void KT_RepaymentPlanCell::awakeFromNib() {
    leftLeadingConstraint->setConstant(AdaptiveClass::cellWidth(30));
    qiShuWidthConstraint->setConstant(AdaptiveClass::cellWidth(40));
    // The gap between number and date is 0 at every scale, so the two columns touch.
    qishu_huanKuanRiQiSpaceConstrailt->setConstant(AdaptiveClass::cellWidth(0));
    huanKuanRiQiWidthConstraint->setConstant(AdaptiveClass::cellWidth(84));
    huanKuanZhongEWidthConstraint->setConstant(AdaptiveClass::cellWidth(84));
    huanKuanBenJinWidthConstraint->setConstant(AdaptiveClass::cellWidth(84));
    rightTrailingConstraint->setConstant(AdaptiveClass::cellWidth(10));
}

void KT_RepaymentPlanCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Layout can come before loadFromNib has built the labels; without them there is nothing to
    // place.
    if (!periods) return;
    Rect b = contentView()->bounds();
    // x runs from the left margin across the fixed-width columns; interest takes whatever width is
    // left.
    double x = leftLeadingConstraint->constant;
    periods->setFrame(Rect(x, 0, qiShuWidthConstraint->constant, b.height()));
    x += qiShuWidthConstraint->constant + qishu_huanKuanRiQiSpaceConstrailt->constant;
    repaymentDate->setFrame(Rect(x, 0, huanKuanRiQiWidthConstraint->constant, b.height()));
    x += huanKuanRiQiWidthConstraint->constant;
    repaymentAmount->setFrame(Rect(x, 0, huanKuanZhongEWidthConstraint->constant, b.height()));
    x += huanKuanZhongEWidthConstraint->constant;
    repaymentMoney->setFrame(Rect(x, 0, huanKuanBenJinWidthConstraint->constant, b.height()));
    x += huanKuanBenJinWidthConstraint->constant;
    // Example with unscaled values: 30 + 40 + 0 + 84 + 84 + 84 puts interest at x 322, and a
    // 375-wide row leaves it 375 − 10 − 322 = 43 wide. A row narrower than the fixed columns
    // clamps interest to 0 rather than giving it a negative width.
    repaymentInterest->setFrame(Rect(x, 0, std::max(0.0, b.width() - rightTrailingConstraint->constant - x), b.height()));
}
