// ImageView::setImageWithURL lives with the image cache it goes through.
#include <string_view>

#include "ImageCache.h"
#include "uikit/ImageView.h"

namespace {
// Whether the address's scheme is http or https (in any case), as the cache fetches only those.
bool isWebAddress(std::string_view url) {
    auto startsWith = [&](std::string_view scheme) {
        if (url.size() <= scheme.size() || url[scheme.size()] != ':') return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if ((url[i] | 0x20) != scheme[i]) return false;
        return true;
    };
    return startsWith("http") || startsWith("https");
}
}  // namespace

void ImageView::setImageWithURL(const std::string& url, ImagePtr placeholder) {
    // Every call starts a new load; answers of earlier ones are dropped, so a
    // reused cell never shows the previous row's picture.
    unsigned long long generation = ++loadGeneration_;
    // The picture of this very address already shows, as the cache holds it: it
    // stays, with no placeholder in between and nothing to wait for.
    if (image_ && url == url_ && !url.empty() && image_ == ImageCache::shared().cached(url)) return;
    setImage(placeholder);
    url_ = url;
    if (!isWebAddress(url)) return;

    std::weak_ptr<ImageView> weak = std::static_pointer_cast<ImageView>(weak_from_this().lock());
    ImagePtr shown = std::move(placeholder);
    ImageCache::shared().load(url, [weak, generation, url, shown](ImagePtr image) {
        auto view = weak.lock();
        if (!view || !image) return;  // gone, or failed: the placeholder stays
        if (view->loadGeneration_ != generation || view->imageURL() != url) return;
        // The page set a picture of its own meanwhile: that one wins.
        if (view->image() != shown) return;
        view->setImage(image);
    });
}
