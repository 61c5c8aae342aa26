// Whole screens against a bare client: everything the main thread does from a
// person's gesture to the laid-out rows, against a bare libcurl GET of the same
// bytes on a kept-alive connection, from making the request to the body in hand.
//
// The app's span: the gesture (the list's and the detail's pull-down, through
// their refresh headers as a finger's pull does; for the purse, coming back to it
// from a page pushed over it), then the loop run until idle. It holds the page's
// request being made (its URL, the overlay, the log line, redacted as every line
// is), handed to libcurl and sent, the wait (a blocked thread uses no CPU),
// reading the answer, the request wrapper's checks and JSON, the page's handler,
// the table's reload and the layout of the visible cells. The host draws no
// pixels: laid out is what the screen shows (and what the runner prints).
//
// The bare span: right after each sample, every request the service received in
// the app's span (same targets, in order) is sent again with one libcurl easy handle
// kept across the samples (so on a kept-alive connection, as the app's requests
// are): making and sending the request, polling, reading and unpacking the answer.
// Samples alternate, so both see the same load on the machine. The service answers
// at once, on its own thread; only the main thread's time is counted on both sides.
//
// The client's span: between the two, the same requests are sent through the
// app's HTTP client (HttpClient::shared(), the transport the request wrapper
// uses, on its kept-alive connection) with a completion that does nothing, and
// the loop is run until they are delivered. The app's span less the client's is
// the app's own work for the screen: the gesture, making the request, the request
// wrapper's checks, the JSON, the page's handler, the reload and the layout.
//
// The peers: after the bare span, two more on the same kept-alive easy handle,
// each whole by itself, as a plain client that shows the same answers would
// work: the peer's parse (the same GETs, and simdjson's parse of each JSON answer
// by a DOM parser kept across the samples: the answer's tree in hand) and the
// peer's rows (that, and the texts of the rows the screen lays out formatted into a
// buffer as the screen's cells format them, the way a plain client of today writes
// them: std::from_chars and std::to_chars for the figures, localtime_r and strftime
// for a date; the name, rates, term, least amount and progress of the list's first
// rows, as many as the app lays out (its visible cells, not the whole page of ten);
// the detail's and the purse's fields, dates included: ShownRows below). A
// picture's answer is fetched and not parsed.
//
// Counters (microseconds of the main thread's CPU, CLOCK_THREAD_CPUTIME_ID):
//   app_cpu_us, app_cpu_min_us        gesture to laid-out screen: median, least
//   client_cpu_us, client_cpu_min_us  the same requests through the client alone
//   bare_cpu_us, bare_cpu_min_us      the bare GETs of the same requests: median, least
//   ratio, ratio_min                  app / bare
//   own_ratio, own_ratio_min          (app - client) / bare: the app's own work
//                                     against the bare GET (goal: at most 1.0)
//   parse_cpu_us, parse_cpu_min_us    the peer's parse (GETs and simdjson)
//   rows_cpu_us, rows_cpu_min_us      the peer's rows (GETs, simdjson and the rows' texts)
//   ratio_parse, ratio_rows           app / each peer (medians)
//   own_ratio_parse, own_ratio_rows   (app - client) / each peer (medians)
//   requests                          requests the app sent per sample
//   rows_formatted                    rows the peer formats per answer (the app's laid-out rows)
//
// Instructions: run under callgrind with collection on only inside the three spans,
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*wholeScreenApp*'
//     --toggle-collect='*wholeScreenClient*' --toggle-collect='*wholeScreenBare*'
//     --toggle-collect='*wholeScreenPeer*'
//     --callgrind-out-file=whole.cg build/bench/lendclient_bench --benchmark_filter=BM_WholeScreenListPull
//   callgrind_annotate --inclusive=yes whole.cg | grep wholeScreen
// (one benchmark a run: the counts are totals of the run). The inclusive counts of
// the five functions are the main thread's alone (the service's thread runs its
// own calls); divided by kSamples they are one screen, one request through the
// client, one bare GET and each peer once.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "BenchScreens.h"
#include "BenchSupport.h"
#include "TestHost.h"
#include "app/AppDelegate.h"
#include "app/KT_MyTabBarController.h"
#include "components/RefreshControl.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "http/HttpClient.h"
#include "invest/KT_ProductDetailViewController.h"
#include "invest/KT_ProductListViewController.h"
#include "uikit/NavigationController.h"
#include "uikit/Nib.h"
#include "uikit/TableView.h"
#include "wallet/KT_MyPurseViewController.h"

