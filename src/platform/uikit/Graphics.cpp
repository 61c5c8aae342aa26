/*
 * Formats geometry, colours, fonts and images as the short text the outline prints, and builds
 * images from a name, raw data, a drawing or a grid of modules. Rect and Transform describe their
 * numbers through the shared appendNumber. TextMetrics estimates text size: each character's
 * advance is a fixed fraction of the font size, lines are wrapped greedily at blanks, and the
 * result is rounded up to whole points.
 */
#include "Graphics.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "Geometry.h"
#include "foundation/Format.h"
#include "foundation/Text.h"

namespace {

// A number of the outline: whole ones bare, others to the cent ("%.0f", "%.2f").
// Every frame of every outline goes through here, so the digits come from the
// tree's fixed formatter (printf's, without printf's cost); a number no screen
// holds (not finite, or past 1e15) is printed by printf as it always was, cut to
// the same 31 characters.
void appendNumber(std::string& out, double v) {
    // 12 prints as "12" and 12.5 as "12.50". A whole 2e9 is at or past 1e9, so it prints as
    // "2000000000.00".
    const int precision = v == std::floor(v) && std::fabs(v) < 1e9 ? 0 : 2;
    if (std::fabs(v) < 1e15) {
        appendFixed(out, v, precision);
        return;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    out += buf;
}

}  // namespace

std::string Rect::describe() const {
    std::string out;
    out.reserve(48);
    out += '(';
    // Rect(0,20,375.5,44) prints as "(0,20,375.50,44)".
    appendNumber(out, origin.x);
    out += ',';
    appendNumber(out, origin.y);
    out += ',';
    appendNumber(out, size.width);
    out += ',';
    appendNumber(out, size.height);
    out += ')';
    return out;
}

std::string Transform::describe() const {
    std::string out = "(";
    for (double n : {a, b, c, d, tx, ty}) {
        // A comma goes before every number but the first, since out grows past "(" only once a
        // number is written. The identity prints as "(1,0,0,1,0,0)".
        if (out.size() > 1) out += ',';
        appendNumber(out, n);
    }
    out += ')';
    return out;
}

bool Color::operator==(const Color& o) const {
    // Channels that differ by less than 1e-6 count as equal.
    auto eq = [](double x, double y) { return std::fabs(x - y) < 1e-6; };
    return eq(r, o.r) && eq(g, o.g) && eq(b, o.b) && eq(a, o.a);
}

std::string Color::describe() const {
    char buf[64];
    // Channels are scaled from 0..1 and rounded, so 0.5 becomes lround(127.5) = 128.
    int R = (int)std::lround(r * 255), G = (int)std::lround(g * 255), B = (int)std::lround(b * 255);
    // Alpha at or above 1 drops the alpha, as in "rgb(255,128,0)". Otherwise alpha prints to two
    // places, as in "rgba(255,128,0,0.50)".
    if (a >= 1) {
        // Opaque colours name every drawn icon: without printf, it is on the way of every row.
        std::string out = "rgb(";
        const int parts[] = {R, G, B};
        for (int k = 0; k < 3; ++k) {
            if (k) out += ',';
            auto end = std::to_chars(buf, buf + sizeof buf, parts[k]).ptr;
            out.append(buf, end);
        }
        out += ')';
        return out;
    }
    std::snprintf(buf, sizeof buf, "rgba(%d,%d,%d,%.2f)", R, G, B, a);
    return buf;
}

std::string Font::describe() const {
    // Every label's line names its font: printf only for a size no face has.
    if (std::fabs(size) < 1e15) {
        std::string out = bold ? "bold " : "";
        // Bold 17 prints as "bold 17" and 17.5 as "17.50". Unlike appendNumber, a whole size stays
        // bare at any magnitude below 1e15.
        appendFixed(out, size, size == std::floor(size) ? 0 : 2);
        return out;
    }
    char buf[48];
    if (size == std::floor(size)) std::snprintf(buf, sizeof buf, "%s%.0f", bold ? "bold " : "", size);
    else std::snprintf(buf, sizeof buf, "%s%.2f", bold ? "bold " : "", size);
    return buf;
}

Image::Image(Source source, std::string name, Size size) : source_(source), name_(std::move(name)), size_(size) {}

std::shared_ptr<Image> Image::named(const std::string& name) {
    // An empty name gives a null image.
    if (name.empty()) return nullptr;
    return std::make_shared<Image>(Source::Named, name, Size{0, 0});
}

std::shared_ptr<Image> Image::fromData(std::string bytes, const std::string& label) {
    // The label is stored as the name. With an empty label, describe reports the byte count
    // instead.
    auto img = std::make_shared<Image>(Source::Data, label, Size{0, 0});
    img->data_ = std::move(bytes);
    return img;
}

std::shared_ptr<Image> Image::drawn(const std::string& label, Size size) {
    return std::make_shared<Image>(Source::Drawn, label, size);
}

std::shared_ptr<Image> Image::fromModules(const std::vector<std::vector<bool>>& modules, Size size, const std::string& label) {
    // The module grid is copied, and the image counts as Drawn, so it describes as "drawn:"
    // followed by the label.
    auto img = std::make_shared<Image>(Source::Drawn, label, size);
    img->modules_ = modules;
    return img;
}

std::shared_ptr<Image> Image::withOriginalRendering() const {
    // Returns a modified copy; this image is left unchanged.
    auto img = std::make_shared<Image>(*this);
    img->original_ = true;
    return img;
}

std::string Image::describe() const {
    switch (source_) {
        case Source::Named: return name_;
        // 1200 bytes with no label print as "data:1200 bytes".
        case Source::Data: return "data:" + (name_.empty() ? std::to_string(data_.size()) + " bytes" : name_);
        case Source::Drawn: return "drawn:" + name_;
    }
    return name_;
}

// Drawn images print as they are; the others pass through text::word.
std::string Image::outlined() const { return source_ == Source::Drawn ? describe() : text::word(describe()); }

namespace {
// Decodes one UTF-8 sequence; invalid bytes read as U+FFFD.
char32_t nextCodePoint(const std::string& s, size_t& i) {
    unsigned char c = (unsigned char)s[i];
    // The length comes from the lead byte's high bits: 0xxxxxxx gives 1, 110xxxxx 2, 1110xxxx 3,
    // 11110xxx 4, and any other byte 0.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A bad lead byte, or a sequence that would run past the end, consumes one byte and yields
    // U+FFFD, so callers' loops always advance.
    if (len == 0 || i + len > s.size()) { ++i; return 0xFFFD; }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    // Each later byte adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    for (int k = 1; k < len; ++k) cp = (cp << 6) | ((unsigned char)s[i + k] & 0x3F);
    i += len;
    return cp;
}
}  // namespace

namespace TextMetrics {
double advance(char32_t c, const Font& font) {
    double f;
    // Fractions of the font size: blank 0.28, digit 0.55, capital 0.65, other ASCII 0.5, the
    // listed ranges a full 1.0, anything else 0.6. A "7" at size 17 is 9.35 wide, and bold makes
    // it 9.8175.
    if (c == ' ') f = 0.28;
    else if (c >= '0' && c <= '9') f = 0.55;
    else if (c >= 'A' && c <= 'Z') f = 0.65;
    else if (c < 0x80) f = 0.5;
    else if ((c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
             (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0xF000 && c <= 0xF8FF))
        f = 1.0;
    else f = 0.6;
    if (font.bold) f *= 1.05;
    return f * font.size;
}

double width(const std::string& text, const Font& font) {
    double w = 0;
    for (size_t i = 0; i < text.size();) {
        char32_t c = nextCodePoint(text, i);
        // Newlines take no width, so the text is measured as if on one line.
        if (c == '\n') continue;
        w += advance(c, font);
    }
    return w;
}

std::vector<std::string> wrap(const std::string& text, const Font& font, double maxWidth, int maxLines) {
    std::vector<std::string> lines;
    std::string line;
    double lineW = 0;
    size_t lastBreak = std::string::npos;  // byte index in `line` after a blank
    // The line's width including that blank.
    double widthAtBreak = 0;
    auto push = [&](std::string l) {
        lines.push_back(std::move(l));
    };
    for (size_t i = 0; i < text.size();) {
        size_t start = i;
        char32_t c = nextCodePoint(text, i);
        // A newline always ends the line, even an empty one, so "a\n\nb" gives "a", "", "b".
        if (c == '\n') {
            push(line);
            line.clear(); lineW = 0; lastBreak = std::string::npos;
            continue;
        }
        double a = advance(c, font);
        // A maxWidth of zero or less turns wrapping off. The line must be non-empty, so a glyph
        // wider than maxWidth sits alone on its line rather than leaving an empty line before it.
        if (maxWidth > 0 && lineW + a > maxWidth + 1e-9 && !line.empty()) {
            // At size 10 and maxWidth 20, "ab cd" overflows at d (17.8 + 5 > 20). The break sits
            // after the blank at 12.8, so "ab " is pushed and "c" carries over at width 5, then
            // becomes "cd".
            if (lastBreak != std::string::npos && c != ' ') {
                std::string head = line.substr(0, lastBreak);
                std::string tail = line.substr(lastBreak);
                push(head);
                line = tail;
                lineW -= widthAtBreak;
            } else {
                push(line);
                line.clear();
                lineW = 0;
            }
            lastBreak = std::string::npos;
            // The blank that overflowed is dropped and does not start the next line.
            if (c == ' ') continue;
        }
        line.append(text, start, i - start);
        lineW += a;
        // The break index falls after the blank, so the pushed head keeps its trailing blank.
        if (c == ' ') { lastBreak = line.size(); widthAtBreak = lineW; }
    }
    // The last line is pushed if it has text, or if nothing has been pushed yet, so "" gives one
    // empty line. A trailing newline adds nothing: "a\n" gives just "a".
    if (!line.empty() || lines.empty()) push(line);
    // Extra lines are dropped without any mark.
    if (maxLines > 0 && (int)lines.size() > maxLines) lines.resize(maxLines);
    return lines;
}

Size size(const std::string& text, const Font& font, double maxWidth, int maxLines, double lineSpacing) {
    // Empty text measures 0 by 0, not one line's height.
    if (text.empty()) return Size{0, 0};
    auto lines = wrap(text, font, maxWidth, maxLines);
    double w = 0;
    for (auto& l : lines) w = std::max(w, width(l, font));
    // Three lines with lineHeight 20 and spacing 4 give 60 + 2·4 = 68.
    double h = lines.size() * font.lineHeight() + (lines.size() > 1 ? (lines.size() - 1) * lineSpacing : 0);
    // Both sides are rounded up to whole points: 22.8 becomes 23.
    return Size{std::ceil(w), std::ceil(h)};
}
}  // namespace TextMetrics
