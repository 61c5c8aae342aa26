#include "render/Render.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdlib>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "components/IconFont.h"
#include "components/ProgressRing.h"
#include "components/StatusOverlay.h"
#include "foundation/Bundle.h"
#include "uikit/Application.h"
#include "uikit/Button.h"
#include "uikit/Controls.h"
#include "uikit/ImageJpeg.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "uikit/ScrollView.h"
#include "uikit/TabBarController.h"
#include "uikit/TableView.h"
#include "uikit/TableViewCell.h"
#include "uikit/TextField.h"
#include "uikit/WebView.h"
#include "uikit/Window.h"

// Fontconfig keeps its font patterns and caches for the life of the process and
// never frees them; a leak checker in a sanitized build is told so (quietly), and
// still reports any leak of ours.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" __attribute__((used)) const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace Render {
// Picture <-> cairo, in Picture.cpp.
cairo_surface_t* surfaceOf(const Picture& picture);
Picture pictureOf(cairo_surface_t* surface);
}  // namespace Render

namespace {

// The face every text is set in (it covers Latin and CJK); the icon font takes the
// private-use characters of icon titles.
constexpr const char* kFamilies = "Noto Sans CJK SC,Noto Sans CJK,DejaVu Sans,FontAwesome";
constexpr const char* kIconFamily = "FontAwesome";

const Color kSystemBlue = Color::rgb(0, 122, 255);
const Color kHairline = Color::rgb(0, 0, 0, 0.3);

// ---- small helpers

using SurfacePtr = std::shared_ptr<cairo_surface_t>;
SurfacePtr own(cairo_surface_t* s) {
    if (!s) return nullptr;
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return SurfacePtr(s, cairo_surface_destroy);
}

void setColor(cairo_t* cr, const Color& c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha); }

void roundedRect(cairo_t* cr, const Rect& r, double radius) {
    radius = std::max(0.0, std::min(radius, std::min(r.width(), r.height()) / 2));
    if (radius <= 0) {
        cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
        return;
    }
    double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void fillRect(cairo_t* cr, const Rect& r, const Color& c, double radius = 0) {
    roundedRect(cr, r, radius);
    setColor(cr, c);
    cairo_fill(cr);
}

// A hairline along the bottom of a rect: one device pixel at scale 2.
void hairline(cairo_t* cr, double x0, double x1, double y, const Color& c) {
    if (x1 <= x0) return;
    cairo_rectangle(cr, x0, y - 0.5, x1 - x0, 0.5);
    setColor(cr, c);
    cairo_fill(cr);
}

double luminance(const Color& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

char32_t nextCodePoint(const std::string& s, size_t& i) {
    unsigned char c = (unsigned char)s[i];
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k < len; ++k) cp = (cp << 6) | ((unsigned char)s[i + k] & 0x3F);
    i += len;
    return cp;
}

// The byte offset of a UTF-16 index of the text (clamped to its end).
size_t byteOfUnit(const std::string& s, size_t unit) {
    size_t i = 0, units = 0;
    while (i < s.size() && units < unit) {
        char32_t c = nextCodePoint(s, i);
        units += c >= 0x10000 ? 2 : 1;
    }
    return i;
}

// Pango wants valid UTF-8: damaged bytes become U+FFFD.
std::string validUtf8(const std::string& s) {
    if (g_utf8_validate(s.data(), (gssize)s.size(), nullptr)) return s;
    std::string out;
    for (size_t i = 0; i < s.size();) {
        char32_t c = nextCodePoint(s, i);
        char buf[8];
        int n = g_unichar_to_utf8((gunichar)c, buf);
        out.append(buf, (size_t)n);
    }
    return out;
}

// ---- text

struct TextRun {
    size_t begin = 0, end = 0;  // bytes of the whole text
    std::optional<Color> color;
    std::optional<Font> font;
};

struct TextStyle {
    std::string text;
    Font font;
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Natural;
    int lines = 1;  // 0: as many as fit
    LineBreakMode mode = LineBreakMode::TruncateTail;
    double lineSpacing = 0;
    std::vector<TextRun> runs;
    bool verticalCenter = true;
};

PangoFontDescription* describeFont(const Font& font, const char* families = kFamilies) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, families);
    pango_font_description_set_weight(d, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(d, std::max(1.0, font.size) * PANGO_SCALE);
    return d;
}

PangoLayout* makeLayout(cairo_t* cr) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoContext* context = pango_layout_get_context(layout);
    // No hinting and unrounded positions: the same picture on every machine with the same fonts.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_layout_context_changed(layout);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    return layout;
}

guint16 channel16(double v) { return (guint16)std::lround(std::clamp(v, 0.0, 1.0) * 65535); }

