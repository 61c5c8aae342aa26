#include "invest/KT_ProductDetailGeneralCell.h"

#include "components/IconFont.h"
#include "ui/AdaptiveClass.h"

void KT_ProductDetailGeneralCell::loadFromNib(const std::string&) {
    secondView = make<View>(Rect());
    secondView->setBackgroundColor(Color::white());
    leftImageView = make<ImageView>(Rect());
    titleLabel = make<Label>(Rect());
    rightImageView = make<ImageView>(Rect());
    secondView->addSubview(leftImageView);
    secondView->addSubview(titleLabel);
    secondView->addSubview(rightImageView);
    contentView()->addSubview(secondView);
}

void KT_ProductDetailGeneralCell::awakeFromNib() {
    contentView()->setBackgroundColor(Color::rgb(245, 245, 245));
    secondView->layer().borderWidth = 1;
    secondView->layer().borderColor = Color::rgb(219, 219, 219);
    // What no row changes: set once, here.
    titleLabel->setFont(AdaptiveClass::ultimateEditionBySize(16, false));
    titleLabel->setTextColor(Color::rgb(102, 102, 102));
    rightImageView->setImage(Image::named("Arrow_two.png"));
}

void KT_ProductDetailGeneralCell::leftImageString(const std::string& iconName, const std::string& title) {
    // A reused row keeps its drawn icon when the name is the same.
    if (!iconShown_ || *iconShown_ != iconName) {
        leftImageView->setImage(IconFont::imageWithIcon(iconName, std::nullopt, Color::rgb(255, 127, 0), Size{20, 20}));
        iconShown_ = iconName;
        namedShown_.reset();
    }
    setTitleString(title);
}

void KT_ProductDetailGeneralCell::leftImageName(const std::string& imageName, const std::string& title) {
    // Likewise a named picture.
    if (!namedShown_ || *namedShown_ != imageName) {
        leftImageView->setImage(Image::named(imageName));
        namedShown_ = imageName;
        iconShown_.reset();
    }
    setTitleString(title);
}

void KT_ProductDetailGeneralCell::setTitleString(const std::string& title) { titleLabel->setText(title); }

void KT_ProductDetailGeneralCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!secondView) return;
    Rect b = contentView()->bounds();
    secondView->setFrame(Rect(10, AdaptiveClass::cellHeight(10), b.width() - 20, b.height() - AdaptiveClass::cellHeight(10)));
    Rect s = secondView->bounds();
    leftImageView->setFrame(Rect(15, (s.height() - 20) / 2, 20, 20));
    titleLabel->setFrame(Rect(45, 0, s.width() - 80, s.height()));
    rightImageView->setFrame(Rect(s.width() - 25, (s.height() - 14) / 2, 8, 14));
}
