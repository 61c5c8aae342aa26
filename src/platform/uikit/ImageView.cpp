#include "ImageView.h"

ImageView::ImageView() = default;
ImageView::ImageView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }
ImageView::ImageView(ImagePtr image) : image_(std::move(image)) { setUserInteractionEnabled(false); }

std::string ImageView::stateText() const {
    std::string s = image_ ? image_->describe() : "(no image)";
    if (!url_.empty()) s += " url=" + url_;
    return s;
}
