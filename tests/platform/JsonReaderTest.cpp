// The JSON reader behind Value::parse, case by case, and against nlohmann's strict
// reader (which it replaced) on many damaged answers.
#include <gtest/gtest.h>
#include "SourcePaths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Text.h"
#include "foundation/Value.h"

#include <climits>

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
        // Beyond the signed 64-bit range an integer keeps its digits.
        {"9223372036854775808", true, "9223372036854775808"},
        {"18446744073709551615", true, "18446744073709551615"},
        {"18446744073709551616", true, "18446744073709551616"},
        {"-9223372036854775809", true, "-9223372036854775809"},
        {"[123456789012345678901234567890,-0,1.5]", true, "[123456789012345678901234567890,0,1.5]"},
        {"{\"a\":\"-99999999999999999999\",\"b\":[-99999999999999999999]}", true,
         "{\"a\":\"-99999999999999999999\",\"b\":[-99999999999999999999]}"},
        // Digits inside texts and keys stay as they are.
        {R"({"12345678901234567890123":"x\"12345678901234567890123","k":[12345678901234567890123]})", true,
         R"({"12345678901234567890123":"x\"12345678901234567890123","k":[12345678901234567890123]})"},
        {std::string(400, '9'), false, ""},  // beyond the range of a real
        {"[99999999999999999999, 1e400]", false, ""},
        {"[99999999999999999999, 00]", false, ""},
        {"[99999999999999999999 1]", false, ""},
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

