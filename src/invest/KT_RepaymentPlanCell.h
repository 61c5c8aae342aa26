#pragma once
// A row of the repayment plan: instalment number, day, total, principal and
// interest in five columns. Made from the interface file "KT_RepaymentPlanCell";
// the page fills every label's text, colour and alignment on each use.
#include <memory>
#include <string>

#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_RepaymentPlanCell : public TableViewCell {
public:
    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;
    void layoutSubviews() override;

    std::shared_ptr<Label> periods, repaymentDate, repaymentAmount, repaymentMoney, repaymentInterest;
    ConstraintPtr leftLeadingConstraint, qiShuWidthConstraint, qishu_huanKuanRiQiSpaceConstrailt, huanKuanRiQiWidthConstraint,
        huanKuanZhongEWidthConstraint, huanKuanBenJinWidthConstraint, rightTrailingConstraint;
};
