/*
 * Checks the icon-font helpers: lookup of a fixed set of names to single glyph strings, a font of
 * a given size, and drawn images whose recorded name carries the icon, colour and any background
 * so that iconName can read the icon back.
 */
#include "components/IconFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Text.h"

namespace {

// Each known name maps to exactly one BMP private-use character, so its UTF-8 form is three bytes,
// one code point and one UTF-16 unit; e.g. fa-key is U+F084, encoded as EF 82 84.
TEST(IconFontTest, IconStringsAreOneCharacterOfTheFontsPrivateUseArea) {
    struct Case { std::string name; char16_t code; };
    const std::vector<Case> table = {
        {"fa-key", 0xF084},        {"fa-mobile", 0xF10B},         {"fa-comment-o", 0xF0E5},
        {"fa-shield", 0xF132},     {"fa-check-square-o", 0xF046}, {"fa-file-text", 0xF15C},
        {"fa-times", 0xF00D},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        std::string s = IconFont::iconString(c.name);
        EXPECT_EQ(text::toUtf16(s), std::u16string(1, c.code));
        EXPECT_EQ(text::length(s), 1u);
        EXPECT_EQ(s.size(), 3u);  // UTF-8 of a BMP private-use character
    }
    // Lookup is exact and case-sensitive: empty text, the bare prefix, unknown names, unprefixed
    // names and upper-case names all give an empty string, not a fallback glyph.
    for (std::string unknown : {"", "fa-", "fa-no-such-icon", "key", "FA-KEY"}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(IconFont::iconString(unknown), "");
    }
    // A title as the pages build it: the icon, blanks, then the text.
    std::string title = IconFont::iconString("fa-check-square-o") + "  绑定成功,如需修改请联系我们";
    // The icon survives concatenation with other text as the first UTF-16 unit of the title.
    EXPECT_EQ(text::toUtf16(title)[0], u'\uF046');
    EXPECT_EQ(IconFont::fontOfSize(15).pointSize(), 15);
}

// Drawing does not consult the string table; the image name is "icon:" plus the icon name plus the
// foreground description, plus " on " and the background only when the background is not clear.
TEST(IconFontTest, ImagesAreDrawnForAnyNameAndRecordNameColourAndSize) {
    auto grey = IconFont::imageWithIcon("fa-mobile", Color::gray(), 20);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->source(), Image::Source::Drawn);
    EXPECT_EQ(grey->size(), (Size{20, 20}));
    EXPECT_EQ(grey->name(), "icon:fa-mobile " + Color::gray().describe());
    EXPECT_EQ(IconFont::iconName(grey), "fa-mobile");

    // Icons the string table does not know still draw.
    auto row = IconFont::imageWithIcon("fa-database", Color::clear(), Color::rgb(247, 167, 85), Size{25, 20});
    EXPECT_EQ(row->size(), (Size{25, 20}));
    EXPECT_EQ(row->name(), "icon:fa-database " + Color::rgb(247, 167, 85).describe());  // clear background: none
    EXPECT_EQ(IconFont::iconName(row), "fa-database");

    auto onWhite = IconFont::imageWithIcon("fa-times", Color::white(), Color::red(), Size{30, 30});
    EXPECT_EQ(onWhite->name(), "icon:fa-times " + Color::red().describe() + " on " + Color::white().describe());

    // Only drawn images whose name has the icon: prefix give a name back; bundled images, other
    // drawn images and null all give empty.
    EXPECT_EQ(IconFont::iconName(Image::named("return.png")), "");
    EXPECT_EQ(IconFont::iconName(Image::drawn("qr:abc", {10, 10})), "");
    EXPECT_EQ(IconFont::iconName(nullptr), "");
}

}  // namespace
