// A page's load of one answer (PageLoad): how each end is told, that the page
// hears of every end (its pull-to-refresh stops, also on a visitor's "U0000"),
// that a tap which asks for the data again is not told the same failure twice,
// and that a load dismisses only the overlay it showed. A small page over the
// fake service, on virtual time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHost.h"
#include "components/StatusOverlay.h"
#include "foundation/RunLoop.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/Figures.h"
#include "ui/PageLoad.h"
#include "ui/Pager.h"
#include "uikit/Application.h"
#include "uikit/Button.h"
#include "uikit/NavigationController.h"
#include "uikit/ViewController.h"

namespace {

// A page with one load and a button "保存" that needs its data.
class LoadPage : public ViewController {
public:
    PageLoad load;
    PageLoad::Request request;
    int ended = 0;
    int saved = 0;

    void viewDidLoad() override {
        ViewController::viewDidLoad();
        auto button = make<Button>();
        button->setTitle("保存");
        button->setFrame({20, 100, 200, 44});
        button->addTarget(this, "save", [this](Control&) { save(); });
        view()->addSubview(button);
    }
    void save() {
        if (!load.ready([this] { save(); })) return;
        ++saved;
    }
    void startLoad() {
        PageLoad::Request r = request;
        r.url = ServiceConfig::serviceBase() + "/thing";
        r.ended = [this] { ++ended; };
        load.start(this, r);
    }
};

std::vector<std::string> alertTexts() {
    std::vector<std::string> out;
    for (const auto& alert : Application::shared().alerts()) {
        std::string line = alert->message() + " |";
        for (const auto& button : alert->buttonTitles()) line += " " + button;
        out.push_back(line);
    }
    return out;
}

using Texts = std::vector<std::string>;
const std::string kFailure = "获取数据失败,请检查您的网络 | 确定";

struct Fixture {
    TestHost host{TestHost::Options::unlaunched()};
    std::shared_ptr<LoadPage> page = make<LoadPage>();
    Fixture() { host.showPage(page); }
    void start() {
        page->startLoad();
        host.settle();
    }
    void dismissAlerts() {
        while (host.alert()) host.answer(host.alert()->buttonTitles().back());
    }
};

}  // namespace

TEST(PageLoad, EveryEndIsToldAsTheRequestSaysAndThePageHearsOfIt) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        bool token;
        Refusal refusal;
        bool tellsFailure;
        Texts told;
        PageLoad::State state;
    };
    const Case cases[] = {
        {"success", 200, R"({"rcd":"R0001","x":1})", true, Refusal::Told, false, {}, PageLoad::State::Arrived},
        {"refused", 200, R"({"rcd":"E1","rmg":"不行"})", true, Refusal::Told, false, {"不行 | 确定"}, PageLoad::State::Refused},
        {"refused, told with cancel", 200, R"({"rcd":"E1","rmg":"不行"})", true, Refusal::ToldWithCancel, false,
         {"不行 | 取消 确定"}, PageLoad::State::Refused},
        {"refused quietly", 200, R"({"rcd":"E1","rmg":"不行"})", true, Refusal::Quiet, false, {}, PageLoad::State::Refused},
        {"a visitor's U0000", 200, R"({"rcd":"U0000","rmg":"请登录"})", false, Refusal::Told, false, {}, PageLoad::State::Refused},
        {"failed, not told", 500, "down", true, Refusal::Told, false, {}, PageLoad::State::Failed},
        {"failed, told", 500, "down", true, Refusal::Told, true, {kFailure}, PageLoad::State::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        if (c.token) f.host.logIn();
        f.host.service().stubRaw("GET", "/rest/thing", c.status, "application/json", c.body);
        f.page->request.refusal = c.refusal;
        f.page->request.tellsFailure = c.tellsFailure;
        f.start();
        EXPECT_EQ(alertTexts(), c.told);
        EXPECT_EQ(f.page->ended, 1);
        EXPECT_EQ(f.page->load.state(), c.state);
        EXPECT_EQ(f.page->load.arrived(), c.state == PageLoad::State::Arrived);
    }
}

