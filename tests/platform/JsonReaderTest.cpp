// The JSON reader behind Value::parse, case by case, and against nlohmann's strict
// reader (which it replaced) on many damaged answers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "foundation/Value.h"

namespace {

struct ReadCase {
    std::string text;
    bool ok;
    std::string json;  // toJson() of what was read
};

void expectReads(const std::vector<ReadCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = !c.ok;
        const Value v = Value::parse(c.text, &ok);
        EXPECT_EQ(ok, c.ok);
        if (c.ok)
            EXPECT_EQ(v.toJson(), c.json);
        else
            EXPECT_TRUE(v.isAbsent());
    }
}

TEST(JsonReader, BlanksLiteralsAndStructure) {
    expectReads({
        {"\t\r\n[ 1 , 2 ]\n", true, "[1,2]"},
        {"[ ]", true, "[]"},
        {"{ }", true, "{}"},
        {"[[],{},[{}]]", true, "[[],{},[{}]]"},
        {"{\"\":0}", true, "{\"\":0}"},
        {"\xEF\xBB\xBF{\"a\":1}", true, "{\"a\":1}"},  // a byte-order mark may lead
        {"\xEF\xBB\xBF", false, ""},
        {"\xEF\xBB{}", false, ""},
        {" \xEF\xBB\xBF{}", false, ""},  // only as the very first bytes
        {"\f[]", false, ""},             // form feed and vertical tab are no JSON blanks
        {"[\v1]", false, ""},
        {"true", true, "true"},
        {"false", true, "false"},
        {"null", true, "null"},
        {"tru", false, ""},
        {"nulls", false, ""},
        {"True", false, ""},
        {"[1,]", false, ""},
        {"[,1]", false, ""},
        {"[1 2]", false, ""},
        {"{\"a\":1,}", false, ""},
        {"{\"a\"}", false, ""},
        {"{\"a\":}", false, ""},
        {"{1:2}", false, ""},
        {"{\"a\":1 \"b\":2}", false, ""},
        {"[]]", false, ""},
        {"[[]", false, ""},
        {"{}}", false, ""},
        {"{} x", false, ""},
        {"[1]/*c*/", false, ""},
        {std::string("[1]\0", 4), false, ""},
        {std::string("[\0]", 3), false, ""},
    });
}

TEST(JsonReader, Numbers) {
    expectReads({
        {"-0", true, "0"},  // an integer
        {"-0.0", true, "-0.0"},
        {"0", true, "0"},
        {"1E2", true, "100.0"},
        {"1e+2", true, "100.0"},
        {"25e-1", true, "2.5"},
        {"1.5e-3", true, "0.0015"},
        {"-12.50", true, "-12.5"},
        {"9223372036854775807", true, "9223372036854775807"},
        {"-9223372036854775808", true, "-9223372036854775808"},
        {"9223372036854775808", true, "9.223372036854776e+18"},
        {"18446744073709551616", true, "1.8446744073709552e+19"},
        {"-9223372036854775809", true, "-9.223372036854776e+18"},
        {"1e-400", true, "0.0"},
        {"-1e-400", true, "-0.0"},
        {"0.000000000000000000000000000000000000000000000000000000000000001e-300", true, "0.0"},
        {"1e400", false, ""},
        {"-1e400", false, ""},
        {"1000000000000000000000e300", false, ""},
        {"[1e999999999999999999999]", false, ""},
        {"00", false, ""},
        {"-01", false, ""},
        {"-", false, ""},
        {"1.", false, ""},
        {".1", false, ""},
        {"+1", false, ""},
        {"1e", false, ""},
        {"1e+", false, ""},
        {"1.e5", false, ""},
        {"0x10", false, ""},
        {"Infinity", false, ""},
        {"[-]", false, ""},
    });
}

TEST(JsonReader, Strings) {
    expectReads({
        {R"("\u0041\u00E9\u00e9")", true, "\"Aéé\""},
        {R"("\uD83D\uDE00")", true, "\"\xF0\x9F\x98\x80\""},
        {R"("x\n中\"")", true, "\"x\\n中\\\"\""},
        {R"({"a\u0062":1})", true, "{\"ab\":1}"},
        {R"({"a":1,"\u0061":2})", true, "{\"a\":2}"},  // the same key, written two ways
        {"\"\x7f\"", true, "\"\x7f\""},
        {"\"\xF0\x9F\x98\x80\xE4\xB8\xAD\"", true, "\"\xF0\x9F\x98\x80\xE4\xB8\xAD\""},
        {R"("\udc00")", false, ""},         // the second half alone
        {R"("\ud83d\u0041")", false, ""},   // a first half without its second
        {R"("\ud83dx")", false, ""},
        {R"("\ud83d")", false, ""},
        {R"("\x")", false, ""},
        {R"("\u12")", false, ""},
        {R"("\u12g4")", false, ""},
        {R"("\)", false, ""},
        {"\"a\tb\"", false, ""},            // control characters only escaped
        {"\"\xC0\xAF\"", false, ""},        // overlong
        {"\"\xE0\x80\x80\"", false, ""},
        {"\"\xED\xA0\x80\"", false, ""},    // a surrogate in UTF-8
        {"\"\xF4\x90\x80\x80\"", false, ""},  // beyond U+10FFFF
        {"\"\xE4\xB8\"", false, ""},        // cut short
        {"\"\\n\xE4\xB8\"", false, ""},
        {"\"\x80\"", false, ""},
        {"\"abc", false, ""},
        {"{\"a", false, ""},
    });
}