// Records of a list mostly repeat the keys of the record before; a repeated key is still
// found when a record leaves that order, in whichever record it comes.
TEST(JsonReader, RepeatedKeysInTheRecordsOfAList) {
    expectReads({
        {R"([{"a":1,"b":2},{"a":3,"a":4}])", true, R"([{"a":1,"b":2},{"a":4}])"},
        {R"([{"a":1,"b":2},{"a":3,"b":4,"a":5}])", true, R"([{"a":1,"b":2},{"a":5,"b":4}])"},
        {R"([{"a":1,"b":2,"c":3},{"a":4,"b":5},{"b":6,"b":7}])", true, R"([{"a":1,"b":2,"c":3},{"a":4,"b":5},{"b":7}])"},
        {R"([{"a":1,"a":2},{"a":3},{"a":4,"a":5}])", true, R"([{"a":2},{"a":3},{"a":5}])"},
        {R"([{"a":1},[{"a":2,"a":3}],{"a":4,"a":5},7,{"a":6}])", true, R"([{"a":1},[{"a":3}],{"a":5},7,{"a":6}])"},
        {R"([{"key":1,"key2":2},{"key":3,"key\u0032":4,"key2":5}])", true, R"([{"key":1,"key2":2},{"key":3,"key2":5}])"},
        {R"([{"showBorrowStatus":1,"x":2},{"showBorrowStatus":3,"showBorrowStatus":4}])", true,
         R"([{"showBorrowStatus":1,"x":2},{"showBorrowStatus":4}])"},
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
    bool number_float(json::number_float_t v, const json::string_t& text) {
        // An integer beyond 64 bits keeps its digits.
        if (text.find_first_of(".eE") == std::string::npos) return add(Value::parse(text));
        return add(Value(static_cast<double>(v)));
    }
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

TEST(JsonReader, BigIntegersKeepTheirDigitsEverywhere) {
    const Value answer = Value::parse(R"({"id":9223372036854775808,"ids":[18446744073709551616],"n":-9223372036854775809})");
    const Value& id = answer["id"];
    EXPECT_TRUE(id.isNumber());
    EXPECT_EQ(id.type(), Value::Type::Real);
    EXPECT_EQ(id.stringValue(), "9223372036854775808");
    EXPECT_EQ(id.describe(), "9223372036854775808");
    EXPECT_DOUBLE_EQ(id.doubleValue(), 9223372036854775808.0);
    EXPECT_EQ(id.longLongValue(), LLONG_MAX);  // clamped, as a real is
    EXPECT_EQ(answer["ids"][0].stringValue(), "18446744073709551616");
    EXPECT_EQ(answer["n"].stringValue(), "-9223372036854775809");
    // Sent back unchanged, also when built again from the parts.
    Value form;
    form.set("id", id).set("ids", answer["ids"]);
    EXPECT_EQ(form.toJson(), R"({"id":9223372036854775808,"ids":[18446744073709551616]})");
    EXPECT_EQ(Value::parse(answer.toJson()), answer);
    EXPECT_NE(Value::parse("18446744073709551617"), Value::parse("18446744073709551616"));
    EXPECT_EQ(Value(18446744073709551615ULL).toJson(), "18446744073709551615");
}

// Parts of a read answer share its storage: each outlives the answer, and a change
// to one never shows in the answer or in another copy.
// The edges of the 64-bit ranges: 2^64-1 and -2^63 are read as they are read alone
// also when a larger integer beside them sends the answer through the reading of
// big integers (which must take only what lies past the edges).
TEST(JsonReader, IntegersAtTheEdgesKeepTheirKindBesideABiggerOne) {
    const std::vector<std::string> edges = {"18446744073709551615", "-9223372036854775808", "9223372036854775807",
                                            "18446744073709551614", "-9223372036854775807"};
    for (const std::string& bigger : {std::string("18446744073709551616"), std::string("-9223372036854775809")}) {
        for (const auto& edge : edges) {
            SCOPED_TRACE(edge + " beside " + bigger);
            const Value alone = Value::parse(edge);
            ASSERT_TRUE(alone.isNumber());
            for (const std::string& text : {"[" + edge + "," + bigger + "]", "[" + bigger + "," + edge + "]",
                                            "{\"a\":" + bigger + ",\"b\":" + edge + "}"}) {
                bool ok = false;
                const Value answer = Value::parse(text, &ok);
                ASSERT_TRUE(ok) << text;
                const Value& read = answer.isArray() ? answer[text.rfind(edge) > text.find(',') ? 1 : 0] : answer["b"];
                EXPECT_EQ(read.type(), alone.type()) << text;
                EXPECT_EQ(read.stringValue(), edge) << text;
                EXPECT_EQ(read.longLongValue(), alone.longLongValue()) << text;
                EXPECT_EQ(read, alone) << text;
            }
        }
    }
    EXPECT_EQ(Value::parse("-9223372036854775808").type(), Value::Type::Integer);
    EXPECT_EQ(Value::parse("[-9223372036854775808,1e999999]").type(), Value::Type::Absent);  // still refused
}

TEST(JsonReader, PartsOfAnAnswerAreIndependentValues) {
    Value list, first, text;
    Value::Elements copied;
    {
        const Value answer = Value::parse(R"({"list":[{"name":"一号","tags":["a","b"]},{"name":"二号"}],"t":"long enough to leave the inline buffer"})");
        list = answer["list"];
        first = answer["list"][0];
        text = answer["t"];
        copied = answer["list"].elements();
    }
    EXPECT_EQ(list[1]["name"].stringValue(), "二号");
    EXPECT_EQ(text.rawString(), "long enough to leave the inline buffer");
    EXPECT_EQ(copied[0]["tags"][1].stringValue(), "b");
    first.set("name", "changed").set("self", first["tags"]);
    EXPECT_EQ(list[0]["name"].stringValue(), "一号");
    EXPECT_EQ(copied[0]["name"].stringValue(), "一号");
    EXPECT_EQ(first["self"]["tags"].size(), 0u);
    EXPECT_EQ(first["self"][0].stringValue(), "a");
    // An answer that takes in its own parts (the leak checker sees a cycle left behind).
    Value answer = Value::parse(R"({"a":{"b":[1,"two"]}})");
    answer.set("again", answer["a"]);
    Value inner = answer["again"]["b"];
    inner.append(answer);
    answer.append(1);  // no longer an object
    EXPECT_EQ(inner.size(), 3u);
    EXPECT_EQ(inner[2]["again"]["b"][1].stringValue(), "two");
}

// The parts of an answer live in the answer's own places and then in blocks: answers of
// every size across those limits read back whole, also once only a part of them is left.
TEST(JsonReader, AnswersOfEverySizeKeepTheirParts) {
    for (size_t n = 0; n <= 80; ++n) {
        SCOPED_TRACE(n);
        std::string text = "[";
        for (size_t i = 0; i < n; ++i)
            text += text::concat(i ? "," : "", "{\"s\":\"a text of record ", std::to_string(i), " past the inline buffer\",\"l\":[",
                                 std::to_string(i), ",\"", std::to_string(i), "\"]}");
        Value last;
        {
            bool ok = false;
            const Value answer = Value::parse(text + "]", &ok);
            ASSERT_TRUE(ok);
            ASSERT_EQ(answer.size(), n);
            for (size_t i = 0; i < n; ++i) {
                ASSERT_EQ(answer[i]["s"].rawString(), "a text of record " + std::to_string(i) + " past the inline buffer");
                ASSERT_EQ(answer[i]["l"][0].intValue(), static_cast<int>(i));
                ASSERT_EQ(answer[i]["l"][1].rawString(), std::to_string(i));
            }
            if (n > 0) last = answer[n - 1];
        }
        if (n > 0) {
            EXPECT_EQ(last["l"][1].rawString(), std::to_string(n - 1));
        }
        // Refused halfway through building (an integer past the range of a real): what
        // was built so far is let go of.
        EXPECT_FALSE(Value::parse(text + (n ? "," : "") + "{\"s\":\"x\",\"l\":[\"y\",1" + std::string(400, '0') + "]}]"));
    }
}

// A released answer's member lists and longer texts are kept for the next answers read
// on the thread that released it: answers of changing shapes and texts read back whole,
// whether the answers before them are still held, released here or on another thread.
TEST(JsonReader, ReleasedAnswersLendTheirBuffersToTheNext) {
    std::mt19937 rng(7);
    const auto text = [&rng](size_t n) {
        std::string t;
        for (size_t i = 0; i < n; ++i) t += static_cast<char>('a' + rng() % 26);
        return t;
    };
    std::vector<Value> held;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        Value list = Value::array();
        const size_t records = 1 + rng() % 12;
        for (size_t r = 0; r < records; ++r) {
            Value record = Value::object();
            const size_t fields = 1 + rng() % 20;
            for (size_t f = 0; f < fields; ++f)
                record.set(text(1 + rng() % 40), f % 3 ? Value(text(rng() % 300)) : Value(static_cast<long long>(rng())));
            list.append(record);
        }
        const std::string json = Value::object({{"list", list}, {"a key longer than sixteen", text(rng() % 70)}}).toJson();
        bool ok = false;
        Value answer = Value::parse(json, &ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(answer.toJson(), json);
        switch (rng() % 3) {
            case 0: held.push_back(answer); break;
            case 1: std::thread([released = std::move(answer)]() mutable { released = Value(); }).join(); break;
            default: break;  // released here
        }
        if (held.size() > 4) held.erase(held.begin());
    }
    for (const Value& answer : held) EXPECT_EQ(Value::parse(answer.toJson()), answer);
}

// A released answer's member lists and texts serve the next answers, whatever kind each
// member was and becomes, as the shapes grow and shrink.
TEST(JsonReader, RecycledMembersOfEveryKindAreWrittenOver) {
    const std::vector<std::string> kinds = {
        R"("a text long enough to need a buffer of its own, twice over")", R"("short")", "12", "-7",
        "98765432109876543210987", "1.5", "null", "true", "false", R"({"n":[1,2,{"x":"y"}]})", "[]", "{}"};
    // (The last key is longer than the texts the recycler keeps: its answers' lists are
    // emptied when released, the others' when taken again.)
    const std::vector<std::string> keys = {"id", "a key longer than sixteen bytes", "k", "another key past the short size",
                                           std::string(300, 'k')};
    std::string previous;
    for (size_t round = 0; round < 3 * kinds.size(); ++round) {
        SCOPED_TRACE(round);
        // Records of the round's shape: every key gets another kind from round to round,
        // and the number of members grows and shrinks.
        std::string json = "[";
        const size_t records = 1 + round % 4;
        for (size_t r = 0; r < records; ++r) {
            json += r ? ",{" : "{";
            const size_t fields = 1 + (round + r) % keys.size();
            for (size_t f = 0; f < fields; ++f)
                json += (f ? ",\"" : "\"") + keys[f] + "\":" + kinds[(round * 5 + r * 3 + f) % kinds.size()];
            json += "}";
        }
        json += "]";
        bool ok = false;
        {
            const Value answer = Value::parse(json, &ok);
            ASSERT_TRUE(ok);
            EXPECT_EQ(answer.toJson(), json);
        }  // released: its lists go back for the next round
        if (!previous.empty()) {
            EXPECT_EQ(Value::parse(previous).toJson(), previous);
        }
        previous = json;
    }
}

// A kept list keeps the keys it had where the next answer has the same ones: keys that
// match only partly, move, repeat or go must still read as sent (a repeated key's later
// value in the place of the first).
TEST(JsonReader, KeysKeptFromTheAnswerBeforeGiveWayToTheNewOnes) {
    const std::string before = R"([{"id":1,"showBorrowStatus":"a","k":2},{"id":3,"showBorrowStatus":"b","k":4}])";
    const struct {
        const char* next;
        const char* reads;  // as toJson() writes it
    } rows[] = {
        {R"([{"id":5,"showBorrowStatus":"c","k":6},{"id":7,"showBorrowStatus":"d","k":8}])",
         R"([{"id":5,"showBorrowStatus":"c","k":6},{"id":7,"showBorrowStatus":"d","k":8}])"},
        {R"([{"k":1,"id":2,"showBorrowStatus":3},{"showBorrowStatus":4,"k":5,"id":6}])",
         R"([{"k":1,"id":2,"showBorrowStatus":3},{"showBorrowStatus":4,"k":5,"id":6}])"},
        {R"([{"id":1,"id":2,"k":3},{"id":4,"k":5,"k":6}])", R"([{"id":2,"k":3},{"id":4,"k":6}])"},
        {R"([{"id":1},{"showBorrowStatu":2,"showBorrowStatusX":3}])", R"([{"id":1},{"showBorrowStatu":2,"showBorrowStatusX":3}])"},
        {R"([{"i":98765432109876543210987,"showBorrowStatus":null,"k":{}}])",
         R"([{"i":98765432109876543210987,"showBorrowStatus":null,"k":{}}])"},
        {R"([{},{"id":true}])", R"([{},{"id":true}])"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.next);
        for (int twice = 0; twice < 2; ++twice) {
            ASSERT_TRUE(Value::parse(before).isArray());  // released at once: its lists are kept
            EXPECT_EQ(Value::parse(row.next).toJson(), row.reads);
        }
    }

    // An answer refused halfway leaves no list behind with its keys repeated: the next
    // answer with those keys still takes the later value.
    const std::string pastReals = text::concat("1", std::string(400, '0'));  // refused while its record is built
    for (const char* keys : {R"("a":1,"a":2)", R"("a":1,"b":0,"a":2)"}) {
        SCOPED_TRACE(keys);
        EXPECT_FALSE(Value::parse(std::string("[{") + keys + ",\"z\":" + pastReals + "}]"));
        EXPECT_EQ(Value::parse(std::string("{") + keys + "}")["a"].intValue(), 2);
        EXPECT_FALSE(Value::parse(std::string("[{") + keys + ",\"z\":" + pastReals + "}]"));
        EXPECT_EQ(Value::parse(std::string("[{") + keys + "}]")[0].size(), std::string(keys).find('b') != std::string::npos ? 2u : 1u);
    }
}

// A received body is read where it lies when its buffer has room after it: whatever that
// room holds (here bytes that would continue a number, a text, a literal or the structure
// if they were read as part of it), it reads as the text alone does.
TEST(JsonReader, ABodyReadWhereItLiesEndsAtItsEnd) {
    const std::vector<std::string> texts = {
        R"({"a":12})", "[1,2,3]", "12", "-0.5", R"("ab")", "true", "null", "98765432109876543210987",
        R"({"big":[18446744073709551616]})", "[1.5e", R"({"a":"b)", "nul", "[", "", "\xEF\xBB\xBF[7]"};
    const std::vector<std::string> after = {"345", "\"}", "e5", "]}", "lse", ",1]", std::string(80, '7')};
    for (const std::string& text : texts) {
        bool expectedOk = false;
        const Value expected = Value::parse(text, &expectedOk);
        for (const std::string& tail : after) {
            for (const size_t room : {size_t{0}, Value::kReadAhead, size_t{200}}) {
                SCOPED_TRACE(text + " | " + tail + " | room " + std::to_string(room));
                std::string body;
                body.reserve(text.size() + std::max(room, tail.size() + 1));
                body = text;
                body.push_back('\0');
                body += tail;
                body.resize(text.size());  // what followed stays in the buffer
                bool ok = !expectedOk;
                const Value v = Value::parseBody(body, &ok);
                EXPECT_EQ(ok, expectedOk);
                EXPECT_EQ(v.toJson(), expected.toJson());
            }
        }
    }
}

// Answers past the size the thread's parser keeps are read by a parser of their own,
// under the same rules; the kept one keeps its rules after growing.
TEST(JsonReader, LargeAnswersKeepTheRules) {
    for (const size_t records : {size_t{20000}, size_t{60000}}) {  // about 0.6 and 1.9 MB
        std::string text = "[";
        for (size_t i = 0; i < records; ++i) text += (i ? ",{\"i\":" : "{\"i\":") + std::to_string(i) + ",\"s\":\"记录 x\",\"i\":" + std::to_string(i + 1) + "}";
        bool ok = false;
        const Value big = Value::parse(text + "]", &ok);
        ASSERT_TRUE(ok) << records;
        ASSERT_EQ(big.size(), records);
        EXPECT_EQ(big[records - 1]["i"].intValue(), static_cast<int>(records));  // the later key won
        EXPECT_EQ(big[records - 1].size(), 2u);
        EXPECT_FALSE(Value::parse(text + ",\"\xC0\xAF\"]", &ok));
        EXPECT_FALSE(Value::parse(text + "," + std::string(513, '[') + std::string(513, ']') + "]", &ok));
        EXPECT_TRUE(Value::parse(text + "," + std::string(511, '[') + "1" + std::string(511, ']') + "]", &ok));
        EXPECT_FALSE(Value::parse(std::string(513, '[') + std::string(513, ']'), &ok));
    }
}

// Every case of the public JSON test suite: y_ read, n_ refused, i_ either way, none crashes.
TEST(JsonReader, PublicSuite) {
    // The suite is part of the checkout: without it the test fails rather than pass having read nothing.
    const std::filesystem::path dir = std::filesystem::path(LC_TEST_DATA_DIR) / "json-suite";
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << "no JSON test suite at " << dir.string();
    int accepted = 0, refused = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        bool ok = false;
        const Value v = Value::parse(text.str(), &ok);
        EXPECT_EQ(ok, !v.isAbsent()) << name;
        if (name[0] == 'y') {
            EXPECT_TRUE(ok) << name;
            accepted += ok;
        } else if (name[0] == 'n') {
            EXPECT_FALSE(ok) << name;
            refused += !ok;
        }
        if (ok) {
            EXPECT_EQ(Value::parse(v.toJson()), v) << name;
        }
    }
    EXPECT_GT(accepted, 90);
    EXPECT_GT(refused, 180);
}

}  // namespace
