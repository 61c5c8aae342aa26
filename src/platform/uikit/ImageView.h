#pragma once
// An image view shows a named or loaded image; setImageWithURL goes through the
// shared image cache: the placeholder shows until the picture arrives, and stays
// when it cannot be fetched. Asked again for the address whose picture it already
// shows (as the cache still holds it), the view keeps that picture.
#include <string>

#include "View.h"

class ImageView : public View {
public:
    ImageView();
    explicit ImageView(Rect frame);
    explicit ImageView(ImagePtr image);

    ImagePtr image() const { return image_; }
    void setImage(ImagePtr img) { image_ = std::move(img); }
    ImagePtr highlightedImage;
    void setImageWithURL(const std::string& url, ImagePtr placeholder = nullptr);
    const std::string& imageURL() const { return url_; }

    std::string className() const override { return "ImageView"; }
    std::string stateText() const override;

private:
    ImagePtr image_;
    std::string url_;
    unsigned long long loadGeneration_ = 0;
};
using ImageViewPtr = std::shared_ptr<ImageView>;
