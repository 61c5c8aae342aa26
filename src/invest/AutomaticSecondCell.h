#pragma once
// AutomaticSecondCell: the amount row of the older automatic-bidding page (reuse
// identifier "secondCell"): three stacked panels, "余额全部投资" with its switch,
// "单笔最高限额" with its field (placeholder "不限") and "保留金额" with its field
// (placeholder "0"). Built in code; the page fills the controls, hangs its
// actions on them and reads them back when it saves.
#include <memory>
#include <string>

#include "uikit/Controls.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"
#include "uikit/TextField.h"

class AutomaticSecondCell : public TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "secondCell";
    using TableViewCell::TableViewCell;
    void didMake() override;

    std::shared_ptr<ImageView> firstView;    // "余额全部投资" and onSwitch
    std::shared_ptr<Label> firstLabel;
    std::shared_ptr<Switch> onSwitch;
    std::shared_ptr<ImageView> secondView;   // "单笔最高限额"
    std::shared_ptr<Label> secondLabel;
    std::shared_ptr<TextField> secondField;
    std::shared_ptr<ImageView> thirdView;    // "保留金额"
    std::shared_ptr<Label> thirdLabel;
    std::shared_ptr<TextField> thirdField;

    std::string className() const override { return "AutomaticSecondCell"; }
};
