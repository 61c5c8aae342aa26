/*
 * Checks text helpers that count and cut in UTF-16 units rather than bytes, with ASCII, Chinese,
 * an emoji and stray bytes as inputs. A stray byte counts as one unit, so every position in a text
 * that is not valid UTF-8 is still defined. Cutting helpers clamp positions and lengths that run
 * past the end instead of failing. Trimming, splitting, joining, searching and UTF-16 conversion
 * are tested alongside.
 */
#include <gtest/gtest.h>

#include "foundation/Text.h"

namespace {

// UTF-16 holds it as the pair 0xD83D 0xDE00, as Utf16Conversion checks.
const std::string kEmoji = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units

// "a" + emoji + "b" is 1 + 2 + 1 = 4 units, and each Chinese character is one unit.
TEST(Text, LengthCountsUtf16Units) {
    EXPECT_EQ(text::length(""), 0u);
    EXPECT_EQ(text::length("abc"), 3u);
    EXPECT_EQ(text::length("中文"), 2u);
    EXPECT_EQ(text::length(kEmoji), 2u);
    EXPECT_EQ(text::length("a" + kEmoji + "b"), 4u);
    EXPECT_EQ(text::length("\xff"), 1u);        // a stray byte
    EXPECT_EQ(text::length("\xF0\x9F"), 2u);    // a cut-off emoji: two stray bytes
}

// Each row is computed while the table is built, so the loop below only compares results.
struct CutCase {
    const char* name;
    std::string result;
    std::string expected;
};

// A start past the end gives empty, and a length past the end stops at the end. A length near npos
// still gives the rest ("ello") instead of wrapping.
TEST(Text, CutsClampOnShortAndEmptyTexts) {
    // mixed has "a" at unit 0, the emoji at units 1 and 2, and "b" at unit 3. So position 2 falls
    // inside the emoji.
    const std::string mixed = "a" + kEmoji + "b";
    // replaceRange clamps the same way. On "138", start 3 is the end and length 4 shrinks to 0, so
    // the mask is appended. On "", start 3 clamps to 0.
    const CutCase cases[] = {
        {"substring", text::substring("hello", 1, 3), "ell"},
        {"substring past end", text::substring("hello", 3, 10), "lo"},
        {"substring start past end", text::substring("hello", 10, 2), ""},
        {"substring of empty", text::substring("", 0, 5), ""},
        {"substring to the end", text::substring("hello", 2), "llo"},
        {"substring huge length", text::substring("hello", 1, std::string::npos - 1), "ello"},
        {"substring Chinese", text::substring("中文字符", 1, 2), "文字"},
        {"substring emoji", text::substring(mixed, 1, 2), kEmoji},
        {"substring starting inside an emoji takes it whole", text::substring(mixed, 2, 2), kEmoji + "b"},
        {"substring ending inside an emoji leaves it out", text::substring(mixed, 0, 2), "a"},
        {"substringFrom", text::substringFrom("13800001234", 7), "1234"},
        {"substringFrom past end", text::substringFrom("abc", 5), ""},
        {"substringTo past end", text::substringTo("abc", 5), "abc"},
        {"substringTo zero", text::substringTo("abc", 0), ""},
        {"substringTo Chinese", text::substringTo("张三丰", 1), "张"},
        {"lastChars", text::lastChars("6222021234567890", 4), "7890"},
        {"lastChars shorter", text::lastChars("12", 4), "12"},
        {"lastChars empty", text::lastChars("", 4), ""},
        {"lastChars emoji", text::lastChars("中文" + kEmoji, 2), kEmoji},
        {"mask the middle of a phone number", text::replaceRange("13800001234", 3, 4, "****"), "138****1234"},
        {"mask a short number", text::replaceRange("138", 3, 4, "****"), "138****"},
        {"mask an empty number", text::replaceRange("", 3, 4, "**"), "**"},
        {"replace past the end appends", text::replaceRange("12345", 10, 2, "x"), "12345x"},
        {"replace Chinese", text::replaceRange("张三丰", 1, 1, "*"), "张*丰"},
        {"replace huge length", text::replaceRange("abc", 1, std::string::npos, "*"), "a*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, c.expected);
    }
    // A cut never splits a character, so the two halves always make the whole.
    const std::string s = "a" + kEmoji + "中b\xff";
    // s has 1 + 2 + 1 + 1 + 1 = 6 units, so k runs 0..7, one past the end. At k = 2, inside the
    // emoji, substringTo drops it and substringFrom takes it whole, so the halves rejoin.
    for (size_t k = 0; k <= text::length(s) + 1; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(text::substringTo(s, k) + text::substringFrom(s, k), s);
    }
}

// Besides ASCII blanks, tabs, CR and LF, the ideographic space U+3000 and the no-break space
// U+00A0 are stripped, only at the ends.
TEST(Text, TrimBlanksAndNewlinesIncludingWideSpaces) {
    EXPECT_EQ(text::trim("  a b \n"), "a b");
    EXPECT_EQ(text::trim("\t\r\n"), "");
    EXPECT_EQ(text::trim(""), "");
    EXPECT_EQ(text::trim("\u3000中文\u3000"), "中文");
    EXPECT_EQ(text::trim("\u00a0x\u00a0"), "x");
    EXPECT_EQ(text::trim("x"), "x");
}

// Empty pieces before, between and after separators are kept, so split then join gives the text
// back. An empty text gives one empty piece.
TEST(Text, SplitLikeTheComponentsSplitter) {
    using Parts = std::vector<std::string>;
    EXPECT_EQ(text::split("a,,b", ","), (Parts{"a", "", "b"}));
    EXPECT_EQ(text::split("", ","), (Parts{""}));
    EXPECT_EQ(text::split("abc", ""), (Parts{"abc"}));
    EXPECT_EQ(text::split("a,b,", ","), (Parts{"a", "b", ""}));
    EXPECT_EQ(text::split(",", ","), (Parts{"", ""}));
    EXPECT_EQ(text::split("a--b--c", "--"), (Parts{"a", "b", "c"}));
    EXPECT_EQ(text::split("2015-06-01 12:00", " "), (Parts{"2015-06-01", "12:00"}));
    EXPECT_EQ(text::join({"a", "b", ""}, ","), "a,b,");
    EXPECT_EQ(text::join({}, ","), "");
    EXPECT_EQ(text::join(text::split("a,,b", ","), ","), "a,,b");
}

TEST(Text, ReplaceAndSearch) {
    EXPECT_EQ(text::replaceAll("1,000,000.00", ",", ""), "1000000.00");
    EXPECT_EQ(text::replaceAll("aaa", "a", "aa"), "aaaaaa");  // replacements are not searched again
    EXPECT_EQ(text::replaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(text::replaceAll("", "a", "b"), "");
    EXPECT_TRUE(text::contains("年化收益", "收益"));
    EXPECT_FALSE(text::contains("abc", "abcd"));
    EXPECT_TRUE(text::startsWith("https://x", "https"));
    EXPECT_FALSE(text::startsWith("ht", "https"));
    EXPECT_TRUE(text::endsWith("photo.png", ".png"));
    EXPECT_FALSE(text::endsWith("c", "abc"));
    // As on the phone, the empty text is never found.
    EXPECT_FALSE(text::contains("abc", ""));
    EXPECT_FALSE(text::startsWith("abc", ""));
    EXPECT_FALSE(text::endsWith("abc", ""));
}

// Each bad or cut-off byte becomes its own U+FFFD, and so do both bytes of an overlong form. A
// lone surrogate of either half comes out as the UTF-8 bytes of U+FFFD.
TEST(Text, Utf16Conversion) {
    const std::string s = "a中" + kEmoji;
    const std::u16string u = text::toUtf16(s);
    EXPECT_EQ(u, (std::u16string{u'a', u'中', 0xD83D, 0xDE00}));
    EXPECT_EQ(text::fromUtf16(u), s);
    EXPECT_EQ(text::fromUtf16(std::u16string{0xD83D, u'x'}), "\xEF\xBF\xBDx");  // half a pair
    EXPECT_EQ(text::fromUtf16(std::u16string{0xDE00}), "\xEF\xBF\xBD");
    EXPECT_EQ(text::toUtf16("\xff"), std::u16string{0xFFFD});
    EXPECT_EQ(text::toUtf16("\xE4\xB8"), (std::u16string{0xFFFD, 0xFFFD}));  // cut-off character
    EXPECT_EQ(text::toUtf16("\xC0\x80"), (std::u16string{0xFFFD, 0xFFFD}));  // overlong NUL
}

}  // namespace
