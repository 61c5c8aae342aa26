#pragma once
// MyRedPackerCell: a text row of the older red-packet centre, built in code
// (50 high): a title on the left, an orange value on the right and "元" after
// it. The views are made on first use; the page adds the ones a row shows.
#include <memory>

#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class MyRedPackerCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    void didMake() override;

    std::shared_ptr<ImageView> aImageView();      // across the row, never given a picture
    std::shared_ptr<Label> nameLabel();           // the row's title
    std::shared_ptr<Label> limitLabel();          // the value
    std::shared_ptr<Label> yuanLabel();           // "元"
    std::shared_ptr<ImageView> rightImageView();  // no row uses it

    std::string className() const override { return "MyRedPackerCell"; }

private:
    std::shared_ptr<ImageView> aImageView_, rightImageView_;
    std::shared_ptr<Label> nameLabel_, limitLabel_, yuanLabel_;
};
