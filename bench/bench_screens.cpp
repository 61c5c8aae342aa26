// Screen cost: the client's own CPU time to turn one answer of the service into
// a laid-out screen, for a product-list page of 10, the product detail and the
// purse, against the time of a loopback round trip of the same request.
//
// Method. The page is on screen in the test host and settled. The service is told
// to hold the page's request; the page is made to load (as a pull-down does, or
// for the purse as coming back to it does); the loop is turned until the service
// holds the request, which it then answers. Once the service's thread for that
// request has ended (so the answer is in the socket and the server is quiet),
// the main thread's CPU time (CLOCK_THREAD_CPUTIME_ID: user and system time of
// that thread only) is read around running the loop until it is idle. That span
// covers libcurl reading the answer, the request wrapper's checks and parse, the
// page's handler, the table's reload and the layout of the visible cells, and
// what the page posts on the way (the purse's avatar, from the image cache).
// Sending the request and waiting for the answer lie outside it, and time the
// thread spends blocked is no CPU time. The little network work left in it
// (reading the answer from the socket) makes the figure an upper bound.
//
// The round trip: right after each sample, the request the page sent (same
// target) is sent again with plain libcurl, asking for the same encodings, and
// timed wall-clock until its answer is in. Samples alternate, so both figures
// see the same load on the machine.
//
// Argument "compressed": 0 serves the answers as they are; 1 lets the service
// compress them (see bench::jsonAnswer), as a service would.
//
// Counters (microseconds):
//   cpu_us, cpu_min_us   answer to laid-out screen, main-thread CPU: median, least
//   rtt_us, rtt_min_us   bare round trip of the same request: median, least
//   percent              100 * cpu_us / rtt_us (goal: under 5)
//   percent_min          100 * cpu_min_us / rtt_min_us: the two costs on a quiet
//                        machine (the least of many samples is the one least
//                        disturbed by other work)
//
// Instructions per screen: run under callgrind with collection off at the start;
// each sample turns it on for the measured span only, so the program's total
// divided by the samples (200) is the instructions of one screen (bench/README.md).
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BenchScreens.h"
#include "BenchSupport.h"
#include "TestHost.h"
#include "app/AppDelegate.h"
#include "app/KT_MyTabBarController.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "invest/KT_ProductDetailViewController.h"
#include "invest/KT_ProductListViewController.h"
#include "uikit/NavigationController.h"
#include "uikit/Nib.h"
#include "uikit/TableView.h"
#include "wallet/KT_MyPurseViewController.h"

namespace {

constexpr int kSamples = 200;

class ScreenSampler {
public:
    explicit ScreenSampler(TestHost& host) : host_(host) {
        host_.settle();
        baseThreads_ = bench::threadCount();
    }

    // One sample: see the header. `trigger` makes the page send its request for `path`.
    void sample(const std::string& path, const FakeService::Answer& answer, const std::function<void()>& trigger) {
        auto& service = host_.service();
        host_.settle();
        bench::waitForThreads(baseThreads_);
        service.hang("GET", path);
        trigger();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (service.hanging() == 0) {
            if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the page sent no request for " + path);
            RunLoop::main().runOnce(0.005);
        }
        service.stubAnswer("GET", path, answer);  // later requests are answered at once again
        service.release(answer);
        bench::waitForThreads(baseThreads_);
        const double start = bench::threadCpuMicros();
        CALLGRIND_TOGGLE_COLLECT;
        const bool settled = RunLoop::main().runUntilIdle(10);
        CALLGRIND_TOGGLE_COLLECT;
        if (!settled) throw std::runtime_error("the page did not settle");
        cpu_.push_back(bench::threadCpuMicros() - start);

        // The same request, bare.
        auto sent = service.lastRequest(path);
        if (!sent) throw std::runtime_error("no request for " + path);
        bench::waitForThreads(baseThreads_);
        rtt_.push_back(bare_.get(service.baseUrl() + sent->target));
    }

    double lastCpu() const { return cpu_.back(); }

