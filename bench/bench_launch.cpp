// The launch: from the delegate's didFinishLaunching to the home page showing its
// three banners (pictures loaded) and the featured project's card, on real time,
// against the fake service answering at once with sample answers.
//
// In the same iteration, the requests the app made by then (as the service
// received them: same targets, same form bodies, same encodings accepted) are
// sent again with libcurl alone, without the app, on a fresh multi handle (fresh
// connections, as a freshly launched app has): those sent at launch all at once,
// and the banner pictures all at once as soon as the index answer is in (their
// addresses come in it, so no client can ask for them sooner). The bare time
// ends when the index answer and the pictures are in, as the app's ends when
// they show; the other launch requests run alongside in both.
//
// Argument "compressed": 0 serves the answers as they are; 1 lets the service
// compress them (see bench::jsonAnswer), as a service would.
//
// Counters (microseconds; medians over the iterations, "min" the least):
//   app_us, app_min_us    launch to home shown, wall time
//   app_cpu_us            main-thread CPU time in that span
//   bare_us, bare_min_us  the same requests with bare libcurl, wall time
//   ratio                 app_us / bare_us (goal: at most 2)
//   ratio_min             app_min_us / bare_min_us: the two on a quiet machine
//   requests              requests the app made by the time the home showed
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "TestHost.h"
#include "app/AppDelegate.h"
#include "app/KT_MyTabBarController.h"
#include "components/Carousel.h"
#include "components/ImageCache.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "http/HttpClient.h"
#include "invest/KT_DataShowTableViewCell.h"
#include "invest/KT_HomePageViewController.h"
#include "invest/KT_ScrollViewTableViewCell.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "uikit/TableView.h"

namespace {

void stubHome(FakeService& service, bool compressed) {
    service.stubAnswer("GET", "/rest/index", bench::jsonAnswer(bench::homeIndexJson(), compressed));
    service.stubAnswer("GET", "/rest/scrollpic", bench::jsonAnswer(R"({"rcd":"E0001","rmg":"暂无"})", compressed));
    service.stubAnswer("GET", "/rest/userCenter", bench::jsonAnswer(okJson(), compressed));
    service.stubAnswer("POST", "/rest/firstStarting", bench::jsonAnswer(okJson(), compressed));
    const std::string png = bench::tinyPng();
    service.stubPrefixHandler("GET", "/mobile/upload/", [png](const FakeService::Request&) {
        FakeService::Answer a;
        a.contentType = "image/png";
        a.body = png;
        return a;
    });
}

std::shared_ptr<KT_HomePageViewController> homeOf(const AppDelegate& delegate) {
    if (!delegate.tabBarController || delegate.tabBarController->viewControllers().empty()) return nullptr;
    auto nav = std::dynamic_pointer_cast<NavigationController>(delegate.tabBarController->viewControllers()[0]);
    if (!nav || nav->viewControllers().empty()) return nullptr;
    return std::dynamic_pointer_cast<KT_HomePageViewController>(nav->viewControllers().front());
}

// The banners' pictures are in and the card shows the project. Checked only once
// the index answer was handled, so that looking does not load the table early.
bool homeShows(const AppDelegate& delegate) {
    auto home = homeOf(delegate);
    if (!home || !home->isViewLoaded() || !home->secondModel || home->dataArray.size() != 3) return false;
    auto banners = std::dynamic_pointer_cast<KT_ScrollViewTableViewCell>(home->tableView->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    auto card = std::dynamic_pointer_cast<KT_DataShowTableViewCell>(home->tableView->cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
    if (!banners || !card || card->titleLabel->text() != "稳盈宝 第42期") return false;
    const auto& urls = banners->carousel->imageURLStringsGroup();
    const auto& views = banners->carousel->imageViews();
    if (urls.size() != 3 || views.size() != 3) return false;
    for (size_t i = 0; i < urls.size(); ++i) {
        auto picture = ImageCache::shared().cached(urls[i]);
        if (!picture || views[i]->image() != picture) return false;
    }
    return true;
}

void BM_Launch(benchmark::State& state) {
    std::vector<double> app, cpu, bare;
    size_t requests = 0;
    for (auto _ : state) {
        Log::setQuiet(true);
        TestHost::Options options;
        options.launch = false;
        TestHost host(options);
        Log::setSink(nullptr);
        RunLoop::main().setVirtualTime(false);
        stubHome(host.service(), state.range(0) != 0);
        const size_t quiet = bench::threadCount();

        // As TestHost::launch, timed up to the home page showing.
        auto& application = Application::shared();
        auto delegate = make<AppDelegate>();
        auto window = make<Window>(Screen::bounds());
        delegate->window = window;
        const double cpuStart = bench::threadCpuMicros();
        const double start = bench::wallMicros();
        application.setDelegate(delegate);
        delegate->didFinishLaunchingWithOptions(application, Value());
        window->makeKeyAndVisible();
        bool shown = RunLoop::main().runUntil([&] { return homeShows(*delegate); }, 10);
        const double appUs = bench::wallMicros() - start;
        const double cpuUs = bench::threadCpuMicros() - cpuStart;
        if (!shown) {
            state.SkipWithError("the home page did not show its banners and card");
            break;
        }

        state.PauseTiming();
        bench::waitForThreads(quiet);
        // The same requests with libcurl alone: those of the launch at once, the
        // pictures as soon as the index answer is in.
        auto received = host.service().requests();
        requests = received.size();
        std::vector<FakeService::Request> launchWave, pictureWave;
        for (auto& r : received) (r.path.rfind("/mobile/", 0) == 0 ? pictureWave : launchWave).push_back(r);
        size_t index = launchWave.size();
        for (size_t i = 0; i < launchWave.size(); ++i)
            if (launchWave[i].path == "/rest/index") index = i;
        const std::string base = host.service().baseUrl();
        double bareUs = bench::bareReplay(bench::bareRequests(base, launchWave), index, bench::bareRequests(base, pictureWave));
        bench::waitForThreads(quiet);
        app.push_back(appUs);
        cpu.push_back(cpuUs);
        bare.push_back(bareUs);
        state.SetIterationTime(appUs / 1e6);

        HttpClient::shared().cancelAll();
        RunLoop::main().runUntilIdle(5);
        window.reset();
        delegate.reset();
        state.ResumeTiming();
    }
    Log::setQuiet(false);
    if (app.empty()) return;
    const double a = bench::median(app), b = bench::median(bare);
    state.counters["app_us"] = a;
    state.counters["app_min_us"] = bench::least(app);
    state.counters["app_cpu_us"] = bench::median(cpu);
    state.counters["bare_us"] = b;
    state.counters["bare_min_us"] = bench::least(bare);
    state.counters["ratio"] = a / b;
    state.counters["ratio_min"] = bench::least(app) / bench::least(bare);
    state.counters["requests"] = double(requests);
}
BENCHMARK(BM_Launch)->ArgName("compressed")->Arg(0)->Arg(1)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
