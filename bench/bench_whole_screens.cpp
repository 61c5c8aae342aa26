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
// Counters (microseconds of the main thread's CPU, CLOCK_THREAD_CPUTIME_ID):
//   app_cpu_us, app_cpu_min_us        gesture to laid-out screen: median, least
//   client_cpu_us, client_cpu_min_us  the same requests through the client alone
//   bare_cpu_us, bare_cpu_min_us      the bare GETs of the same requests: median, least
//   ratio, ratio_min                  app / bare
//   own_ratio, own_ratio_min          (app - client) / bare: the app's own work
//                                     against the bare GET (goal: at most 1.0)
//   requests                          requests the app sent per sample
//
// Instructions: run under callgrind with collection on only inside the three spans,
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*wholeScreenApp*'
//     --toggle-collect='*wholeScreenClient*' --toggle-collect='*wholeScreenBare*'
//     --callgrind-out-file=whole.cg build/bench/lendclient_bench --benchmark_filter=BM_WholeScreenListPull
//   callgrind_annotate --inclusive=yes whole.cg | grep wholeScreen
// (one benchmark a run: the counts are totals of the run). The inclusive counts of
// the three functions are the main thread's alone (the service's thread runs its
// own calls); divided by kSamples they are one screen, one request through the
// client and one bare GET.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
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

class WholeSampler {
public:
    explicit WholeSampler(TestHost& host) : host_(host) {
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
    }

    double lastApp() const { return app_.back(); }

    void report(benchmark::State& state) const {
        const double a = bench::median(app_), c = bench::median(client_), b = bench::median(bare_cpu_);
        const double aMin = bench::least(app_), cMin = bench::least(client_), bMin = bench::least(bare_cpu_);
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
            {"requests", double(requests_)}};
        for (const auto& [name, value] : counters) state.counters[name] = value;
    }

private:
    TestHost& host_;
    size_t quiet_ = 0;
    size_t requests_ = 0;
    bench::BareSession bare_;
    std::vector<double> app_, client_, bare_cpu_;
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

void BM_WholeScreenListPull(benchmark::State& state) {
    DroppedLog log;
    TestHost host;
    log.afterHost();
    auto list = bench::openList(host, bench::jsonAnswer(okJson(), false), bench::jsonAnswer(bench::productPageJson(1), false));
    if (!list) {
        state.SkipWithError("the product list is not on screen");
        return;
    }
    WholeSampler sampler(host);
    const auto header = headerOf(list->tableView);
    for (auto _ : state) {
        sampler.sample([&] { pullDown(*header); });
        if (list->dataArray.size() != 10 || list->tableView->visibleCells().empty()) {
            state.SkipWithError("the page of 10 is not on screen");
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
    WholeSampler sampler(host);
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
    WholeSampler sampler(host);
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