TEST(PageLoad, ATapAfterAFailureIsToldOnceAndAsksAgain) {
    Fixture f;
    f.host.logIn();
    f.host.service().stubRaw("GET", "/rest/thing", 500, "text/plain", "down");
    f.page->request.tellsFailure = true;
    f.start();
    f.dismissAlerts();

    // The tap tells the failure; the load it asks for fails again and is not told twice.
    f.host.tap("保存");
    EXPECT_EQ(alertTexts(), (Texts{kFailure}));
    EXPECT_EQ(f.host.service().count("/rest/thing"), 2u);
    EXPECT_EQ(f.page->saved, 0);
    f.dismissAlerts();

    // Refused on asking again: that load tells nothing (the tap told its end);
    // the next tap tells the service's reason, not the network, and asks again.
    f.host.service().stub("GET", "/rest/thing", R"({"rcd":"E1","rmg":"不行"})");
    f.host.tap("保存");
    EXPECT_EQ(alertTexts(), (Texts{kFailure}));
    f.dismissAlerts();
    EXPECT_EQ(f.page->load.state(), PageLoad::State::Refused);
    f.host.tap("保存");
    EXPECT_EQ(alertTexts(), (Texts{"不行 | 确定"}));
    EXPECT_EQ(f.host.service().count("/rest/thing"), 4u);
    f.dismissAlerts();

    // Once the data came, the tap acts and asks for nothing.
    f.host.service().stub("GET", "/rest/thing", R"({"rcd":"R0001"})");
    f.host.tap("保存");
    f.dismissAlerts();
    const size_t asked = f.host.service().count("/rest/thing");
    f.host.tap("保存");
    EXPECT_EQ(f.page->saved, 1);
    EXPECT_TRUE(alertTexts().empty());
    EXPECT_EQ(f.host.service().count("/rest/thing"), asked);

    // A later start tells its failure again.
    f.host.service().stubRaw("GET", "/rest/thing", 500, "text/plain", "down");
    f.start();
    EXPECT_EQ(alertTexts(), (Texts{kFailure}));
}

TEST(PageLoad, ALoadDismissesOnlyTheOverlayItShowed) {
    Fixture f;
    f.host.service().stub("GET", "/rest/thing", R"({"rcd":"R0001"})");

    // The page's own notice outlives a load that shows none.
    StatusOverlay::showInfoWithStatus("提交中", f.page.get());
    f.start();
    EXPECT_EQ(StatusOverlay::text(), "提交中");
    StatusOverlay::dismiss();

    // A load's own overlay shows while it is out, spinning when asked to, and goes with it.
    f.host.service().hang("GET", "/rest/thing");
    f.page->request.overlay = "数据加载中";
    f.page->request.overlaySpins = true;
    f.page->startLoad();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return f.host.service().hanging() == 1u; }));
    EXPECT_EQ(StatusOverlay::text(), "数据加载中");
    EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Spinner);
    f.host.service().release(FakeService::json(R"({"rcd":"R0001"})"));
    f.host.settle();
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_EQ(f.page->ended, 2);
}

// A tap while the load is out waits for it: one load, the tap acts once when the
// data comes, or is told the load's end once; never a failure that did not happen.
TEST(PageLoad, ATapWhileTheLoadIsOutWaitsForIt) {
    struct Case {
        const char* what;
        FakeService::Answer answer;
        Refusal refusal;
        bool tellsFailure;
        Texts told;
        int saved;
    };
    const Case cases[] = {
        {"arrives: acts once", FakeService::json(R"({"rcd":"R0001"})"), Refusal::Told, false, {}, 1},
        {"fails: told once", FakeService::json("{}", 500), Refusal::Told, false, {kFailure}, 0},
        {"fails, and the load tells it: told once", FakeService::json("{}", 500), Refusal::Told, true, {kFailure}, 0},
        {"refused quietly: the reason told", FakeService::json(R"({"rcd":"E1","rmg":"不行"})"), Refusal::Quiet, false,
         {"不行 | 确定"}, 0},
        {"refused and told by the load: told once", FakeService::json(R"({"rcd":"E1","rmg":"不行"})"), Refusal::Told,
         false, {"不行 | 确定"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.host.logIn();
        f.host.service().hang("GET", "/rest/thing");
        f.page->request.overlay = "数据加载中";
        f.page->request.refusal = c.refusal;
        f.page->request.tellsFailure = c.tellsFailure;
        f.page->startLoad();
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return f.host.service().hanging() == 1u; }));
        // Two taps while it is out: nothing told, nothing sent, a notice that stays.
        f.host.tap("保存", {.settle = false});
        f.host.tap("保存", {.settle = false});
        EXPECT_TRUE(alertTexts().empty());
        EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Spinner);
        EXPECT_EQ(StatusOverlay::text(), "数据加载中");
        EXPECT_EQ(f.page->saved, 0);
        f.host.service().release(c.answer);
        f.host.settle();
        EXPECT_EQ(alertTexts(), c.told);
        EXPECT_EQ(f.page->saved, c.saved);
        EXPECT_FALSE(StatusOverlay::isVisible());
        EXPECT_EQ(f.host.service().count("/rest/thing"), 1u);
    }
}

