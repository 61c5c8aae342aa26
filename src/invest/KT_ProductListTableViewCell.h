#pragma once
// One row of the product list: the project's name (a fire icon for newcomer
// projects), its base annual rate with an extra-rate badge, its term and minimum
// investment, and a ring showing how far it is funded with the percentage inside.
// Made from the interface file "KT_ProductListTableViewCell"; the list registers
// it under "dataCell".
//
// The fonts and colours no record changes are set once, when the row is made. A
// fill sets the texts, colours and visibilities a record decides, each only where
// the record's value differs from the one the row shows (a row refilled with the
// same project, as after a pull, changes nothing); a reused row never keeps
// anything of the record it showed before. The ring's progress is drawn on the
// next turn of the main run loop.
#include <memory>
#include <string>

#include "components/ProgressRing.h"
#include "invest/InvestCenter.h"
#include "invest/LayoutInputs.h"
#include "uikit/Button.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_ProductListTableViewCell : public TableViewCell {
public:
    // The row height: cellHeight 106 plus 20 points.
    static double getProductCellHeight();

    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;
    void setInvestCenter(InvestCenter record);  // taken over
    const InvestCenter& investCenter() const { return investCenter_; }
    void layoutSubviews() override;

    // The text the ring's label shows for a progress, and whether the project
    // counts as fully funded: both follow the unrounded progress, so 99.6 reads
    // "99%" on an open (orange) ring and only 100 or more is full (grey).
    static std::string percentText(double schedule);
    static bool isFull(double schedule) { return schedule >= 100; }

    // Outlets.
    std::shared_ptr<Button> name;
    std::shared_ptr<ImageView> fireImageView;
    std::shared_ptr<Label> scheduleLabel;  // the base annual rate
    std::shared_ptr<Label> nianHuaShouYiFixLabel;
    std::shared_ptr<Label> baiFenHaoFixLabel;
    std::shared_ptr<ImageView> jiaImage;
    std::shared_ptr<Label> jiashouyiLabel;
    std::shared_ptr<Label> qxLabel;
    std::shared_ptr<Label> qxFixLabel;
    std::shared_ptr<Label> yuanLabel;
    std::shared_ptr<Label> qiTouFixLabel;
    std::shared_ptr<Label> anQiFuXiFixLabel;
    std::shared_ptr<ImageView> lineImageView;
    std::shared_ptr<View> circleView;
    std::shared_ptr<ProgressRing> closedIndicator;
    std::shared_ptr<Label> closeLabel;  // inside the ring
    ConstraintPtr imageViewWidthCon, imageViewHeightCon, imageViewLeftMarginCon, imageViewTopMarginCon, fireWidthCon,
        fireHeightCon, aNameBtnTopCon, space, jiaimageHight, jiaImageWidth;

private:
    void fitBadge();
    InvestCenter investCenter_;
    bool filled_ = false;  // the row shows a record (before the first fill its texts are empty)
    LayoutInputs<12> placedFor_;  // the width and the constraints the parts were placed for
    // The width, the card height and the count of constraint changes the parts were
    // last placed at: while they hold, not even the constraints need reading.
    LayoutInputs<3> placedAt_;
    std::shared_ptr<Label> plusLabel_;
};
