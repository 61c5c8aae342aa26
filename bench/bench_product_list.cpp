// Paging through the product list in the test host against the fake service:
// 1,000 pages of 10 products, page 1 by a pull-down and every later page by a
// pull-up, as a person scrolling the whole list would. What is measured is a
// pull-up at the pages 2, 250, 500 and 1,000 (the pull-up that brings that page:
// at page 1,000 the list goes from 9,990 rows to 10,000): from the finger's pull
// of the footer until the loop is idle with the page's rows laid out. It holds
// the page's request (made, sent, answered on loopback), reading the answer, the
// JSON, appending the records, the table's reload and the layout of the visible
// cells. Before each pull-up the list is scrolled to its end (outside the span),
// as a person pulling up has it.
//
// Argument "appending": 1 is the page kit as it is: a pull-up's answer reloads the
// rows with TableView::reloadDataAppending (the rows the table held keep their
// heights, only the new ones are asked); 0 is the baseline, the kit before that
// change, set here through the pager's reload hook: every answer reloads with
// TableView::reloadData, which asks the height of every row. Argument "runs": how
// many times the whole list is paged through (the sample count of each page's figure).
//
// Counters (microseconds of the main thread's CPU, CLOCK_THREAD_CPUTIME_ID;
// medians over the runs, and the least):
//   page2_us ... page1000_us              the pull-up that brings that page
//   page2_min_us ... page1000_min_us      the least of the runs
//   ratio_1000_2, ratio_1000_2_min        page 1,000 over page 2 (goal: at most 2)
//   cells_per_page                        cells the table asked for, per pull-up
//
// Instructions: run one pass under callgrind, collecting only inside the four
// span functions (pullUpToPage2, ...; their names are the patterns):
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*pullUpToPage*'
//     --callgrind-out-file=paging.cg build/bench/lendclient_bench
//     --benchmark_filter='BM_ProductListPaging/appending:1/runs:1'
//   callgrind_annotate --inclusive=yes paging.cg | grep pullUpToPage
// Each inclusive count is one pull-up (runs:1), the main thread's alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "TestHost.h"
#include "components/RefreshControl.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "invest/KT_ProductListViewController.h"
#include "uikit/TableView.h"

namespace {

constexpr int kPages = 1000;
constexpr std::array<int, 4> kMeasured = {2, 250, 500, 1000};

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

void pullUp(RefreshFooter& footer) {
    if (!footer.pull()) throw std::runtime_error("the list cannot be pulled up");
    if (!RunLoop::main().runUntilIdle(20)) throw std::runtime_error("the page did not settle");
}

// The measured pull-ups, one function each (not merged: noipa): callgrind's
// --toggle-collect finds them by name.
[[gnu::noipa]] void pullUpToPage2(RefreshFooter& footer) { pullUp(footer); }
[[gnu::noipa]] void pullUpToPage250(RefreshFooter& footer) { pullUp(footer); }
[[gnu::noipa]] void pullUpToPage500(RefreshFooter& footer) { pullUp(footer); }
[[gnu::noipa]] void pullUpToPage1000(RefreshFooter& footer) { pullUp(footer); }

void pullUpToPage(int page, RefreshFooter& footer) {
    switch (page) {
        case 2: pullUpToPage2(footer); break;
        case 250: pullUpToPage250(footer); break;
        case 500: pullUpToPage500(footer); break;
        case 1000: pullUpToPage1000(footer); break;
        default: pullUp(footer); break;
    }
}

void BM_ProductListPaging(benchmark::State& state) {
    const bool appending = state.range(0) != 0;
    const int runs = (int)state.range(1);
    std::array<std::vector<double>, kMeasured.size()> samples;
    double cellsPerPage = 0;
    Log::setQuiet(true);
    for (auto _ : state) {
        for (int run = 0; run < runs; ++run) {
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
            host.pull();  // page 1, replacing
            if (!appending) {
                std::weak_ptr<TableView> weak = table;
                list->pager.setReload([weak] {
                    if (auto t = weak.lock()) t->reloadData();
                });
            }
            const auto footer = RefreshFooter::of(table);
            if (!footer) {
                state.SkipWithError("the list has no footer");
                return;
            }
            host.settle();
            const size_t quiet = bench::threadCount();
            const long cellsBefore = table->cellRequests();
            for (int p = 2; p <= kPages; ++p) {
                if (footer->hidden()) {
                    state.SkipWithError("the footer was hidden before the last page");
                    return;
                }
                table->setContentOffset(Point{0, std::max(0.0, table->contentSize().height - table->bounds().height())});
                host.settle();
                const auto at = std::find(kMeasured.begin(), kMeasured.end(), p);
                if (at != kMeasured.end()) bench::waitForThreads(quiet);  // the service quiet
                const double start = bench::threadCpuMicros();
                pullUpToPage(p, *footer);
                const double spent = bench::threadCpuMicros() - start;
                if (at != kMeasured.end()) samples[size_t(at - kMeasured.begin())].push_back(spent);
            }
            if (list->dataArray.size() != size_t(kPages * 10)) {
                state.SkipWithError("not every page arrived");
                return;
            }
            cellsPerPage = double(table->cellRequests() - cellsBefore) / (kPages - 1);
            state.SetIterationTime(samples.back().back() / 1e6);
        }
    }
    Log::setQuiet(false);
    for (size_t i = 0; i < kMeasured.size(); ++i) {
        const std::string page = "page" + std::to_string(kMeasured[i]);
        state.counters[page + "_us"] = bench::median(samples[i]);
        state.counters[page + "_min_us"] = bench::least(samples[i]);
    }
    state.counters["ratio_1000_2"] = bench::median(samples.back()) / bench::median(samples.front());
    state.counters["ratio_1000_2_min"] = bench::least(samples.back()) / bench::least(samples.front());
    state.counters["cells_per_page"] = cellsPerPage;
}
BENCHMARK(BM_ProductListPaging)
    ->ArgNames({"appending", "runs"})
    ->Args({0, 9})
    ->Args({1, 9})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
