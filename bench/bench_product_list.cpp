// Paging through the product list in the test host against the fake service:
// 200 pages of 10 products, each brought by a pull-up, as a person scrolling the
// whole list would. What is timed is the client's own work per page: the CPU
// time of the main thread while the page is requested, received, parsed,
// appended and drawn (the wait for the network is idle time and does not count).
//
// Counters:
//   ratio_last20_first20  mean time of pages 181-200 over pages 1-20 (per-page
//                         medians over the repetitions); flat paging stays near 1
//   cells_per_page        cells the table asked its data source for, per page
//                         (visible rows only: a handful, whatever the list's length)
//   first20_us, last20_us the two means, in microseconds
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "TestHost.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "invest/KT_ProductListViewController.h"
#include "uikit/TableView.h"

namespace {

constexpr int kPages = 200;

double threadCpuMicros() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

// The answers, made once: page p holds products p*100+1 ... p*100+10.
const std::vector<std::string>& pageAnswers() {
    static const std::vector<std::string> pages = [] {
        std::vector<std::string> out(kPages + 2);
        for (int p = 1; p <= kPages + 1; ++p) {
            Value list = Value::array();
            for (int i = 1; p <= kPages && i <= 10; ++i)
                list.append(Value::object({{"id", p * 100 + i},
                                           {"name", format("房产抵押借款 NO.%d", p * 100 + i)},
                                           {"type", i % 3 == 0 ? "16" : "2"},
                                           {"baseApr", "9.60"},
                                           {"awardApr", i % 2 ? "1.50" : "0"},
                                           {"timeLimit", 30 * (i % 6 + 1)},
                                           {"lowestAccount", "100"},
                                           {"schedule", (p * 7 + i * 13) % 101},
                                           {"account", "200000.00"},
                                           {"accountYes", "50000.00"},
                                           {"balance", "150000.00"},
                                           {"status", 1},
                                           {"showBorrowStatus", "募集中"},
                                           {"verifyTime", 1764028800000LL + p * 1000 + i}}));
            out[p] = Value::object({{"rcd", "R0001"}, {"rmg", "成功"}, {"borrowItemList", list}}).toJson();
        }
        return out;
    }();
    return pages;
}

void BM_ProductListPaging(benchmark::State& state) {
    std::vector<std::vector<double>> runs;
    double cellsPerPage = 0;
    for (auto _ : state) {
        Log::setQuiet(true);
        TestHost host;
        Log::setSink(nullptr);  // the host's log journal would grow with every page
        Log::setQuiet(true);
        host.service().stub("GET", "/rest/userCenter", okJson());
        const auto& answers = pageAnswers();
        host.service().stubHandler("GET", "/rest/borrow", [&answers](const FakeService::Request& r) {
            int page = std::clamp(std::atoi(r.queryField("pager.pageNumber").value_or("1").c_str()), 1, kPages + 1);
            return FakeService::json(answers[page]);
        });
        host.tab(1);
        auto list = host.top<KT_ProductListViewController>();
        if (!list) {
            state.SkipWithError("the product list is not on screen");
            return;
        }
        auto table = list->tableView;
        std::vector<double> times;
        long cellsBefore = table->cellRequests();
        double start = threadCpuMicros();
        host.pull();  // page 1, replacing
        times.push_back(threadCpuMicros() - start);
        for (int p = 2; p <= kPages; ++p) {
            // Scrolled to the end, as a person pulling up is.
            table->setContentOffset(Point{0, std::max(0.0, table->contentSize().height - table->bounds().height())});
            start = threadCpuMicros();
            if (!host.pullUp()) {
                state.SkipWithError("the footer was hidden before the last page");
                return;
            }
            times.push_back(threadCpuMicros() - start);
        }
        if (list->dataArray.size() != size_t(kPages * 10)) {
            state.SkipWithError("not every page arrived");
            return;
        }
        cellsPerPage = double(table->cellRequests() - cellsBefore) / kPages;
        state.SetIterationTime(std::accumulate(times.begin(), times.end(), 0.0) / 1e6);
        runs.push_back(std::move(times));
        Log::setQuiet(false);
    }
    if (runs.empty()) return;
    std::vector<double> median(kPages);
    for (int p = 0; p < kPages; ++p) {
        std::vector<double> v;
        for (auto& r : runs) v.push_back(r[p]);
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        median[p] = v[v.size() / 2];
    }
    double first = std::accumulate(median.begin(), median.begin() + 20, 0.0) / 20;
    double last = std::accumulate(median.end() - 20, median.end(), 0.0) / 20;
    state.counters["first20_us"] = first;
    state.counters["last20_us"] = last;
    state.counters["ratio_last20_first20"] = last / first;
    state.counters["cells_per_page"] = cellsPerPage;
}
BENCHMARK(BM_ProductListPaging)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
