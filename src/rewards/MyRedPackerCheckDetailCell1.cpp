/*
 * Makes a titled value row whose picture holds its two labels. Building aImageView in didMake
 * nests nameLabel and limitLabel inside it, so all three exist once the cell is made.
 */
#include "rewards/MyRedPackerCheckDetailCell1.h"

#include "ui/PageLook.h"
#include "uikit/Screen.h"

void MyRedPackerCheckDetailCell1::didMake() {
    TableViewCell::didMake();
    contentView()->addSubview(aImageView());
}

std::shared_ptr<ImageView> MyRedPackerCheckDetailCell1::aImageView() {
    if (!aImageView_) {
        aImageView_ = make<ImageView>(Rect(0, 0, Screen::width(), 51));
        aImageView_->setImage(Image::named("input_middle.png"));
        aImageView_->addSubview(nameLabel());
        aImageView_->addSubview(limitLabel());
    }
    return aImageView_;
}

std::shared_ptr<Label> MyRedPackerCheckDetailCell1::nameLabel() {
    if (!nameLabel_) nameLabel_ = make<Label>(Rect(10, 10, Screen::width() / 2, 31));
    return nameLabel_;
}

std::shared_ptr<Label> MyRedPackerCheckDetailCell1::limitLabel() {
    if (!limitLabel_) {
        const double x = 10 + Screen::width() / 2;
        // The value takes the right half, less 10 on each side: on a 375-wide screen x is 197.5
        // and the width 167.5, ending 10 from the right edge.
        limitLabel_ = make<Label>(Rect(x, 10, std::max(0.0, Screen::width() - 10 - x), 31));
        limitLabel_->setTextAlignment(TextAlignment::Right);
        limitLabel_->setFont(Font::boldSystem(17));
        limitLabel_->setTextColor(PageLook::olderFigureAccent());
    }
    return limitLabel_;
}
