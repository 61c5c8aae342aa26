#pragma once
// The caption row of a project's investor list. Made from the interface file
// "KT_InvestmentRecordHeaderCell".
#include <memory>
#include <string>

#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_InvestmentRecordHeaderCell : public TableViewCell {
public:
    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;
    void layoutSubviews() override;

    std::shared_ptr<Label> touZiRenOrTouZiShiJianLabel;  // investor and time
    std::shared_ptr<Label> jinELabel;                    // amount
};
