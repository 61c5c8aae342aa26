#pragma once
// A row of the older fund records: the kind of movement and its time, the signed
// amount with the balance after it, and the remark without its tags. Money in
// (sign 1) shows "+" in orange, anything else "-" in green.
#include <memory>
#include <string>

#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "ui/MoneyRecord.h"
#include "wallet/OlderRecordCell.h"

class MoneyRecordCell : public OlderRecordCell {
public:
    using OlderRecordCell::OlderRecordCell;
    void didMake() override;

    std::shared_ptr<Label> statusLabel;
    std::shared_ptr<Label> DateLabel;
    std::shared_ptr<ImageView> moneyRewardImage;
    std::shared_ptr<Label> moneyLabel;
    std::shared_ptr<Label> ableMoneyLabel;
    std::shared_ptr<Label> ableLabel;
    std::shared_ptr<ImageView> remarkImage;
    std::shared_ptr<Label> remarkLabel;
    std::shared_ptr<Label> contentLabel;
    MoneyRecord moneyRecord;

    void setMoneyRecord(const MoneyRecord& record);
    // The text with every "<...>" removed; a "<" with no ">" after it stays, with
    // what follows it.
    static std::string handleStringWithString(const std::string& text);
    std::string className() const override { return "MoneyRecordCell"; }
};
