/*
 * Builds the total header's three labels lazily, each sized from the view's frame at its first
 * request. Each getter asks for its left neighbour first, so the chain builds in order whichever
 * getter is called. didMake adds all three, so the frame must already be set when it runs.
 */
#include "wallet/VoucherRecordHeaderView.h"

#include "ui/PageLook.h"
#include "ui/TTCategory.h"

void VoucherRecordHeaderView::didMake() {
    View::didMake();
    setBackgroundColor(Color::white());
    addSubview(totalRechargeLabel());
    addSubview(sumMoneyLabel());
    addSubview(yuanLabel());
}

std::shared_ptr<Label> VoucherRecordHeaderView::totalRechargeLabel() {
    if (!totalRechargeLabel_) {
        totalRechargeLabel_ = make<Label>(Rect(frame().width() / 5, 0, 70, frame().height()));
        totalRechargeLabel_->setText("累计充值");
        totalRechargeLabel_->setFont(Font::boldSystem(17));
        totalRechargeLabel_->setBackgroundColor(Color::clear());
    }
    return totalRechargeLabel_;
}

std::shared_ptr<Label> VoucherRecordHeaderView::sumMoneyLabel() {
    if (!sumMoneyLabel_) {
        // With a frame 375 wide: the caption spans 75 to 145, the sum 145 to 270 and "元" 270 to
        // 300.
        sumMoneyLabel_ = make<Label>(Rect(right(*totalRechargeLabel()), 0, frame().width() / 3, frame().height()));
        sumMoneyLabel_->setFont(Font::boldSystem(17));
        sumMoneyLabel_->setTextAlignment(TextAlignment::Center);
        sumMoneyLabel_->setTextColor(PageLook::olderFigureAccent());
        sumMoneyLabel_->setBackgroundColor(Color::clear());
    }
    return sumMoneyLabel_;
}

std::shared_ptr<Label> VoucherRecordHeaderView::yuanLabel() {
    if (!yuanLabel_) {
        yuanLabel_ = make<Label>(Rect(right(*sumMoneyLabel()), 0, 30, frame().height()));
        yuanLabel_->setText("元");
        yuanLabel_->setFont(Font::boldSystem(17));
        yuanLabel_->setBackgroundColor(Color::clear());
    }
    return yuanLabel_;
}
