/*
 * Builds the parts of a red-packet text row lazily. Each accessor makes its view on first call,
 * with a frame taken from the screen width, and returns that same view afterwards. Only the
 * background image goes into the content view when the cell is made.
 */
#include "rewards/MyRedPackerCell.h"

#include "ui/PageLook.h"
#include "uikit/Screen.h"

void MyRedPackerCell::didMake() {
    TableViewCell::didMake();
    contentView()->addSubview(aImageView());
}

std::shared_ptr<ImageView> MyRedPackerCell::aImageView() {
    if (!aImageView_) aImageView_ = make<ImageView>(Rect(0, 0, Screen::width(), 51));
    return aImageView_;
}

std::shared_ptr<Label> MyRedPackerCell::nameLabel() {
    if (!nameLabel_) nameLabel_ = make<Label>(Rect(10, 10, Screen::width() / 3, 31));
    return nameLabel_;
}

std::shared_ptr<Label> MyRedPackerCell::yuanLabel() {
    if (!yuanLabel_) {
        yuanLabel_ = make<Label>(Rect(Screen::width() - 25, 10, 20, 31));
        yuanLabel_->setText("元");
        yuanLabel_->setAlpha(0.5);
    }
    return yuanLabel_;
}

std::shared_ptr<Label> MyRedPackerCell::limitLabel() {
    if (!limitLabel_) {
        const double x = 10 + Screen::width() / 3;  // the name's right edge
        // Calling this also makes yuanLabel, whose width sets the gap. On a 375-wide screen x is
        // 135 and the width is 375 - 135 - 20 - 10 = 210, ending 30 from the right edge.
        limitLabel_ = make<Label>(Rect(x, 10, std::max(0.0, Screen::width() - x - yuanLabel()->frame().width() - 10), 31));
        limitLabel_->setTextAlignment(TextAlignment::Right);
        limitLabel_->setTextColor(PageLook::olderAccent());
        limitLabel_->setFont(Font::boldSystem(17));
    }
    return limitLabel_;
}

std::shared_ptr<ImageView> MyRedPackerCell::rightImageView() {
    if (!rightImageView_) rightImageView_ = make<ImageView>(Rect(Screen::width() - 25, 17, 16, 16));
    return rightImageView_;
}
