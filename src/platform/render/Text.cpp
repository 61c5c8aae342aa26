// Text in the phone's faces: set with Pango, wrapped where the kit's metrics wrap
// it, so a picture shows the lines that the layout tests check.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "Drawing.h"

namespace Render::detail {

// Decodes the UTF-8 sequence at i and moves i past it; i must be inside the string. The lead byte
// gives the length (0xxxxxxx one, 110xxxxx two, 1110xxxx three, 11110xxx four); any other lead, or
// a sequence running past the end, answers U+FFFD and moves one byte so callers' loops still
// advance. Each following byte adds its low six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 =
// 0xE9.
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


namespace {

// The byte offset of a UTF-16 index of the text (clamped to its end).
size_t byteOfUnit(const std::string& s, size_t unit) {
    // Code points from U+10000 up count two units, as UTF-16 holds them in a pair. The walk stops
    // at the first boundary at or past the unit, so a unit inside a pair lands after it: in "a", a
    // four-byte emoji, "b", unit 3 is byte 5.
    size_t i = 0, units = 0;
    while (i < s.size() && units < unit) {
        char32_t c = nextCodePoint(s, i);
        units += c >= 0x10000 ? 2 : 1;
    }
    return i;
}

// Pango wants valid UTF-8: damaged bytes become U+FFFD.
std::string validUtf8(const std::string& s) {
    // Valid text goes through untouched; otherwise every decoded code point is written out again,
    // so each damaged byte becomes the three bytes of U+FFFD and later offsets shift.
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

// The caller frees the description; the layout and the font attribute keep copies of it, so
// freeing right after handing it over is fine. The size is absolute, in user units scaled by
// PANGO_SCALE, and never under 1.
PangoFontDescription* describeFont(const Font& font, const char* families = kFamilies) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, families);
    pango_font_description_set_weight(d, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(d, std::max(1.0, font.size) * PANGO_SCALE);
    return d;
}

// The caller owns the layout and unrefs it. Changing the context's options needs
// pango_layout_context_changed, or the layout keeps metrics measured under the old ones.
// Single-paragraph mode shows newlines as glyphs, so one call never sets more than one line.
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

// Clamped to [0, 1], then scaled to 0 to 65535 and rounded: 0.5 gives 32768.
guint16 channel16(double v) { return (guint16)std::lround(std::clamp(v, 0.0, 1.0) * 65535); }

// One line of text in a box: aligned, squeezed a little when the kit said it fits
// but the face runs wider, or shortened with an ellipsis when the text runs on.
// Answers where the line drawn ends; `show` false only measures it.
double drawLine(cairo_t* cr, const std::string& text, const TextStyle& style, size_t offset, const Rect& box, bool truncated,
                bool show = true) {
    // Nothing to set: the line ends where the box begins.
    if (text.empty() || box.width() <= 0) return box.x();
    PangoLayout* layout = makeLayout(cr);
    std::string shown = validUtf8(text);
    pango_layout_set_text(layout, shown.data(), (int)shown.size());
    PangoFontDescription* base = describeFont(style.font);
    pango_layout_set_font_description(layout, base);
    pango_font_description_free(base);
    // Runs hold byte offsets into the whole text and offset is where this line starts there, so
    // each run is cut to the line and shifted: a run over 10 to 20 on an 8-byte line starting at
    // 15 covers bytes 0 to 5. Runs are skipped when validUtf8 changed the length, since the
    // offsets would no longer line up.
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
                // The foreground attribute carries only red, green and blue, so the alpha goes in
                // a second attribute over the same span.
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
    // Too wide: an ellipsizing mode on the truncated last line lets Pango cut it at the box width;
    // a mode that never ellipsizes draws it whole and clips it below; an ellipsizing mode on a
    // line the kit fitted squeezes it, so 110 wide in a box of 100 gets squeeze 0.909 and width
    // 100.
    if (width > box.width()) {
        if (truncated || !mayEllipsize) {
            if (mayEllipsize) {
                pango_layout_set_width(layout, (int)(box.width() * PANGO_SCALE));
                pango_layout_set_ellipsize(layout, style.mode == LineBreakMode::TruncateHead     ? PANGO_ELLIPSIZE_START
                                                   : style.mode == LineBreakMode::TruncateMiddle ? PANGO_ELLIPSIZE_MIDDLE
                                                                                                : PANGO_ELLIPSIZE_END);
                // Measured again after ellipsizing; the min keeps the answer inside the box if
                // Pango still runs over.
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
    // The measuring path answers the same end the drawing path would, without touching the
    // context.
    if (!show) {
        g_object_unref(layout);
        return x + width;
    }
    double height = (double)logical.height / PANGO_SCALE;
    // Centres the logical box vertically in the box; subtracting logical.y puts its top, not the
    // layout's origin, at that point.
    double y = box.y() + (box.height() - height) / 2 - (double)logical.y / PANGO_SCALE;
    cairo_save(cr);
    // Only lines that neither ellipsize nor squeeze can run past the sides; the clip is three
    // box-heights tall so tall letters and descenders above and below are kept.
    if (!truncated && !mayEllipsize) {
        cairo_rectangle(cr, box.x(), box.y() - box.height(), box.width(), box.height() * 3);
        cairo_clip(cr);
    }
    // The scale comes after the translation, so the layout's left offset is narrowed too: a point
    // at logical.x maps to x - lx*s + lx*s = x, putting the logical box's left edge on x.
    cairo_translate(cr, x - (double)logical.x / PANGO_SCALE * squeeze, y);
    if (squeeze != 1) cairo_scale(cr, squeeze, 1);
    setColor(cr, style.color);
    // The layout has to learn the translation and scale just set, or Pango shapes for the old
    // transform.
    pango_cairo_update_layout(cr, layout);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
    return x + width;
}

// Sets (or, `show` false, only measures) a block of text; answers where its last
// line ends.
double setText(cairo_t* cr, const TextStyle& style, const Rect& box, bool show) {
    // Lines come from fitText, each in a box of one line height, stepping down by line height plus
    // spacing from the top of the fitted extent.
    if (style.text.empty() || box.width() <= 0) return box.x();
    const double lineHeight = style.font.lineHeight();
    const TextFit fit = fitText(style, box);
    double y = fit.extent.y();
    double end = box.x();
    for (size_t i = 0; i < fit.shown; ++i) {
        std::string line = fit.lines[i];
        bool last = i + 1 == fit.shown;
        // The last line of a truncated text takes the whole rest of the text from where it starts,
        // newlines made spaces, so the ellipsis falls where the omitted lines would have gone on.
        if (last && fit.truncated) {
            line = style.text.substr(fit.starts[i]);
            for (auto& ch : line)
                if (ch == '\n') ch = ' ';
        }
        // Only the last line's end is the answer, so measuring skips every line before it.
        const bool drawn = show || last;  // measuring needs the last line alone
        if (drawn) end = drawLine(cr, line, style, fit.starts[i], Rect(box.x(), y, box.width(), lineHeight), last && fit.truncated, show);
        y += lineHeight + style.lineSpacing;
    }
    return end;
}

}  // namespace

// Adds the kit's advance of each code point in the face of the last run covering its byte (a later
// run wins over an earlier one); at is taken before i moves, and newlines add nothing.
double styledWidth(const std::string& text, const TextStyle& style, size_t offset) {
    double w = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t at = offset + i;
        char32_t c = nextCodePoint(text, i);
        if (c == '\n') continue;
        Font font = style.font;
        for (auto& run : style.runs)
            if (run.font && at >= run.begin && at < run.end) font = *run.font;
        w += TextMetrics::advance(c, font);
    }
    return w;
}

// Wraps with the kit's metrics at the box width in the base face, decides how many lines show,
// finds where each starts, and works out the box they fill.
TextFit fitText(const TextStyle& style, const Rect& box) {
    TextFit fit;
    if (style.text.empty() || box.width() <= 0) return fit;
    const double lineHeight = style.font.lineHeight();
    fit.lines = TextMetrics::wrap(style.text, style.font, box.width(), 0);
    int limit = style.lines;
    if (limit <= 0) {
        // As many as the box holds, and at least one.
        limit = (int)std::floor((box.height() + style.lineSpacing + 0.5) / (lineHeight + style.lineSpacing));
        limit = std::max(1, limit);
    }
    // Truncated when the wrap gave more lines than the limit.
    fit.truncated = (int)fit.lines.size() > limit;
    fit.shown = std::min(fit.lines.size(), (size_t)limit);
    // Where each line starts in the text, for its attributes and for the rest of a truncated line.
    size_t cursor = 0;
    for (size_t i = 0; i < fit.shown; ++i) {
        // Each line is looked for after the end of the one before, so repeated lines keep their
        // order; a line not found is taken to start at the cursor.
        size_t at = style.text.find(fit.lines[i], cursor);
        if (at == std::string::npos) at = cursor;
        fit.starts.push_back(at);
        cursor = at + fit.lines[i].size();
    }
    // A line in faces of its own may run wider than the kit's wrapping says.
    double widest = 0;
    for (size_t i = 0; i < fit.shown; ++i) widest = std::max(widest, styledWidth(fit.lines[i], style, fit.starts[i]));
    // A truncated text has its last line ellipsized, so only a fully shown text is marked
    // squeezed, with 0.01 of slack.
    if (!fit.truncated && widest > box.width() + 0.01) fit.squeezed = true;
    // Spacing only between lines: three lines of 20 with spacing 4 total 68.
    const double total = fit.shown * lineHeight + (fit.shown > 1 ? (fit.shown - 1) * style.lineSpacing : 0);
    const double y = style.verticalCenter ? box.y() + (box.height() - total) / 2 : box.y();
    // Capped at the box width and aligned the way drawLine aligns a line.
    const double w = std::min(widest, box.width());
    double x = box.x();
    switch (style.alignment) {
    case TextAlignment::Center: x += (box.width() - w) / 2; break;
    case TextAlignment::Right: x += box.width() - w; break;
    default: break;
    }
    fit.extent = Rect(x, y, w, total);
    return fit;
}

// Both entry points share setText; textEnd still needs the context because Pango measures through
// it, but it paints nothing.
void drawText(cairo_t* cr, const TextStyle& style, const Rect& box) { setText(cr, style, box, true); }

double textEnd(cairo_t* cr, const TextStyle& style, const Rect& box) { return setText(cr, style, box, false); }

// Centres the ink box rather than the logical one, so the visible shape sits in the middle
// whatever the face's ascent and descent.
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

// The runs' UTF-16 locations and lengths become byte offsets; a run that ends up empty (zero
// length, or wholly past the end, where both ends clamp to the text's size) is dropped.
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

}  // namespace Render::detail
