/*
 * Builds the parts of a value row on demand. Each accessor makes its view on the first call and
 * returns the same one after that, so the page can call them on every reuse. The right-hand labels
 * take their x from a left label's right edge, so asking for one also makes its left partner.
 * didMake adds only the image view; the page adds the labels itself.
 */
#include "wallet/MyWithdrawDepositCell.h"

#include "ui/PageLook.h"
#include "uikit/Screen.h"

void MyWithdrawDepositCell::didMake() {
    TableViewCell::didMake();
    setBackgroundColor(Color::rgb(252, 252, 252));
    // Going through the accessor makes the 51-high image view here, so it sits beneath any label
    // the page adds later.
    addSubview(aImageView());
}

std::shared_ptr<ImageView> MyWithdrawDepositCell::aImageView() {
    if (!aImageView_) aImageView_ = make<ImageView>(Rect(0, 0, Screen::width(), 51));
    return aImageView_;
}

std::shared_ptr<Label> MyWithdrawDepositCell::leftLabel() {
    if (!leftLabel_) {
        leftLabel_ = make<Label>(Rect(10, 10, Screen::width() / 2, 31));
        leftLabel_->setBackgroundColor(Color::clear());
    }
    return leftLabel_;
}

std::shared_ptr<Label> MyWithdrawDepositCell::balanceLabel() {
    if (!balanceLabel_) {
        // With a screen width of 320, the title ends at 10 + 160 = 170, so the figure spans 170 to
        // 310, right-aligned up to 10 points from the edge.
        const double x = leftLabel()->frame().maxX();
        balanceLabel_ = make<Label>(Rect(x, 10, Screen::width() - 10 - x, 31));
        balanceLabel_->setTextAlignment(TextAlignment::Right);
        balanceLabel_->setFont(Font::boldSystem(17));
        balanceLabel_->setAlpha(0.7);
    }
    return balanceLabel_;
}

std::shared_ptr<Label> MyWithdrawDepositCell::limitLabel() {
    if (!limitLabel_) {
        // This is the same frame as the balance label; the page adds only one of the two to a row.
        const double x = leftLabel()->frame().maxX();
        limitLabel_ = make<Label>(Rect(x, 10, Screen::width() - 10 - x, 31));
        limitLabel_->setTextAlignment(TextAlignment::Right);
        limitLabel_->setFont(Font::boldSystem(17));
        limitLabel_->setTextColor(PageLook::olderFigureAccent());
    }
    return limitLabel_;
}

std::shared_ptr<Label> MyWithdrawDepositCell::nameLabel() {
    if (!nameLabel_) {
        nameLabel_ = make<Label>(Rect(10, 10, Screen::width() / 4, 31));
        nameLabel_->setBackgroundColor(Color::clear());
    }
    return nameLabel_;
}

std::shared_ptr<Label> MyWithdrawDepositCell::withdrawNOLabel() {
    if (!withdrawNOLabel_) {
        // This one starts after the quarter-width name label: with a width of 320 it runs from 90
        // and is 220 wide.
        const double x = nameLabel()->frame().maxX();
        withdrawNOLabel_ = make<Label>(Rect(x, 10, Screen::width() - 10 - x, 31));
        withdrawNOLabel_->setTextAlignment(TextAlignment::Right);
    }
    return withdrawNOLabel_;
}
