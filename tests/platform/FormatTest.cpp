/*
 * Tests format() and formatv(), a printf-style formatter that also takes %@ for values and
 * objects. Table cases cover flags, widths, precision, positional and star arguments, coercion of
 * Value, string and real arguments, missing arguments and malformed patterns. formatFixed() and
 * the %f conversions must print the same characters as snprintf for every finite double and each
 * precision tried.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

#include "foundation/Format.h"

namespace {

// One table row: the pattern, its arguments and the exact output required.
struct FormatCase {
    const char* pattern;
    std::vector<FormatArg> args;
    std::string expected;
};

TEST(Format, ConversionsAsThePagesWriteThem) {
    // Coercions shown in the table: a missing argument prints as (null), 0 or 0.00 for its
    // conversion; %@ of an empty Value prints "(null)" while an explicit null prints "<null>"; %d
    // of a string reads its leading digits; reals convert toward zero and out-of-range values
    // clamp to the long long maximum; %u and %hd wrap, so 70000 becomes 70000 - 65536 = 4464; a %@
    // width counts characters, not bytes; an unknown conversion or a lone '%' is printed as is; a
    // huge width is capped, giving 4095 spaces plus the digit.
    const FormatCase cases[] = {
        {"%@/product/%@", {"http://host", Value(12)}, "http://host/product/12"},
        {"%d", {42}, "42"},
        {"%i", {-3}, "-3"},
        {"%02d", {5}, "05"},
        {"%02d:%02d", {9, 30}, "09:30"},
        {"%+d", {5}, "+5"},
        {"%-4d|", {7}, "7   |"},
        {"%ld", {1234567890123LL}, "1234567890123"},
        {"%lld", {LLONG_MIN}, "-9223372036854775808"},
        {"%lu", {5UL}, "5"},
        {"%u", {-1}, "4294967295"},
        {"%lu", {-1}, "18446744073709551615"},
        {"%hd", {70000}, "4464"},
        {"%x", {255}, "ff"},
        {"%X", {255}, "FF"},
        {"%04x", {10}, "000a"},
        {"%f", {1.5}, "1.500000"},
        {"%lf", {1.5}, "1.500000"},
        {"%.2f", {3.14159}, "3.14"},
        {"%5.2f", {3.14159}, " 3.14"},
        {"%05.1f", {3.14159}, "003.1"},
        {"%.2f%%", {12.5}, "12.50%"},
        {"%.f", {2.5}, "2"},  // printf rounds half to even
        {"%.f", {3.5}, "4"},
        {"%.2f", {2.675}, "2.67"},  // 2.675 is 2.67499999... in binary
        {"%.2f", {1000000.0}, "1000000.00"},
        {"%.2f", {100}, "100.00"},  // an integer argument to a real conversion
        {"%g", {0.0001}, "0.0001"},
        {"%g", {1e20}, "1e+20"},
        {"%e", {1234.5}, "1.234500e+03"},
        {"%s", {"abc"}, "abc"},
        {"%c", {65}, "A"},
        {"%c", {0x4E2D}, "中"},
        {"100%%", {}, "100%"},
        {"%%d", {}, "%d"},
        {"%@", {std::string("文本")}, "文本"},
        {"%@", {Value()}, "(null)"},
        {"%@", {Value::null()}, "<null>"},
        {"%@", {Value(0.1)}, "0.1"},
        {"%@", {Value(12.0)}, "12"},
        {"%@", {0.1}, "0.1"},
        {"%@", {12.0}, "12"},
        {"%@", {7}, "7"},
        {"%@", {true}, "1"},
        {"%@", {Value::array({1})}, "(\n    1\n)"},
        {"token=%@", {}, "token=(null)"},
        {"%@ and %d and %.2f", {}, "(null) and 0 and 0.00"},
        {"%d", {Value("12abc")}, "12"},
        {"%d", {Value(3.9)}, "3"},
        {"%d", {Value(-3.9)}, "-3"},
        {"%d", {Value()}, "0"},
        {"%d", {Value::null()}, "0"},
        {"%ld", {Value("99999999999999999999")}, "9223372036854775807"},
        {"%.2f", {Value("3.456")}, "3.46"},
        {"%.2f", {Value(7)}, "7.00"},
        {"%.2f", {Value()}, "0.00"},
        {"%d", {std::string("42元")}, "42"},
        {"%.1f", {std::string("2.25")}, "2.2"},
        {"%d", {3.9}, "3"},
        {"%d", {1e30}, "9223372036854775807"},
        {"%5@", {"ab"}, "   ab"},
        {"%-5@|", {"ab"}, "ab   |"},
        {"%4@", {"中文"}, "  中文"},
        {"%.2@", {"abcdef"}, "ab"},
        {"%*d", {4, 7}, "   7"},
        {"%.*f", {1, 2.25}, "2.2"},
        {"%2$@ %1$@", {"a", "b"}, "b a"},
        {"%k", {1}, "%k"},
        {"ends with %", {}, "ends with %"},
        {"%5", {}, "%5"},
        {"%99999999999d", {1}, std::string(4095, ' ') + "1"},
        {"", {1}, ""},
    };
    for (const auto& c : cases) {
        // Labels any failure with the pattern of the case that failed.
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(formatv(c.pattern, c.args), c.expected);
    }
}

TEST(Format, VariadicHelperForwardsArguments) {
    const Value product = Value::parse(R"({"id":1024,"rate":12.5,"name":null})");
    EXPECT_EQ(format("%@/product/%@?rate=%.2f%%&name=%@", "https://svc", product["id"], product["rate"], product["name"]),
              "https://svc/product/1024?rate=12.50%&name=<null>");
    // A key the object lacks gives an empty Value, which prints "(null)".
    EXPECT_EQ(format("%@", product["missing"]), "(null)");
    const std::string s = "text";
    const char* nothing = nullptr;
    // A null const char* prints "(null)", like an empty Value.
    EXPECT_EQ(format("%@-%@-%@", s, std::string_view("view"), nothing), "text-view-(null)");
    // The float nearest 1.005 lies just below it, so widening it and rounding to two places gives
    // 1.00.
    EXPECT_EQ(format("%.2f", 1.005f), "1.00");
}

TEST(Format, NonFiniteRealsPrintAsPrintfDoes) {
    EXPECT_EQ(format("%.2f", std::numeric_limits<double>::infinity()), "inf");
    // NaN given to %d prints 0 instead of being converted.
    EXPECT_EQ(format("%d", std::numeric_limits<double>::quiet_NaN()), "0");
    char expected[512];
    for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(), 1e300}) {
        std::snprintf(expected, sizeof expected, "%.2f", v);
        // The widest case, 1e300, needs about 304 characters, which fits the 512-byte buffer.
        EXPECT_EQ(formatFixed(v, 2), expected) << v;
    }
}


// Fixed-point reals are printed without printf; the digits must be printf's, ties
// and all: amounts with two decimals, exact halves, money beyond 2^53 cents, tiny,
// negative and signed-zero values, and random doubles of every size.
TEST(Format, FixedRealsMatchPrintfDigitForDigit) {
    // Fixed cases placed on or near rounding ties, at the edges of exact integers in a double, in
    // the subnormal range and at signed zero.
    std::vector<double> values = {0.0,    -0.0,      0.005,      0.015,     0.125,   0.375,  2.5,    -2.5,
                                  1.005,  1234.565,  0.1 + 0.2,  1e-300,    -1e-300, 5e-324, 99.995, 999999999999999.9,
                                  1e15,   -1e15,     4503599627370495.5, 9007199254740993.0, 123456789.125};
    // A fixed seed, so every run checks the same values.
    std::mt19937_64 rng(20261214);
    std::uniform_real_distribution<double> cents(0, 1e7);
    for (int i = 0; i < 5000; ++i) {
        // Multiples of 0.01 up to 100000, the shape money amounts take.
        values.push_back(std::round(cents(rng)) / 100.0);           // amounts as the service sends them
        // Thousandths plus 0.0005 sit near the halfway point for three decimals.
        values.push_back(std::round(cents(rng)) / 1000.0 + 0.0005);  // near a rounding tie
        uint64_t bits = rng();
        double any;
        // Random bit patterns reach every exponent, and the non-finite ones are skipped.
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any)) values.push_back(any);
    }
    char expected[512];
    for (double v : values) {
        for (int precision : {0, 1, 2, 3, 6, 9}) {
            std::snprintf(expected, sizeof expected, "%.*f", precision, v);
            const std::string pattern = "%." + std::to_string(precision) + "f";
            // ASSERT stops at the first mismatch instead of reporting thousands of failures.
            ASSERT_EQ(format(pattern, v), expected) << pattern << " of " << v;
            ASSERT_EQ(formatFixed(v, precision), expected) << pattern << " of " << v;
        }
        // With no precision, %f prints six decimals and must match snprintf there too.
        std::snprintf(expected, sizeof expected, "%f", v);
        ASSERT_EQ(format("%f", v), expected) << v;
    }
}

}  // namespace
