// Reading a large product-list answer: Value::parse against nlohmann's own tree of the
// same text. The list pages receive answers like this one (an envelope with a few
// thousand records); reading them into Values costs about 2.4-3.1 times simdjson's
// own reading (bench/README.md), the tree and its release included.
//
// BM_Json/<reader>/<input>: bytes per second (the MB/s) of reading one text, the
// reading and the release of what was read both timed:
//   reader 0  Value::parse (simdjson's document turned into Values)
//   reader 1  nlohmann's own tree
//   reader 2  simdjson alone: its document, read by a parser kept across texts
//   input  0  the product list above (1 MB), 1 tests/data/json-bench/twitter.json
//             (631 KB)
#include <benchmark/benchmark.h>
#include "SourcePaths.h"
#include <simdjson.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "foundation/Value.h"

namespace {

// About 1 MB: an envelope with records of texts, integers, reals and nulls.
const std::string& productListAnswer() {
    static const std::string text = [] {
        static const char* titles[] = {"稳盈宝-季度", "车贷周转", "新手专享标", "企业经营贷款(第二期)", "月月升"};
        static const char* units[] = {"个月", "天"};
        std::string s = R"({"rcd":"R0001","rmg":"查询成功","pageNumber":1,"totalCount":3000,"borrowList":[)";
        unsigned seed = 12345;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) & 0xFFFF;
        };
        for (int i = 0; s.size() < 1000000; ++i) {
            if (i) s += ',';
            s += "{\"borrowId\":" + std::to_string(100000 + i);
            s += ",\"borrowTitle\":\"" + std::string(titles[i % 5]) + std::to_string(i) + "\"";
            s += ",\"borrowType\":" + std::to_string(next() % 6);
            s += ",\"annualRate\":" + std::to_string(6 + next() % 900 / 100.0).substr(0, 5);
            s += ",\"borrowAmount\":" + std::to_string(next() * 100) + ".00";
            s += ",\"investedAmount\":" + std::to_string(next() * 37) + "." + std::to_string(next() % 90 + 10);
            s += ",\"borrowPeriod\":" + std::to_string(1 + next() % 36);
            s += ",\"periodUnit\":\"" + std::string(units[i % 2]) + "\"";
            s += ",\"repaymentType\":\"按月付息,到期还本\"";
            s += ",\"progress\":" + std::to_string(next() % 10000 / 100.0).substr(0, 5);
            s += ",\"status\":" + std::to_string(next() % 4);
            s += ",\"publishTime\":\"2015-06-" + std::to_string(10 + i % 20) + " 10:30:00\"";
            s += ",\"minInvest\":100";
            s += ",\"guarantor\":" + std::string(i % 3 ? "null" : "\"某某担保有限公司\"");
            s += ",\"isNew\":" + std::string(i % 7 ? "false" : "true");
            s += ",\"remark\":null}";
        }
        s += "]}";
        return s;
    }();
    return text;
}

void BM_ValueParse(benchmark::State& state) {
    const std::string& text = productListAnswer();
    for (auto _ : state) {
        Value v = Value::parse(text);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ValueParse)->Unit(benchmark::kMillisecond);

void BM_NlohmannParse(benchmark::State& state) {
    const std::string& text = productListAnswer();
    for (auto _ : state) {
        nlohmann::json j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

void BM_ValueToJson(benchmark::State& state) {
    const Value v = Value::parse(productListAnswer());
    for (auto _ : state) {
        std::string s = v.toJson();
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_ValueToJson)->Unit(benchmark::kMillisecond);

// What a list page does with the answer: walk the records and read their fields.
void BM_ValueReadRecords(benchmark::State& state) {
    const Value v = Value::parse(productListAnswer());
    for (auto _ : state) {
        double total = 0;
        size_t chars = 0;
        for (const Value& item : v["borrowList"].elements()) {
            total += item["annualRate"].doubleValue() + item["investedAmount"].doubleValue();
            chars += item["borrowTitle"].stringValue().size() + item["guarantor"].stringValue().size();
        }
        benchmark::DoNotOptimize(total);
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_ValueReadRecords)->Unit(benchmark::kMillisecond);

// The public benchmark text, or empty when the folder is absent.
const std::string& twitterAnswer() {
    static const std::string text = [] {
        std::ifstream in(LC_TEST_DATA_DIR "/json-bench/twitter.json", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    return text;
}

// One reading each (the release of what was read included), one function each (not
// merged: noipa), so that callgrind's --toggle-collect='jsonRead*' counts their
// instructions alone: each inclusive count divided by the run's iterations.
[[gnu::noipa]] void jsonReadValue(const std::string& text) {
    Value v = Value::parse(text);
    benchmark::DoNotOptimize(v);
}
[[gnu::noipa]] bool jsonReadSimdjson(simdjson::dom::parser& parser, const simdjson::padded_string& text) {
    simdjson::dom::element root;
    if (parser.parse(text).get(root) != simdjson::SUCCESS) return false;
    benchmark::DoNotOptimize(root);
    return true;
}

void BM_Json(benchmark::State& state) {
    const std::string& text = state.range(1) == 0 ? productListAnswer() : twitterAnswer();
    if (text.empty()) {
        state.SkipWithError("no tests/data/json-bench/twitter.json in the checkout");
        return;
    }
    switch (state.range(0)) {
        case 0:
            for (auto _ : state) jsonReadValue(text);
            break;
        case 1:
            for (auto _ : state) {
                nlohmann::json j = nlohmann::json::parse(text);
                benchmark::DoNotOptimize(j);
            }
            break;
        default: {
            simdjson::dom::parser parser;
            const simdjson::padded_string padded(text);
            for (auto _ : state) {
                if (!jsonReadSimdjson(parser, padded)) {
                    state.SkipWithError("simdjson refused the text");
                    return;
                }
            }
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Json)->ArgNames({"reader", "input"})->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
