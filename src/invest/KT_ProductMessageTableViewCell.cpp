/*
 * Lays out four caption-over-text blocks of a project's description and predicts the row height
 * for the same texts. loadFromNib builds all labels and eleven spacing constraints in code, and
 * awakeFromNib gives each constraint an adapted 10. setDataDic styles the labels and fills the
 * texts from the map, and layoutSubviews stacks the blocks down from the top constraint.
 * getProductMessageTableViewCellHeightBy measures the texts without a cell, so its spacing has to
 * stay in step with layoutSubviews.
 */
#include "invest/KT_ProductMessageTableViewCell.h"

#include "ui/AdaptiveClass.h"
#include "uikit/Screen.h"

namespace {
// A missing key reads as an empty text.
std::string textFor(const KT_ProductMessageTableViewCell::Texts& texts, const char* key) {
    auto it = texts.find(key);
    return it == texts.end() ? "" : it->second;
}

// The measured height of a block's text: system font 16 at the screen width less 50.
double measured(const std::string& text) {
    // Subtracting 50 matches the 25-point margins on both sides in layoutSubviews, but only where
    // the content view is as wide as the screen.
    return TextMetrics::size(text, Font::system(16), Screen::width() - 50, 0).height;
}
}  // namespace

std::string KT_ProductMessageTableViewCell::shownText(const std::string& stored) {
    // Both spellings a described null can take are shown as empty.
    return stored == "(null)" || stored == "<null>" ? "" : stored;
}

void KT_ProductMessageTableViewCell::loadFromNib(const std::string&) {
    auto make_label = [](const std::string& text, bool multiLine) {
        auto l = make<Label>(Rect());
        l->setText(text);
        if (multiLine) l->setNumberOfLines(0);
        return l;
    };
    zaiWuRenXinXiFixLabel = make_label("债务人信息", false);
    zaiWuRenXinXiLabel = make_label("", true);
    xiangMuMiaoShuFixLabel = make_label("项目描述", false);
    xiangMuMiaoShuLabel = make_label("", true);
    ziJinYongTuFixLabel = make_label("资金用途", false);
    ziJinYongTuLabel = make_label("", true);
    huanKuanLaiYuanFixLabel = make_label("还款来源", false);
    huanKuanLaiYuanLabel = make_label("", true);
    for (auto& l : {zaiWuRenXinXiFixLabel, zaiWuRenXinXiLabel, xiangMuMiaoShuFixLabel, xiangMuMiaoShuLabel,
                    ziJinYongTuFixLabel, ziJinYongTuLabel, huanKuanLaiYuanFixLabel, huanKuanLaiYuanLabel})
        contentView()->addSubview(l);
    // Each constraint starts at 0 and gets its real value in awakeFromNib, so a layout before that
    // starts the first block at y 0.
    auto c = [](const char* name) { return std::make_shared<LayoutConstraint>(name, 0); };
    zaiWuRenXinXi_topConstraint = c("zaiWuRenXinXi_topConstraint");
    content_zaiWuRenXinXiConstraint = c("content_zaiWuRenXinXiConstraint");
    line_zaiWuXinXiConstraint = c("line_zaiWuXinXiConstraint");
    xiangMuMiaoShu_lineCon = c("xiangMuMiaoShu_lineCon");
    content_xiangMuMiaoShuCon = c("content_xiangMuMiaoShuCon");
    line_xiangMuMiaoShuCon = c("line_xiangMuMiaoShuCon");
    ziJinYongTu_lineCon = c("ziJinYongTu_lineCon");
    content_ziJinYongTuCon = c("content_ziJinYongTuCon");
    line_ziJinYongTuCon = c("line_ziJinYongTuCon");
    huanKuanLaiYuan_lineCon = c("huanKuanLaiYuan_lineCon");
    content_huanKuanLaiYuanCon = c("content_huanKuanLaiYuanCon");
}

