#pragma once
// InvestRecordCell: a row of the older investment list, three stacked panels
// for one investment: the project's name and the amount invested ("￥%@"); the
// project's total ("项目金额 ￥%@") and the annual rate ("年利率 %@%%"); the time
// invested ("yyyy-MM-dd HH:mm:ss", device time zone) and the project's state.
// Built in code (reuse identifier "cell"). Every fill sets all six texts, so a
// reused row keeps nothing of its previous investment; a missing time shows as
// nothing.
#include <memory>
#include <string>

#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"
#include "ui/InvestRecord.h"

class InvestRecordCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    void didMake() override;

    const InvestRecord& invest() const { return invest_; }
    void setInvest(const InvestRecord& invest);

    std::shared_ptr<ImageView> nameImage;
    std::shared_ptr<Label> nameLabel;
    std::shared_ptr<Label> moneyLabel;
    std::shared_ptr<ImageView> midleImage;
    std::shared_ptr<Label> borrowAccountLabel;
    std::shared_ptr<Label> aprLabel;
    std::shared_ptr<ImageView> dataImage;
    std::shared_ptr<Label> dataLabel;
    std::shared_ptr<Label> statusLabel;

    std::string className() const override { return "InvestRecordCell"; }

private:
    InvestRecord invest_;
};