// What the load shows changed (a submission that may change it was answered,
// Figures.h). On screen the load is sent again at once, quietly: no overlay, no
// end told but to a tap that waits for it. Away, it is sent when the page shows
// again, once. Left alone: a load sent after the answer, a kind it does not
// show, a refusal where the load fills a form.
TEST(PageLoad, WhatItShowsChangedIsAskedForAgain) {
    Fixture f;
    f.host.logIn();
    f.host.service().stub("GET", "/rest/thing", R"({"rcd":"R0001"})");
    f.page->request.overlay = "数据加载中";
    f.page->request.tellsFailure = true;
    f.page->request.shows = Figures::Money;
    f.page->request.fillsForm = true;
    const uint64_t answeredBefore = Figures::mark();
    f.start();
    Figures::changed(Figures::Money, answeredBefore);
    Figures::changed(Figures::Account);
    Figures::changed(Figures::Money, Figures::mark(), true);
    f.host.settle();
    EXPECT_EQ(f.host.service().count("/rest/thing"), 1u);

    f.host.service().hang("GET", "/rest/thing");
    Figures::changed(Figures::Money | Figures::Account);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return f.host.service().hanging() == 1u; }));
    EXPECT_FALSE(StatusOverlay::isVisible());
    f.host.tap("保存", {.settle = false});
    EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Spinner);
    f.host.service().release(FakeService::json("{}", 500));
    f.host.settle();
    EXPECT_EQ(alertTexts(), Texts{kFailure});  // the tap's, once
    EXPECT_EQ(f.page->saved, 0);
    f.dismissAlerts();
    EXPECT_EQ(f.host.service().count("/rest/thing"), 2u);

    f.host.service().stub("GET", "/rest/thing", R"({"rcd":"R0001"})");
    auto nav = f.page->navigationController();
    nav->pushViewController(make<ViewController>(), false);
    Figures::changed(Figures::Money);
    Figures::changed(Figures::Money);
    f.host.settle();
    EXPECT_EQ(f.host.service().count("/rest/thing"), 2u);
    nav->popViewControllerAnimated(false);
    f.host.settle();
    EXPECT_EQ(f.host.service().count("/rest/thing"), 3u);
    EXPECT_TRUE(alertTexts().empty());
    EXPECT_TRUE(f.page->load.arrived());
    nav->pushViewController(make<ViewController>(), false);
    nav->popViewControllerAnimated(false);
    f.host.settle();
    EXPECT_EQ(f.host.service().count("/rest/thing"), 3u);
}

