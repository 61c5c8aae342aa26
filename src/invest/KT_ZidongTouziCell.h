#pragma once
// A project row of automatic investment (type, rate, term, share, repayment,
// minimum, amount and a choice button). The page registers it under "TouziCell"
// but builds no row with it. Made from the interface file "KT_ZidongTouziCell".
#include <memory>
#include <string>

#include "uikit/Button.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_ZidongTouziCell : public TableViewCell {
public:
    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;

    std::shared_ptr<ImageView> BigImage, iconImage;
    std::shared_ptr<Label> touziLabel, nianhuaLabel, timeLabel, BIliLabel, HuanKuanLabel, QitouLabel, MoneyLabel;
    std::shared_ptr<Button> ChoiceButton;
    ConstraintPtr imageHight, iamgeWight, bigImageHight, imageTop, timetop, ViewHight, spceTouzi, sapceTime, butoonSpace, spce,
        apce, buttonWight, hightButton, buttonHight;
};
