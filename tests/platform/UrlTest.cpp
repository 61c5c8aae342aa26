/*
 * Tests URL escaping, component encoding, form bodies, decoding and the split of a URL into
 * scheme, host, path and query. escapeWhole escapes a full URL but keeps its delimiters and any
 * %XX already present. The component encoders keep only unreserved characters. Round trips such as
 * escaping twice or encoding then decoding show that the functions agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Url.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// A "%" is kept only when two hex digits follow it; otherwise it becomes %25. So "5%" and "%zz"
// change while "%2B1%e5" stays. This is also why escaping the output again changes nothing.
TEST(UrlEscapeWhole, EscapesWhatCannotStandAndKeepsTheStructure) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://h:8080/a/b?x=1&y=2#top", "http://h:8080/a/b?x=1&y=2#top"},
        {"http://h/a?name=a b", "http://h/a?name=a%20b"},
        {"http://h/a?name=张三", "http://h/a?name=%E5%BC%A0%E4%B8%89"},
        {"http://h/a?q=\"<x>\"|{}\\^`", "http://h/a?q=%22%3Cx%3E%22%7C%7B%7D%5C%5E%60"},
        {"http://h/a?rate=5%", "http://h/a?rate=5%25"},
        {"http://h/a?rate=5%&b=%zz", "http://h/a?rate=5%25&b=%25zz"},
        {"http://h/a?v=%2B1%e5", "http://h/a?v=%2B1%e5"},  // existing escapes stay as sent
        {"http://h/a?token=(null)&page=1", "http://h/a?token=(null)&page=1"},
        {"http://h/a?x=a+b&s=!$'()*,;:@[]~-._", "http://h/a?x=a+b&s=!$'()*,;:@[]~-._"},
        {"http://h/a?t=\t\n\x01\x7f", "http://h/a?t=%09%0A%01%7F"},
        {"", ""},
        {"%", "%25"},
        {"%4", "%254"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(Url::escapeWhole(in), out) << in;
        EXPECT_EQ(Url::escapeWhole(out), out) << "escaping twice changes nothing: " << out;
    }
}

// Only letters, digits and "-._~" stay. "%", "+", "/", "&" and "=" are escaped byte by byte from
// UTF-8, so decode returns the exact input.
TEST(UrlEncode, ValuesAndSegmentsKeepOnlyUnreservedCharacters) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a b", "a%20b"},
        {"a&b=c+d?e#f/g", "a%26b%3Dc%2Bd%3Fe%23f%2Fg"},
        {"100%", "100%25"},
        {"%2B", "%252B"},  // a value is taken as it is: its "%" is a character
        {"中文", "%E4%B8%AD%E6%96%87"},
        {"(null)", "%28null%29"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(Url::encodeQueryValue(in), out) << in;
        EXPECT_EQ(Url::encodePathSegment(in), out) << in;
        EXPECT_EQ(Url::decode(out), in) << out;
    }
}

// Pairs stay in the given order and keys are encoded too, so "a b" becomes a%20b. An empty value
// still writes "empty=", and parseQuery gives back the same ordered pairs.
TEST(UrlForm, EncodesEachSideInOrderAndDecodesBack) {
    const Fields fields = {{"mobile", "13800000000"}, {"loginPwd", "a&b=c+d e"}, {"name", "张三"}, {"empty", ""},
                           {"a b", "%"}};
    const std::string body = Url::formEncode(fields);
    EXPECT_EQ(body, "mobile=13800000000&loginPwd=a%26b%3Dc%2Bd%20e&name=%E5%BC%A0%E4%B8%89&empty=&a%20b=%25");
    EXPECT_EQ(Url::parseQuery(body), fields);
    EXPECT_EQ(Url::formEncode({}), "");
}

// Hex digits may be in either case. A "%" without two hex digits after it is copied unchanged, and
// %00 yields a real NUL inside the string.
TEST(UrlDecode, PlusIsABlankOnlyWhenAsked) {
    EXPECT_EQ(Url::decode("a+b%20c"), "a+b c");
    EXPECT_EQ(Url::decode("a+b%20c", true), "a b c");
    EXPECT_EQ(Url::decode("%E4%b8%AD"), "中");
    EXPECT_EQ(Url::decode("%"), "%");
    EXPECT_EQ(Url::decode("%g1%4"), "%g1%4");
    EXPECT_EQ(Url::decode("%00x"), std::string("\0x", 2));
}

TEST(UrlParts, ReadsSchemeHostPathAndQueryOfAnyText) {
    struct Case {
        std::string url, scheme, host, path, query;
    };
    const std::vector<Case> cases = {
        {"HTTP://Example.com:8080/a/b?x=1&y=2#frag", "http", "Example.com", "/a/b", "x=1&y=2"},
        {"https://user:pw@h.cn/p", "https", "h.cn", "/p", ""},
        {"http://[::1]:80/v6?q", "http", "::1", "/v6", "q"},
        {"http://h?x=1", "http", "h", "", "x=1"},
        {"http://h/a?b?c", "http", "h", "/a", "b?c"},
        {"/relative/path?x=1", "", "", "/relative/path", "x=1"},
        {"mailto:someone@h.cn", "mailto", "", "someone@h.cn", ""},
        {"1http://h/x", "", "", "1http://h/x", ""},
        {"", "", "", "", ""},
        {"http://", "http", "", "", ""},
        {"?", "", "", "", ""},
        {"http://h/p#f?notquery", "http", "h", "/p", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Url::scheme(c.url), c.scheme) << c.url;
        EXPECT_EQ(Url::host(c.url), c.host) << c.url;
        EXPECT_EQ(Url::path(c.url), c.path) << c.url;
        EXPECT_EQ(Url::query(c.url), c.query) << c.url;
    }
}

// Empty segments between "&" are skipped, and a key without "=" gets an empty value. Only the
// first "=" splits. By default "+" becomes a blank before %XX is decoded, so "a+b%2B" gives "a
// b+".
TEST(UrlParts, ParseQueryKeepsOrderDuplicatesAndOddForms) {
    EXPECT_EQ(Url::parseQuery("b=2&a=1&b=3"), (Fields{{"b", "2"}, {"a", "1"}, {"b", "3"}}));
    EXPECT_EQ(Url::parseQuery("token=(null)&&flag&x=a=b&=v"),
              (Fields{{"token", "(null)"}, {"flag", ""}, {"x", "a=b"}, {"", "v"}}));
    EXPECT_EQ(Url::parseQuery("q=a+b%2B"), (Fields{{"q", "a b+"}}));
    EXPECT_EQ(Url::parseQuery("q=a+b", false), (Fields{{"q", "a+b"}}));
    EXPECT_TRUE(Url::parseQuery("").empty());
    EXPECT_TRUE(Url::parseQuery("&&&").empty());
}

}  // namespace
