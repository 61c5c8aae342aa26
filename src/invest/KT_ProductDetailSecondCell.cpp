/*
 * Builds the terms card in code: four caption and value label pairs in a white framed box on a
 * grey row, all placed by hand in layoutSubviews. The interest and guarantee values are fixed
 * texts set once in awakeFromNib. setAModel writes only the repayment method and the publish time.
 * Given null, it falls back to an empty record, so a reused row never keeps an old record's texts.
 */
#include "invest/KT_ProductDetailSecondCell.h"

#include "foundation/Dates.h"
#include "invest/ObjectText.h"
#include "ui/AdaptiveClass.h"
#include "uikit/Screen.h"

namespace {
const Color kGreyText = Color::rgb(102, 102, 102);

std::shared_ptr<Label> label(const std::string& text = "") {
    auto l = make<Label>(Rect());
    l->setText(text);
    return l;
}

// Every constraint starts at zero; awakeFromNib gives the real constants, so it has to run after
// loadFromNib.
ConstraintPtr constraint(const char* name) { return std::make_shared<LayoutConstraint>(name, 0); }
}  // namespace

std::string KT_ProductDetailSecondCell::getPublishTimeBy(const Value& millis) {
    // A nil value or an empty text leaves the line blank instead of reaching the formatter.
    if (millis.isNil() || (millis.isString() && millis.rawString().empty())) return "";
    return Dates::formatMillis(millis.doubleValue(), "yyyy-MM-dd HH:mm:ss");
}

// Counted in cellHeight steps, the box below the 15 top margin is 50 of gaps plus 80 of lines, 130
// in all. That is exactly where the fourth line's trailing gap ends in layoutSubviews.
double KT_ProductDetailSecondCell::rowHeight() {
    // The card's top margin, then four lines with their gaps, a gap above the first and below the last.
    return AdaptiveClass::cellHeight(15) + 4 * AdaptiveClass::cellHeight(20) + 5 * AdaptiveClass::cellHeight(10);
}

void KT_ProductDetailSecondCell::loadFromNib(const std::string&) {
    auto content = contentView();
    back_View = make<View>(Rect());
    back_View->setBackgroundColor(Color::white());
    content->addSubview(back_View);
    jiXiFangShiFixLabel = label("计息方式:");
    jiXiFangShiContentLabel = label();
    ziJinBaoZhangFixLabel = label("资金保障:");
    ziJiinBaoZhangContentLabel = label();
    huanKuanFangShiFixLabel = label("还款方式:");
    huanKuanFangShiContentLabel = label();
    faBuShiJianFixLabel = label("发布时间:");
    faBuShiJianContentLabel = label();
    for (auto v : {jiXiFangShiFixLabel, jiXiFangShiContentLabel, ziJinBaoZhangFixLabel, ziJiinBaoZhangContentLabel,
                   huanKuanFangShiFixLabel, huanKuanFangShiContentLabel, faBuShiJianFixLabel, faBuShiJianContentLabel})
        back_View->addSubview(v);
    secondView_topConstraint = constraint("secondView_topConstraint");
    jiXiFangShi_secondViewConstraint = constraint("jiXiFangShi_secondViewConstraint");
    ziJinBaoZhang_jiXiFangShiConstraint = constraint("ziJinBaoZhang_jiXiFangShiConstraint");
    huaunKuanFangShi_ziJinBaoZhangConstraint = constraint("huaunKuanFangShi_ziJinBaoZhangConstraint");
    faBuShiJian_huanKuanFangShiConstraint = constraint("faBuShiJian_huanKuanFangShiConstraint");
    wangzhie = constraint("wangzhie");
}

void KT_ProductDetailSecondCell::awakeFromNib() {
    secondView_topConstraint->setConstant(AdaptiveClass::cellHeight(15));
    for (auto& c : {jiXiFangShi_secondViewConstraint, ziJinBaoZhang_jiXiFangShiConstraint,
                    huaunKuanFangShi_ziJinBaoZhangConstraint, faBuShiJian_huanKuanFangShiConstraint, wangzhie})
        c->setConstant(AdaptiveClass::cellHeight(10));
    contentView()->setBackgroundColor(Color::rgb(245, 245, 245));
    back_View->layer().borderWidth = 1;
    back_View->layer().borderColor = Color::rgb(219, 219, 219);
    // What no record changes: set once, here.
    for (auto& l : {jiXiFangShiFixLabel, jiXiFangShiContentLabel, ziJinBaoZhangFixLabel, ziJiinBaoZhangContentLabel,
                    huanKuanFangShiFixLabel, huanKuanFangShiContentLabel, faBuShiJianFixLabel, faBuShiJianContentLabel}) {
        l->setFont(AdaptiveClass::ultimateEditionBySize(16, false));
        l->setTextColor(kGreyText);
    }
    jiXiFangShiContentLabel->setText("满标审核当天计息");
    ziJiinBaoZhangContentLabel->setText("本息担保");
    // Drawing the empty record here gives a fresh row its zero-state texts before any detail
    // arrives.
    setAModel(nullptr);
}

void KT_ProductDetailSecondCell::setAModel(const InvestDetailPtr& model) {
    aModel = model;
    // Null maps to InvestDetail::empty(), so the labels below always have fields to read.
    const InvestDetail& d = model ? *model : InvestDetail::empty();
    setObjectText(*huanKuanFangShiContentLabel, d.styleName);
    faBuShiJianContentLabel->setText(getPublishTimeBy(d.verifyTime));
}

void KT_ProductDetailSecondCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!back_View) return;
    Rect b = contentView()->bounds();
    // Frames are redone only when the row size, the screen width or the two constants they use
    // differ from the last layout.
    if (!laidOutFor_.changed({b.width(), b.height(), Screen::width(), secondView_topConstraint->constant,
                              jiXiFangShi_secondViewConstraint->constant}))
        return;
    const double top = secondView_topConstraint->constant;
    back_View->setFrame(Rect(10, top, b.width() - 20, b.height() - top));
    const double line = AdaptiveClass::cellHeight(20);
    const double captionWidth = 80;
    // Label frames are in the box's coordinates, so the first line starts one gap below the box's
    // top.
    double y = jiXiFangShi_secondViewConstraint->constant;
    const std::shared_ptr<Label> rows[][2] = {{jiXiFangShiFixLabel, jiXiFangShiContentLabel},
                                              {ziJinBaoZhangFixLabel, ziJiinBaoZhangContentLabel},
                                              {huanKuanFangShiFixLabel, huanKuanFangShiContentLabel},
                                              {faBuShiJianFixLabel, faBuShiJianContentLabel}};
    for (auto& row : rows) {
        row[0]->setFrame(Rect(10, y, captionWidth, line));
        // Values start right of the 80-point caption, at 90, and are as wide as the row less 120.
        // That leaves 10 inside the box's right edge, matching the 10 on its left.
        row[1]->setFrame(Rect(10 + captionWidth, y, b.width() - 40 - captionWidth, line));
        // Each line moves y on by cellHeight(20) plus a cellHeight(10) gap. Starting at 10 in
        // those steps, the lines sit at 10, 40, 70 and 100.
        y += line + AdaptiveClass::cellHeight(10);
    }
}
