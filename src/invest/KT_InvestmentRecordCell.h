#pragma once
// One investment of a project's investor list: who, when and how much. Made from
// the interface file "KT_InvestmentRecordCell". Every fill sets all three texts
// (a missing time shows empty), so a reused row keeps nothing of its last record.
#include <memory>
#include <string>

#include "invest/Invest.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_InvestmentRecordCell : public TableViewCell {
public:
    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;
    void layoutSubviews() override;

    void setInvest(const Invest& record);
    Invest invest;

    std::shared_ptr<Label> userNameLabel, createDateLabel, successMoneyLabel;
    ConstraintPtr yongHuMing_topMarginConstraint, shiJian_yongHuMingMarginConstraint;
};
