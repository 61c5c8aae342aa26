#pragma once
// The orange top row of the product detail: the base annual rate with its award
// badge, the term, the minimum investment, the total and the amount still open,
// and a bar showing how far the project is funded. Made from the interface file
// "KT_ProductDetailTopCell"; the row takes no touches at all.
//
// Amounts and the term are shown exactly as the service sends them. The bar's
// width follows the funded share, held between 0 and 100 % so it never leaves
// the row; the award badge shows whenever there is an award rate above zero.
#include <memory>
#include <string>

#include "invest/InvestDetail.h"
#include "invest/LayoutInputs.h"
#include "uikit/Controls.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_ProductDetailTopCell : public TableViewCell {
public:
    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;
    void layoutSubviews() override;

    // Keeps the record (null: the page has none yet) and draws it.
    void setInvestDetail(const InvestDetailPtr& detail);
    InvestDetailPtr investDetail;

    // The filled part of the bar, sized by sliderViewWidthCon and sliderViewHeightCon.
    std::shared_ptr<View> sliderView() const { return sliderView_; }

    // Value labels.
    std::shared_ptr<Label> percentLabel, deadlineLabel, startMoneyLabel, sumMoneyLabel, residueLabel, jiaShouyiLabel;
    // Captions.
    std::shared_ptr<Label> nianHuaShouYiFixLabel, baiFenHaoFixLabel, qiXianFixLabel, tianFixLabel, yuanQiGouFixLabel,
        zongJinEFixLabel, yuanFixLabel, lastYuanFixLabel, shengYuKeTouFixLabel;
    std::shared_ptr<ImageView> lineFixImageView, jiaImage;
    std::shared_ptr<Slider> progressBar;
    ConstraintPtr nianHuaShouYi_topHeightCon, baiFenHao_nianHuaShouYiCon, tian_baiFenHaoHeightCon, slider_tianHeightCon,
        lastYuan_sliderHeightCon, sliderViewHeightCon, sliderViewWidthCon, spacea, imageHight, imageimagewidth, space22;

private:
    LayoutInputs<16> laidOutFor_;
    std::shared_ptr<View> sliderView_;
    std::shared_ptr<Label> plusLabel_;
};