// One line of text in a box: aligned, squeezed a little when the kit said it fits
// but the face runs wider, or shortened with an ellipsis when the text runs on.
void drawLine(cairo_t* cr, const std::string& text, const TextStyle& style, size_t offset, const Rect& box, bool truncated) {
    if (text.empty() || box.width() <= 0) return;
    PangoLayout* layout = makeLayout(cr);
    std::string shown = validUtf8(text);
    pango_layout_set_text(layout, shown.data(), (int)shown.size());
    PangoFontDescription* base = describeFont(style.font);
    pango_layout_set_font_description(layout, base);
    pango_font_description_free(base);
    if (!style.runs.empty() && shown.size() == text.size()) {
        PangoAttrList* attrs = pango_attr_list_new();
        for (auto& run : style.runs) {
            size_t b = std::max(run.begin, offset), e = std::min(run.end, offset + text.size());
            if (b >= e) continue;
            if (run.color) {
                PangoAttribute* a = pango_attr_foreground_new(channel16(run.color->r), channel16(run.color->g), channel16(run.color->b));
                a->start_index = (guint)(b - offset);
                a->end_index = (guint)(e - offset);
                pango_attr_list_insert(attrs, a);
                PangoAttribute* alpha = pango_attr_foreground_alpha_new(channel16(run.color->a));
                alpha->start_index = a->start_index;
                alpha->end_index = a->end_index;
                pango_attr_list_insert(attrs, alpha);
            }
            if (run.font) {
                PangoFontDescription* d = describeFont(*run.font);
                PangoAttribute* a = pango_attr_font_desc_new(d);
                pango_font_description_free(d);
                a->start_index = (guint)(b - offset);
                a->end_index = (guint)(e - offset);
                pango_attr_list_insert(attrs, a);
            }
        }
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    double width = (double)logical.width / PANGO_SCALE;
    double squeeze = 1;
    const bool mayEllipsize = style.mode == LineBreakMode::TruncateTail || style.mode == LineBreakMode::TruncateHead ||
                              style.mode == LineBreakMode::TruncateMiddle;
    if (width > box.width()) {
        if (truncated || !mayEllipsize) {
            if (mayEllipsize) {
                pango_layout_set_width(layout, (int)(box.width() * PANGO_SCALE));
                pango_layout_set_ellipsize(layout, style.mode == LineBreakMode::TruncateHead     ? PANGO_ELLIPSIZE_START
                                                   : style.mode == LineBreakMode::TruncateMiddle ? PANGO_ELLIPSIZE_MIDDLE
                                                                                                : PANGO_ELLIPSIZE_END);
                pango_layout_get_extents(layout, nullptr, &logical);
                width = std::min(box.width(), (double)logical.width / PANGO_SCALE);
            }
        } else {
            // The kit measured it to fit: keep every character, a touch narrower.
            squeeze = box.width() / width;
            width = box.width();
        }
    }
    double x = box.x();
    switch (style.alignment) {
    case TextAlignment::Center: x += (box.width() - width) / 2; break;
    case TextAlignment::Right: x += box.width() - width; break;
    default: break;
    }
    double height = (double)logical.height / PANGO_SCALE;
    double y = box.y() + (box.height() - height) / 2 - (double)logical.y / PANGO_SCALE;
    cairo_save(cr);
    if (!truncated && !mayEllipsize) {
        cairo_rectangle(cr, box.x(), box.y() - box.height(), box.width(), box.height() * 3);
        cairo_clip(cr);
    }
    cairo_translate(cr, x - (double)logical.x / PANGO_SCALE * squeeze, y);
    if (squeeze != 1) cairo_scale(cr, squeeze, 1);
    setColor(cr, style.color);
    pango_cairo_update_layout(cr, layout);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

// A block of text in a box, wrapped where the kit wraps it, lines centred
// vertically as a label centres them.
void drawText(cairo_t* cr, const TextStyle& style, const Rect& box) {
    if (style.text.empty() || box.width() <= 0) return;
    const double lineHeight = style.font.lineHeight();
    std::vector<std::string> lines = TextMetrics::wrap(style.text, style.font, box.width(), 0);
    int limit = style.lines;
    if (limit <= 0) {
        // As many as the box holds, and at least one.
        limit = (int)std::floor((box.height() + style.lineSpacing + 0.5) / (lineHeight + style.lineSpacing));
        limit = std::max(1, limit);
    }
    bool truncated = (int)lines.size() > limit;
    size_t count = std::min(lines.size(), (size_t)limit);
    // Where each line starts in the text, for its attributes and for the rest of a truncated line.
    std::vector<size_t> starts;
    size_t cursor = 0;
    for (size_t i = 0; i < count; ++i) {
        size_t at = style.text.find(lines[i], cursor);
        if (at == std::string::npos) at = cursor;
        starts.push_back(at);
        cursor = at + lines[i].size();
    }
    double total = count * lineHeight + (count > 1 ? (count - 1) * style.lineSpacing : 0);
    double y = style.verticalCenter ? box.y() + (box.height() - total) / 2 : box.y();
    for (size_t i = 0; i < count; ++i) {
        std::string line = lines[i];
        bool last = i + 1 == count;
        if (last && truncated) {
            line = style.text.substr(starts[i]);
            for (auto& ch : line)
                if (ch == '\n') ch = ' ';
        }
        drawLine(cr, line, style, starts[i], Rect(box.x(), y, box.width(), lineHeight), last && truncated);
        y += lineHeight + style.lineSpacing;
    }
}

// One glyph of a face, centred in a box.
void drawGlyph(cairo_t* cr, const std::string& text, const char* family, double size, bool bold, const Color& color, const Rect& box) {
    PangoLayout* layout = makeLayout(cr);
    pango_layout_set_text(layout, text.data(), (int)text.size());
    PangoFontDescription* d = describeFont(Font{size, bold}, family);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    double w = (double)ink.width / PANGO_SCALE, h = (double)ink.height / PANGO_SCALE;
    cairo_save(cr);
    cairo_translate(cr, box.midX() - w / 2 - (double)ink.x / PANGO_SCALE, box.midY() - h / 2 - (double)ink.y / PANGO_SCALE);
    setColor(cr, color);
    pango_cairo_update_layout(cr, layout);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

std::vector<TextRun> runsOf(const AttributedString& a) {
    std::vector<TextRun> out;
    for (auto& r : a.runs) {
        TextRun run;
        run.begin = byteOfUnit(a.text, r.location);
        run.end = byteOfUnit(a.text, r.location + r.length);
        run.color = r.color;
        run.font = r.font;
        if (run.end > run.begin) out.push_back(run);
    }
    return out;
}

// ---- pictures

SurfacePtr decodePng(const std::string& bytes) {
    struct Reader {
        const std::string* bytes;
        size_t at = 0;
    } reader{&bytes, 0};
    auto read = [](void* closure, unsigned char* data, unsigned int length) -> cairo_status_t {
        auto* r = static_cast<Reader*>(closure);
        if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
        std::copy(r->bytes->data() + r->at, r->bytes->data() + r->at + length, data);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
    };
    return own(cairo_image_surface_create_from_png_stream(read, &reader));
}

SurfacePtr surfaceOfPixels(const Jpeg::Pixels& p) {
    if (p.width <= 0 || p.height <= 0 || p.rgb.size() < (size_t)p.width * p.height * 3) return nullptr;
    auto s = own(cairo_image_surface_create(CAIRO_FORMAT_RGB24, p.width, p.height));
    if (!s) return nullptr;
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < p.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + (size_t)y * stride);
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* px = &p.rgb[((size_t)y * p.width + x) * 3];
            row[x] = 0xFF000000u | ((uint32_t)px[0] << 16) | ((uint32_t)px[1] << 8) | px[2];
        }
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

SurfacePtr decodeBytes(const std::string& bytes) {
    if (bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return decodePng(bytes);
    Jpeg::Pixels pixels;
    if (Jpeg::decode(bytes, pixels) || Jpeg::decodePpm(bytes, pixels)) return surfaceOfPixels(pixels);
    return nullptr;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// A named picture's file in the resources, as the phone's bundle finds it: the
// name as given, with ".png" when it has no extension, and its "@2x" variant.
struct NamedFile {
    SurfacePtr surface;
    double scale = 1;
};
NamedFile loadNamed(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return {};
    std::string dir = Bundle::resourcePath() + "/images/";
    std::string stem = name, ext;
    if (auto dot = name.rfind('.'); dot != std::string::npos) {
        stem = name.substr(0, dot);
        ext = name.substr(dot);
    } else {
        ext = ".png";
    }
    const std::pair<std::string, double> candidates[] = {{stem + "@2x" + ext, 2}, {stem + ext, 1}, {name, 1}};
    for (auto& [file, scale] : candidates) {
        std::string bytes;
        if (!readFile(dir + file, bytes)) continue;
        if (auto s = decodeBytes(bytes)) return {s, scale};
    }
    return {};
}

struct Canvas {
    cairo_t* cr = nullptr;
    // Pictures decoded during this drawing, by image (a cell's picture shows in many rows).
    std::map<const Image*, NamedFile> decoded;
    std::vector<ImagePtr> keep;  // the keys stay alive while the map is used

    const NamedFile& bitmap(const ImagePtr& image) {
        auto it = decoded.find(image.get());
        if (it != decoded.end()) return it->second;
        keep.push_back(image);
        NamedFile f;
        if (image->source() == Image::Source::Data) f.surface = decodeBytes(image->data());
        else if (image->source() == Image::Source::Named) f = loadNamed(image->name());
        return decoded.emplace(image.get(), f).first->second;
    }
};

// A named picture that is not in the resources: a light box, with the name when
// there is room for it and nothing else is drawn over it.
void placeholder(cairo_t* cr, const Rect& box, const std::string& name, bool dark = false, bool labelled = true) {
    if (box.isEmpty()) return;
    fillRect(cr, box, dark ? Color::rgb(120, 120, 128) : Color::rgb(236, 236, 238));
    roundedRect(cr, box.insetBy(0.25, 0.25), 0);
    cairo_set_line_width(cr, 0.5);
    setColor(cr, dark ? Color::rgb(90, 90, 96) : Color::rgb(208, 208, 212));
    cairo_stroke(cr);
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

std::optional<Color> parseColor(const std::string& text) {
    int r = 0, g = 0, b = 0;
    double a = 1;
    if (std::sscanf(text.c_str(), "rgba(%d,%d,%d,%lf)", &r, &g, &b, &a) == 4 || std::sscanf(text.c_str(), "rgb(%d,%d,%d)", &r, &g, &b) == 3)
        return Color::rgb(r, g, b, a);
    return std::nullopt;
}

void spinner(cairo_t* cr, const Rect& box, const Color& color) {
    double side = std::min(box.width(), box.height());
    double cx = box.midX(), cy = box.midY(), outer = side / 2, inner = side / 4;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, std::max(1.0, side / 12));
    for (int i = 0; i < 12; ++i) {
        double angle = i * M_PI / 6 - M_PI / 2;
        cairo_move_to(cr, cx + std::cos(angle) * inner, cy + std::sin(angle) * inner);
        cairo_line_to(cr, cx + std::cos(angle) * (outer - 1), cy + std::sin(angle) * (outer - 1));
        setColor(cr, color, 0.25 + 0.75 * (i / 11.0));
        cairo_stroke(cr);
    }
}

void drawDrawn(cairo_t* cr, const ImagePtr& image, const Rect& box) {
    const std::string& label = image->name();
    if (!image->modules().empty()) {
        const auto& rows = image->modules();
        size_t n = rows.size();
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
        if (auto bg = parseColor(back)) fillRect(cr, box, *bg);
        double side = std::min(box.width(), box.height());
        if (char32_t cp = IconFont::codePoint(name)) {
            char buf[8];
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
    case ContentMode::Center: return Rect(box.midX() - natural.width / 2, box.midY() - natural.height / 2, natural.width, natural.height);
    case ContentMode::Top: return Rect(box.midX() - natural.width / 2, box.y(), natural.width, natural.height);
    case ContentMode::Left: return Rect(box.x(), box.midY() - natural.height / 2, natural.width, natural.height);
    }
    return box;
}

// The size a picture has of itself in points (0 x 0 when it does not know).
Size naturalSize(Canvas& cv, const ImagePtr& image) {
    if (!image) return {};
    Size s = image->size();
    if (s.width > 0 && s.height > 0) return s;
    if (image->source() == Image::Source::Drawn) return s;
    const NamedFile& f = cv.bitmap(image);
    if (!f.surface) return {};
    return Size{cairo_image_surface_get_width(f.surface.get()) / f.scale, cairo_image_surface_get_height(f.surface.get()) / f.scale};
}

void drawImage(Canvas& cv, const ImagePtr& image, const Rect& box, ContentMode mode, bool darkPlaceholder = false, bool labelled = true) {
    if (!image || box.isEmpty()) return;
    cairo_t* cr = cv.cr;
    if (image->source() == Image::Source::Drawn) {
        Size s = image->size();
        Rect r = mode == ContentMode::ScaleToFill || s.width <= 0 ? box : placeIn(box, s, mode);
        drawDrawn(cr, image, r);
        return;
    }
    const NamedFile& f = cv.bitmap(image);
    if (!f.surface) {
        std::string name = image->source() == Image::Source::Named ? image->name() : "picture";
        placeholder(cr, box, name, darkPlaceholder, labelled);
        return;
    }
    int pw = cairo_image_surface_get_width(f.surface.get()), ph = cairo_image_surface_get_height(f.surface.get());
    Rect dest = placeIn(box, Size{pw / f.scale, ph / f.scale}, mode);
    if (dest.isEmpty() || pw <= 0 || ph <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, dest.x(), dest.y());
    cairo_scale(cr, dest.width() / pw, dest.height() / ph);
    cairo_set_source_surface(cr, f.surface.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, pw, ph);
    cairo_fill(cr);
    cairo_restore(cr);
}

// ---- the tree

void drawTree(Canvas& cv, const std::shared_ptr<View>& v, const Point* at = nullptr);

bool tabBarHidden(const View& v) {
    auto c = v.superview() ? v.superview()->owningController() : nullptr;
    auto tab = std::dynamic_pointer_cast<TabBarController>(c);
    return tab && !tab->tabBarVisible();
}

void drawLabel(Canvas& cv, Label& label, const Rect& b) {
    TextStyle style;
    if (auto& a = label.attributedText()) {
        style.text = a->text;
        style.font = a->font.value_or(label.font());
        style.color = a->color.value_or(label.textColor());
        style.lineSpacing = a->lineSpacing;
        style.runs = runsOf(*a);
    } else {
        style.text = label.text();
        style.font = label.font();
        style.color = label.textColor();
    }
    style.alignment = label.textAlignment();
    style.lines = label.numberOfLines();
    style.mode = label.lineBreakMode();
    if (label.adjustsFontSizeToFitWidth && style.lines == 1 && b.width() > 0) {
        double w = TextMetrics::width(style.text, style.font);
        if (w > b.width()) {
            double scale = std::max(label.minimumScaleFactor > 0 ? label.minimumScaleFactor : 0.5, b.width() / w);
            style.font.size *= scale;
        }
    }
    drawText(cv.cr, style, b);
}

void drawButton(Canvas& cv, Button& button, const Rect& b) {
    cairo_t* cr = cv.cr;
    if (auto bg = button.currentBackgroundImage())
        drawImage(cv, bg, b, ContentMode::ScaleToFill, false, button.currentTitle().empty() && !button.currentImage());
    auto titleLabel = button.titleLabel();
    TextStyle style;
    style.font = titleLabel ? titleLabel->font() : Font::system(15);
    style.color = button.currentTitleColor();
    style.alignment = TextAlignment::Center;
    if (auto a = button.attributedTitleForState(button.state())) {
        style.text = a->text;
        if (a->font) style.font = *a->font;
        if (a->color) style.color = *a->color;
        style.runs = runsOf(*a);
    } else {
        style.text = button.currentTitle();
    }
    if (!button.enabled() && !button.titleColorForState(ControlState::Disabled)) style.color = style.color.withAlpha(style.color.a * 0.45);
    style.lines = titleLabel ? titleLabel->numberOfLines() : 1;
    style.mode = titleLabel ? titleLabel->lineBreakMode() : LineBreakMode::TruncateMiddle;
    auto image = button.currentImage();

    const EdgeInsets& ci = button.contentEdgeInsets;
    Rect content(b.x() + ci.left, b.y() + ci.top, b.width() - ci.left - ci.right, b.height() - ci.top - ci.bottom);
    Size imageSize = naturalSize(cv, image);
    if (image && (imageSize.width <= 0 || imageSize.height <= 0)) {
        // A picture that does not know its size: the whole button when it has no
        // title, else a square beside the title.
        double side = style.text.empty() ? 0 : std::min(content.height(), 20.0);
        imageSize = style.text.empty() ? content.size : Size{side, side};
    }
    if (image) {
        imageSize.width = std::min(imageSize.width, content.width());
        imageSize.height = std::min(imageSize.height, content.height());
    }
    double titleWidth = style.text.empty() ? 0 : std::min(TextMetrics::width(style.text, style.font), std::max(0.0, content.width() - imageSize.width));
    double titleHeight = style.font.lineHeight();
    if (style.lines != 1 && !style.text.empty()) {
        Size s = TextMetrics::size(style.text, style.font, std::max(1.0, content.width() - imageSize.width), style.lines);
        titleWidth = std::min(s.width, content.width() - imageSize.width);
        titleHeight = s.height;
    }
    double total = imageSize.width + titleWidth;
    double x0;
    switch (button.contentHorizontalAlignment) {
    case 1: x0 = content.x(); break;
    case 2: x0 = content.maxX() - total; break;
    case 3: x0 = content.x(); break;
    default: x0 = content.midX() - total / 2; break;
    }
    const bool centred = button.contentHorizontalAlignment == 0;
    auto shift = [&](const EdgeInsets& in) {
        return Point{centred ? (in.left - in.right) / 2 : (button.contentHorizontalAlignment == 2 ? -in.right : in.left),
                     (in.top - in.bottom) / 2};
    };
    if (image) {
        Point d = shift(button.imageEdgeInsets);
        Rect r(x0 + d.x, content.midY() - imageSize.height / 2 + d.y, imageSize.width, imageSize.height);
        drawImage(cv, image, r, ContentMode::ScaleAspectFit);
    }
    if (!style.text.empty() && titleWidth > 0) {
        Point d = shift(button.titleEdgeInsets);
        Rect r(x0 + imageSize.width + d.x, content.midY() - titleHeight / 2 + d.y, titleWidth, titleHeight);
        drawText(cr, style, r);
    }
}

void drawTextField(Canvas& cv, TextField& field, const Rect& b) {
    cairo_t* cr = cv.cr;
    double inset = 0;
    switch (field.borderStyle) {
    case BorderStyle::RoundedRect:
        if (!field.backgroundColor()) fillRect(cr, b, Color::white(), 5);
        roundedRect(cr, b.insetBy(0.25, 0.25), 5);
        cairo_set_line_width(cr, 0.5);
        setColor(cr, Color::rgb(204, 204, 204));
        cairo_stroke(cr);
        inset = 7;
        break;
    case BorderStyle::Line:
    case BorderStyle::Bezel:
        roundedRect(cr, b.insetBy(0.5, 0.5), 0);
        cairo_set_line_width(cr, 1);
        setColor(cr, field.borderStyle == BorderStyle::Line ? Color::black() : Color::gray());
        cairo_stroke(cr);
        inset = 4;
        break;
    case BorderStyle::None: break;
    }
    double left = inset;
    if (field.leftView && field.leftViewMode != 0 && !field.leftView->hidden()) {
        Rect lf = field.leftView->frame();
        Point at{0, (b.height() - lf.height()) / 2};
        drawTree(cv, field.leftView, &at);
        left = std::max(left, lf.width());
    }
    Rect textBox(left, 0, std::max(0.0, b.width() - left - inset), b.height());
    TextStyle style;
    style.font = field.font();
    style.alignment = field.textAlignment;
    style.mode = LineBreakMode::TruncateTail;
    if (field.text().empty()) {
        style.text = field.placeholder();
        style.color = field.placeholderColor.value_or(Color::rgb(199, 199, 205));
    } else if (field.secureTextEntry) {
        size_t n = 0;
        for (size_t i = 0; i < field.text().size();) {
            nextCodePoint(field.text(), i);
            ++n;
        }
        for (size_t i = 0; i < n; ++i) style.text += "\u2022";
        style.color = field.textColor();
    } else {
        style.text = field.text();
        style.color = field.textColor();
    }
    cairo_save(cr);
    cairo_rectangle(cr, textBox.x(), textBox.y(), textBox.width(), textBox.height());
    cairo_clip(cr);
    drawText(cr, style, textBox);
    cairo_restore(cr);
    if (field.isFirstResponder()) {
        // The caret after the text.
        double w = field.text().empty() ? 0 : std::min(textBox.width(), TextMetrics::width(style.text, style.font));
        double x = textBox.x() + (style.alignment == TextAlignment::Center ? (textBox.width() + w) / 2
                                  : style.alignment == TextAlignment::Right ? textBox.width()
                                                                           : w);
        double h = style.font.lineHeight();
        fillRect(cr, Rect(x + 0.5, b.midY() - h / 2, 2, h), field.tintColor());
    }
}

void drawSwitch(cairo_t* cr, Switch& sw, const Rect& b) {
    Rect r = b.isEmpty() ? Rect(0, 0, 51, 31) : b;
    double h = r.height();
    Color on = sw.onTintColor.value_or(Color::rgb(76, 217, 100));
    if (sw.isOn()) {
        fillRect(cr, r, on, h / 2);
    } else {
        fillRect(cr, r, Color::white(), h / 2);
        roundedRect(cr, r.insetBy(0.75, 0.75), h / 2);
        cairo_set_line_width(cr, 1.5);
        setColor(cr, Color::rgb(229, 229, 229));
        cairo_stroke(cr);
    }
    double d = h - 4;
    double x = sw.isOn() ? r.maxX() - 2 - d : r.x() + 2;
    cairo_arc(cr, x + d / 2, r.y() + 2 + d / 2, d / 2, 0, 2 * M_PI);
    setColor(cr, sw.thumbTintColor.value_or(Color::white()));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.5);
    setColor(cr, Color::rgb(0, 0, 0, 0.15));
    cairo_stroke(cr);
}

void drawSegments(cairo_t* cr, SegmentedControl& seg, const Rect& b) {
    size_t n = seg.numberOfSegments();
    if (n == 0 || b.isEmpty()) return;
    Color tint = seg.tintColor();
    double w = b.width() / n;
    for (size_t i = 0; i < n; ++i) {
        Rect cell(b.x() + i * w, b.y(), w, b.height());
        bool selected = (long)i == seg.selectedSegmentIndex();
        if (selected) {
            cairo_save(cr);
            roundedRect(cr, b, 4);
            cairo_clip(cr);
            fillRect(cr, cell, tint);
            cairo_restore(cr);
        }
        if (i > 0) fillRect(cr, Rect(cell.x() - 0.5, b.y(), 1, b.height()), tint);
        TextStyle style;
        style.text = seg.titleForSegment(i);
        style.font = Font::system(13);
        style.color = selected ? Color::white() : tint;
        style.alignment = TextAlignment::Center;
        drawText(cr, style, cell.insetBy(4, 0));
    }
    roundedRect(cr, b.insetBy(0.5, 0.5), 4);
    cairo_set_line_width(cr, 1);
    setColor(cr, tint);
    cairo_stroke(cr);
}

void drawSlider(cairo_t* cr, Slider& s, const Rect& b) {
    double range = s.maximumValue - s.minimumValue;
    double p = range > 0 ? std::clamp((s.value() - s.minimumValue) / range, 0.0, 1.0) : 0;
    double thumb = std::min(28.0, b.height());
    double x0 = b.x() + thumb / 2, x1 = b.maxX() - thumb / 2, x = x0 + (x1 - x0) * p;
    fillRect(cr, Rect(x0, b.midY() - 1, x - x0, 2), s.minimumTrackTintColor.value_or(s.tintColor()), 1);
    fillRect(cr, Rect(x, b.midY() - 1, x1 - x, 2), Color::rgb(183, 183, 183), 1);
    cairo_arc(cr, x, b.midY(), thumb / 2, 0, 2 * M_PI);
    setColor(cr, s.thumbTintColor.value_or(Color::white()));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.5);
    setColor(cr, Color::rgb(0, 0, 0, 0.2));
    cairo_stroke(cr);
}

void drawPageControl(cairo_t* cr, PageControl& pc, const Rect& b) {
    long n = pc.numberOfPages;
    if (n <= 0 || (pc.hidesForSinglePage && n == 1)) return;
    const double dot = 7, step = 16;
    double x = b.midX() - ((n - 1) * step) / 2;
    for (long i = 0; i < n; ++i, x += step) {
        Color c = i == pc.currentPage ? pc.currentPageIndicatorTintColor.value_or(Color::white())
                                      : pc.pageIndicatorTintColor.value_or(Color::white(1, 0.35));
        cairo_arc(cr, x, b.midY(), dot / 2, 0, 2 * M_PI);
        setColor(cr, c);
        cairo_fill(cr);
    }
}

void drawRing(cairo_t* cr, ProgressRing& ring, const Rect& b) {
    if (!ring.isLoaded()) return;
    double r = ring.radius();
    if (r <= 0) return;
    double cx = b.midX(), cy = b.midY();
    double start = -M_PI / 2, end = start + 2 * M_PI * ring.progress();
    bool ringStroke = ring.style() == ProgressRing::Style::Closed || ring.style() == ProgressRing::Style::Mixed;
    bool pie = ring.style() == ProgressRing::Style::Filled || ring.style() == ProgressRing::Style::Mixed;
    if (pie) {
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        setColor(cr, ring.trackColor);
        cairo_fill(cr);
        if (ring.progress() > 0) {
            double pr = ring.style() == ProgressRing::Style::Mixed ? std::max(0.0, r - ring.arcWidth * 2) : r;
            cairo_move_to(cr, cx, cy);
            cairo_arc(cr, cx, cy, pr, start, end);
            cairo_close_path(cr);
            setColor(cr, ring.arcColor);
            cairo_fill(cr);
        }
    }
    if (ringStroke) {
        cairo_set_line_width(cr, ring.arcWidth);
        if (!pie) {
            cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
            setColor(cr, ring.trackColor);
            cairo_stroke(cr);
        }
        if (ring.progress() > 0) {
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, r, start, end);
            setColor(cr, ring.arcColor);
            cairo_stroke(cr);
        }
    }
}

void chevron(cairo_t* cr, double x, double cy, double h, const Color& c, bool left, double width = 2) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    double w = h * 0.55;
    if (left) {
        cairo_move_to(cr, x + w, cy - h / 2);
        cairo_line_to(cr, x, cy);
        cairo_line_to(cr, x + w, cy + h / 2);
    } else {
        cairo_move_to(cr, x, cy - h / 2);
        cairo_line_to(cr, x + w, cy);
        cairo_line_to(cr, x, cy + h / 2);
    }
    setColor(cr, c);
    cairo_stroke(cr);
}

void drawAccessory(cairo_t* cr, TableViewCell& cell, const Rect& b) {
    if (cell.accessoryView()) return;
    switch (cell.accessoryType) {
    case TableViewCellAccessoryType::None: break;
    case TableViewCellAccessoryType::DisclosureIndicator:
        chevron(cr, b.maxX() - 15 - 8, b.midY(), 13, Color::rgb(199, 199, 204), false);
        break;
    case TableViewCellAccessoryType::Checkmark: {
        Color tint = cell.tintColor();
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, b.maxX() - 29, b.midY());
        cairo_line_to(cr, b.maxX() - 24, b.midY() + 5);
        cairo_line_to(cr, b.maxX() - 15, b.midY() - 6);
        setColor(cr, tint);
        cairo_stroke(cr);
        break;
    }
    case TableViewCellAccessoryType::DetailDisclosureButton: {
        Color tint = cell.tintColor();
        cairo_arc(cr, b.maxX() - 52, b.midY(), 11, 0, 2 * M_PI);
        cairo_set_line_width(cr, 1);
        setColor(cr, tint);
        cairo_stroke(cr);
        drawGlyph(cr, "i", kFamilies, 13, true, tint, Rect(b.maxX() - 63, b.midY() - 11, 22, 22));
        chevron(cr, b.maxX() - 15 - 8, b.midY(), 13, Color::rgb(199, 199, 204), false);
        break;
    }
    }
}

