#pragma once
// The row of the product detail's action button. Made from the interface file
// "KT_PDetailSubscribeCell"; the page sets the button's title and action.
#include <memory>
#include <string>

#include "invest/LayoutInputs.h"
#include "uikit/Button.h"
#include "uikit/TableViewCell.h"

class KT_PDetailSubscribeCell : public TableViewCell {
public:
    // The row's height: cellHeight 20 plus cellHeight 48.
    static double getKT_PDetailSubscribeCell();

    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;
    void layoutSubviews() override;

    std::shared_ptr<Button> subscribeBtn;
    ConstraintPtr btnTopConstraint, btnBottomConstraint;

private:
    LayoutInputs<4> laidOutFor_;  // content size and the two constraints
};