// The figures changed while the page is away: a load out since before the
// answer is sent again at once (its answer may show the figures from before,
// and is dropped); a load that had arrived is stale, and a control that needs
// it asks for it again instead of acting on what it holds.
TEST(PageLoad, WhatChangedWhileThePageIsAwayIsNeverActedOnFromBefore) {
    Fixture f;
    f.host.logIn();
    std::vector<std::string> shown;
    f.page->request.shows = Figures::Money;
    f.page->request.received = [&](const Value& answer) { shown.push_back(answer["balance"].stringValue()); };
    f.host.service().hang("GET", "/rest/thing");
    f.page->startLoad();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return f.host.service().hanging() == 1u; }));
    auto nav = f.page->navigationController();
    nav->pushViewController(make<ViewController>(), false);
    Figures::changed(Figures::Money);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return f.host.service().hanging() == 2u; }));
    f.host.service().releaseOldest(FakeService::json(R"({"rcd":"R0001","balance":"46000.00"})"));
    f.host.service().release(FakeService::json(R"({"rcd":"R0001","balance":"41000.00"})"));
    f.host.settle();
    EXPECT_EQ(shown, std::vector<std::string>{"41000.00"});

    // Arrived, then stale while away: the control asks and waits.
    f.host.service().stub("GET", "/rest/thing", R"({"rcd":"R0001","balance":"36000.00"})");
    Figures::changed(Figures::Money);
    f.host.settle();
    EXPECT_EQ(f.host.service().count("/rest/thing"), 2u);
    f.page->save();
    EXPECT_EQ(f.page->saved, 0);
    f.host.settle();
    EXPECT_EQ(f.host.service().count("/rest/thing"), 3u);
    EXPECT_EQ(shown.back(), "36000.00");
    // Shown again, it asks for nothing more: the control's load was that one.
    nav->popViewControllerAnimated(false);
    f.host.settle();
    EXPECT_EQ(f.host.service().count("/rest/thing"), 3u);
}

// A load tells its end only while its page is on screen; a tap that waits does
// not act on a page the member left.
TEST(PageLoad, NothingIsToldOrDoneForAPageThatWasLeft) {
    for (const char* body : {"", R"({"rcd":"E1","rmg":"不行"})", R"({"rcd":"R0001"})"}) {
        SCOPED_TRACE(body);
        Fixture f;
        f.host.logIn();
        f.host.service().hang("GET", "/rest/thing");
        f.page->request.tellsFailure = true;
        f.page->startLoad();
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return f.host.service().hanging() == 1u; }));
        f.host.tap("保存", {.settle = false});
        // The member goes on to another page before the answer.
        f.page->navigationController()->pushViewController(make<ViewController>(), false);
        f.host.service().release(*body ? FakeService::json(body) : FakeService::json("{}", 500));
        f.host.settle();
        EXPECT_TRUE(alertTexts().empty());
        EXPECT_EQ(f.page->saved, 0);
        EXPECT_EQ(f.page->ended, 1);
    }
}

// Only the latest start counts: the answer of a load that a later one replaced
// is dropped whole (not received, not told, no end), whether it came before or
// after the later one's, and reset() drops the one under way.
TEST(PageLoad, AReplacedLoadsAnswerIsDropped) {
    Fixture f;
    int received = 0;
    f.page->request.received = [&](const Value&) { ++received; };
    f.host.service().hang("GET", "/rest/thing");
    f.page->startLoad();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return f.host.service().hanging() == 1u; }));
    f.page->startLoad();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return f.host.service().hanging() == 2u; }));
    f.host.service().release(FakeService::json(R"({"rcd":"R0001"})"));
    f.host.settle();
    EXPECT_EQ(received, 1);
    EXPECT_EQ(f.page->ended, 1);
    EXPECT_TRUE(f.page->load.arrived());

    // A replaced load that fails is not told either, and what came stays.
    f.page->request.tellsFailure = true;
    f.page->startLoad();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return f.host.service().hanging() == 1u; }));
    f.host.service().stub("GET", "/rest/thing", R"({"rcd":"R0001"})");
    f.page->startLoad();
    f.host.settle();
    EXPECT_EQ(received, 2);
    ASSERT_TRUE(f.host.service().releaseOldest(FakeService::json("{}", 500)));
    f.host.settle();
    EXPECT_TRUE(alertTexts().empty()) << f.host.screen();
    EXPECT_EQ(f.page->ended, 2);
    EXPECT_EQ(f.page->load.state(), PageLoad::State::Arrived);
    f.page->request.tellsFailure = false;

    f.host.service().hang("GET", "/rest/thing");
    f.page->startLoad();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return f.host.service().hanging() == 1u; }));
    f.page->load.reset();
    f.host.service().release(FakeService::json(R"({"rcd":"R0001"})"));
    f.host.settle();
    EXPECT_EQ(received, 2);
    EXPECT_EQ(f.page->load.state(), PageLoad::State::NotYet);
    EXPECT_FALSE(f.page->load.arrived());
}

