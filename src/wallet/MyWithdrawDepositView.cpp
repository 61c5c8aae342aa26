/*
 * Lays out a header strip. didMake adds a caption and an explanation button, both sized from the
 * view's own height. The accessors build an application caption, a holder to its right carrying a
 * fixed "元" label, and an amount label set right-aligned against "元". Every height here is the
 * frame's height minus 10, read at the moment each part is made.
 */
#include "wallet/MyWithdrawDepositView.h"

#include <algorithm>

#include "ui/PageLook.h"
#include "ui/TTCategory.h"
#include "uikit/Screen.h"

void MyWithdrawDepositView::didMake() {
    View::didMake();
    setBackgroundColor(Color::rgb(252, 252, 252));
    headerLabel = make<Label>(Rect(10, 5, Screen::width() / 2, frame().height() - 10));
    headerLabel->setBackgroundColor(Color::clear());
    addSubview(headerLabel);
    // The 80-wide button ends 10 points from the right edge.
    headerButton = make<Button>(Rect(Screen::width() - 90, 5, 80, frame().height() - 10), ButtonType::System);
    headerButton->setTitle("提现说明");
    headerButton->setTintColor(PageLook::olderFigureAccent());
    addSubview(headerButton);
}

std::shared_ptr<Label> MyWithdrawDepositView::applyWithdrawLabel() {
    if (!applyWithdrawLabel_) {
        applyWithdrawLabel_ = make<Label>(Rect(10, 5, 80, frame().height() - 10));
        applyWithdrawLabel_->setText("提现申请");
        applyWithdrawLabel_->setFont(Font::boldSystem(17));
        applyWithdrawLabel_->setAlpha(0.5);
    }
    return applyWithdrawLabel_;
}

std::shared_ptr<View> MyWithdrawDepositView::applyWithdrawView() {
    if (!applyWithdrawView_) {
        // Calling applyWithdrawLabel here makes the caption first; with a width of 320 the holder
        // starts at 90 and is 220 wide.
        const double x = right(*applyWithdrawLabel());
        applyWithdrawView_ = make<View>(Rect(x, 5, Screen::width() - 10 - x, frame().height() - 10));
        applyWithdrawView_->setBackgroundColor(Color::clear());
        // "元" takes the holder's last 20 points. placeMoneyLabel measures from its left edge, and
        // it gets this label by making the holder first.
        yuanLabel_ = make<Label>(Rect(width(*applyWithdrawView_) - 20, 0, 20, height(*applyWithdrawView_)));
        yuanLabel_->setText("元");
        yuanLabel_->setAlpha(0.5);
        applyWithdrawView_->addSubview(yuanLabel_);
    }
    return applyWithdrawView_;
}

std::shared_ptr<Label> MyWithdrawDepositView::moneyLabel() {
    if (!moneyLabel_) {
        auto label = make<Label>();
        label->setText("0.00");
        label->setFont(Font::system(15));
        label->setTextColor(PageLook::olderFigureAccent());
        // setMoneyLabel stores and places the label, so on first access it is already positioned
        // within the holder.
        setMoneyLabel(label);
    }
    return moneyLabel_;
}

void MyWithdrawDepositView::setMoneyLabel(std::shared_ptr<Label> label) {
    // A replaced label is taken out of the holder; setting the same label again keeps it and only
    // places it anew. Passing null removes the old one and places nothing.
    if (moneyLabel_ && moneyLabel_ != label) moneyLabel_->removeFromSuperview();
    moneyLabel_ = std::move(label);
    if (moneyLabel_) placeMoneyLabel();
}

void MyWithdrawDepositView::placeMoneyLabel() {
    auto holder = applyWithdrawView();
    // The font is reset to system 15 before measuring, so the width fits what is drawn, whatever
    // font the given label came with.
    moneyLabel_->setFont(Font::system(15));
    // Measured on one unbroken line up to 1000 wide. A text 40 wide, with "元" starting at 200,
    // gets x = 200 - 40 = 160.
    const Size fits = TextMetrics::size(moneyLabel_->text(), moneyLabel_->font(), 1000, 0);
    const double w = std::min(fits.width, 1000.0);
    moneyLabel_->setFrame(Rect(left(*yuanLabel_) - w, 0, w, height(*holder)));
    holder->addSubview(moneyLabel_);
}
