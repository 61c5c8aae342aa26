#pragma once
// Loading a picture into an image view with a completion, for pages that size
// themselves after the picture (the image view's own setImageWithURL has none).
//
// The picture goes through the shared image cache, so the view's loading and
// the completion share one request. The completion runs once, on a later turn
// of the main run loop, with the picture and its size, or with no picture and a
// zero size when the load failed; it does not run when the view has gone or has
// been given another address meanwhile.
//
// Sizes are read from the picture file's header (PNG, GIF, JPEG), one point per
// pixel; a file whose header is not understood has the size 0 × 0.
#include <functional>
#include <memory>
#include <string>

#include "uikit/Graphics.h"
#include "uikit/ImageView.h"

namespace WebImage {
using Completed = std::function<void(ImagePtr image, Size size)>;

Size pixelSize(const std::string& bytes);
Size sizeOf(const ImagePtr& image);  // a data picture's header size, else the image's size

void setImageWithURL(const std::shared_ptr<ImageView>& view, const std::string& url, ImagePtr placeholder, Completed completed);
}  // namespace WebImage
