#pragma once
// Colours, fonts, images and the fixed text-metric model.
//
// Text measuring is deterministic on purpose, so that layouts and tests give the
// same numbers everywhere: a character's advance depends only on its kind and the
// font size (see TextMetrics), and a line is 1.2 × the font size high.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Geometry.h"

struct Color {
    double r = 0, g = 0, b = 0, a = 1;  // 0..1
    static Color rgb(double r255, double g255, double b255, double alpha = 1) { return {r255 / 255.0, g255 / 255.0, b255 / 255.0, alpha}; }
    static Color white(double w = 1, double alpha = 1) { return {w, w, w, alpha}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
    static Color red() { return {1, 0, 0, 1}; }
    static Color gray() { return {0.5, 0.5, 0.5, 1}; }
    static Color lightGray() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
    static Color darkGray() { return {1.0 / 3, 1.0 / 3, 1.0 / 3, 1}; }
    static Color orange() { return {1, 0.5, 0, 1}; }
    static Color blue() { return {0, 0, 1, 1}; }
    static Color green() { return {0, 1, 0, 1}; }
    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color& o) const;
    bool operator!=(const Color& o) const { return !(*this == o); }
    std::string describe() const;  // "rgb(255,127,0)" or "rgba(0,0,0,0.20)"
};

struct Font {
    double size = 17;
    bool bold = false;
    static Font system(double size) { return {size, false}; }
    static Font boldSystem(double size) { return {size, true}; }
    double pointSize() const { return size; }
    double lineHeight() const { return size * 1.2; }
    bool operator==(const Font& o) const { return size == o.size && bold == o.bold; }
    std::string describe() const;
};

// An image: named (from the app's resources), data (a decoded picture file, such as
// a downloaded or picked photo) or drawn (icon font, QR code). Images are immutable
// and shared.
class Image {
public:
    enum class Source { Named, Data, Drawn };
    // Named images always exist for a non-empty name (the pictures themselves are
    // the resources of the app); an empty name gives no image.
    static std::shared_ptr<Image> named(const std::string& name);
    static std::shared_ptr<Image> fromData(std::string bytes, const std::string& label = "");
    static std::shared_ptr<Image> drawn(const std::string& label, Size size);
    // Drawn from a grid of dark/light cells (row-major), each `scale` points square.
    static std::shared_ptr<Image> fromModules(const std::vector<std::vector<bool>>& modules, Size size, const std::string& label);

    Source source() const { return source_; }
    const std::string& name() const { return name_; }       // named image's name, or the label
    const std::string& data() const { return data_; }       // bytes of a data image
    Size size() const { return size_; }
    bool renderedOriginal() const { return original_; }     // drawn untinted
    std::shared_ptr<Image> withOriginalRendering() const;
    const std::vector<std::vector<bool>>& modules() const { return modules_; }
    std::string describe() const;
    // As the outline prints it, one word of its line: a drawn image as the app named
    // it, a named or data one (whose name may come from the service) quoted when it
    // holds a blank, a quote or what the line escapes.
    std::string outlined() const;

    Image(Source source, std::string name, Size size);
private:
    Source source_;
    std::string name_;
    std::string data_;
    Size size_;
    bool original_ = false;
    std::vector<std::vector<bool>> modules_;
};
using ImagePtr = std::shared_ptr<Image>;

enum class TextAlignment { Left, Center, Right, Justified, Natural };
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };

// A text with attributes, as the pages build them: whole-text font and colour,
// line spacing, and coloured or re-fonted ranges (UTF-16 indexes).
struct AttributedString {
    struct Run { size_t location = 0, length = 0; std::optional<Color> color; std::optional<Font> font; };
    std::string text;
    std::optional<Font> font;
    std::optional<Color> color;
    double lineSpacing = 0;
    std::vector<Run> runs;
    AttributedString() = default;
    explicit AttributedString(std::string t) : text(std::move(t)) {}
    void addColor(Color c, size_t location, size_t length) { runs.push_back({location, length, c, std::nullopt}); }
    void addFont(Font f, size_t location, size_t length) { runs.push_back({location, length, std::nullopt, f}); }
};

namespace TextMetrics {
// Advance of one character: CJK and full-width 1.0 × size; ASCII digits 0.55;
// upper-case letters 0.65; lower-case and other ASCII 0.5; blank 0.28; other 0.6;
// bold adds 5 %.
double advance(char32_t c, const Font& font);
double width(const std::string& text, const Font& font);
// Wraps at the width (words where possible, characters otherwise); 0 lines = unlimited.
std::vector<std::string> wrap(const std::string& text, const Font& font, double width, int maxLines = 0);
Size size(const std::string& text, const Font& font, double maxWidth, int maxLines = 0, double lineSpacing = 0);
}  // namespace TextMetrics
