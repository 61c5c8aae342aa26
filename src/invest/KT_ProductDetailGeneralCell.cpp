/*
 * Builds the link row in code and lays it out by hand: a white framed box inset in a grey content
 * view, holding the icon, the title and the arrow. The two fill methods compare the requested icon
 * with the one last drawn, redraw only on a change, and then pass the title on. Layout is redone
 * only when the content size or the screen width differs from the last pass.
 */
#include "invest/KT_ProductDetailGeneralCell.h"

#include "components/IconFont.h"
#include "ui/AdaptiveClass.h"
#include "ui/PageLook.h"
#include "uikit/Screen.h"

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

void KT_ProductDetailGeneralCell::leftImageString(std::string_view iconName, std::string_view title) {
    // A reused row keeps its drawn icon when the name is the same.
    if (!iconShown_ || *iconShown_ != iconName) {
        iconShown_.emplace(iconName);
        leftImageView->setImage(IconFont::imageWithIcon(*iconShown_, std::nullopt, PageLook::liveAccent(), Size{20, 20}));
        // The view now holds the font icon, so the picture name is forgotten; a later
        // leftImageName with that same name then loads the picture again. leftImageName clears the
        // icon name the same way.
        namedShown_.reset();
    }
    setTitleString(title);
}

void KT_ProductDetailGeneralCell::leftImageName(std::string_view imageName, std::string_view title) {
    // Likewise a named picture.
    if (!namedShown_ || *namedShown_ != imageName) {
        namedShown_.emplace(imageName);
        leftImageView->setImage(Image::named(*namedShown_));
        iconShown_.reset();
    }
    setTitleString(title);
}

void KT_ProductDetailGeneralCell::setTitleString(std::string_view title) {
    // A reused row mostly shows the same title again: no text is made for it then.
    if (titleLabel->text() != title || titleLabel->attributedText()) titleLabel->setText(std::string(title));
}

void KT_ProductDetailGeneralCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    if (!secondView) return;
    Rect b = contentView()->bounds();
    if (!laidOutFor_.changed({b.width(), b.height(), Screen::width()})) return;
    // The box is inset 10 on each side and cellHeight(10) from the top, and reaches the row's
    // bottom.
    secondView->setFrame(Rect(10, AdaptiveClass::cellHeight(10), b.width() - 20, b.height() - AdaptiveClass::cellHeight(10)));
    Rect s = secondView->bounds();
    leftImageView->setFrame(Rect(15, (s.height() - 20) / 2, 20, 20));
    // The title runs from 45 to 35 short of the box's right edge, leaving 10 before the arrow,
    // which starts 25 from that edge.
    titleLabel->setFrame(Rect(45, 0, s.width() - 80, s.height()));
    rightImageView->setFrame(Rect(s.width() - 25, (s.height() - 14) / 2, 8, 14));
}
