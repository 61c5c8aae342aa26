#pragma once
// One red packet on the red-packet choice page: its value, the project terms it
// may be spent on, its end of validity, its source and where it may be spent,
// and the mark button. Made from the interface file "KT_RedMoneyCell". Every
// fill sets every text, so a reused row keeps nothing of its previous packet.
#include <memory>
#include <string>

#include "invest/Hongbao.h"
#include "uikit/Button.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_RedMoneyCell : public TableViewCell {
public:
    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;
    void layoutSubviews() override;

    void setHongbao(const HongbaoPtr& hongbao);
    HongbaoPtr hongbao;

    // "%@ - 通用" / "%@ - 移动端" / "%@ - 不可用" by where the packet may be spent.
    static std::string whereText(const Hongbao& hongbao);

    std::shared_ptr<Label> moneyLabel, yuanFixLabel, overDayLabel, xiangmuLAbvel, renZhengShengJiFixLabel;
    std::shared_ptr<Button> clickButton;
    std::shared_ptr<ImageView> redMoneyImage;
    ConstraintPtr redMoneyImageWidthCon, redMoneyImageHeightCon, selectImageWidthCon, selectImageHeightCon, viewHeightCon,
        space, space1, space2;
};
