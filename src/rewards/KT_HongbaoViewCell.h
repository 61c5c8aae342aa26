#pragma once
// KT_HongbaoViewCell: a red packet row, made from the interface file
// "KT_HongbaoViewCell": the red packet picture with its amount, where it came
// from (and where it may be used), the project terms it serves and until when
// it is valid, and a stamp of its state (unused, used, expired).
//
// Every fill sets every picture, colour and text, so a reused row shows nothing
// of its previous red packet. A missing amount or source prints "(null)" as the
// service's records always have; a missing end of validity shows no date.
#include <memory>
#include <string>

#include "rewards/KT_Hongbao.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_HongbaoViewCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    static constexpr const char* kNibName = "KT_HongbaoViewCell";

    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;
    void layoutSubviews() override;

    void setHongbao(const KT_Hongbao& value);
    const KT_Hongbao& hongbao() const { return hongbao_; }

    // The texts of a red packet, as the row shows them.
    static std::string sourceText(const KT_Hongbao& value);
    static std::string termText(const KT_Hongbao& value);
    static std::string validUntilText(const KT_Hongbao& value);

    std::shared_ptr<ImageView> bigIamge;      // the row's background, from the layout
    std::shared_ptr<ImageView> hongbaoImage;  // the red packet picture
    std::shared_ptr<ImageView> rightImage;    // the state stamp
    std::shared_ptr<Label> moneyLabel;
    std::shared_ptr<Label> yuan;
    std::shared_ptr<Label> shengjiLabel;      // where it came from
    std::shared_ptr<Label> timeLanel;         // the project terms
    std::shared_ptr<Label> xiangmuLabel;      // valid until
    ConstraintPtr width, height, top, left, samllWidth, smallHight, space, space2, eneSpace;

    std::string className() const override { return "KT_HongbaoViewCell"; }

private:
    KT_Hongbao hongbao_;
};