void drawWebText(cairo_t* cr, WebView& web, const Rect& b) {
    TextStyle style;
    style.text = web.text();
    style.font = Font::system(14);
    style.color = Color::rgb(51, 51, 51);
    style.lines = 0;
    style.verticalCenter = false;
    drawText(cr, style, b.insetBy(8, 8));
}

// The navigation bar's items: the page's own views where it gave some, else the
// item's titles, else the back arrow of a pushed page.
double barMargin(double width) { return width > 400 ? 20 : 16; }

double drawBarSide(Canvas& cv, NavigationBar& bar, const Rect& b, bool left) {
    NavigationItem* item = bar.item;
    std::vector<BarButtonItemPtr> items;
    BarButtonItemPtr single = left ? item->leftBarButtonItem : item->rightBarButtonItem;
    if (single) items.push_back(single);
    else items = left ? item->leftBarButtonItems : item->rightBarButtonItems;
    double margin = barMargin(b.width());
    double x = left ? margin : b.width() - margin;
    for (auto& bi : items) {
        if (!bi) continue;
        double w;
        if (bi->customView) {
            if (bi->customView->hidden()) continue;
            Rect f = bi->customView->frame();
            w = f.width();
            Point at{left ? x : x - w, (b.height() - f.height()) / 2};
            drawTree(cv, bi->customView, &at);
        } else {
            TextStyle style;
            style.text = bi->title;
            style.font = Font::system(17);
            style.color = bi->enabled ? bar.tintColor() : Color::rgb(190, 190, 190);
            w = TextMetrics::width(style.text, style.font);
            drawText(cv.cr, style, Rect(left ? x : x - w, 0, w, b.height()));
        }
        x = left ? x + w + 8 : x - w - 8;
    }
    if (left && items.empty() && !item->hidesBackButton) {
        auto nav = std::dynamic_pointer_cast<NavigationController>(bar.superview() ? bar.superview()->owningController() : nullptr);
        if (nav && nav->viewControllers().size() > 1) {
            chevron(cv.cr, 8, b.height() / 2, 21, bar.tintColor(), true, 3);
            x = 8 + 16;
        }
    }
    return left ? x : b.width() - x;
}

