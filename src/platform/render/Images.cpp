// Pictures: data images decoded (PNG, JPEG, PPM), named images from the
// resources' images/ folder or a placeholder box, drawn images (QR codes, icons,
// the overlay's glyphs); each placed in its box by a content mode.
#include <cairo.h>

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Drawing.h"
#include "components/IconFont.h"
#include "foundation/Bundle.h"
#include "foundation/Paths.h"
#include "uikit/ImageJpeg.h"

namespace Render::detail {

namespace {

// Decodes PNG bytes through cairo's stream reader, which asks for the data in chunks. A request
// past the end of the string returns a read error, so cut-off bytes give a failed surface, and own
// turns that into null.
SurfacePtr decodePng(const std::string& bytes) {
    struct Reader {
        const std::string* bytes;
        size_t at = 0;
    } reader{&bytes, 0};
    // The callback captures nothing, so it converts to cairo's plain function pointer. Its state
    // reaches it through the closure pointer, which is the address of reader.
    auto read = [](void* closure, unsigned char* data, unsigned int length) -> cairo_status_t {
        auto* r = static_cast<Reader*>(closure);
        if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
        std::copy(r->bytes->data() + r->at, r->bytes->data() + r->at + length, data);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
    };
    return own(cairo_image_surface_create_from_png_stream(read, &reader));
}

// Copies packed 8-bit RGB into an RGB24 surface, one 32-bit word per pixel: red, green and blue in
// the low three bytes and the unused top byte set to 0xFF. It returns null when a side is not
// positive or the buffer is short of width*height*3 bytes; for example, a 2x2 picture needs 12.
SurfacePtr surfaceOfPixels(const Jpeg::Pixels& p) {
    if (p.width <= 0 || p.height <= 0 || p.rgb.size() < (size_t)p.width * p.height * 3) return nullptr;
    auto s = own(cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width, p.height));
    if (!s) return nullptr;
    // Writing straight into the pixels needs a flush before and cairo_surface_mark_dirty after, so
    // that cairo neither holds stale data nor misses the change.
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < p.height; ++y) {
        // Rows lie stride bytes apart, which can be more than width*4, so each row's start comes
        // from the stride.
        auto* row = reinterpret_cast<uint32_t*>(data + (size_t)y * stride);
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* px = &p.rgb[((size_t)y * p.width + x) * 3];
            row[x] = 0xFF000000u | ((uint32_t)px[0] << 16) | ((uint32_t)px[1] << 8) | px[2];
        }
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

// The decoder is chosen by the content, not by a name. Bytes that begin with the PNG signature go
// to cairo, and any others are tried as JPEG and then as PPM. Null comes back when none accepts
// them.
SurfacePtr decodeBytes(const std::string& bytes) {
    if (bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return decodePng(bytes);
    Jpeg::Pixels pixels;
    if (Jpeg::decode(bytes, pixels) || Jpeg::decodePpm(bytes, pixels)) return surfaceOfPixels(pixels);
    return nullptr;
}



// A named picture's file in the resources, as the phone's bundle finds it: the
// name as given, with ".png" when it has no extension, and its "@2x" variant.
NamedFile loadNamed(const std::string& name) {
    // A name with a slash or ".." is refused, so a lookup stays inside the images folder. That
    // case and an empty name give an empty NamedFile: a null surface at scale 1.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return {};
    std::string dir = Bundle::resourcePath() + "/images/";
    std::string stem = name, ext;
    // The extension is split at the last dot, so "a.b.jpg" gives the stem "a.b" and ".jpg". A name
    // with no dot gets ".png".
    if (auto dot = name.rfind('.'); dot != std::string::npos) {
        stem = name.substr(0, dot);
        ext = name.substr(dot);
    } else {
        ext = ".png";
    }
    const std::pair<std::string, double> candidates[] = {{stem + "@2x" + ext, 2}, {stem + ext, 1}, {name, 1}};
    for (auto& [file, scale] : candidates) {
        bool read = false;
        std::string bytes = Paths::readFile(dir + file, &read);
        if (!read) continue;
        if (auto s = decodeBytes(bytes)) return {s, scale};
    }
    return {};
}


// What the survey saw drawn over a box of the view being drawn: anything at all,
// and a light text lying on the box itself (not on a picture or a colour drawn
// between them, such as a badge of its own).
struct Cover {
    bool covered = false;
    bool lightText = false;
};
// Looks only at views the survey noted after the current one, which are the ones painted over it.
// With no current view, or one the survey did not note, both flags stay false.
Cover coverOver(Canvas& cv, const Rect& box) {
    Cover cover;
    auto at = cv.current ? cv.paintedAt.find(cv.current) : cv.paintedAt.end();
    if (at == cv.paintedAt.end()) return cover;
    // The box is brought into the surface's pixels, the space the survey's rects are kept in.
    const Rect r = deviceRect(cv.cr, box);
    // Less than a pixel either way is an edge touching, not lying over.
    auto meets = [](const Rect& a) { return a.width() >= 1 && a.height() >= 1; };
    auto within = [](const Rect& outer, const Rect& inner) {
        return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
    };
    const auto& painted = cv.painted;
    // Any later view that overlaps the box by at least a pixel each way sets covered. Once
    // lightText is true it stays true. A light text sets it unless some view painted between the
    // two has a ground that holds the whole overlap.
    for (size_t j = at->second + 1; j < painted.size(); ++j) {
        const Rect both = painted[j].rect.intersection(r);
        if (!meets(both)) continue;
        cover.covered = true;
        if (!painted[j].lightText || cover.lightText) continue;
        bool onAnother = false;
        for (size_t k = at->second + 1; k < j && !onAnother; ++k) onAnother = painted[k].ground && within(painted[k].rect, both);
        cover.lightText = !onAnother;
    }
    return cover;
}

// A named picture that is not in the resources: a light box, with the name when
// there is room for it and nothing else is drawn over it; dark where light texts
// lie on it, so that they read on it as on the picture.
void placeholder(cairo_t* cr, const Rect& box, const std::string& name, bool dark = false, bool labelled = true) {
    // An empty box draws nothing. The box is filled, then outlined with a half-point stroke inset
    // by a quarter point, so the stroke stays inside the box.
    if (box.isEmpty()) return;
    fillRect(cr, box, dark ? Color::rgb(120, 120, 128) : Color::rgb(236, 236, 238));
    roundedRect(cr, box.insetBy(0.25, 0.25), 0);
    cairo_set_line_width(cr, 0.5);
    setColor(cr, dark ? Color::rgb(90, 90, 96) : Color::rgb(208, 208, 212));
    cairo_stroke(cr);
    // The name needs a box at least 40 wide and 12 high. Since the height is then at least 12, min
    // always picks 9 points. The clip keeps the text inside the box, and middle truncation keeps
    // both ends of a long name.
    if (labelled && box.height() >= 12 && box.width() >= 40 && !name.empty()) {
        cairo_save(cr);
        cairo_rectangle(cr, box.x(), box.y(), box.width(), box.height());
        cairo_clip(cr);
        TextStyle style;
        style.text = name;
        style.font = Font::system(std::min(9.0, box.height() - 1));
        style.color = dark ? Color::rgb(220, 220, 224) : Color::rgb(150, 150, 156);
        style.alignment = TextAlignment::Center;
        style.mode = LineBreakMode::TruncateMiddle;
        drawText(cr, style, box.insetBy(2, 0));
        cairo_restore(cr);
    }
}

// Accepts "rgba(r,g,b,a)" with all four fields, or "rgb(r,g,b)", which keeps alpha at 1. Spaces
// after the commas pass because %d skips whitespace. Anything else, the empty text included, gives
// nullopt.
std::optional<Color> parseColor(const std::string& text) {
    int r = 0, g = 0, b = 0;
    double a = 1;
    if (std::sscanf(text.c_str(), "rgba(%d,%d,%d,%lf)", &r, &g, &b, &a) == 4 || std::sscanf(text.c_str(), "rgb(%d,%d,%d)", &r, &g, &b) == 3)
        return Color::rgb(r, g, b, a);
    return std::nullopt;
}

void drawDrawn(cairo_t* cr, const ImagePtr& image, const Rect& box) {
    const std::string& label = image->name();
    if (!image->modules().empty()) {
        const auto& rows = image->modules();
        size_t n = rows.size();
        // The grid is a square of the box's shorter side, centred in the box, with one cell per
        // row. For example, a 100x80 box with 25 rows gives an 80-point square of 3.2-point cells.
        // The white square is filled first, then all dark cells go into one path and one fill.
        double side = std::min(box.width(), box.height());
        double cell = side / (double)n;
        double x0 = box.midX() - side / 2, y0 = box.midY() - side / 2;
        fillRect(cr, Rect(x0, y0, side, side), Color::white());
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (size_t r = 0; r < n; ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                if (rows[r][c]) cairo_rectangle(cr, x0 + c * cell, y0 + r * cell, cell, cell);
        cairo_fill(cr);
        return;
    }
    if (label.rfind("icon:", 0) == 0) {
        // "icon:NAME COLOUR" or "icon:NAME COLOUR on COLOUR"
        std::string rest = label.substr(5);
        std::string name = rest.substr(0, rest.find(' '));
        std::string colours = rest.find(' ') == std::string::npos ? "" : rest.substr(rest.find(' ') + 1);
        std::string fore = colours, back;
        if (auto on = colours.find(" on "); on != std::string::npos) {
            fore = colours.substr(0, on);
            back = colours.substr(on + 4);
        }
        Color color = parseColor(fore).value_or(Color::gray());
        // The box is filled only when the background parses.
        if (auto bg = parseColor(back)) fillRect(cr, box, *bg);
        double side = std::min(box.width(), box.height());
        // A known name draws its glyph from the icon font at 80% of the shorter side. A zero code
        // point draws a stroked ring of 35% of that side instead, at least one point thick.
        if (char32_t cp = IconFont::codePoint(name)) {
            char buf[8];
            // g_unichar_to_utf8 writes at most six bytes, so the buffer holds any character. Its
            // return value is the number of bytes used.
            int n = g_unichar_to_utf8((gunichar)cp, buf);
            drawGlyph(cr, std::string(buf, (size_t)n), kIconFamily, side * 0.8, false, color, box);
        } else {
            cairo_arc(cr, box.midX(), box.midY(), side * 0.35, 0, 2 * M_PI);
            cairo_set_line_width(cr, std::max(1.0, side / 12));
            setColor(cr, color);
            cairo_stroke(cr);
        }
        return;
    }
    // Each overlay glyph is sized from the box's shorter side and centred in the box.
    double side = std::min(box.width(), box.height());
    double cx = box.midX(), cy = box.midY();
    const Color dark = Color::rgb(40, 40, 40);
    if (label == "overlay:spinner") {
        spinner(cr, box, Color::rgb(90, 90, 90));
    } else if (label == "overlay:success") {
        cairo_set_line_width(cr, side / 10);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, cx - side * 0.35, cy);
        cairo_line_to(cr, cx - side * 0.1, cy + side * 0.25);
        cairo_line_to(cr, cx + side * 0.38, cy - side * 0.28);
        setColor(cr, dark);
        cairo_stroke(cr);
    } else if (label == "overlay:error") {
        cairo_set_line_width(cr, side / 10);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        double d = side * 0.3;
        cairo_move_to(cr, cx - d, cy - d);
        cairo_line_to(cr, cx + d, cy + d);
        cairo_move_to(cr, cx + d, cy - d);
        cairo_line_to(cr, cx - d, cy + d);
        setColor(cr, dark);
        cairo_stroke(cr);
    } else if (label == "overlay:info") {
        cairo_set_line_width(cr, side / 14);
        cairo_arc(cr, cx, cy, side * 0.42, 0, 2 * M_PI);
        setColor(cr, dark);
        cairo_stroke(cr);
        drawGlyph(cr, "i", kFamilies, side * 0.55, true, dark, box);
    } else if (!label.empty() && !box.isEmpty()) {
        placeholder(cr, box, label);
    }
}

// The rect a picture of natural size `natural` takes in `box` for a content mode.
Rect placeIn(const Rect& box, Size natural, ContentMode mode) {
    // Without a positive natural size every mode fills the box. Aspect fit scales by the smaller
    // ratio, so the picture fits inside; aspect fill scales by the larger, so it covers the box.
    // For example, 200x100 in a 100x100 box: fit gives 100x50, starting 25 below the top, and fill
    // gives 200x100, starting 50 left of the box.
    if (natural.width <= 0 || natural.height <= 0) return box;
    switch (mode) {
    case ContentMode::ScaleToFill: return box;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        double sx = box.width() / natural.width, sy = box.height() / natural.height;
        double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        double w = natural.width * s, h = natural.height * s;
        return Rect(box.midX() - w / 2, box.midY() - h / 2, w, h);
    }
    // Center, Top and Left keep the natural size, so the picture can spill past the box.
    case ContentMode::Center: return Rect(box.midX() - natural.width / 2, box.midY() - natural.height / 2, natural.width, natural.height);
    case ContentMode::Top: return Rect(box.midX() - natural.width / 2, box.y(), natural.width, natural.height);
    case ContentMode::Left: return Rect(box.x(), box.midY() - natural.height / 2, natural.width, natural.height);
    }
    return box;
}

}  // namespace

