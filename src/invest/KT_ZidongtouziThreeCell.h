#pragma once
// The form row of automatic investment: the largest amount one automatic
// investment may take, the transaction password and the save button. Made from
// the interface file "KT_ZidongtouziThreeCell".
#include <memory>
#include <string>

#include "uikit/Button.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"
#include "uikit/TextField.h"

class KT_ZidongtouziThreeCell : public TableViewCell {
public:
    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;
    void layoutSubviews() override;

    std::shared_ptr<ImageView> inputImage, iconImage;
    std::shared_ptr<Label> label;
    std::shared_ptr<TextField> moneyLabel;  // the per-investment maximum
    std::shared_ptr<TextField> passTF;      // the transaction password
    std::shared_ptr<Button> saveButton;
    ConstraintPtr MOneyTf, imageHight, jiayiHight, image2hight, buttonhight, iconImagehight, iconImageWight;
};
