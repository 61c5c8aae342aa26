// Screen cost: the client's own CPU time to turn one answer of the service into
// a laid-out screen, for a product-list page of 10, the product detail and the
// purse, against the time of one loopback round trip.
//
// Method. The page is on screen in the test host and settled. The service is told
// to hold the page's request; the page is made to load (as a pull-down, or for
// the purse as coming back to it); the loop is turned until the service holds
// the request, which it then answers. After a short real pause, so that the
// answer is in the socket, the main thread's CPU time (CLOCK_THREAD_CPUTIME_ID:
// user and system, the thread's only) is read around running the loop until it
// is idle. That span covers libcurl reading the answer, the request wrapper's
// checks and parse, the page's handler, the table's reload and the layout of the
// visible cells, and whatever the page posts on the way (the purse's cached
// avatar). Sending the request and waiting for the answer are outside it, and
// time the thread spends blocked never counts as CPU time. The part of the
// network it still holds (reading a few kilobytes from a socket) makes the
// figure an upper bound of the screen's cost.
//
// The round trip is a plain libcurl GET of the same answer from the same
// service, on a kept-alive connection (the app's client keeps its connections
// too); the fresh-connection round trip is shown beside it.
//
// Counters (medians of the samples, microseconds):
//   screen_cpu_us      answer to laid-out screen, main-thread CPU
//   screen_cpu_p90_us  the 90th percentile of the same
//   rtt_us             bare GET of the same answer, kept-alive connection
//   rtt_fresh_us       bare GET on a new connection
//   percent_of_rtt     100 * screen_cpu_us / rtt_us (goal: under 5)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <sys/resource.h>
#include <valgrind/callgrind.h>
#include <vector>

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
double gSys = 0, gUser = 0, gMinflt = 0, gN = 0;

FakeService::Answer picture() {
    FakeService::Answer a;
    a.contentType = "image/png";
    a.body = bench::tinyPng();
    return a;
}

