#pragma once
// MyRedPackerCheckDetailCell1: a titled value row of the red-packet family that
// no page creates: the picture "input_middle.png" across the row holding a name
// on the left and a value on the right. It has no setter for data.
#include <memory>

#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class MyRedPackerCheckDetailCell1 : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    void didMake() override;

    std::shared_ptr<Label> nameLabel();
    std::shared_ptr<Label> limitLabel();
    std::shared_ptr<ImageView> aImageView();

    std::string className() const override { return "MyRedPackerCheckDetailCell1"; }

private:
    std::shared_ptr<Label> nameLabel_, limitLabel_;
    std::shared_ptr<ImageView> aImageView_;
};