    void report(benchmark::State& state) const {
        const double cpu = bench::median(cpu_), rtt = bench::median(rtt_);
        const double cpuMin = bench::least(cpu_), rttMin = bench::least(rtt_);
        state.counters["cpu_us"] = cpu;
        state.counters["cpu_min_us"] = cpuMin;
        state.counters["rtt_us"] = rtt;
        state.counters["rtt_min_us"] = rttMin;
        state.counters["percent"] = 100.0 * cpu / rtt;
        state.counters["percent_min"] = 100.0 * cpuMin / rttMin;
        state.counters["answer_bytes"] = double(bare_.lastBody().size());
    }

private:
    TestHost& host_;
    size_t baseThreads_ = 0;
    bench::BareSession bare_;
    std::vector<double> cpu_, rtt_;
};

// The host's own log journal would only grow; the lines are not wanted either.
struct QuietLog {
    QuietLog() { Log::setQuiet(true); }
    ~QuietLog() { Log::setQuiet(false); }
};

void BM_ScreenProductListPage(benchmark::State& state) {
    QuietLog quiet;
    TestHost host;
    Log::setSink(nullptr);
    const bool compressed = state.range(0) != 0;
    const auto answer = bench::jsonAnswer(bench::productPageJson(1), compressed);
    auto list = bench::openList(host, bench::jsonAnswer(okJson(), compressed), answer);
    if (!list) {
        state.SkipWithError("the product list is not on screen");
        return;
    }
    ScreenSampler sampler(host);
    for (auto _ : state) {
        sampler.sample("/rest/borrow", answer, [&] { list->loadNewData(); });
        if (list->dataArray.size() != 10 || list->tableView->visibleCells().empty()) {
            state.SkipWithError("the page of 10 is not on screen");
            return;
        }
        state.SetIterationTime(sampler.lastCpu() / 1e6);
    }
    sampler.report(state);
}
BENCHMARK(BM_ScreenProductListPage)->ArgName("compressed")->Arg(0)->Arg(1)->Iterations(kSamples)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ScreenProductDetail(benchmark::State& state) {
    QuietLog quiet;
    TestHost host;
    Log::setSink(nullptr);
    host.logIn();
    const bool compressed = state.range(0) != 0;
    const auto answer = bench::jsonAnswer(bench::detailJson(), compressed);
    host.service().stubAnswer("GET", "/rest/borrow/1001", answer);
    auto list = bench::openList(host, bench::jsonAnswer(okJson(R"("realStatus":1)"), compressed),
                                bench::jsonAnswer(bench::productPageJson(1), compressed));
    if (!list) {
        state.SkipWithError("the product list is not on screen");
        return;
    }
    auto detail = bench::openDetail(*list);
    ScreenSampler sampler(host);
    for (auto _ : state) {
        sampler.sample("/rest/borrow/1001", answer, [&] { detail->loadNewData(); });
        if (!detail->detail || detail->buttonTitle() != "立即投资" || !host.showing("立即投资")) {
            state.SkipWithError("the detail is not on screen");
            return;
        }
        state.SetIterationTime(sampler.lastCpu() / 1e6);
    }
    sampler.report(state);
}
BENCHMARK(BM_ScreenProductDetail)->ArgName("compressed")->Arg(0)->Arg(1)->Iterations(kSamples)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ScreenPurse(benchmark::State& state) {
    QuietLog quiet;
    TestHost host;
    Log::setSink(nullptr);
    host.logIn();
    const bool compressed = state.range(0) != 0;
    const auto answer = bench::jsonAnswer(bench::purseJson(), compressed);
    auto [nav, purse] = bench::openPurse(host, answer);
    if (!purse) {
        state.SkipWithError("the purse is not on screen");
        return;
    }
    ScreenSampler sampler(host);
    for (auto _ : state) {
        bench::pushOverPurse(*nav);
        sampler.sample("/rest/userCenter", answer, [&] { nav->popViewControllerAnimated(false); });
        if (purse->nameLabel->text() != "138****0000" || host.top() != purse) {
            state.SkipWithError("the purse summary is not on screen");
            return;
        }
        state.SetIterationTime(sampler.lastCpu() / 1e6);
    }
    sampler.report(state);
}
BENCHMARK(BM_ScreenPurse)->ArgName("compressed")->Arg(0)->Arg(1)->Iterations(kSamples)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
