/*
 * Builds the caption row over the investor list: two fixed captions on a light grey ground.
 * Investor and time sit at the left, and the amount is right-aligned at the right, on the same
 * halves the record rows use below them.
 */
#include "invest/KT_InvestmentRecordHeaderCell.h"

#include "ui/AdaptiveClass.h"

void KT_InvestmentRecordHeaderCell::loadFromNib(const std::string&) {
    touZiRenOrTouZiShiJianLabel = make<Label>(Rect());
    touZiRenOrTouZiShiJianLabel->setText("投资人/投资时间");
    jinELabel = make<Label>(Rect());
    jinELabel->setText("投资金额(元)");
    jinELabel->setTextAlignment(TextAlignment::Right);
    contentView()->addSubview(touZiRenOrTouZiShiJianLabel);
    contentView()->addSubview(jinELabel);
    contentView()->setBackgroundColor(Color::rgb(245, 245, 245));
}

void KT_InvestmentRecordHeaderCell::awakeFromNib() {
    for (auto& l : {touZiRenOrTouZiShiJianLabel, jinELabel}) {
        l->setFont(AdaptiveClass::ultimateEditionBySize(16, false));
        l->setTextColor(Color::rgb(102, 102, 102));
    }
}

void KT_InvestmentRecordHeaderCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    // Layout can run before loadFromNib has made the labels, and then it is skipped.
    if (!jinELabel) return;
    Rect b = contentView()->bounds();
    // Both captions span the full row height, split at the middle like the record rows.
    touZiRenOrTouZiShiJianLabel->setFrame(Rect(15, 0, b.width() / 2, b.height()));
    jinELabel->setFrame(Rect(b.width() / 2, 0, b.width() / 2 - 15, b.height()));
}