size_t threadCount() {
    std::error_code ec;
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec); !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) ++n;
    return n;
}
size_t gBaseThreads = 0;
void waitForThreads(size_t n) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (threadCount() > n && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// One sample: see the header. `trigger` makes the page send its request for `path`.
double answerToScreenCpu(TestHost& host, const std::string& path, const FakeService::Answer& answer,
                         const std::function<void()>& trigger) {
    auto& service = host.service();
    host.settle();
    waitForThreads(gBaseThreads);
    service.hang("GET", path);
    trigger();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (service.hanging() == 0) {
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the page sent no request for " + path);
        RunLoop::main().runOnce(0.005);
    }
    service.stubAnswer("GET", path, answer);  // later requests are answered at once again
    service.release(answer);
    // The service's thread for this request ends once the answer is written.
    waitForThreads(gBaseThreads);
    rusage r0{}, r1{};
    getrusage(RUSAGE_THREAD, &r0);
    const double start = bench::threadCpuMicros();
    CALLGRIND_START_INSTRUMENTATION;
    bool idle = RunLoop::main().runUntilIdle(10);
    CALLGRIND_STOP_INSTRUMENTATION;
    if (!idle) throw std::runtime_error("the page did not settle");
    double us = bench::threadCpuMicros() - start;
    getrusage(RUSAGE_THREAD, &r1);
    gSys += (r1.ru_stime.tv_sec - r0.ru_stime.tv_sec) * 1e6 + (r1.ru_stime.tv_usec - r0.ru_stime.tv_usec);
    gUser += (r1.ru_utime.tv_sec - r0.ru_utime.tv_sec) * 1e6 + (r1.ru_utime.tv_usec - r0.ru_utime.tv_usec);
    gMinflt += r1.ru_minflt - r0.ru_minflt;
    gN++;
    return us;
}

void report(benchmark::State& state, TestHost& host, const std::string& path, const std::vector<double>& cpu) {
    bench::BareSession bare;
    const std::string url = host.service().baseUrl() + path + "?token=x";
    std::vector<double> kept, fresh;
    bare.get(url);  // opens the connection
    for (int i = 0; i < kSamples; ++i) kept.push_back(bare.get(url));
    for (int i = 0; i < kSamples / 4; ++i) fresh.push_back(bare.get(url, true));
    std::vector<double> sorted = cpu;
    std::sort(sorted.begin(), sorted.end());
    const double screen = bench::median(cpu), rtt = bench::median(kept);
    state.counters["screen_cpu_us"] = screen;
    state.counters["screen_cpu_p90_us"] = sorted[sorted.size() * 9 / 10];
    state.counters["rtt_us"] = rtt;
    state.counters["rtt_fresh_us"] = bench::median(fresh);
    state.counters["percent_of_rtt"] = 100.0 * screen / rtt;
    state.counters["sys"] = gSys / gN; state.counters["user"] = gUser / gN; state.counters["minflt"] = gMinflt / gN; gSys = gUser = gMinflt = gN = 0;
    state.counters["answer_bytes"] = double(bare.lastBody().size());
}

// Quiet logs and a host; the log journal of the host would only grow.
struct Quiet {
    Quiet() { Log::setQuiet(true); }
    ~Quiet() { Log::setQuiet(false); }
};

void BM_ScreenProductListPage(benchmark::State& state) {
    Quiet quiet;
    TestHost host;
    Log::setSink(nullptr);
    const bool compressed = state.range(0) != 0;
    const auto answer = bench::jsonAnswer(bench::productPageJson(1), compressed);
    host.service().stubAnswer("GET", "/rest/userCenter", bench::jsonAnswer(okJson(), compressed));
    host.service().stubAnswer("GET", "/rest/borrow", answer);
    host.tab(1);
    auto list = host.top<KT_ProductListViewController>();
    if (!list) {
        state.SkipWithError("the product list is not on screen");
        return;
    }
    host.settle();
    gBaseThreads = threadCount();
    std::vector<double> cpu;
    for (auto _ : state) {
        double us = answerToScreenCpu(host, "/rest/borrow", answer, [&] { list->loadNewData(); });
        if (list->dataArray.size() != 10 || list->tableView->visibleCells().empty()) {
            state.SkipWithError("the page of 10 is not on screen");
            return;
        }
        cpu.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    report(state, host, "/rest/borrow", cpu);
}
BENCHMARK(BM_ScreenProductListPage)->ArgName("compressed")->Arg(0)->Arg(1)->Iterations(kSamples)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ScreenProductDetail(benchmark::State& state) {
    Quiet quiet;
    TestHost host;
    Log::setSink(nullptr);
    host.logIn();
    const bool compressed = state.range(0) != 0;
    const auto answer = bench::jsonAnswer(bench::detailJson(), compressed);
    host.service().stubAnswer("GET", "/rest/userCenter", bench::jsonAnswer(okJson(R"("realStatus":1)"), compressed));
    host.service().stubAnswer("GET", "/rest/borrow", bench::jsonAnswer(bench::productPageJson(1), compressed));
    host.service().stubAnswer("GET", "/rest/borrow/1001", answer);
    host.tab(1);
    auto list = host.top<KT_ProductListViewController>();
    if (!list) {
        state.SkipWithError("the product list is not on screen");
        return;
    }
    auto detail = Nib::controller<KT_ProductDetailViewController>("KT_ProductDetailViewController");
    detail->idString = "1001";
    detail->nameString = "新手专享标 第1期";
    detail->hidesBottomBarWhenPushed = true;
    list->navigationController()->pushViewController(detail, true);
    host.settle();
    gBaseThreads = threadCount();
    std::vector<double> cpu;
    for (auto _ : state) {
        double us = answerToScreenCpu(host, "/rest/borrow/1001", answer, [&] { detail->loadNewData(); });
        if (!detail->detail || detail->buttonTitle() != "立即投资" || !host.showing("立即投资")) {
            state.SkipWithError("the detail is not on screen");
            return;
        }
        cpu.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    report(state, host, "/rest/borrow/1001", cpu);
}
BENCHMARK(BM_ScreenProductDetail)->ArgName("compressed")->Arg(0)->Arg(1)->Iterations(kSamples)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ScreenPurse(benchmark::State& state) {
    Quiet quiet;
    TestHost host;
    Log::setSink(nullptr);
    host.logIn();
    const bool compressed = state.range(0) != 0;
    const auto answer = bench::jsonAnswer(bench::purseJson(), compressed);
    host.service().stubAnswer("GET", "/rest/userCenter", answer);
    host.service().stubAnswer("GET", "/mobile/upload/avatar.png", picture());
    host.tab("我的钱袋");
    auto nav = std::dynamic_pointer_cast<NavigationController>(host.app()->tabBarController->viewControllers()[2]);
    auto purse = nav ? std::dynamic_pointer_cast<KT_MyPurseViewController>(nav->viewControllers().front()) : nullptr;
    if (!purse || host.top() != purse) {
        state.SkipWithError("the purse is not on screen");
        return;
    }
    host.settle();
    gBaseThreads = threadCount();
    std::vector<double> cpu;
    for (auto _ : state) {
        // Another page over the purse, and back: the purse checks the session again.
        auto other = make<ViewController>();
        other->hidesBottomBarWhenPushed = true;
        nav->pushViewController(other, false);
        host.settle();
        double us = answerToScreenCpu(host, "/rest/userCenter", answer, [&] { nav->popViewControllerAnimated(false); });
        if (purse->nameLabel->text() != "138****0000" || host.top() != purse) {
            state.SkipWithError("the purse summary is not on screen");
            return;
        }
        cpu.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    report(state, host, "/rest/userCenter", cpu);
}
BENCHMARK(BM_ScreenPurse)->ArgName("compressed")->Arg(0)->Arg(1)->Iterations(kSamples)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