// A page made anew after an outcome not known has its old page's loads
// dropped: an answer under way touches nothing, and nothing of what the
// submission changed asks them again.
TEST(PageLoad, ADroppedPagesLoadsTouchNothing) {
    Fixture f;
    f.host.logIn();
    auto& service = f.host.service();
    service.hang("GET", "/rest/terms");
    service.stub("GET", "/rest/card", R"({"rcd":"R0001"})");
    PageLoad terms, card;
    int received = 0, ended = 0;
    terms.start(f.page.get(), {.url = ServiceConfig::serviceBase() + "/terms",
                               .shows = Figures::Money,
                               .received = [&](const Value&) { ++received; },
                               .ended = [&] { ++ended; }});
    card.start(f.page.get(), {.url = ServiceConfig::serviceBase() + "/card", .shows = Figures::Money});
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return service.hanging() == 1u; }));
    f.host.settle();
    ASSERT_TRUE(card.arrived());
    PageLoad::drop(*f.page);
    service.release(FakeService::json(R"({"rcd":"R0001"})"));
    f.host.settle();
    EXPECT_EQ(received, 0);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(terms.state(), PageLoad::State::NotYet);
    EXPECT_FALSE(card.arrived());
    Figures::changed(Figures::Money);
    f.host.settle();
    EXPECT_EQ(service.count("/rest/terms"), 1u);
    EXPECT_EQ(service.count("/rest/card"), 1u);
}

namespace {

// A list with a button "分享" that needs what the list brought.
class ListPage : public ViewController {
public:
    Pager pager;
    std::vector<Value> rows;
    int shared = 0;

    void viewDidLoad() override {
        ViewController::viewDidLoad();
        auto button = make<Button>();
        button->setTitle("分享");
        button->setFrame({20, 100, 200, 44});
        button->addTarget(this, "share", [this](Control&) { share(); });
        view()->addSubview(button);
    }
    void share() {
        if (!pager.ready([this] { share(); })) return;
        ++shared;
    }
    void loadFirst() { loadPage(pager.loadNew()); }
    void loadNext() {
        if (auto next = pager.loadMore()) loadPage(*next);
    }
    void loadPage(long long number) {
        pager.request(this, number,
                      {.url = ServiceConfig::serviceBase() + "/list?pageNumber=" + std::to_string(number),
                       .clear = [this] { rows.clear(); },
                       .append =
                           [this](const Value& answer) {
                               for (auto& item : answer["items"].elements()) rows.push_back(item);
                               return answer["items"].size();
                           },
                       .rows = [this] { return rows.size(); },
                       .failureAlert = "数据请求错误",
                       .shows = Figures::Money});
    }
};

struct ListFixture {
    TestHost host{TestHost::Options::unlaunched()};
    std::shared_ptr<ListPage> page = make<ListPage>();
    ListFixture() {
        host.logIn();
        host.showPage(page);
    }
};

const std::string kListFailure = "数据请求错误 | 确定";

}  // namespace

// What a list shows changed while its first page is still out and its page is
// away: the answer on its way may show the figures from before, so the page is
// asked for again at once, and only the later answer reaches the rows.
TEST(PagerRequest, AListOutOnAPageLeftIsAskedAgainAtOnce) {
    ListFixture f;
    auto& service = f.host.service();
    service.hang("GET", "/rest/list");
    f.page->loadFirst();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return service.hanging() == 1u; }));
    f.page->navigationController()->pushViewController(make<ViewController>(), false);
    Figures::changed(Figures::Money);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return service.hanging() == 2u; }));
    service.releaseOldest(FakeService::json(R"({"rcd":"R0001","items":[{"balance":"46000.00"}]})"));
    service.release(FakeService::json(R"({"rcd":"R0001","items":[{"balance":"41000.00"}]})"));
    f.host.settle();
    ASSERT_EQ(f.page->rows.size(), 1u);
    EXPECT_EQ(f.page->rows[0]["balance"].stringValue(), "41000.00");
}