void drawNavigationBar(Canvas& cv, NavigationBar& bar, const Rect& b) {
    cairo_t* cr = cv.cr;
    // The bar's look runs up under the status bar, as on the phone.
    double above = bar.frame().y() > 0 && bar.frame().y() <= 20 ? bar.frame().y() : 0;
    Rect back(0, -above, b.width(), b.height() + above);
    if (bar.backgroundImage) {
        drawImage(cv, bar.backgroundImage, back, ContentMode::ScaleToFill, luminance(bar.titleColor) > 0.7, false);
    } else if (bar.barTintColor) {
        fillRect(cr, back, *bar.barTintColor);
    } else if (!bar.backgroundColor()) {
        fillRect(cr, back, bar.barStyle == 1 ? Color::rgb(24, 24, 24) : Color::rgb(248, 248, 248));
    }
    if (!bar.shadowImage) hairline(cr, 0, b.width(), b.height(), kHairline);
    NavigationItem* item = bar.item;
    if (!item) return;
    double leftEnd = drawBarSide(cv, bar, b, true);
    double rightStart = drawBarSide(cv, bar, b, false);
    double room = std::max(0.0, b.width() - 2 * std::max(leftEnd, rightStart) - 8);
    if (item->titleView && !item->titleView->hidden()) {
        Rect f = item->titleView->frame();
        Point at{(b.width() - f.width()) / 2, (b.height() - f.height()) / 2};
        drawTree(cv, item->titleView, &at);
    } else if (!item->title.empty()) {
        TextStyle style;
        style.text = item->title;
        style.font = bar.titleFont;
        style.color = bar.titleColor;
        style.alignment = TextAlignment::Center;
        double w = std::min(room, TextMetrics::width(style.text, style.font));
        drawText(cr, style, Rect((b.width() - w) / 2, 0, w, b.height()));
    }
}

