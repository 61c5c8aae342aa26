#pragma once
// A row of the older repayment records: the instalment's amount, state and due
// date, the capital, interest and fee, and the project with "this/of" periods.
#include <memory>

#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "wallet/OlderRecordCell.h"
#include "wallet/ReturnMoney.h"

class ReturnMoneyCell : public OlderRecordCell {
public:
    using OlderRecordCell::OlderRecordCell;
    void didMake() override;

    std::shared_ptr<Label> waitTotalLabel;
    std::shared_ptr<Label> statusLabel;
    std::shared_ptr<Label> DateLabel;
    std::shared_ptr<ImageView> allMoneyImage;
    std::shared_ptr<Label> waitAccountLabel;
    std::shared_ptr<Label> waitInterestLabel;
    std::shared_ptr<Label> serviceChargeLabel;
    std::shared_ptr<ImageView> remarkImage;
    std::shared_ptr<Label> borrowNameLabel;
    std::shared_ptr<Label> periodsLabel;
    ReturnMoney returnMoney;

    void setReturnMoney(const ReturnMoney& record);
    std::string className() const override { return "ReturnMoneyCell"; }
};
