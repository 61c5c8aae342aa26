#pragma once
// The terms row of the product detail: how interest is counted, the guarantee,
// the repayment method and the publish time, in a framed box. Made from the
// interface file "KT_ProductDetailSecondCell".
#include <memory>
#include <string>

#include "invest/InvestDetail.h"
#include "invest/LayoutInputs.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_ProductDetailSecondCell : public TableViewCell {
public:
    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;
    void layoutSubviews() override;

    // Keeps the record (null: none yet) and draws it.
    void setAModel(const InvestDetailPtr& model);
    InvestDetailPtr aModel;

    // Milliseconds since 1970 (a text or a number) as "yyyy-MM-dd HH:mm:ss" in the
    // device's time zone; a missing time gives "" rather than 1970-01-01.
    static std::string getPublishTimeBy(const Value& millis);
    // The row's height: its card holds the four lines whole at every width.
    static double rowHeight();

    std::shared_ptr<Label> jiXiFangShiFixLabel, jiXiFangShiContentLabel;
    std::shared_ptr<Label> ziJinBaoZhangFixLabel, ziJiinBaoZhangContentLabel;
    std::shared_ptr<Label> huanKuanFangShiFixLabel, huanKuanFangShiContentLabel;
    std::shared_ptr<Label> faBuShiJianFixLabel, faBuShiJianContentLabel;
    std::shared_ptr<View> back_View;
    ConstraintPtr secondView_topConstraint, jiXiFangShi_secondViewConstraint, ziJinBaoZhang_jiXiFangShiConstraint,
        huaunKuanFangShi_ziJinBaoZhangConstraint, faBuShiJian_huanKuanFangShiConstraint, wangzhie;

private:
    LayoutInputs<5> laidOutFor_;  // content size, screen width, the two constraints the frames use
};