void drawTabBar(Canvas& cv, TabBar& bar, const Rect& b) {
    cairo_t* cr = cv.cr;
    if (!bar.backgroundColor()) fillRect(cr, b, Color::rgb(248, 248, 248));
    hairline(cr, 0, b.width(), 0.5, kHairline);
    size_t n = bar.items.size();
    if (n == 0) return;
    double w = b.width() / n;
    Color tint = bar.tintColor();
    for (size_t i = 0; i < n; ++i) {
        TabBarItem* item = bar.items[i];
        if (!item) continue;
        bool selected = (long)i == bar.selectedIndex;
        Rect cell(i * w, 0, w, b.height());
        ImagePtr image = selected && item->selectedImage ? item->selectedImage : item->image;
        if (image) {
            Size s = naturalSize(cv, image);
            Size side = s.width > 0 && s.height > 0 ? Size{std::min(s.width, 30.0), std::min(s.height, 30.0)} : Size{30, 30};
            drawImage(cv, image, Rect(cell.midX() - side.width / 2, 4 + (30 - side.height) / 2, side.width, side.height),
                      ContentMode::ScaleAspectFit);
        }
        TextStyle style;
        style.text = item->title;
        style.font = Font::system(10);
        style.color = selected ? tint : Color::rgb(146, 146, 146);
        style.alignment = TextAlignment::Center;
        drawText(cr, style, Rect(cell.x() + 2, image ? 35 : 0, cell.width() - 4, image ? 12 : b.height()));
        if (!item->badgeValue.empty()) {
            TextStyle badge;
            badge.text = item->badgeValue;
            badge.font = Font::system(13);
            badge.color = Color::white();
            badge.alignment = TextAlignment::Center;
            double bw = std::max(18.0, TextMetrics::width(badge.text, badge.font) + 10);
            Rect r(cell.midX() + 6, 2, bw, 18);
            fillRect(cr, r, Color::rgb(255, 59, 48), 9);
            drawText(cr, badge, r);
        }
    }
}

