/*
 * Builds image views, which ignore touches when made with a frame or an image, and describes a
 * view for the outline as its image plus any URL.
 */
#include "ImageView.h"

#include "foundation/Text.h"

ImageView::ImageView() = default;
ImageView::ImageView(Rect frame) : View(frame) { setUserInteractionEnabled(false); }
ImageView::ImageView(ImagePtr image) : image_(std::move(image)) { setUserInteractionEnabled(false); }

std::string ImageView::stateText() const {
    std::string s = image_ ? image_->outlined() : "(no image)";
    if (!url_.empty()) s += " url=" + text::quoted(url_);
    return s;
}
