// The list screen against a bare client: the main thread's CPU time to turn one
// answer of the product list (a page of 10) into a laid-out table, against the
// CPU time of a bare libcurl GET of the same bytes on a kept-alive connection.
//
// Method. The app's side is sampled as bench_screens.cpp does (the service holds
// the request, answers it, and once its thread is quiet the main thread's CPU is
// read around running the loop until idle: libcurl reading the answer, the
// request wrapper, the JSON, the page's handler, the table and its visible
// cells). Right after each sample the same target is fetched with a bare libcurl
// easy handle kept across the samples (so on a kept-alive connection, as the
// app's own requests now are), and the calling thread's CPU time around
// curl_easy_perform is read: sending, polling, reading and unpacking the answer.
// Samples alternate, so both see the same load.
//
// Counters (microseconds):
//   app_cpu_us, app_cpu_min_us    answer to laid-out list: median, least
//   bare_cpu_us, bare_cpu_min_us  bare kept-alive GET of the same bytes: median, least
//   ratio, ratio_min              app / bare (goal: at most 1.0 for both)
#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "TestHost.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "invest/KT_ProductListViewController.h"
#include "uikit/TableView.h"

namespace {

void BM_ListScreenAgainstBareGet(benchmark::State& state) {
    Log::setQuiet(true);
    {
        TestHost host;
        Log::setSink(nullptr);
        auto& service = host.service();
        const auto answer = bench::jsonAnswer(bench::productPageJson(1), false);
        service.stubAnswer("GET", "/rest/userCenter", bench::jsonAnswer(okJson(), false));
        service.stubAnswer("GET", "/rest/borrow", answer);
        host.tab(1);
        auto list = host.top<KT_ProductListViewController>();
        if (!list) {
            state.SkipWithError("the product list is not on screen");
            Log::setQuiet(false);
            return;
        }
        host.settle();
        const size_t quiet = bench::threadCount();
        bench::BareSession bare;
        std::vector<double> app, plain;
        for (auto _ : state) {
            host.settle();
            bench::waitForThreads(quiet);
            service.hang("GET", "/rest/borrow");
            list->loadNewData();
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (service.hanging() == 0) {
                if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the list sent no request");
                RunLoop::main().runOnce(0.005);
            }
            service.stubAnswer("GET", "/rest/borrow", answer);
            service.release(answer);
            bench::waitForThreads(quiet);
            double start = bench::threadCpuMicros();
            if (!RunLoop::main().runUntilIdle(10)) throw std::runtime_error("the list did not settle");
            app.push_back(bench::threadCpuMicros() - start);
            if (list->dataArray.size() != 10 || list->tableView->visibleCells().empty()) {
                state.SkipWithError("the page of 10 is not on screen");
                break;
            }

            const std::string url = service.baseUrl() + service.lastRequest("/rest/borrow")->target;
            bench::waitForThreads(quiet);
            start = bench::threadCpuMicros();
            bare.get(url);
            plain.push_back(bench::threadCpuMicros() - start);
            state.SetIterationTime(app.back() / 1e6);
        }
        const double a = bench::median(app), b = bench::median(plain);
        const double aMin = bench::least(app), bMin = bench::least(plain);
        const std::pair<const char*, double> counters[] = {
            {"app_cpu_us", a},           {"app_cpu_min_us", aMin}, {"bare_cpu_us", b},
            {"bare_cpu_min_us", bMin},   {"ratio", b > 0 ? a / b : 0}, {"ratio_min", bMin > 0 ? aMin / bMin : 0}};
        for (const auto& [name, value] : counters) state.counters[name] = value;
    }
    Log::setQuiet(false);
}
BENCHMARK(BM_ListScreenAgainstBareGet)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
