// ImageView::setImageWithURL lives with the image cache it goes through.
#include "ImageCache.h"
#include "foundation/Url.h"
#include "uikit/ImageView.h"

void ImageView::setImageWithURL(const std::string& url, ImagePtr placeholder) {
    setImage(placeholder);
    url_ = url;
    // Every call starts a new load; answers of earlier ones are dropped, so a
    // reused cell never shows the previous row's picture.
    unsigned long long generation = ++loadGeneration_;
    std::string scheme = Url::scheme(url);
    if (url.empty() || (scheme != "http" && scheme != "https")) return;

    std::weak_ptr<ImageView> weak = std::static_pointer_cast<ImageView>(weak_from_this().lock());
    ImagePtr shown = placeholder;
    ImageCache::shared().load(url, [weak, generation, url, shown](ImagePtr image) {
        auto view = weak.lock();
        if (!view || !image) return;  // gone, or failed: the placeholder stays
        if (view->loadGeneration_ != generation || view->imageURL() != url) return;
        // The page set a picture of its own meanwhile: that one wins.
        if (view->image() != shown) return;
        view->setImage(image);
    });
}