void drawContent(Canvas& cv, const std::shared_ptr<View>& v, const Rect& b) {
    cairo_t* cr = cv.cr;
    View* p = v.get();
    if (auto* label = dynamic_cast<Label*>(p)) return drawLabel(cv, *label, b);
    if (auto* button = dynamic_cast<Button*>(p)) return drawButton(cv, *button, b);
    if (auto* field = dynamic_cast<TextField*>(p)) return drawTextField(cv, *field, b);
    if (auto* image = dynamic_cast<ImageView*>(p))
        return drawImage(cv, image->image(), b, image->contentMode(), false, image->subviews().empty());
    if (auto* sw = dynamic_cast<Switch*>(p)) return drawSwitch(cr, *sw, b);
    if (auto* seg = dynamic_cast<SegmentedControl*>(p)) return drawSegments(cr, *seg, b);
    if (auto* slider = dynamic_cast<Slider*>(p)) return drawSlider(cr, *slider, b);
    if (auto* pc = dynamic_cast<PageControl*>(p)) return drawPageControl(cr, *pc, b);
    if (auto* ai = dynamic_cast<ActivityIndicator*>(p)) {
        if (ai->isAnimating()) {
            double side = std::max(20.0, std::min(b.width(), b.height()));
            spinner(cr, Rect(b.midX() - side / 2, b.midY() - side / 2, side, side), Color::rgb(140, 140, 140));
        }
        return;
    }
    if (auto* ring = dynamic_cast<ProgressRing*>(p)) return drawRing(cr, *ring, b);
    if (auto* web = dynamic_cast<WebView*>(p)) return drawWebText(cr, *web, b);
    if (auto* bar = dynamic_cast<NavigationBar*>(p)) return drawNavigationBar(cv, *bar, b);
    if (auto* tabs = dynamic_cast<TabBar*>(p)) return drawTabBar(cv, *tabs, b);
}