namespace {

constexpr int kSamples = 300;

// Kept out of line: callgrind's --toggle-collect finds the spans by these names.
[[gnu::noinline]] void wholeScreenApp(const std::function<void()>& gesture) {
    gesture();
    if (!RunLoop::main().runUntilIdle(10)) throw std::runtime_error("the page did not settle");
}

[[gnu::noinline]] void wholeScreenClient(const std::vector<std::string>& urls) {
    size_t delivered = 0, answered = 0;
    for (const auto& url : urls) {
        HttpRequest request;
        request.url = url;
        HttpClient::shared().send(std::move(request), [&delivered, &answered](const HttpResponse& r) {
            ++delivered;
            if (r.transportOk && r.status == 200) ++answered;
        });
    }
    if (!RunLoop::main().runUntilIdle(10) || delivered != urls.size() || answered != urls.size())
        throw std::runtime_error("the client's requests were not all answered");
}

[[gnu::noinline]] void wholeScreenBare(bench::BareSession& bare, const std::vector<std::string>& urls) {
    for (const auto& url : urls) bare.get(url);
}

// The service's JSON answers are below /rest; the rest (/mobile) are pictures.
bool isJsonAnswer(const std::string& url) { return url.find("/rest/") != std::string::npos; }

simdjson::dom::element parsed(simdjson::dom::parser& parser, const std::string& body) {
    simdjson::dom::element root;
    if (parser.parse(body).get(root) != simdjson::SUCCESS) throw std::runtime_error("simdjson refused an answer");
    return root;
}

// What a screen's rows show of an answer, field by field, as the page formats it:
// a text as it is (a whole number as such), a figure with two decimals or none, or
// a date from the service's milliseconds, each with its unit after it.
enum class Shown { Text, Fixed2, Fixed0, Date };
struct ShownField {
    const char* key;
    Shown as;
    const char* unit;
};
struct ShownRows {
    const char* records;  // the array of records, one row each; null: the answer is the one record
    std::vector<ShownField> fields;
    size_t laidOut = 0;   // of the records, the first this many: the rows the app lays out
};

// The text and unit put at `out`; answers the end.
char* put(char* out, std::string_view text, const char* unit) {
    out = std::copy(text.begin(), text.end(), out);
    for (; *unit; ++unit) *out++ = *unit;
    return out;
}

// One field of a record formatted into `text` as a plain client of today writes it:
// numbers read by std::from_chars and written by std::to_chars, a date's day from
// localtime_r written by strftime. Answers the characters written.
size_t formatField(simdjson::dom::object record, const ShownField& f, char (&text)[512]) {
    simdjson::dom::element e;
    if (record[f.key].get(e) != simdjson::SUCCESS) return 0;
    std::string_view chars;
    double number = 0;
    bool isNumber = true;
    if (e.is_string()) {
        chars = e.get_string().value_unsafe();
        if (chars.size() > 400) chars = chars.substr(0, 400);  // what the buffer holds, as a fixed buffer cuts it
        const auto r = std::from_chars(chars.data(), chars.data() + chars.size(), number);
        isNumber = r.ec == std::errc() && r.ptr == chars.data() + chars.size();
    } else if (e.is_number()) {
        number = e.get_double().value_unsafe();
    } else {
        return 0;
    }
    char* const end = text + sizeof text - 32;  // room for a unit after the figure
    char* out = text;
    if (f.as == Shown::Text || !isNumber) {
        if (e.is_string()) {
            out = put(out, chars, f.unit);
        } else {
            out = std::to_chars(out, end, static_cast<long long>(number)).ptr;
            out = put(out, {}, f.unit);
        }
    } else if (f.as == Shown::Date) {
        const std::time_t seconds = static_cast<std::time_t>(number / 1000);
        std::tm day{};
        if (!localtime_r(&seconds, &day)) return 0;
        out += std::strftime(out, 16, "%Y-%m-%d", &day);
        out = put(out, {}, f.unit);
    } else {
        const auto r = std::to_chars(out, end, number, std::chars_format::fixed, f.as == Shown::Fixed2 ? 2 : 0);
        if (r.ec != std::errc()) return 0;
        out = put(r.ptr, {}, f.unit);
    }
    return size_t(out - text);
}

// Every row's texts of an answer; answers the characters written, so that none of
// it is left out by the optimizer.
size_t formatRows(simdjson::dom::element answer, const ShownRows& rows) {
    char text[512];
    size_t written = 0;
    auto row = [&](simdjson::dom::element e) {
        simdjson::dom::object record;
        if (e.get(record) != simdjson::SUCCESS) return;
        for (const ShownField& f : rows.fields) written += formatField(record, f, text);
    };
    if (!rows.records) {
        row(answer);
        return written;
    }
    simdjson::dom::array records;
    if (answer[rows.records].get(records) != simdjson::SUCCESS) return 0;
    size_t done = 0;
    for (simdjson::dom::element e : records) {
        if (done++ == rows.laidOut) break;
        row(e);
    }
    return written;
}

// The peer's parse: the same GETs, and each JSON answer's tree in hand.
[[gnu::noinline]] size_t wholeScreenPeerParse(bench::BareSession& bare, simdjson::dom::parser& parser,
                                              const std::vector<std::string>& urls) {
    size_t elements = 0;
    for (const auto& url : urls) {
        bare.get(url);
        if (isJsonAnswer(url)) elements += parsed(parser, bare.lastBody()).is_object() ? 1 : 0;
    }
    return elements;
}

// The peer's rows: that, and the answer's figures and texts formatted.
[[gnu::noinline]] size_t wholeScreenPeerFormat(bench::BareSession& bare, simdjson::dom::parser& parser,
                                               const std::vector<std::string>& urls, const ShownRows& rows) {
    size_t written = 0;
    for (const auto& url : urls) {
        bare.get(url);
        if (isJsonAnswer(url)) written += formatRows(parsed(parser, bare.lastBody()), rows);
    }
    return written;
}

class WholeSampler {
public:
    WholeSampler(TestHost& host, ShownRows shown) : host_(host), shown_(std::move(shown)) {
        host_.settle();
        quiet_ = bench::threadCount();
    }