// The list's kit waits as a load's does: a tap while the first page is out acts
// once it came (one load), or is told its end once; after a failure the tap is
// told the network and the first page is asked for again, quietly.
TEST(PagerReady, ATapWaitsForTheListAndAfterAFailureAsksAgain) {
    struct Case {
        const char* what;
        FakeService::Answer answer;
        Texts told;
        int shared;
    };
    const Case cases[] = {
        {"arrives", FakeService::json(R"({"rcd":"R0001","items":[{"n":1}]})"), {}, 1},
        {"fails", FakeService::json("{}", 500), {kListFailure}, 0},
        {"refused", FakeService::json(R"({"rcd":"E1","rmg":"不行"})"), {"不行 | 确定"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListFixture f;
        f.host.service().hang("GET", "/rest/list");
        f.page->loadFirst();
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return f.host.service().hanging() == 1u; }));
        f.host.tap("分享", {.settle = false});
        f.host.tap("分享", {.settle = false});
        EXPECT_TRUE(alertTexts().empty());
        EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Spinner);
        f.host.service().release(c.answer);
        f.host.settle();
        EXPECT_EQ(alertTexts(), c.told);
        EXPECT_EQ(f.page->shared, c.shared);
        EXPECT_EQ(f.host.service().count("/rest/list"), 1u);
    }

    ListFixture f;
    f.host.service().stub("GET", "/rest/list", "{}", 500);
    f.page->loadFirst();
    f.host.settle();
    EXPECT_EQ(alertTexts(), (Texts{kListFailure}));
    while (f.host.alert()) f.host.answer("确定");
    // Asked again and failing again: told once, by the tap.
    f.host.tap("分享");
    EXPECT_EQ(alertTexts(), (Texts{kFailure}));
    EXPECT_EQ(f.host.service().count("/rest/list"), 2u);
    f.host.answer("确定");
    // The list comes: the next tap acts.
    f.host.service().stub("GET", "/rest/list", R"({"rcd":"R0001","items":[]})");
    f.host.tap("分享");
    f.host.answer("确定");
    f.host.tap("分享");
    EXPECT_EQ(f.page->shared, 1);
    EXPECT_TRUE(alertTexts().empty());
}

// A list tells its failure or refusal only while its page is on screen.
TEST(PagerReady, NothingIsToldForAListWhosePageWasLeft) {
    for (const char* body : {"", R"({"rcd":"E1","rmg":"不行"})"}) {
        SCOPED_TRACE(body);
        ListFixture f;
        f.host.service().hang("GET", "/rest/list");
        f.page->loadFirst();
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return f.host.service().hanging() == 1u; }));
        f.page->navigationController()->pushViewController(make<ViewController>(), false);
        f.host.service().release(*body ? FakeService::json(body) : FakeService::json("{}", 500));
        f.host.settle();
        EXPECT_TRUE(alertTexts().empty());
    }
}

// A pull-up overtaken by a pull-down: its page, answered last, is dropped before
// it reaches the list (page 2's rows never land behind the new page 1).
TEST(PagerRequest, ASupersededPageNeverReachesTheList) {
    ListFixture f;
    std::string full = R"({"rcd":"R0001","items":[)";
    for (int i = 0; i < 10; ++i) full += std::string(i ? "," : "") + R"({"n":"A)" + std::to_string(i) + R"("})";
    full += "]}";
    f.host.service().stub("GET", "/rest/list", full);
    f.page->loadFirst();
    f.host.settle();
    ASSERT_EQ(f.page->rows.size(), 10u);

    // A page, then a refusal, coming for the pull-up after the pull-down's page.
    for (const char* late : {R"({"rcd":"R0001","items":[{"n":"B1"},{"n":"B2"}]})", R"({"rcd":"E1","rmg":"不行"})"}) {
        SCOPED_TRACE(late);
        f.host.service().hang("GET", "/rest/list");
        f.page->loadNext();
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return f.host.service().hanging() == 1u; }));
        f.host.service().stub("GET", "/rest/list", R"({"rcd":"R0001","items":[{"n":"F1"}]})");
        f.page->loadFirst();
        f.host.settle();
        ASSERT_TRUE(f.host.service().releaseOldest(FakeService::json(late)));
        f.host.settle();
        ASSERT_EQ(f.page->rows.size(), 1u);
        EXPECT_EQ(f.page->rows[0]["n"].stringValue(), "F1");
        EXPECT_TRUE(alertTexts().empty());
        EXPECT_EQ(f.page->pager.pageNumber(), 1);
    }
}