// Decodes each image once per Canvas, keyed by its address. keep holds a reference to the image,
// so that address stays valid for the map's life. A failed decode is cached too, as an empty
// NamedFile, and is not tried again. Drawn pictures get an empty entry, and data pictures get
// scale 1.
const NamedFile& Canvas::bitmap(const ImagePtr& image) {
    auto it = decoded.find(image.get());
    if (it != decoded.end()) return it->second;
    keep.push_back(image);
    NamedFile f;
    if (image->source() == Image::Source::Data) f.surface = decodeBytes(image->data());
    else if (image->source() == Image::Source::Named) f = loadNamed(image->name());
    // The returned reference points into a std::map node, which later insertions do not move.
    return decoded.emplace(image.get(), f).first->second;
}

// The image's own positive size wins. A drawn picture is never decoded and returns its own size
// even when it is zero. Otherwise the pixels are divided by the file's scale: a 120x80 "@2x" file
// gives 60x40 points, and no surface gives 0x0.
Size naturalSize(Canvas& cv, const ImagePtr& image) {
    if (!image) return {};
    Size s = image->size();
    if (s.width > 0 && s.height > 0) return s;
    if (image->source() == Image::Source::Drawn) return s;
    const NamedFile& f = cv.bitmap(image);
    if (!f.surface) return {};
    return Size{cairo_image_surface_get_width(f.surface.get()) / f.scale, cairo_image_surface_get_height(f.surface.get()) / f.scale};
}

