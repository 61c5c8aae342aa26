#pragma once
// The switch row of automatic investment: a caption and the on/off switch. Made
// from the interface file "KT_ZidongTouziOneCell".
#include <memory>
#include <string>

#include "uikit/Controls.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_ZidongTouziOneCell : public TableViewCell {
public:
    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;
    void layoutSubviews() override;

    std::shared_ptr<Label> label;
    std::shared_ptr<Switch> onSwitch;
};