// Defaults of the phone for views that set no colour of their own.
std::optional<Color> defaultBackground(View& v) {
    if (auto* table = dynamic_cast<TableView*>(&v))
        return table->style() == TableViewStyle::Grouped ? std::optional<Color>(Color::rgb(239, 239, 244)) : std::nullopt;
    if (dynamic_cast<TableViewCell*>(&v)) return Color::white();
    return std::nullopt;
}

// Separators between a table's rows, over the cells.
void drawSeparators(cairo_t* cr, TableView& table) {
    if (table.separatorStyle == TableViewCellSeparatorStyle::None) return;
    for (auto& sub : table.subviews()) {
        auto* cell = dynamic_cast<TableViewCell*>(sub.get());
        if (!cell || cell->hidden() || cell->alpha() <= 0.01) continue;
        Rect f = cell->frame();
        hairline(cr, f.x() + table.separatorInset.left, f.maxX() - table.separatorInset.right, f.maxY(), table.separatorColor);
    }
}

// On the phone a page's view starts below an opaque navigation bar (one that is
// not translucent, or whose background is a picture of its own), or below any bar
// when the page does not extend under bars; the pages lay their views out from there. The kit gives the page the whole container, so the
// picture moves the top page down by the bar.
double pageOffset(const View& container, const View& sub) {
    auto nav = std::dynamic_pointer_cast<NavigationController>(container.owningController());
    if (!nav || nav->navigationBarHidden()) return 0;
    auto top = nav->topViewController();
    if (!top || !top->isViewLoaded() || top->view().get() != &sub) return 0;
    auto bar = nav->navigationBar();
    if (!bar || bar->hidden() || bar->superview().get() != &container) return 0;
    bool opaque = !bar->translucent || bar->backgroundImage;
    return opaque || top->edgesForExtendedLayout == 0 ? bar->frame().maxY() : 0;
}

void drawTree(Canvas& cv, const std::shared_ptr<View>& v, const Point* at) {
    if (!v || v->hidden() || v->alpha() <= 0.01) return;
    if (dynamic_cast<TabBar*>(v.get()) && tabBarHidden(*v)) return;
    cairo_t* cr = cv.cr;
    Rect frame = v->frame();
    Point origin = at ? *at : frame.origin;
    Rect b(0, 0, frame.width(), frame.height());
    Transform t = v->transform();
    // A view flattened to nothing, or placed at no number, shows nothing (and would
    // put the drawing context into an error state that blanks the rest).
    const double det = t.a * t.d - t.b * t.c;
    for (double n : {origin.x, origin.y, b.width(), b.height(), t.a, t.b, t.c, t.d, t.tx, t.ty})
        if (!std::isfinite(n)) return;
    if (std::fabs(det) < 1e-9) return;
    cairo_save(cr);
    cairo_translate(cr, origin.x, origin.y);
    if (!t.isIdentity()) {
        cairo_translate(cr, b.width() / 2, b.height() / 2);
        cairo_matrix_t m;
        cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
        cairo_transform(cr, &m);
        cairo_translate(cr, -b.width() / 2, -b.height() / 2);
    }
    const bool group = v->alpha() < 0.999;
    if (group) cairo_push_group(cr);

    const Layer& layer = v->layer();
    if (auto bg = v->backgroundColor() ? v->backgroundColor() : defaultBackground(*v)) fillRect(cr, b, *bg, layer.cornerRadius);
    const bool clip = v->clipsToBounds() || dynamic_cast<ScrollView*>(v.get()) != nullptr;
    if (clip) {
        cairo_save(cr);
        roundedRect(cr, b, layer.cornerRadius);
        cairo_clip(cr);
    }
    drawContent(cv, v, b);
    cairo_save(cr);
    Point offset = v->bounds().origin;
    cairo_translate(cr, -offset.x, -offset.y);
    for (auto& sub : std::vector<std::shared_ptr<View>>(v->subviews())) {
        if (double down = pageOffset(*v, *sub)) {
            Point moved{sub->frame().x(), sub->frame().y() + down};
            drawTree(cv, sub, &moved);
        } else {
            drawTree(cv, sub);
        }
    }
    if (auto* table = dynamic_cast<TableView*>(v.get())) drawSeparators(cr, *table);
    cairo_restore(cr);
    if (auto* cell = dynamic_cast<TableViewCell*>(v.get())) drawAccessory(cr, *cell, b);
    if (clip) cairo_restore(cr);
    if (layer.borderWidth > 0) {
        roundedRect(cr, b.insetBy(layer.borderWidth / 2, layer.borderWidth / 2), std::max(0.0, layer.cornerRadius - layer.borderWidth / 2));
        cairo_set_line_width(cr, layer.borderWidth);
        setColor(cr, layer.borderColor);
        cairo_stroke(cr);
    }

    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, v->alpha());
    }
    cairo_restore(cr);
}

// ---- what lies over the window

void drawStatusBar(cairo_t* cr, double width) {
    Color c = Application::shared().statusBarStyle == StatusBarStyle::LightContent ? Color::white() : Color::black();
    TextStyle style;
    style.text = "9:41";
    style.font = Font::boldSystem(12);
    style.color = c;
    style.alignment = TextAlignment::Center;
    drawText(cr, style, Rect(0, 0, width, 20));
    Rect battery(width - 32, 6.5, 22, 10);
    roundedRect(cr, battery, 2.5);
    cairo_set_line_width(cr, 1);
    setColor(cr, c, 0.9);
    cairo_stroke(cr);
    fillRect(cr, battery.insetBy(2, 2), c, 1);
    fillRect(cr, Rect(battery.maxX() + 1, 10, 1.5, 3.5), c);
}

void dim(cairo_t* cr, const Rect& screen) { fillRect(cr, screen, Color::rgb(0, 0, 0, 0.4)); }