// ---- against the reader it replaced

// Builds a Value from nlohmann's events the way the app did before it read JSON itself.
class Reference {
public:
    using json = nlohmann::json;
    Value result;

    bool null() { return add(Value(nullptr)); }
    bool boolean(bool b) { return add(Value(b)); }
    bool number_integer(json::number_integer_t v) { return add(Value(static_cast<long long>(v))); }
    bool number_unsigned(json::number_unsigned_t v) { return add(Value(static_cast<unsigned long long>(v))); }
    bool number_float(json::number_float_t v, const json::string_t&) { return add(Value(static_cast<double>(v))); }
    bool string(json::string_t& s) { return add(Value(s)); }
    bool binary(json::binary_t&) { return false; }
    bool start_object(std::size_t) { return open(true); }
    bool key(json::string_t& k) {
        open_.back().key = k;
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(false); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const json::exception&) { return false; }

    static Value read(const std::string& text, bool& ok) {
        ok = false;
        if (text.find('\0') != std::string::npos) return Value();
        Reference r;
        try {
            ok = json::sax_parse(text.data(), text.data() + text.size(), &r);
        } catch (...) {
            ok = false;
        }
        return ok ? r.result : Value();
    }

private:
    struct Open {
        bool object;
        std::string key;
        Value::Members members;
        Value::Elements elements;
    };
    std::vector<Open> open_;

    bool open(bool object) {
        if (open_.size() >= 512) return false;
        open_.push_back({object, {}, {}, {}});
        return true;
    }
    bool close() {
        Open o = std::move(open_.back());
        open_.pop_back();
        return add(o.object ? Value::object(std::move(o.members)) : Value::array(std::move(o.elements)));
    }
    bool add(Value v) {
        if (open_.empty())
            result = std::move(v);
        else if (open_.back().object)
            open_.back().members.emplace_back(open_.back().key, std::move(v));
        else
            open_.back().elements.push_back(std::move(v));
        return true;
    }
};

TEST(JsonReader, ReadsDamagedAnswersAsTheStrictReaderDid) {
    const std::vector<std::string> seeds = {
        R"({"rcd":"R0001","rmg":"成功","borrowItemList":[{"id":101,"name":"房产抵押借款 NO.101","baseApr":"9.60","schedule":12.5,"status":1,"flag":true,"none":null}]})",
        R"([0,-0,1e5,-2.5E-3,18446744073709551615,18446744073709551616,-9223372036854775809,1e308,4.9e-324])",
        R"({"s":"\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00\u0000","k":{"k":{"k":[[],{}]}},"k":"again"})",
        "[\"\xe4\xb8\xad\xf0\x9f\x98\x80\x7f\", \"\\u4e2d\" , {\"\" : [ true , false , null ] } ]\n",
        "\xEF\xBB\xBF{\"bom\":1}",
    };
    const std::string alphabet = "{}[]:,\"\\/ \t\r\n0123456789-+.eEtrufalsn\x01\x7f\x80\xbf\xc3\xe4\xed\xef\xf0\xf4\xffuUdD";
    std::mt19937 rng(20261214);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text = seeds[i % seeds.size()];
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = rng() % text.size();
            const char c = alphabet[rng() % alphabet.size()];
            switch (rng() % 4) {
                case 0: text[at] = c; break;
                case 1: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c); break;
                case 2: text.erase(at, 1 + rng() % 3); break;
                default: text.resize(at); break;
            }
        }
        bool ok = false, refOk = false;
        const Value v = Value::parse(text, &ok);
        const Value ref = Reference::read(text, refOk);
        ASSERT_EQ(ok, refOk) << text;
        if (ok) {
            ++accepted;
            ASSERT_EQ(v.toJson(), ref.toJson()) << text;
        }
    }
    EXPECT_GT(accepted, 1000);  // the damage leaves enough readable texts to compare
    for (const auto& seed : seeds) {
        bool ok = false, refOk = false;
        EXPECT_EQ(Value::parse(seed, &ok).toJson(), Reference::read(seed, refOk).toJson());
        EXPECT_TRUE(ok && refOk) << seed;
    }
}

TEST(JsonReader, MovedFromValueIsAbsent) {
    Value v = Value::parse(R"({"a":[1,2]})");
    Value w = std::move(v);
    EXPECT_TRUE(v.isAbsent());  // NOLINT: the moved-from state is promised
    EXPECT_TRUE(v["a"].isAbsent());
    EXPECT_EQ(w["a"][1].intValue(), 2);
    Value s("text");
    w = std::move(s);
    EXPECT_TRUE(s.isAbsent());  // NOLINT
    EXPECT_EQ(w.rawString(), "text");
    EXPECT_EQ(w.rawInteger(), 0);  // raw readers of another type give nothing
    EXPECT_FALSE(Value(1).rawBool());
    EXPECT_EQ(Value(true).rawReal(), 0);
}

}  // namespace
