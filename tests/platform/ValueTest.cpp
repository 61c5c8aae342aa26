/*
 * Tests Value, a variant holding absent, null, bool, integer, real, string, array or object.
 * Readers turn any kind into a number, truth value or text, clamping what does not fit. Lookups on
 * a missing key or the wrong kind give absent, which stays distinct from a JSON null. Parsing
 * returns absent and clears the optional ok flag on malformed, non-UTF-8 or over-deep input, and
 * writing escapes whatever bytes a string holds. The ValueFields and ValueRefs helpers, which copy
 * object members into struct fields by key, are tested at the end.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "HostileTexts.h"
#include "foundation/Text.h"
#include "foundation/Value.h"
#include "foundation/ValueFields.h"

namespace {

// One row per input. stringValue is empty for absent, null and containers, while describe prints
// "(null)" for absent and "<null>" for null.
struct CoercionCase {
    const char* name;
    Value value;
    int i;
    long long ll;
    double d;
    bool b;
    std::string string;     // stringValue()
    std::string described;  // describe()
};

const double kInf = std::numeric_limits<double>::infinity();

// Text is read from its start after leading whitespace and a sign, and reading stops at the first
// character that does not fit. So "1e3" reads 1 as an integer and 1000 as a double. Integer
// readings clamp: Value(3000000000LL) gives INT_MAX from intValue but the full number from
// longLongValue. Reals truncate toward zero, so -3.5 gives -3. boolValue of a text is not its
// double reading: "0.5" and ".5" read false while "12.9" reads true.
TEST(ValueCoercion, ReadsEveryKindAsThePhoneDoes) {
    const CoercionCase cases[] = {
        {"absent", Value(), 0, 0, 0, false, "", "(null)"},
        {"null", Value::null(), 0, 0, 0, false, "", "<null>"},
        {"true", Value(true), 1, 1, 1, true, "1", "1"},
        {"false", Value(false), 0, 0, 0, false, "0", "0"},
        {"integer", Value(12), 12, 12, 12, true, "12", "12"},
        {"negative integer", Value(-7), -7, -7, -7, true, "-7", "-7"},
        {"zero", Value(0), 0, 0, 0, false, "0", "0"},
        {"integer beyond int", Value(3000000000LL), INT_MAX, 3000000000LL, 3e9, true, "3000000000", "3000000000"},
        {"integer below int", Value(-3000000000LL), INT_MIN, -3000000000LL, -3e9, true, "-3000000000", "-3000000000"},
        {"real", Value(12.5), 12, 12, 12.5, true, "12.5", "12.5"},
        {"negative real truncates toward zero", Value(-3.5), -3, -3, -3.5, true, "-3.5", "-3.5"},
        {"whole real", Value(12.0), 12, 12, 12, true, "12", "12"},
        {"tenth", Value(0.1), 0, 0, 0.1, true, "0.1", "0.1"},
        {"small real is true", Value(0.25), 0, 0, 0.25, true, "0.25", "0.25"},
        {"huge real clamps", Value(1e30), INT_MAX, LLONG_MAX, 1e30, true, "1e+30", "1e+30"},
        {"huge negative real clamps", Value(-1e30), INT_MIN, LLONG_MIN, -1e30, true, "-1e+30", "-1e+30"},
        {"infinity clamps", Value(kInf), INT_MAX, LLONG_MAX, kInf, true, "inf", "inf"},
        {"text with trailing letters", Value("12abc"), 12, 12, 12, true, "12abc", "12abc"},
        {"letters", Value("abc"), 0, 0, 0, false, "abc", "abc"},
        {"leading blank", Value(" 7"), 7, 7, 7, true, " 7", " 7"},
        {"leading newline and tab", Value("\n\t42"), 42, 42, 42, true, "\n\t42", "\n\t42"},
        {"decimal text", Value("12.9"), 12, 12, 12.9, true, "12.9", "12.9"},
        {"negative decimal text", Value("-3.5"), -3, -3, -3.5, true, "-3.5", "-3.5"},
        {"exponent text", Value("1e3"), 1, 1, 1000, true, "1e3", "1e3"},
        {"plus sign", Value("+5"), 5, 5, 5, true, "+5", "+5"},
        {"empty text", Value(""), 0, 0, 0, false, "", ""},
        {"blank text", Value("   "), 0, 0, 0, false, "   ", "   "},
        {"YES", Value("YES"), 0, 0, 0, true, "YES", "YES"},
        {"true text", Value("true"), 0, 0, 0, true, "true", "true"},
        {"no", Value("no"), 0, 0, 0, false, "no", "no"},
        {"false text", Value("false"), 0, 0, 0, false, "false", "false"},
        {"half reads false as on the phone", Value("0.5"), 0, 0, 0.5, false, "0.5", "0.5"},
        {"leading zeros", Value("007"), 7, 7, 7, true, "007", "007"},
        {"minus zero", Value("-0"), 0, 0, 0, false, "-0", "-0"},
        {"sign then letter", Value("-y"), 0, 0, 0, true, "-y", "-y"},
        {"text beyond int", Value("99999999999"), INT_MAX, 99999999999LL, 99999999999.0, true, "99999999999",
         "99999999999"},
        {"text beyond long long", Value("99999999999999999999999"), INT_MAX, LLONG_MAX, 1e23, true,
         "99999999999999999999999", "99999999999999999999999"},
        {"text below long long", Value("-99999999999999999999999"), INT_MIN, LLONG_MIN, -1e23, true,
         "-99999999999999999999999", "-99999999999999999999999"},
        {"smallest long long", Value("-9223372036854775808"), INT_MIN, LLONG_MIN, -9223372036854775808.0, true,
         "-9223372036854775808", "-9223372036854775808"},
        {"bare fraction", Value(".5"), 0, 0, 0.5, false, ".5", ".5"},
        {"trailing point", Value("5."), 5, 5, 5, true, "5.", "5."},
        {"exponent without digits", Value("1e"), 1, 1, 1, true, "1e", "1e"},
        {"overflowing exponent", Value("1e999"), 1, 1, kInf, true, "1e999", "1e999"},
        {"underflowing exponent", Value("1e-999"), 1, 1, 0, true, "1e-999", "1e-999"},
        {"hex is not read", Value("0x1A"), 0, 0, 0, false, "0x1A", "0x1A"},
        {"full-width digits are not read", Value("１２"), 0, 0, 0, false, "１２", "１２"},
        {"money with unit", Value("100.50元"), 100, 100, 100.5, true, "100.50元", "100.50元"},
        {"array", Value::array({Value(1)}), 0, 0, 0, false, "", "(\n    1\n)"},
        {"object", Value::object({{"a", 1}}), 0, 0, 0, false, "", "{\n    a = 1;\n}"},
        {"empty array", Value::array(), 0, 0, 0, false, "", "(\n)"},
        {"empty object", Value::object(), 0, 0, 0, false, "", "{\n}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.intValue(), c.i);
        EXPECT_EQ(c.value.longLongValue(), c.ll);
        // integerValue must match longLongValue on every row.
        EXPECT_EQ(c.value.integerValue(), c.ll);
        if (std::isinf(c.d))
            EXPECT_EQ(c.value.doubleValue(), c.d);
        else
            EXPECT_DOUBLE_EQ(c.value.doubleValue(), c.d);
        EXPECT_EQ(c.value.boolValue(), c.b);
        EXPECT_EQ(c.value.stringValue(), c.string);
        EXPECT_EQ(c.value.describe(), c.described);
    }
}

// NaN is nonzero yet reads false, and its integer readings are 0 rather than a clamp. doubleValue
// passes NaN through.
TEST(ValueCoercion, NotANumberReadsAsZeroAndFalse) {
    const Value nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(nan.intValue(), 0);
    EXPECT_EQ(nan.longLongValue(), 0);
    EXPECT_FALSE(nan.boolValue());
    EXPECT_TRUE(std::isnan(nan.doubleValue()));
}

// Doubles past float's range give an infinity of the same sign.
TEST(ValueCoercion, FloatValueClampsInsteadOfOverflowing) {
    EXPECT_FLOAT_EQ(Value("3.5").floatValue(), 3.5f);
    EXPECT_FLOAT_EQ(Value(2).floatValue(), 2.0f);
    EXPECT_EQ(Value(1e300).floatValue(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Value(-1e300).floatValue(), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(Value().floatValue(), 0.0f);
}

// 2^64 - 1 does not fit in long long, so it is stored as Real and longLongValue clamps it to
// LLONG_MAX. LLONG_MAX itself still fits as Integer.
TEST(ValueCoercion, UnsignedBeyondIntegerRangeBecomesReal) {
    const Value big(18446744073709551615ULL);
    EXPECT_EQ(big.type(), Value::Type::Real);
    EXPECT_EQ(big.longLongValue(), LLONG_MAX);
    const Value fits(9223372036854775807ULL);
    EXPECT_EQ(fits.type(), Value::Type::Integer);
    EXPECT_EQ(fits.rawInteger(), LLONG_MAX);
    // A null const char* builds an absent value, not an empty string.
    EXPECT_TRUE(Value(static_cast<const char*>(nullptr)).isAbsent());
}

// Each level indents four spaces. Arrays go in parentheses with commas, and objects are written as
// "key = value;" in insertion order. true prints as 1 and null as <null>. Inside containers, texts
// with a blank, non-ASCII characters or a quote are quoted with quotes escaped, as is the empty
// text. abc and v stay bare.
TEST(ValueDescribe, ContainersUseThePlatformStyle) {
    const Value v = Value::object({
        {"list", Value::array({1, "two words", Value::null(), true, 2.5, Value::array()})},
        {"name", "abc"},
        {"title", "中文"},
        {"empty", ""},
        {"quote", "say \"hi\""},
        {"inner", Value::object({{"k", "v"}})},
    });
    EXPECT_EQ(v.describe(),
              "{\n"
              "    list = (\n"
              "        1,\n"
              "        \"two words\",\n"
              "        <null>,\n"
              "        1,\n"
              "        2.5,\n"
              "        (\n"
              "        )\n"
              "    );\n"
              "    name = abc;\n"
              "    title = \"中文\";\n"
              "    empty = \"\";\n"
              "    quote = \"say \\\"hi\\\"\";\n"
              "    inner = {\n"
              "        k = v;\n"
              "    };\n"
              "}");
    // Only containers quote; a text on its own prints as it is.
    EXPECT_EQ(Value("two words").describe(), "two words");
}

// A dictionary dump keeps its shape whatever its texts hold: keys and values from the
// service are quoted and escaped as the outline shows them, so a dump's lines are its own.
TEST(ValueDescribe, TextsFromTheServiceAreEscapedInsideTheirQuotes) {
    // Each row gives a text and the form it must take between quotes. It is used as both a key and
    // an array element, so both paths must escape alike.
    for (const auto& row : hostile::texts()) {
        SCOPED_TRACE(row.name);
        const Value v = Value::object({{row.text, Value::array({row.text})}});
        EXPECT_EQ(v.describe(), "{\n    \"" + row.quoted + "\" = (\n        \"" + row.quoted + "\"\n    );\n}");
        // A text on its own is what "%@" prints: as it is.
        EXPECT_EQ(Value(row.text).describe(), row.text);
    }
}

// A deeply nested answer is described in step with its size: the indentation stops
// growing after sixteen levels (it made the description grow with the square of the depth).
TEST(ValueDescribe, GrowsInStepWithADeepAnswer) {
    // With the outer "[" each copy nests 1 + 509 arrays, one object and its inner array: 512
    // containers, the most parse accepts.
    std::string text;
    for (int copy = 0; copy < 20; ++copy) {
        if (copy) text += ',';
        text += std::string(509, '[') + "{\"k\":[1]}" + std::string(509, ']');
    }
    // parse gives an array only if the depth stays within its limit.
    const Value deep = Value::parse("[" + text + "]");
    ASSERT_TRUE(deep.isArray());
    const std::string described = deep.describe();
    // The bound is 80 output bytes per input byte. Four more spaces for every one of 512 levels
    // would exceed it.
    EXPECT_LT(described.size(), 80 * text.size());
    // The innermost lines sit at the deepest indentation, the outermost as before.
    EXPECT_NE(described.find(text::concat("\n", std::string(68, ' '), "k = (\n", std::string(68, ' '), "1\n")), std::string::npos);
    // 68 spaces is 17 steps of four. A run of 69 anywhere would mean the indentation kept growing
    // past the cap.
    EXPECT_EQ(described.find(std::string(69, ' ')), std::string::npos);
    // The first three lines still indent 0, 4 and 8 spaces, so the cap only affects deep levels.
    EXPECT_EQ(described.substr(0, 17), "(\n    (\n        (");
    EXPECT_EQ(described.back(), ')');
}

// Indexing never creates members. A key on a non-object, an index on a non-array, an index out of
// range or negative, and any chain after absent all give absent. A member stored as JSON null is
// null, and has() reports it. size, elements and members are empty for the wrong kinds, and
// rawString of a number is empty.
TEST(ValueLookup, WrongKindsAndMissingKeysGiveAbsent) {
    const Value arr = Value::array({1, 2});
    const Value obj = Value::object({{"a", 1}, {"n", Value::null()}});
    EXPECT_TRUE(Value(5)["a"].isAbsent());
    EXPECT_TRUE(Value("text")["a"].isAbsent());
    EXPECT_TRUE(Value("text")[0].isAbsent());
    EXPECT_TRUE(arr["a"].isAbsent());
    EXPECT_TRUE(obj[0].isAbsent());
    EXPECT_TRUE(arr[2].isAbsent());
    EXPECT_TRUE(arr[-1].isAbsent());
    EXPECT_TRUE(arr[size_t(-1)].isAbsent());
    EXPECT_TRUE(obj["missing"].isAbsent());
    EXPECT_TRUE(Value()["a"]["b"][3]["c"].isAbsent());
    EXPECT_TRUE(Value::null()["a"].isAbsent());
    EXPECT_TRUE(obj["n"].isNull());
    EXPECT_TRUE(obj.has("n"));
    EXPECT_FALSE(obj.has("missing"));
    EXPECT_FALSE(arr.has("a"));
    EXPECT_EQ(arr[1].intValue(), 2);
    EXPECT_EQ(Value("text").size(), 0u);
    EXPECT_TRUE(obj.elements().empty());
    EXPECT_TRUE(arr.members().empty());
    EXPECT_EQ(Value(3).rawString(), "");
    // Absent converts to false in a boolean test, but null converts to true.
    EXPECT_FALSE(Value());
    EXPECT_TRUE(Value::null());
}

// set on an absent value and append on null first turn the value into an object or array.
TEST(ValueBuilding, SetAppendRemoveAndCopyOnWrite) {
    Value v;
    v.set("a", 1).set("b", "x");
    ASSERT_TRUE(v.isObject());
    // The copy is taken before the writes below, and it must keep the old contents afterwards.
    const Value copy = v;
    v.set("a", 2);
    v.remove("b");
    v.set("c", Value());  // nothing to set: no key appears
    EXPECT_EQ(v.toJson(), R"({"a":2})");
    EXPECT_EQ(copy.toJson(), R"({"a":1,"b":"x"})");
    v.set("a", Value());  // setting nothing removes
    EXPECT_FALSE(v.has("a"));

    // Appending absent is skipped, so the list holds 1 and "two" before 3 is added.
    Value list = Value::null();
    list.append(1).append(Value()).append("two");
    const Value listCopy = list;
    list.append(3);
    EXPECT_EQ(list.toJson(), R"([1,"two",3])");
    EXPECT_EQ(listCopy.toJson(), R"([1,"two"])");

    // remove on a value that is not an object leaves it as it was.
    Value text("x");
    text.remove("a");  // harmless on other kinds
    EXPECT_EQ(text.rawString(), "x");
}

// {a:1, b:2, a:3, a:4} gives two members, with a first and holding 4.
TEST(ValueBuilding, ObjectWithRepeatedKeysKeepsTheLaterValueInTheFirstPlace) {
    const Value v = Value::object({{"a", 1}, {"b", 2}, {"a", 3}, {"a", 4}});
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v.members()[0].first, "a");
    EXPECT_EQ(v["a"].intValue(), 4);
}

// Integer and real compare by numeric value. LLONG_MAX is still not equal to 2^63, although
// converting it to double rounds to 2^63. Numbers, strings and bools never equal one another, and
// absent differs from null. Objects compare regardless of member order, arrays in order.
TEST(ValueEquality, NumbersCompareByValueAndObjectsIgnoreOrder) {
    EXPECT_EQ(Value(12), Value(12.0));
    EXPECT_NE(Value(12), Value(12.5));
    EXPECT_NE(Value(LLONG_MAX), Value(9223372036854775808.0));
    EXPECT_NE(Value(12), Value("12"));
    EXPECT_NE(Value(true), Value(1));
    EXPECT_NE(Value(), Value::null());
    EXPECT_EQ(Value::object({{"a", 1}, {"b", 2}}), Value::object({{"b", 2}, {"a", 1}}));
    EXPECT_NE(Value::object({{"a", 1}, {"b", 2}}), Value::object({{"b", 2}, {"c", 1}}));
    EXPECT_NE(Value::array({1, 2}), Value::array({2, 1}));
}

// ---- parsing ----

TEST(ValueParse, KeepsKindsOrderAndNulls) {
    // A number without a point or exponent stays Integer, "-0" included. 12.0 and 1e2 become Real.
    // Members keep the order of the text, not key order.
    bool ok = false;
    const Value v = Value::parse(R"({"rcd":"R0001","n":null,"i":12,"r":12.0,"e":1e2,"neg":-0,"t":true,
                                     "z":{"y":[1,{"x":"deep"}]},"b":1,"a":2})",
                                 &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(v["rcd"].stringValue(), "R0001");
    EXPECT_TRUE(v.has("n"));
    EXPECT_TRUE(v["n"].isNull());
    EXPECT_EQ(v["i"].type(), Value::Type::Integer);
    EXPECT_EQ(v["r"].type(), Value::Type::Real);
    // A whole real describes without a point, though it stays Real.
    EXPECT_EQ(v["r"].describe(), "12");
    EXPECT_EQ(v["e"].type(), Value::Type::Real);
    EXPECT_EQ(v["e"].intValue(), 100);
    EXPECT_EQ(v["neg"].type(), Value::Type::Integer);
    EXPECT_TRUE(v["t"].isBool());
    EXPECT_EQ(v["z"]["y"][1]["x"].stringValue(), "deep");
    std::vector<std::string> keys;
    for (const auto& m : v.members()) keys.push_back(m.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"rcd", "n", "i", "r", "e", "neg", "t", "z", "b", "a"}));
}

TEST(ValueParse, RepeatedKeyLaterWins) {
    const Value v = Value::parse(R"({"a":1,"b":2,"a":{"c":3}})");
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v.members()[0].first, "a");
    EXPECT_EQ(v["a"]["c"].intValue(), 3);
    // Large objects take another path to find repeats.
    std::string big = "{";
    for (int i = 0; i < 100; ++i) big += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // k7 appears again at the end with a string value. The object still has 100 members, and k7
    // keeps its eighth place but takes the later value.
    big += "\"k7\":\"last\"}";
    const Value b = Value::parse(big);
    EXPECT_EQ(b.size(), 100u);
    EXPECT_EQ(b["k7"].stringValue(), "last");
    EXPECT_EQ(b.members()[7].first, "k7");
}

// A document may be a bare scalar, and whitespace around it is allowed.
TEST(ValueParse, TopLevelScalars) {
    bool ok = false;
    EXPECT_TRUE(Value::parse("null", &ok).isNull());
    EXPECT_TRUE(ok);
    EXPECT_EQ(Value::parse(" 5 ", &ok).rawInteger(), 5);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Value::parse("\"x\"").rawString(), "x");
    EXPECT_TRUE(Value::parse("[]").isArray());
    EXPECT_TRUE(Value::parse("{}").isObject());
}

// Each row breaks the grammar in its own way. The last is a valid object followed by a NUL byte,
// which counts as trailing text.
TEST(ValueParse, InvalidInputGivesAbsent) {
    const std::string cases[] = {
        "",
        " \n ",
        "{",
        "[1,]",
        "{'a':1}",
        "nul",
        "[1] x",
        "{\"a\" 1}",
        "\"unterminated",
        "01",
        "NaN",
        "[1e400]",  // beyond double range
        "\"\xff\"",  // not UTF-8
        "\"\\ud800\"",  // half a surrogate pair
        "<html><body>502 Bad Gateway</body></html>",
        std::string("{\"a\":1}\0", 8),
    };
    // On failure ok is set to false and the result is absent, not a partial value.
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        bool ok = true;
        const Value v = Value::parse(text, &ok);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(v.isAbsent());
        EXPECT_TRUE(Value::parse(text).isAbsent());  // ok is optional
    }
}

// The depth limit is 512 whether or not the brackets close. Objects count toward the same depth,
// so 600 nested objects fail.
TEST(ValueParse, DeepNestingIsRefusedWithoutExhaustingTheStack) {
    bool ok = true;
    EXPECT_TRUE(Value::parse(std::string(100000, '['), &ok).isAbsent());
    EXPECT_FALSE(ok);
    // Well formed but too deep.
    const std::string tooDeep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_TRUE(Value::parse(tooDeep, &ok).isAbsent());
    EXPECT_FALSE(ok);
    std::string objects;
    for (int i = 0; i < 600; ++i) objects += "{\"a\":";
    objects += "1";
    objects.append(600, '}');
    EXPECT_TRUE(Value::parse(objects, &ok).isAbsent());
    EXPECT_FALSE(ok);
    // The limit itself is fine.
    const Value deepest = Value::parse(std::string(512, '[') + std::string(512, ']'), &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(deepest.isArray());
    // The result is tested as a boolean, and absent converts to false.
    EXPECT_FALSE(Value::parse(std::string(513, '[') + std::string(513, ']'), &ok));
}

// A number without a point or exponent is Integer while it fits in long long and Real beyond that,
// so 2^63 and -2^63 - 1 become Real. 1e-400 underflows to 0 and still parses, unlike 1e400 among
// the invalid inputs.
TEST(ValueParse, NumbersAtTheEdges) {
    struct Case {
        const char* text;
        Value::Type type;
        long long integer;
        double real;
    };
    const Case cases[] = {
        {"9223372036854775807", Value::Type::Integer, LLONG_MAX, 0},
        {"-9223372036854775808", Value::Type::Integer, LLONG_MIN, 0},
        {"9223372036854775808", Value::Type::Real, 0, 9223372036854775808.0},
        {"18446744073709551615", Value::Type::Real, 0, 18446744073709551615.0},
        {"-9223372036854775809", Value::Type::Real, 0, -9223372036854775809.0},
        {"123456789012345678901234567890", Value::Type::Real, 0, 1.2345678901234568e29},
        {"1.5e300", Value::Type::Real, 0, 1.5e300},
        {"5e-324", Value::Type::Real, 0, 5e-324},
        {"1e-400", Value::Type::Real, 0, 0},
        {"0.1", Value::Type::Real, 0, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = false;
        const Value v = Value::parse(c.text, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(v.type(), c.type);
        if (c.type == Value::Type::Integer)
            EXPECT_EQ(v.rawInteger(), c.integer);
        else
            EXPECT_EQ(v.rawReal(), c.real);
    }
    // Reading a Real outside integer range clamps: 2^64 - 1 gives LLONG_MAX and -1e300 gives
    // INT_MIN.
    EXPECT_EQ(Value::parse("18446744073709551615").longLongValue(), LLONG_MAX);
    EXPECT_EQ(Value::parse("-1e300").intValue(), INT_MIN);
}

TEST(ValueParse, UnicodeEscapes) {
    const Value v = Value::parse(R"(["\u00e9","\u4e2d\u6587","\ud83d\ude00","a\u0000b","\"\\\/\b\f\n\r\t"])");
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0].rawString(), "é");
    EXPECT_EQ(v[1].rawString(), "中文");
    EXPECT_EQ(v[2].rawString(), "\xF0\x9F\x98\x80");
    EXPECT_EQ(v[3].rawString(), std::string("a\0b", 3));
    EXPECT_EQ(v[4].rawString(), "\"\\/\b\f\n\r\t");
    EXPECT_EQ(v.toJson(), "[\"é\",\"中文\",\"\xF0\x9F\x98\x80\",\"a\\u0000b\",\"\\\"\\\\/\\b\\f\\n\\r\\t\"]");
}

// Reals keep a point or exponent so that they read back as Real, so 12.0 writes "12.0". Infinity,
// NaN and absent write null. Control characters are escaped, but DEL (0x7f) goes out unescaped.
TEST(ValueJson, WritesEscapesRealsAndNonFinite) {
    Value v = Value::object({
        {"s", "x\"y\\z\n\x01\x7f"},
        {"r", 0.1},
        {"w", 12.0},
        {"e", 1e30},
        {"inf", std::numeric_limits<double>::infinity()},
        {"nan", std::numeric_limits<double>::quiet_NaN()},
        {"i", LLONG_MIN},
        {"a", Value::array({Value(), Value::null(), false})},
    });
    EXPECT_EQ(v.toJson(),
              R"({"s":"x\"y\\z\n\u0001)"
              "\x7f"
              R"(","r":0.1,"w":12.0,"e":1e+30,"inf":null,"nan":null,"i":-9223372036854775808,"a":[null,null,false]})");
    EXPECT_EQ(Value().toJson(), "null");
    // Bad bytes in a built text still give valid JSON.
    const std::string bad = Value("a\xff\xc3" "b").toJson();
    EXPECT_EQ(bad, "\"a\\ufffd\\ufffdb\"");
    EXPECT_TRUE(Value::parse(bad));
    // Pretty output indents two spaces and writes " : " between key and value, and an empty array
    // stays "[]".
    EXPECT_EQ(Value::object({{"k", Value::array({1, 2})}}).toJson(true), "{\n  \"k\" : [\n    1,\n    2\n  ]\n}");
    EXPECT_EQ(Value::array().toJson(true), "[]");
}

// A text built from bytes that are no UTF-8 is written with each bad byte as U+FFFD:
// an overlong form (a second spelling of a character, the way filters are slipped
// past), a surrogate or a code point past U+10FFFF never goes out as it came. The
// shortest forms at the same edges go out as they are.
TEST(ValueJson, BytesThatAreNoUtf8AreReplacedWhateverTheirForm) {
    struct Row {
        const char* name;
        std::string text;
        std::string json;
    };
    const std::vector<Row> rows = {
        {"an overlong slash in two bytes", "a\xC0\xAF" "b", "\"a\\ufffd\\ufffdb\""},
        {"an overlong in two bytes of the last lead", "\xC1\xBF", "\"\\ufffd\\ufffd\""},
        {"an overlong in three bytes", "\xE0\x80\xAF", "\"\\ufffd\\ufffd\\ufffd\""},
        {"an overlong U+07FF in three bytes", "\xE0\x9F\xBF", "\"\\ufffd\\ufffd\\ufffd\""},
        {"an overlong in four bytes", "\xF0\x80\x80\xAF", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
        {"an overlong U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
        {"a surrogate", "\xED\xA0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
        {"U+0080, U+0800 and U+10000 in their shortest forms", "\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80",
         "\"\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80\""},
    };
    // Each output is also parsed back, which confirms that the replaced text is valid JSON.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string json = Value(row.text).toJson();
        EXPECT_EQ(json, row.json);
        bool ok = false;
        Value::parse(json, &ok);
        EXPECT_TRUE(ok);
    }
}

// Reals keep every bit, including 2/3, the largest double and the smallest subnormal. Writing the
// parsed value again gives the same text in both layouts.
TEST(ValueJson, RoundTripKeepsEverything) {
    const Value original = Value::object({
        {"text", "引号\"反斜杠\\控制\x02换行\n😀"},
        {"reals", Value::array({0.1, 1e-7, 1e300, -0.5, 12.0, 5e-324, 1.7976931348623157e308, 2.0 / 3})},
        {"ints", Value::array({0, LLONG_MAX, LLONG_MIN, -1})},
        {"flags", Value::array({true, false})},
        {"nothing", Value::null()},
        {"nested", Value::object({{"empty", Value::array()}, {"obj", Value::object()}, {"", "empty key"}})},
    });
    for (bool pretty : {false, true}) {
        SCOPED_TRACE(pretty);
        bool ok = false;
        const Value back = Value::parse(original.toJson(pretty), &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(back, original);
        EXPECT_EQ(back["reals"][4].type(), Value::Type::Real);  // 12.0 stays a real
        EXPECT_EQ(back["ints"][1].type(), Value::Type::Integer);
        EXPECT_EQ(back["reals"][7].rawReal(), 2.0 / 3);
        EXPECT_EQ(back.toJson(pretty), original.toJson(pretty));
    }
}

TEST(ValueText, ShortestNumberTextAndLeadingReaders) {
    EXPECT_EQ(shortestNumberText(0.1), "0.1");
    EXPECT_EQ(shortestNumberText(12), "12");
    EXPECT_EQ(shortestNumberText(1e30), "1e+30");
    EXPECT_EQ(shortestNumberText(100.5), "100.5");
    EXPECT_EQ(shortestNumberText(0.1 + 0.2), "0.30000000000000004");
    // Amounts print in plain notation, as %g with 17 digits lays them out.
    EXPECT_EQ(shortestNumberText(100000), "100000");
    EXPECT_EQ(shortestNumberText(123456.789), "123456.789");
    EXPECT_EQ(shortestNumberText(1e16), "10000000000000000");
    EXPECT_EQ(shortestNumberText(1e17), "1e+17");
    EXPECT_EQ(shortestNumberText(0.0001), "0.0001");
    EXPECT_EQ(shortestNumberText(0.00001), "1e-05");
    EXPECT_EQ(shortestNumberText(-0.0), "-0");
    // toJson adds ".0" to a whole real so that it parses back as Real.
    EXPECT_EQ(Value(100000.0).toJson(), "100000.0");
    // The leading readers skip whitespace and stop at the first character that does not fit. With
    // no digits, as in "- 42", "." or "-.e5", they give 0. An overflowing exponent gives infinity,
    // but on a zero mantissa the result is still 0.
    EXPECT_EQ(leadingInteger("  -42x"), -42);
    EXPECT_EQ(leadingInteger("- 42"), 0);
    EXPECT_EQ(leadingInteger(""), 0);
    EXPECT_DOUBLE_EQ(leadingDouble("  -1.25e2x"), -125);
    EXPECT_DOUBLE_EQ(leadingDouble("3.e1"), 30);
    EXPECT_DOUBLE_EQ(leadingDouble("."), 0);
    EXPECT_DOUBLE_EQ(leadingDouble("-.e5"), 0);
    EXPECT_EQ(leadingDouble("-1e999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(leadingDouble("0.000000000000e999999999999"), 0);
}

// What a form or a label takes as a text: never true or false (a gateway reads
// them back as "1" and "0"), never a list, "(null)" or "<null>".
TEST(ValueText, ATextIsAStringOrANumberThatIsNoTruthValue) {
    // isText holds for strings and numbers. Numbers print in shortest form, so 12.50 gives "12.5",
    // and the 24-digit integer keeps its digits. textValue is empty for bools, null, containers
    // and absent.
    const struct {
        const char* json;
        bool text;
        const char* value;
    } cases[] = {
        {R"("abc")", true, "abc"},
        {R"("")", true, ""},
        {"12", true, "12"},
        {"12.50", true, "12.5"},
        {"123456789012345678901234", true, "123456789012345678901234"},
        {"true", false, ""},
        {"false", false, ""},
        {"null", false, ""},
        {"[1]", false, ""},
        {R"({"a":1})", false, ""},
    };
    for (const auto& c : cases) {
        const Value v = Value::parse(c.json);
        EXPECT_EQ(v.isText(), c.text) << c.json;
        EXPECT_EQ(v.textValue(), c.value) << c.json;
    }
    EXPECT_FALSE(Value().isText());
    EXPECT_EQ(Value()["missing"].textValue(), "");
}

// Short decimal texts take a quicker path than long ones: both give exactly the double
// that from_chars reads, whatever the digits, the point's place and the exponent.
TEST(ValueText, LeadingDoubleIsExactOnShortAndLongTexts) {
    // The sign is read by hand and applied to what from_chars reads, so "-0" yields negative zero.
    const auto expected = [](std::string_view t) {
        double d = 0;
        const bool negative = !t.empty() && t[0] == '-';
        std::from_chars(t.data() + (negative ? 1 : 0), t.data() + t.size(), d, std::chars_format::general);
        return negative ? -d : d;
    };
    // 9007199254740993 is 2^53 + 1, which lies between two doubles. 1e22 and 1e23 sit at the edge
    // of exactly representable powers of ten. The others cover the largest double, the smallest
    // normal and subnormal, and forms with a bare point.
    for (const char* t : {"0", "-0", "12.5", "0.1", "0.3", "99.99", "123456789012345", "1234567890123456",
                          "9007199254740993", "0.000000000000000000001", "1e22", "1e23", "4.35", "8.1e-22",
                          "123456789012345e7", "1.7976931348623157e308", "2.2250738585072014e-308", "5e-324",
                          "100000000000000000000000", "12.", ".5", "3.e1"}) {
        SCOPED_TRACE(t);
        // Comparing bit patterns separates -0 from 0 and demands the exact double, not a near one.
        EXPECT_EQ(std::bit_cast<uint64_t>(leadingDouble(t)), std::bit_cast<uint64_t>(expected(t)));
    }
    // A fixed seed gives the same 200000 texts on each run. Each has 0 to 9 integer digits, 0 to
    // 11 fraction digits, an optional sign and an optional exponent in -30..30.
    std::mt19937_64 random(30);
    for (int n = 0; n < 200000; ++n) {
        std::string t = random() % 4 == 0 ? "-" : "";
        const int intDigits = static_cast<int>(random() % 10), fracDigits = static_cast<int>(random() % 12);
        for (int k = 0; k < intDigits; ++k) t += static_cast<char>('0' + random() % 10);
        if (intDigits == 0 || fracDigits > 0) t += '.';
        for (int k = 0; k < fracDigits; ++k) t += static_cast<char>('0' + random() % 10);
        // With no digits on either side the text is ".", so a 7 follows to make ".7".
        if (intDigits + fracDigits == 0) t += '7';
        if (random() % 3 == 0) t += text::concat("e", std::to_string(static_cast<int>(random() % 61) - 30));
        ASSERT_EQ(std::bit_cast<uint64_t>(leadingDouble(t)), std::bit_cast<uint64_t>(expected(t))) << t;
    }
}

}  // namespace

namespace {
struct OneField {
    Value hit;
};
}  // namespace

// A key of any length is found, and a key of the same length and first byte that
// differs in any one other byte is not.
TEST(ValueFieldsRead, FindsExactKeysOnlyWhateverTheirLength) {
    // For every key length from 0 to 32, the object also holds the key with "x" appended, which
    // must not be taken for it.
    for (size_t len = 0; len <= 32; ++len) {
        std::string key;
        for (size_t i = 0; i < len; ++i) key += static_cast<char>('a' + (i * 7 + len) % 26);
        const ValueFields<OneField> fields{{key, &OneField::hit}};
        OneField exact;
        fields.read(Value::object({{key, Value(1)}, {key + "x", Value(2)}}), exact);
        EXPECT_EQ(exact.hit.intValue(), 1) << key;
        for (size_t at = 1; at < len; ++at) {
            std::string miss = key;
            // Every byte but the first is moved to the next letter, wrapping z to a, and the
            // result must miss.
            miss[at] = static_cast<char>(miss[at] == 'z' ? 'a' : miss[at] + 1);
            OneField r;
            fields.read(Value::object({{miss, Value(1)}}), r);
            EXPECT_TRUE(r.hit.isAbsent()) << miss;
        }
    }
}

namespace {
// Defaults show whether a read touched a member: "kept" and -1 survive a null.
struct EveryKind {
    Value sent;
    std::string text = "kept";
    std::string shortText;
    long long number = -1;
    double millis = 0;
    bool hasMillis = false;
};
}  // namespace

// Each kind of field takes its member as it should; a null leaves every field as it
// was; a record pointing into its dictionary keeps or drops nulls as told.
TEST(ValueFieldsRead, EveryKindOfFieldAndNulls) {
    // A field maps a key to a member, to a member with a converter, or to a function given the
    // record and the value. A text member takes stringValue, so 12 becomes "12". A long long
    // member takes the integer reading, so "42" gives 42. Keys with no field, like "other", are
    // ignored.
    const ValueFields<EveryKind> fields{
        {"sent", &EveryKind::sent},
        {"text", &EveryKind::text},
        {"short", {&EveryKind::shortText, [](const Value& v) { return v.stringValue().substr(0, 2); }}},
        {"number", &EveryKind::number},
        {"time", [](EveryKind& r, const Value& v) { r.millis = v.doubleValue(); r.hasMillis = true; }},
    };
    EveryKind r;
    fields.read(Value::parse(R"({"sent":[1],"text":12,"short":"abcdef","number":"42","time":1.5e12,"other":1})"), r);
    EXPECT_EQ(r.sent.toJson(), "[1]");
    EXPECT_EQ(r.text, "12");
    EXPECT_EQ(r.shortText, "ab");
    EXPECT_EQ(r.number, 42);
    EXPECT_TRUE(r.hasMillis);
    EXPECT_EQ(r.millis, 1.5e12);

    // With every member null nothing is written: sent stays absent, the defaults remain and the
    // function field is not called.
    EveryKind nulls;
    fields.read(Value::parse(R"({"sent":null,"text":null,"short":null,"number":null,"time":null})"), nulls);
    EXPECT_TRUE(nulls.sent.isAbsent());
    EXPECT_EQ(nulls.text, "kept");
    EXPECT_EQ(nulls.number, -1);
    EXPECT_FALSE(nulls.hasMillis);

    // FieldKeys gives each key a slot, and ValueRefs<3> looks all three up. With NullIsAbsent a
    // null member reads absent, while with NullIsKept it stays null. "c" is missing from the
    // dictionary so it is absent either way, and "d" has no slot.
    const FieldKeys keys{{"a", 0}, {"b", 1}, {"c", 2}};
    const Value dictionary = Value::parse(R"({"a":null,"b":"x","d":1})");
    const ValueRefs<3> dropped(keys, dictionary, ValueRefs<3>::NullIsAbsent);
    const ValueRefs<3> kept(keys, dictionary, ValueRefs<3>::NullIsKept);
    EXPECT_TRUE(dropped[0].isAbsent());
    EXPECT_TRUE(kept[0].isNull());
    EXPECT_EQ(kept[1].stringValue(), "x");
    EXPECT_TRUE(kept[2].isAbsent());
}

// Assigning a value a part of itself: the part stays whole although the value held
// the only reference to what it was part of.
TEST(ValueBuilding, AssigningAPartOfItselfKeepsThePart) {
    const std::string text = "a text long enough to live outside the inline buffer";
    Value built = Value::object({{"a", Value::object({{"b", text}, {"c", Value::array({1, 2})}})}});
    // The right side is a part of built, and it must stay whole while built's old contents are
    // released.
    built = built["a"];
    EXPECT_EQ(built["b"].rawString(), text);
    built = built["c"];
    EXPECT_EQ(built[1].intValue(), 2);

    // The same two steps are repeated on a parsed value.
    Value read = Value::parse(R"({"a":{"b":")" + text + R"(","c":[1,2]}})");
    read = read["a"];
    EXPECT_EQ(read["c"][0].intValue(), 1);
    read = read["b"];
    EXPECT_EQ(read.rawString(), text);
    Value copy;
    copy = read;
    // copy must still hold the text after read is reset to absent.
    read = Value();
    EXPECT_EQ(copy.rawString(), text);
}
