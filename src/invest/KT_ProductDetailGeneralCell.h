#pragma once
// A link row of the product detail: an icon, a title and a disclosure arrow in a
// framed box. Made from the interface file "KT_ProductDetailGeneralCell"; the
// detail uses it for its three sub-pages. Each fill sets both the icon and the
// title, so a reused row shows nothing of its previous fill (an icon drawn from
// the font is drawn again only when its name changes); the font, the colours and
// the arrow are set once, when the row is made.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "invest/LayoutInputs.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TableViewCell.h"

class KT_ProductDetailGeneralCell : public TableViewCell {
public:
    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override;
    void layoutSubviews() override;

    // The icon drawn from the icon font (20 × 20, orange).
    void leftImageString(std::string_view iconName, std::string_view title);
    // The icon from the application's pictures.
    void leftImageName(std::string_view imageName, std::string_view title);

    std::shared_ptr<ImageView> leftImageView;
    std::shared_ptr<Label> titleLabel;
    std::shared_ptr<ImageView> rightImageView;
    std::shared_ptr<View> secondView;

private:
    void setTitleString(std::string_view title);
    LayoutInputs<3> laidOutFor_;  // content size and screen width
    std::optional<std::string> iconShown_;  // the icon-font name the left image was drawn from
    std::optional<std::string> namedShown_;  // the picture name the left image was loaded from
};
