#pragma once
// OlderRecordCell: what the rows of the older record lists (fund movements,
// repayments) open with: the grey RGB(238,238,238) row and, at its top left, the
// 16-point "dot.png" marker; the row's first line of labels follows it.
#include <memory>

#include "uikit/ImageView.h"
#include "uikit/TableViewCell.h"

class OlderRecordCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    void didMake() override;

    std::shared_ptr<ImageView> leftImageView;
};
