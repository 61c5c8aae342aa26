/*
 * Turns icon names into pictures and one-character strings. Pictures are not looked up:
 * Image::drawn receives a label built from the prefix, the name, the colour and an optional
 * background, and iconName reads the name back out of that label. codePoint and iconString rely on
 * a fixed name table, so only listed names give a character. fontOfSize gives the font for such
 * titles.
 */
#include "IconFont.h"

#include <map>

#include "foundation/Text.h"

namespace {
// A function-local static, built on first use.
const std::map<std::string, char32_t>& table() {
    static const std::map<std::string, char32_t> icons = {
        {"fa-angle-down", 0xF107},     {"fa-bullhorn", 0xF0A1},      {"fa-caret-right", 0xF0DA},
        {"fa-check-square-o", 0xF046}, {"fa-comment-o", 0xF0E5},     {"fa-credit-card", 0xF09D},
        {"fa-cubes", 0xF1B3},          {"fa-database", 0xF1C0},      {"fa-file-text", 0xF15C},
        {"fa-key", 0xF084},            {"fa-list", 0xF03A},          {"fa-mobile", 0xF10B},
        {"fa-question-circle", 0xF059}, {"fa-share-square", 0xF14D}, {"fa-shield", 0xF132},
        {"fa-times", 0xF00D},          {"fa-toggle-on", 0xF205},     {"fa-unlock-alt", 0xF13E},
        {"fa-usd", 0xF155},            {"fa-user", 0xF007},
    };
    return icons;
}
const std::string kPrefix = "icon:";
}  // namespace

namespace IconFont {

ImagePtr imageWithIcon(const std::string& name, Color color, double size) {
    return imageWithIcon(name, std::nullopt, color, Size{size, size});
}

ImagePtr imageWithIcon(const std::string& name, std::optional<Color> background, Color color, Size size) {
    std::string label = kPrefix + name + " " + color.describe();
    // A fully transparent background is left out of the label, so it draws the same as no
    // background.
    if (background && background->a > 0) label += " on " + background->describe();
    return Image::drawn(label, size);
}

char32_t codePoint(const std::string& name) {
    auto it = table().find(name);
    // Unknown names give 0, which iconString turns into "".
    return it == table().end() ? 0 : it->second;
}

std::string iconString(const std::string& name) {
    char32_t c = codePoint(name);
    if (c == 0) return "";
    // Every code point of the table lies in the BMP: one UTF-16 unit.
    return text::fromUtf16(std::u16string(1, static_cast<char16_t>(c)));
}

Font fontOfSize(double size) { return Font::system(size); }

std::string iconName(const ImagePtr& image) {
    if (!image || image->source() != Image::Source::Drawn) return "";
    const std::string& label = image->name();
    // Pictures whose label lacks the prefix were not drawn by imageWithIcon.
    if (label.compare(0, kPrefix.size(), kPrefix) != 0) return "";
    auto end = label.find(' ', kPrefix.size());
    // For "icon:fa-key rgb(128,128,128)", the space is at 11, so substr(5, 6) gives "fa-key". With
    // no space, the rest of the label is returned.
    return label.substr(kPrefix.size(), end == std::string::npos ? std::string::npos : end - kPrefix.size());
}

}  // namespace IconFont