bool opaquePicture(const ImagePtr& image) {
    if (!image) return false;
    // Drawn pictures leave their corners clear, but for a QR code on its white square.
    if (image->source() == Image::Source::Drawn) return !image->modules().empty();
    // A fresh Canvas has an empty cache, so every call decodes the picture again.
    Canvas cv;
    const NamedFile& f = cv.bitmap(image);
    // A named picture the resources lack shows as an opaque stand-in box.
    if (!f.surface) return image->source() == Image::Source::Named;
    cairo_surface_t* s = f.surface.get();
    // RGB24 has no alpha and counts as opaque. In any other format every pixel's alpha byte must
    // be 0xFF, and the scan stops at the first one below that.
    if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24) return true;
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s), stride = cairo_image_surface_get_stride(s);
    if (w <= 0 || h <= 0) return false;
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(data + (size_t)y * stride);
        for (int x = 0; x < w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

void drawImage(Canvas& cv, const ImagePtr& image, const Rect& box, ContentMode mode, bool darkPlaceholder, bool labelled) {
    if (!image || box.isEmpty()) return;
    cairo_t* cr = cv.cr;
    if (image->source() == Image::Source::Drawn) {
        Size s = image->size();
        // Drawn pictures are placed by their own size, except under ScaleToFill or without a
        // positive width, where they take the whole box.
        Rect r = mode == ContentMode::ScaleToFill || s.width <= 0 ? box : placeIn(box, s, mode);
        drawDrawn(cr, image, r);
        return;
    }
    const NamedFile& f = cv.bitmap(image);
    if (!f.surface) {
        // A data picture that fails to decode is labelled "picture". The box is dark when the
        // caller asks for it or a light text lies on it, and labelled only when the survey saw
        // nothing drawn over it.
        std::string name = image->source() == Image::Source::Named ? image->name() : "picture";
        const Cover cover = coverOver(cv, box);
        placeholder(cr, box, name, darkPlaceholder || cover.lightText, labelled && !cover.covered);
        return;
    }
    int pw = cairo_image_surface_get_width(f.surface.get()), ph = cairo_image_surface_get_height(f.surface.get());
    // The natural size in points is the pixel size over the file's scale. The transform then maps
    // the surface's pixels 0..pw onto dest's width, and likewise for the height.
    Rect dest = placeIn(box, Size{pw / f.scale, ph / f.scale}, mode);
    if (dest.isEmpty() || pw <= 0 || ph <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, dest.x(), dest.y());
    cairo_scale(cr, dest.width() / pw, dest.height() / ph);
    cairo_set_source_surface(cr, f.surface.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // PAD repeats the edge pixels, so the filter does not fade the picture's borders towards
    // transparent. save and restore undo the transform and the source.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, pw, ph);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace Render::detail
