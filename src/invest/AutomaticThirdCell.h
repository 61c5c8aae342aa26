#pragma once
// AutomaticThirdCell: the conditions row of the older automatic-bidding page
// (reuse identifier "thirdCell"): three panels each with a range from a lower
// to an upper field ("年利率范围" in %, "奖励范围" in %, "项目期限" in 天) and a
// tall panel "还款方式" with a switch for each repayment method ("月付息",
// "等本付息", "到期本息"). The range fields are centred and have no placeholder.
// Built in code; the page fills and reads the controls.
#include <memory>
#include <string>

#include "uikit/Controls.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"
#include "uikit/TextField.h"

class AutomaticThirdCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "thirdCell";
    using TableViewCell::TableViewCell;
    void didMake() override;

    // Annual rate.
    std::shared_ptr<ImageView> firstView;
    std::shared_ptr<Label> firstLabel;
    std::shared_ptr<TextField> oneField;   // lower
    std::shared_ptr<Label> oneLabel;       // "至"
    std::shared_ptr<TextField> twoField;   // upper
    std::shared_ptr<Label> twoLabel;       // "%"
    // Reward.
    std::shared_ptr<ImageView> secondView;
    std::shared_ptr<Label> secondLabel;
    std::shared_ptr<TextField> threeField;
    std::shared_ptr<Label> threeLabel;
    std::shared_ptr<TextField> fourField;
    std::shared_ptr<Label> fourLabel;
    // Term.
    std::shared_ptr<ImageView> thirdView;
    std::shared_ptr<Label> thirdLabel;
    std::shared_ptr<TextField> fiveField;
    std::shared_ptr<Label> fiveLabel;
    std::shared_ptr<TextField> sixField;
    std::shared_ptr<Label> sixLabel;
    // Repayment methods.
    std::shared_ptr<ImageView> fourthView;
    std::shared_ptr<Label> fourthLabel;
    std::shared_ptr<ImageView> oneImage;   // dividers
    std::shared_ptr<ImageView> twoImage;
    std::shared_ptr<Label> topLabel;       // "月付息"
    std::shared_ptr<Label> midleLabel;     // "等本付息"
    std::shared_ptr<Label> bottomLabel;    // "到期本息"
    std::shared_ptr<Switch> oneSwitch;
    std::shared_ptr<Switch> twoSwitch;
    std::shared_ptr<Switch> threeSwitch;

    std::string className() const override { return "AutomaticThirdCell"; }
};