    void sample(const std::function<void()>& gesture) {
        auto& service = host_.service();
        host_.settle();
        bench::waitForThreads(quiet_);
        service.clearRequests();
        double start = bench::threadCpuMicros();
        wholeScreenApp(gesture);
        app_.push_back(bench::threadCpuMicros() - start);

        std::vector<std::string> urls;
        for (const auto& r : service.requests()) {
            if (r.method != "GET") throw std::runtime_error("the page sent a " + r.method);
            urls.push_back(service.baseUrl() + r.target);
        }
        if (urls.empty()) throw std::runtime_error("the page sent no request");
        requests_ = urls.size();
        bench::waitForThreads(quiet_);
        start = bench::threadCpuMicros();
        wholeScreenClient(urls);
        client_.push_back(bench::threadCpuMicros() - start);

        bench::waitForThreads(quiet_);
        start = bench::threadCpuMicros();
        wholeScreenBare(bare_, urls);
        bare_cpu_.push_back(bench::threadCpuMicros() - start);

        bench::waitForThreads(quiet_);
        start = bench::threadCpuMicros();
        if (wholeScreenPeerParse(bare_, parser_, urls) == 0) throw std::runtime_error("no answer was JSON");
        parse_.push_back(bench::threadCpuMicros() - start);

        bench::waitForThreads(quiet_);
        start = bench::threadCpuMicros();
        if (wholeScreenPeerFormat(bare_, parser_, urls, shown_) == 0) throw std::runtime_error("no row was formatted");
        rows_.push_back(bench::threadCpuMicros() - start);
    }