void drawAlert(cairo_t* cr, const AlertView& alert, const Rect& screen) {
    const double width = 270, pad = 16;
    TextStyle title, message;
    title.text = alert.title();
    title.font = Font::boldSystem(17);
    title.alignment = TextAlignment::Center;
    title.lines = 0;
    message.text = alert.message();
    message.font = Font::system(13);
    message.alignment = TextAlignment::Center;
    message.lines = 0;
    Size ts = TextMetrics::size(title.text, title.font, width - 2 * pad);
    Size ms = TextMetrics::size(message.text, message.font, width - 2 * pad);
    double textHeight = 20 + ts.height + (ts.height > 0 && ms.height > 0 ? 4 : 0) + ms.height + 20;
    std::vector<std::string> buttons = alert.buttonTitles();
    long cancel = alert.cancelButtonIndex();
    const bool row = buttons.size() == 2;
    double buttonsHeight = buttons.empty() ? 0 : row ? 44 : 44.0 * buttons.size();
    double height = textHeight + buttonsHeight;
    Rect box(screen.midX() - width / 2, screen.midY() - height / 2, width, height);
    fillRect(cr, box, Color::white(0.98), 13);
    drawText(cr, title, Rect(box.x() + pad, box.y() + 20, width - 2 * pad, ts.height));
    drawText(cr, message, Rect(box.x() + pad, box.y() + 20 + ts.height + (ts.height > 0 ? 4 : 0), width - 2 * pad, ms.height));
    // Two buttons side by side (cancel on the left); more stack with cancel last.
    std::vector<long> order;
    for (long i = 0; i < (long)buttons.size(); ++i)
        if (i != cancel) order.push_back(i);
    if (cancel >= 0) {
        if (row) order.insert(order.begin(), cancel);
        else order.push_back(cancel);
    }
    const Color line = Color::rgb(219, 219, 223);
    double y = box.y() + textHeight;
    for (size_t k = 0; k < order.size(); ++k) {
        Rect cell = row ? Rect(box.x() + k * width / 2, y, width / 2, 44) : Rect(box.x(), y + 44.0 * k, width, 44);
        hairline(cr, cell.x(), cell.maxX(), cell.y() + 0.5, line);
        if (row && k == 1) fillRect(cr, Rect(cell.x() - 0.25, cell.y(), 0.5, 44), line);
        TextStyle style;
        style.text = buttons[order[k]];
        style.font = order[k] == cancel ? Font::boldSystem(17) : Font::system(17);
        style.color = kSystemBlue;
        style.alignment = TextAlignment::Center;
        drawText(cr, style, cell.insetBy(8, 0));
    }
}

void drawSheet(cairo_t* cr, const ActionSheet& sheet, const Rect& screen) {
    const double margin = 10, rowHeight = 57;
    double width = screen.width() - 2 * margin;
    long cancel = sheet.cancelButtonIndex();
    std::vector<long> others;
    for (long i = 0; i < sheet.numberOfButtons(); ++i)
        if (i != cancel) others.push_back(i);
    TextStyle title;
    title.text = sheet.title();
    title.font = Font::system(13);
    title.color = Color::rgb(143, 143, 143);
    title.alignment = TextAlignment::Center;
    title.lines = 0;
    Size ts = TextMetrics::size(title.text, title.font, width - 32);
    double titleHeight = title.text.empty() ? 0 : ts.height + 28;
    double groupHeight = titleHeight + rowHeight * others.size();
    double y = screen.maxY() - margin - (cancel >= 0 ? rowHeight + 8 : 0) - groupHeight;
    const Color line = Color::rgb(219, 219, 223);
    if (groupHeight > 0) {
        Rect group(margin, y, width, groupHeight);
        fillRect(cr, group, Color::white(0.98), 13);
        if (titleHeight > 0) drawText(cr, title, Rect(margin + 16, y + 14, width - 32, ts.height));
        for (size_t k = 0; k < others.size(); ++k) {
            Rect cell(margin, y + titleHeight + rowHeight * k, width, rowHeight);
            if (k > 0 || titleHeight > 0) hairline(cr, cell.x(), cell.maxX(), cell.y() + 0.5, line);
            TextStyle style;
            style.text = sheet.buttonTitleAtIndex(others[k]);
            style.font = Font::system(20);
            style.color = others[k] == sheet.destructiveButtonIndex() ? Color::rgb(255, 59, 48) : kSystemBlue;
            style.alignment = TextAlignment::Center;
            drawText(cr, style, cell.insetBy(8, 0));
        }
    }
    if (cancel >= 0) {
        Rect cell(margin, screen.maxY() - margin - rowHeight, width, rowHeight);
        fillRect(cr, cell, Color::white(), 13);
        TextStyle style;
        style.text = sheet.buttonTitleAtIndex(cancel);
        style.font = Font::boldSystem(20);
        style.color = kSystemBlue;
        style.alignment = TextAlignment::Center;
        drawText(cr, style, cell.insetBy(8, 0));
    }
}

struct Surface {
    SurfacePtr surface;
    cairo_t* cr = nullptr;
    Surface(double width, double height, double scale) {
        int w = std::max(1, (int)std::lround(width * scale)), h = std::max(1, (int)std::lround(height * scale));
        surface = own(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        if (!surface) return;
        cr = cairo_create(surface.get());
        cairo_scale(cr, scale, scale);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    ~Surface() {
        if (cr) cairo_destroy(cr);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

}  // namespace

namespace Render {

Picture screen(const std::shared_ptr<Window>& window, double scale) {
    Rect bounds = window ? window->bounds() : Screen::bounds();
    if (bounds.isEmpty()) bounds = Screen::bounds();
    Surface s(bounds.width(), bounds.height(), scale);
    if (!s.cr) return {};
    Canvas cv;
    cv.cr = s.cr;
    if (window) {
        Point origin{0, 0};
        drawTree(cv, window, &origin);
    }
    drawStatusBar(s.cr, bounds.width());
    auto& app = Application::shared();
    if (!app.alerts().empty() || !app.sheets().empty()) dim(s.cr, bounds);
    for (auto& sheet : app.sheets())
        if (sheet) drawSheet(s.cr, *sheet, bounds);
    for (auto& alert : app.alerts())
        if (alert) drawAlert(s.cr, *alert, bounds);
    if (StatusOverlay::isVisible()) drawTree(cv, StatusOverlay::view());
    cairo_surface_flush(s.surface.get());
    return pictureOf(s.surface.get());
}

Picture view(const std::shared_ptr<View>& v, double scale) {
    if (!v) return {};
    Rect f = v->frame();
    Surface s(f.width(), f.height(), scale);
    if (!s.cr) return {};
    Canvas cv;
    cv.cr = s.cr;
    Point origin{0, 0};
    drawTree(cv, v, &origin);
    cairo_surface_flush(s.surface.get());
    return pictureOf(s.surface.get());
}

}  // namespace Render
