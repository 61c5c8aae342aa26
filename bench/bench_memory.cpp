// Memory over many detail visits: from the product list, 1 000 times, a row is
// tapped (the detail is pushed and loads its answers), then the page's back
// button pops it. The resident size (/proc/self/statm) after the first 100
// visits is the reference; after 1 000 it must be within 10 % of it, as when
// every page, its cells, its timers and its request wrappers are released.
//
// The fake service's request journal lives in this process too: it is cleared
// after each visit, and the host's log journal is switched off, so that only the
// app's own memory is measured.
//
// Counters:
//   rss_100_kib, rss_1000_kib  resident size after 100 and after 1 000 visits
//   growth_percent             100 * (rss_1000 - rss_100) / rss_100 (goal: under 10)
//   bytes_per_visit            (rss_1000 - rss_100) / 900
//   heap_100_kib, heap_1000_kib  heap in use (mallinfo2) at the same two points
//   live_pages, live_cells     detail pages and cells still alive after their visit
//                              ended (summed over the visits)
//   timers_left                delayed tasks and timers on the run loop beyond those
//                              before the first visit
//   requests_in_flight         HTTP requests still out at the end
//   sent_log                   requests the HTTP client's record holds at the end
//   threads_100, threads_1000  threads of the process (the service's included)
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "TestHost.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "http/HttpClient.h"
#include "invest/KT_ProductDetailViewController.h"
#include "invest/KT_ProductListViewController.h"
#include "uikit/NavigationController.h"
#include "uikit/TableView.h"

namespace {

void BM_DetailVisitsMemory(benchmark::State& state) {
    Log::setQuiet(true);
    for (auto _ : state) {
        TestHost host;
        Log::setSink(nullptr);
        host.logIn();
        auto& service = host.service();
        service.stub("GET", "/rest/userCenter", okJson(R"("realStatus":1)"));
        service.stub("GET", "/rest/borrow", bench::productPageJson(1));
        service.stubPrefix("GET", "/rest/borrow/", bench::detailJson());
        host.tab(1);
        auto list = host.top<KT_ProductListViewController>();
        if (!list) {
            state.SkipWithError("the product list is not on screen");
            break;
        }
        service.clearRequests();
        HttpClient::shared().clearSent();
        const size_t timersBefore = RunLoop::main().pendingDelayed();

        // Each visit's page and cells must be gone once it is popped and the loop is
        // idle. Weak references are dropped right after the check: they would keep
        // the objects' storage (made in one block with the count) allocated.
        long visits = 0, livePages = 0, liveCells = 0;
        bool failed = false;
        auto visit = [&](int i) {
            // A tap on a row of the list opens that product's detail.
            list->didSelectRowAtIndexPath(*list->tableView, IndexPath::forRow(i % 10, 0));
            host.settle();
            auto detail = host.top<KT_ProductDetailViewController>();
            if (!detail || !detail->detail || !host.showing("立即投资")) {
                failed = true;
                return;
            }
            std::weak_ptr<ViewController> page = detail;
            std::vector<std::weak_ptr<View>> cells;
            for (auto& c : detail->tableView->visibleCells()) cells.push_back(c);
            detail->cancelAction();  // the page's back button
            detail.reset();
            host.settle();
            ++visits;
            livePages += !page.expired();
            for (auto& c : cells) liveCells += !c.expired();
            service.clearRequests();
        };

        long rss100 = 0, rss1000 = 0;
        size_t heap100 = 0, threads100 = 0;
        for (int i = 0; i < 1000 && !failed; ++i) {
            visit(i);
            if (i == 99) {
                rss100 = bench::residentKiB();
                heap100 = mallinfo2().uordblks;
                threads100 = bench::threadCount();
            }
        }
        rss1000 = bench::residentKiB();
        if (failed) {
            state.SkipWithError("a detail did not show");
            break;
        }
        state.counters["heap_100_kib"] = double(heap100) / 1024.0;
        state.counters["heap_1000_kib"] = double(mallinfo2().uordblks) / 1024.0;
        state.counters["threads_100"] = double(threads100);
        state.counters["threads_1000"] = double(bench::threadCount());
        state.counters["sent_log"] = double(HttpClient::shared().sent().size());
        state.counters["rss_100_kib"] = double(rss100);
        state.counters["rss_1000_kib"] = double(rss1000);
        state.counters["growth_percent"] = 100.0 * double(rss1000 - rss100) / double(rss100);
        state.counters["bytes_per_visit"] = double(rss1000 - rss100) * 1024.0 / 900.0;
        state.counters["live_pages"] = double(livePages);
        state.counters["live_cells"] = double(liveCells);
        state.counters["timers_left"] = double(RunLoop::main().pendingDelayed()) - double(timersBefore);
        state.counters["requests_in_flight"] = double(HttpClient::shared().inFlight());
        state.counters["visits"] = double(visits);
    }
    Log::setQuiet(false);
}
BENCHMARK(BM_DetailVisitsMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