    double lastApp() const { return app_.back(); }

    void report(benchmark::State& state) const {
        const double a = bench::median(app_), c = bench::median(client_), b = bench::median(bare_cpu_);
        const double aMin = bench::least(app_), cMin = bench::least(client_), bMin = bench::least(bare_cpu_);
        const double p = bench::median(parse_), r = bench::median(rows_);
        const std::pair<const char*, double> counters[] = {
            {"app_cpu_us", a},
            {"app_cpu_min_us", aMin},
            {"client_cpu_us", c},
            {"client_cpu_min_us", cMin},
            {"bare_cpu_us", b},
            {"bare_cpu_min_us", bMin},
            {"ratio", b > 0 ? a / b : 0},
            {"ratio_min", bMin > 0 ? aMin / bMin : 0},
            {"own_ratio", b > 0 ? (a - c) / b : 0},
            {"own_ratio_min", bMin > 0 ? (aMin - cMin) / bMin : 0},
            {"parse_cpu_us", p},
            {"parse_cpu_min_us", bench::least(parse_)},
            {"rows_cpu_us", r},
            {"rows_cpu_min_us", bench::least(rows_)},
            {"ratio_parse", p > 0 ? a / p : 0},
            {"ratio_rows", r > 0 ? a / r : 0},
            {"own_ratio_parse", p > 0 ? (a - c) / p : 0},
            {"own_ratio_rows", r > 0 ? (a - c) / r : 0},
            {"requests", double(requests_)},
            {"rows_formatted", double(shown_.records ? shown_.laidOut : 1)}};
        for (const auto& [name, value] : counters) state.counters[name] = value;
    }

private:
    TestHost& host_;
    const ShownRows shown_;  // what the screen's rows show, for the peer's rows
    size_t quiet_ = 0;
    size_t requests_ = 0;
    bench::BareSession bare_;      // the bare GET's handle, the peers' too
    simdjson::dom::parser parser_;  // the peers', kept across the samples
    std::vector<double> app_, client_, bare_cpu_, parse_, rows_;
};

// The lines are made and redacted as the runner makes them, then dropped: the
// host's own journal would only grow, and stderr is not what is measured.
struct DroppedLog {
    DroppedLog() { Log::setQuiet(true); }
    void afterHost() { Log::setSink([](const std::string&) {}); }
    ~DroppedLog() {
        Log::setSink(nullptr);
        Log::setQuiet(false);
    }
};

// The refresh header a finger pulls (found once, outside the spans).
std::shared_ptr<RefreshHeader> headerOf(const std::shared_ptr<TableView>& table) {
    auto header = RefreshHeader::of(table);
    if (!header) throw std::runtime_error("the list has no refresh header");
    return header;
}

void pullDown(RefreshHeader& header) {
    if (!header.pull()) throw std::runtime_error("the list cannot be pulled down");
}

// What each screen's rows show, as its cells format it: the list's row its name,
// rates, term, least amount and progress (for the rows laid out: the count is the
// list's visible cells, set once it is on screen); the detail and the purse the
// fields their pages read.
const ShownRows kListRows = {"borrowItemList",
                             {{"name", Shown::Text, ""},
                              {"baseApr", Shown::Fixed2, ""},
                              {"awardApr", Shown::Fixed2, "%"},
                              {"timeLimit", Shown::Text, "天"},
                              {"lowestAccount", Shown::Text, "元"},
                              {"schedule", Shown::Fixed0, "%"}}};
const ShownRows kDetailRows = {nullptr,
                               {{"account", Shown::Fixed2, ""},
                                {"balance", Shown::Fixed2, ""},
                                {"lowestAccount", Shown::Text, "元"},
                                {"timeLimit", Shown::Text, "天"},
                                {"baseApr", Shown::Fixed2, "%"},
                                {"awardApr", Shown::Fixed2, "%"},
                                {"showSchedule", Shown::Fixed0, "%"},
                                {"styleName", Shown::Text, ""},
                                {"verifyTime", Shown::Date, ""},
                                {"content", Shown::Text, ""},
                                {"userAbleMoney", Shown::Fixed2, "元"},
                                {"showBorrowStatus", Shown::Text, ""}}};
const ShownRows kPurseRows = {nullptr,
                              {{"username", Shown::Text, ""},
                               {"realName", Shown::Text, ""},
                               {"totalIncome", Shown::Fixed2, ""},
                               {"tenderMoney", Shown::Fixed2, ""},
                               {"tenderTime", Shown::Date, ""},
                               {"repaymentMoney", Shown::Fixed2, ""},
                               {"repaymentTime", Shown::Date, ""},
                               {"ableMoney", Shown::Fixed2, "元"}}};

void BM_WholeScreenListPull(benchmark::State& state) {
    DroppedLog log;
    TestHost host;
    log.afterHost();
    auto list = bench::openList(host, bench::jsonAnswer(okJson(), false), bench::jsonAnswer(bench::productPageJson(1), false));
    if (!list) {
        state.SkipWithError("the product list is not on screen");
        return;
    }
    // The peer formats the rows the app lays out, no more.
    ShownRows rows = kListRows;
    rows.laidOut = list->tableView->visibleCells().size();
    if (rows.laidOut == 0) {
        state.SkipWithError("the list lays out no row");
        return;
    }
    WholeSampler sampler(host, rows);
    const auto header = headerOf(list->tableView);
    for (auto _ : state) {
        sampler.sample([&] { pullDown(*header); });
        if (list->dataArray.size() != 10 || list->tableView->visibleCells().size() != rows.laidOut) {
            state.SkipWithError("the page of 10 is not on screen with the rows the peer formats");
            return;
        }
        state.SetIterationTime(sampler.lastApp() / 1e6);
    }
    sampler.report(state);
}
BENCHMARK(BM_WholeScreenListPull)->Iterations(kSamples)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_WholeScreenDetailPull(benchmark::State& state) {
    DroppedLog log;
    TestHost host;
    log.afterHost();
    host.logIn();
    host.service().stubAnswer("GET", "/rest/borrow/1001", bench::jsonAnswer(bench::detailJson(), false));
    auto list = bench::openList(host, bench::jsonAnswer(okJson(R"("realStatus":1)"), false),
                                bench::jsonAnswer(bench::productPageJson(1), false));
    if (!list) {
        state.SkipWithError("the product list is not on screen");
        return;
    }
    auto detail = bench::openDetail(*list);
    WholeSampler sampler(host, kDetailRows);
    const auto header = headerOf(detail->tableView);
    for (auto _ : state) {
        sampler.sample([&] { pullDown(*header); });
        if (!detail->detail || !host.showing("立即投资")) {
            state.SkipWithError("the detail is not on screen");
            return;
        }
        state.SetIterationTime(sampler.lastApp() / 1e6);
    }
    sampler.report(state);
}
BENCHMARK(BM_WholeScreenDetailPull)->Iterations(kSamples)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_WholeScreenPurseComeBack(benchmark::State& state) {
    DroppedLog log;
    TestHost host;
    log.afterHost();
    host.logIn();
    auto [nav, purse] = bench::openPurse(host, bench::jsonAnswer(bench::purseJson(), false));
    if (!purse) {
        state.SkipWithError("the purse is not on screen");
        return;
    }
    WholeSampler sampler(host, kPurseRows);
    for (auto _ : state) {
        bench::pushOverPurse(*nav);
        sampler.sample([&] { nav->popViewControllerAnimated(false); });
        if (purse->nameLabel->text() != "138****0000" || host.top() != purse) {
            state.SkipWithError("the purse summary is not on screen");
            return;
        }
        state.SetIterationTime(sampler.lastApp() / 1e6);
    }
    sampler.report(state);
}
BENCHMARK(BM_WholeScreenPurseComeBack)->Iterations(kSamples)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
