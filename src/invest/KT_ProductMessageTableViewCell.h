#pragma once
// The description of a project on the project-information page: four blocks
// (debtor information, project description, use of the funds, source of
// repayment), each a caption over a multi-line text. Made from the interface file
// "KT_ProductMessageTableViewCell"; its height follows the texts.
#include <map>
#include <memory>
#include <string>

#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_ProductMessageTableViewCell : public TableViewCell {
public:
    using Texts = std::map<std::string, std::string>;

    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;
    void layoutSubviews() override;

    // The four texts under "debtMess", "content", "useReason", "paymentSource"
    // (each the "%@" of the answer's value); a missing or null value shows empty.
    void setDataDic(const Texts& texts);
    Texts dataDic;

    // The row's height for these texts.
    static double getProductMessageTableViewCellHeightBy(const Texts& texts);
    // What a block shows for its stored text ("" for "(null)" and "<null>").
    static std::string shownText(const std::string& stored);

    std::shared_ptr<Label> zaiWuRenXinXiFixLabel, zaiWuRenXinXiLabel;
    std::shared_ptr<Label> xiangMuMiaoShuFixLabel, xiangMuMiaoShuLabel;
    std::shared_ptr<Label> ziJinYongTuFixLabel, ziJinYongTuLabel;
    std::shared_ptr<Label> huanKuanLaiYuanFixLabel, huanKuanLaiYuanLabel;
    ConstraintPtr zaiWuRenXinXi_topConstraint, content_zaiWuRenXinXiConstraint, line_zaiWuXinXiConstraint,
        xiangMuMiaoShu_lineCon, content_xiangMuMiaoShuCon, line_xiangMuMiaoShuCon, ziJinYongTu_lineCon,
        content_ziJinYongTuCon, line_ziJinYongTuCon, huanKuanLaiYuan_lineCon, content_huanKuanLaiYuanCon;
};