void KT_ProductMessageTableViewCell::awakeFromNib() {
    // layoutSubviews reads only the top constraint, while the height function counts eleven
    // adapted 10-point gaps to match these eleven.
    for (auto& c : {zaiWuRenXinXi_topConstraint, content_zaiWuRenXinXiConstraint, line_zaiWuXinXiConstraint,
                    xiangMuMiaoShu_lineCon, content_xiangMuMiaoShuCon, line_xiangMuMiaoShuCon, ziJinYongTu_lineCon,
                    content_ziJinYongTuCon, line_ziJinYongTuCon, huanKuanLaiYuan_lineCon, content_huanKuanLaiYuanCon})
        c->setConstant(AdaptiveClass::cellHeight(10));
}

void KT_ProductMessageTableViewCell::setDataDic(const Texts& texts) {
    dataDic = texts;
    const Font f = AdaptiveClass::ultimateEditionBySize(16, false);
    const Color grey = Color::rgb(102, 102, 102);
    for (auto& l : {zaiWuRenXinXiFixLabel, xiangMuMiaoShuFixLabel, ziJinYongTuFixLabel, huanKuanLaiYuanFixLabel,
                    xiangMuMiaoShuLabel, ziJinYongTuLabel, huanKuanLaiYuanLabel, zaiWuRenXinXiLabel}) {
        // Fonts and colours are set on every fill, not once when the row is made.
        l->setFont(f);
        l->setTextColor(grey);
    }
    // This must follow the loop, which would otherwise turn the debtor text back to grey.
    zaiWuRenXinXiLabel->setTextColor(Color::rgb(181, 181, 181));
    zaiWuRenXinXiLabel->setText(shownText(textFor(texts, "debtMess")));
    xiangMuMiaoShuLabel->setText(shownText(textFor(texts, "content")));
    ziJinYongTuLabel->setText(shownText(textFor(texts, "useReason")));
    huanKuanLaiYuanLabel->setText(shownText(textFor(texts, "paymentSource")));
}

double KT_ProductMessageTableViewCell::getProductMessageTableViewCellHeightBy(const Texts& texts) {
    // An empty block counts as an adapted 20 and a filled one as its measured text height. Each
    // result then goes through cellHeight once more below.
    auto block = [&](const char* key, bool countsAsEmpty) {
        return countsAsEmpty ? AdaptiveClass::cellHeight(20) : measured(shownText(textFor(texts, key)));
    };
    const std::string debt = shownText(textFor(texts, "debtMess"));
    const std::string content = shownText(textFor(texts, "content"));
    const std::string use = shownText(textFor(texts, "useReason"));
    const std::string source = shownText(textFor(texts, "paymentSource"));
    double height = 11 * AdaptiveClass::cellHeight(10);
    height += AdaptiveClass::cellHeight(block("debtMess", debt.empty()));
    height += AdaptiveClass::cellHeight(block("content", content.empty()));
    height += AdaptiveClass::cellHeight(block("useReason", use.empty()));
    // A source of "0" names none.
    height += AdaptiveClass::cellHeight(block("paymentSource", source.empty() || source == "0"));
    return height + AdaptiveClass::cellHeight(80);
}

void KT_ProductMessageTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Before loadFromNib there are no labels to place.
    if (!zaiWuRenXinXiLabel) return;
    // Text runs from x 25 to 25 points short of the right edge.
    const double w = contentView()->bounds().width() - 50;
    const double caption = AdaptiveClass::cellHeight(20);
    double y = zaiWuRenXinXi_topConstraint->constant;
    const std::shared_ptr<Label> blocks[][2] = {{zaiWuRenXinXiFixLabel, zaiWuRenXinXiLabel},
                                                {xiangMuMiaoShuFixLabel, xiangMuMiaoShuLabel},
                                                {ziJinYongTuFixLabel, ziJinYongTuLabel},
                                                {huanKuanLaiYuanFixLabel, huanKuanLaiYuanLabel}};
    for (auto& b : blocks) {
        b[0]->setFrame(Rect(25, y, w, caption));
        y += caption + AdaptiveClass::cellHeight(10);
        // A block is never shorter than its caption, so an empty text still takes an adapted 20.
        // Each block spans caption, 10, text and 20 in adapted points.
        const double h = std::max(caption, b[1]->sizeThatFits(Size{w, 0}).height);
        b[1]->setFrame(Rect(25, y, w, h));
        y += h + 2 * AdaptiveClass::cellHeight(10);
    }
}
