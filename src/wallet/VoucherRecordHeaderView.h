#pragma once
// The section header of the older top-up records: "累计充值", the total in
// orange, and "元", on white.
#include <memory>

#include "uikit/Label.h"
#include "uikit/View.h"

class VoucherRecordHeaderView : public View {
public:
    using View::View;
    void didMake() override;

    std::shared_ptr<Label> totalRechargeLabel();
    std::shared_ptr<Label> sumMoneyLabel();
    std::shared_ptr<Label> yuanLabel();

    std::string className() const override { return "VoucherRecordHeaderView"; }

private:
    std::shared_ptr<Label> totalRechargeLabel_, sumMoneyLabel_, yuanLabel_;
};
