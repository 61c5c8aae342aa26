#pragma once
// Row 1 of the home page: the featured project as a card. Its name, a ring
// around its base annual rate (the ring shows that rate out of 100), an
// extra-rate badge, its term, the amount still open for investment, its minimum
// investment and the invest button that the page wires to its investAction.
// Made from the interface file "KT_DataShowTableViewCell".
//
// With no project (before the first answer, or an answer without one) the card
// shows no figures and an empty ring. The ring's arc is drawn on the next turn
// of the main run loop.
#include <memory>
#include <string>

#include "components/ProgressRing.h"
#include "invest/HomePageSecondModel.h"
#include "uikit/Button.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_DataShowTableViewCell : public TableViewCell {
public:
    // 4 × cellHeight 16 + cellHeight 48 + cellWidth 200 + 80 points.
    static double getDataShowTableViewCellHeight();
    // The amount still open: account × (1 − schedule / 100), never below 0.
    static double remainingAmount(const HomePageSecondModel& project);

    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;
    void setSecondModel(std::shared_ptr<HomePageSecondModel> project);
    std::shared_ptr<HomePageSecondModel> secondModel() const { return secondModel_; }
    void layoutSubviews() override;

    // Outlets.
    std::shared_ptr<Label> titleLabel, percentLabel, baiFenHaoFixLabel, nhsyLabel, baifenLabel, scsqLabel, qiXianFixLabel,
        qiXian_TianFixLabel, remainLabel, totalSumLabel, zongE_yuanFixLabel, startNumMoneyLabel, startMoneyLabel, yuanLabel;
    std::shared_ptr<ImageView> jiaImage;
    std::shared_ptr<Button> investButton;
    std::shared_ptr<ImageView> cirleImageView;
    std::shared_ptr<ProgressRing> closedIndicator;  // made on the first fill
    ConstraintPtr qiXian_xuXianMarginConstraint, xuXian_baiFenBiMarginConstraint, baiFenBi_nianHuaShouYiMarginConstraint,
        nianHuaShouYi_circleConstraint, title_circleConstraint, yuan_circleConstraint, circleImageWidthConstraint,
        circleImageHeightConstraint, investBtnConstraint, ljtz_qtjeConstraint, bottom_ljtzConstraint, top, kuadu, gdu, rrrrrr;

private:
    std::shared_ptr<HomePageSecondModel> secondModel_;
    std::shared_ptr<Label> jiaSongLabel_;
};
