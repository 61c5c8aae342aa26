/*
 * Builds the thumbnail in code as one aspect-fit image view, loads each address into it over the
 * placeholder, and stretches it to the content view at every layout.
 */
#include "invest/KT_ItemMaterialpublicityCell.h"

void KT_ItemMaterialpublicityCell::loadFromNib(const std::string&) {
    aImageView = make<ImageView>(Rect());
    aImageView->setContentMode(ContentMode::ScaleAspectFit);
    contentView()->addSubview(aImageView);
}

void KT_ItemMaterialpublicityCell::setImageUrl(const std::string& url) {
    imageUrl_ = url;
    aImageView->setImageWithURL(url, Image::named(kPlaceholder));
}

void KT_ItemMaterialpublicityCell::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    if (aImageView) aImageView->setFrame(contentView()->bounds());
}
