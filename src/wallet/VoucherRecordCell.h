#pragma once
// A row of the older top-up records: a card of three framed boxes under the
// state and the time: the amount with its reward, the trade number and the
// channel with the top-up's name. Every fill writes every text of the row, so a
// reused row shows nothing of its previous record.
#include <memory>

#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"
#include "ui/VoucherRecordModel.h"

class VoucherRecordCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    void didMake() override;

    std::shared_ptr<ImageView> leftImageView;
    std::shared_ptr<Label> statusLabel;
    std::shared_ptr<Label> rechargeDateLabel;
    std::shared_ptr<ImageView> moneyRewardImage;
    std::shared_ptr<Label> moneyRewardLabel;
    std::shared_ptr<ImageView> tradeNoImage;
    std::shared_ptr<Label> tradeNoLabel;
    std::shared_ptr<ImageView> typeNameImage;
    std::shared_ptr<Label> typeNameLabel;
    VoucherRecordModel voucherRecordModel;

    void setVoucherRecordModel(const VoucherRecordModel& model);
    std::string className() const override { return "VoucherRecordCell"; }
};
