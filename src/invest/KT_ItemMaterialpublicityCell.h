#pragma once
// One thumbnail of the project materials grid. Made from the interface file
// "KT_ItemMaterialpublicityCell": a picture filling the cell, shown whole (not
// cropped). Setting the address loads it through the image cache with the
// placeholder "占位图片.jpg", which stays when the picture cannot be fetched.
#include <memory>
#include <string>

#include "uikit/CollectionView.h"
#include "uikit/ImageView.h"

class KT_ItemMaterialpublicityCell : public CollectionViewCell {
public:
    static constexpr const char* kPlaceholder = "占位图片.jpg";

    void loadFromNib(const std::string& name) override;
    void awakeFromNib() override {}
    void layoutSubviews() override;

    void setImageUrl(const std::string& url);
    const std::string& imageUrl() const { return imageUrl_; }

    std::shared_ptr<ImageView> aImageView;

private:
    std::string imageUrl_;
};
