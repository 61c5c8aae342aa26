/*
 * Reads a picture's pixel size from its file header, and loads a picture into an image view with a
 * completion. setImageWithURL starts the view's own load, then asks the shared cache for the same
 * address. sizeOf turns the loaded picture into a size, reading the header through pixelSize when
 * the picture was made from data.
 */
#include "WebImage.h"

#include <cstdint>

#include "ImageCache.h"

namespace {
// Each byte goes through unsigned char, so a byte above 127 is not sign-extended into the high
// bits.
uint32_t be32(const std::string& b, size_t at) {
    return (uint32_t)(unsigned char)b[at] << 24 | (uint32_t)(unsigned char)b[at + 1] << 16 |
           (uint32_t)(unsigned char)b[at + 2] << 8 | (uint32_t)(unsigned char)b[at + 3];
}
uint32_t be16(const std::string& b, size_t at) { return (uint32_t)(unsigned char)b[at] << 8 | (unsigned char)b[at + 1]; }
uint32_t le16(const std::string& b, size_t at) { return (uint32_t)(unsigned char)b[at + 1] << 8 | (unsigned char)b[at]; }
}  // namespace

namespace WebImage {

// Each format checks its length before reading. PNG needs 24 bytes, with a big-endian width at 16
// and height at 20. GIF needs 10 bytes, with little-endian values at 6 and 8.
Size pixelSize(const std::string& b) {
    // PNG: signature, then the IHDR chunk with width and height.
    if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && b.compare(12, 4, "IHDR") == 0)
        return Size{(double)be32(b, 16), (double)be32(b, 20)};
    // GIF: logical screen size.
    if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0))
        return Size{(double)le16(b, 6), (double)le16(b, 8)};
    // JPEG: walk the segments to a start-of-frame marker.
    if (b.size() >= 4 && (unsigned char)b[0] == 0xFF && (unsigned char)b[1] == 0xD8) {
        size_t i = 2;
        while (i + 4 <= b.size()) {
            if ((unsigned char)b[i] != 0xFF) return Size{0, 0};
            unsigned char marker = (unsigned char)b[i + 1];
            // Fill bytes advance one byte at a time until a real marker follows.
            if (marker == 0xFF) {
                ++i;
                continue;
            }
            // These markers are treated as having no length field, so only their two bytes are
            // skipped.
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                i += 2;
                continue;
            }
            uint32_t length = be16(b, i + 2);
            bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (startOfFrame) {
                // Height comes before width. A frame at i = 2 reads its height from bytes 7–8 and
                // its width from 9–10, so nine bytes from i must exist.
                if (i + 9 > b.size()) return Size{0, 0};
                return Size{(double)be16(b, i + 7), (double)be16(b, i + 5)};
            }
            if (length < 2) return Size{0, 0};
            i += 2 + length;
        }
    }
    return Size{0, 0};
}

Size sizeOf(const ImagePtr& image) {
    if (!image) return Size{0, 0};
    if (image->source() == Image::Source::Data) return pixelSize(image->data());
    return image->size();
}

void setImageWithURL(const std::shared_ptr<ImageView>& view, const std::string& url, ImagePtr placeholder, Completed completed) {
    if (!view) return;
    view->setImageWithURL(url, placeholder);
    std::weak_ptr<ImageView> weak = view;
    ImageCache::shared().load(url, [weak, url, completed](ImagePtr image) {
        auto v = weak.lock();
        // The weak pointer keeps the callback from holding the view alive. A view given another
        // address meanwhile gets no stale completion.
        if (!v || v->imageURL() != url || !completed) return;
        completed(image, image ? sizeOf(image) : Size{0, 0});
    });
}

}  // namespace WebImage
