// The two page bases and the paging rules, with a small list page built on
// MainViewController that loads its pages from the fake service through the
// request wrapper, on virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FakeService.h"
#include "TestHost.h"
#include "components/RefreshControl.h"
#include "components/StatusOverlay.h"
#include "foundation/Defaults.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "host/Driver.h"
#include "http/HttpClient.h"
#include "net/NetWorkingEngine.h"
#include "net/ServiceConfig.h"
#include "ui/KT_GeneralViewController.h"
#include "ui/MainViewController.h"
#include "ui/Pager.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"
#include "uikit/Button.h"
#include "uikit/Controls.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "uikit/TableView.h"
#include "uikit/Window.h"

namespace {

// ---- MainViewController ---------------------------------------------------

TEST(MainViewControllerTest, SetUpMakesTheGroupedTableWithHiddenFooter) {
    // view() loads the page, so the table, its refresh header and its refresh footer all exist
    // before tableView() is read; the table must fill the view's bounds and have the page as both
    // data source and delegate.
    auto page = make<MainViewController>();
    auto view = page->view();
    auto table = page->tableView();
    EXPECT_EQ(table->superview(), view);
    EXPECT_EQ(table->style(), TableViewStyle::Grouped);
    EXPECT_EQ(table->frame(), view->bounds());
    EXPECT_EQ(table->dataSource().get(), static_cast<TableViewDataSource*>(page.get()));
    EXPECT_EQ(table->delegate().get(), static_cast<TableViewDelegate*>(page.get()));
    EXPECT_EQ(page->tableView(), table);  // made once

    // The header and footer are found through the table they are attached to. The footer starts
    // hidden while the page number is still 0, so a fresh base page offers a pull-down but no
    // pull-up.
    auto header = RefreshHeader::of(table);
    auto footer = RefreshFooter::of(table);
    ASSERT_NE(header, nullptr);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(header->action(), "loadNewData");
    EXPECT_EQ(footer->action(), "loadMoreData");
    EXPECT_FALSE(header->hidden());
    EXPECT_TRUE(footer->hidden());
    EXPECT_EQ(page->pageNumber(), 0);
    EXPECT_FALSE(page->isPullRefresh());

    // The base's hooks are empty: a pull does nothing more than refresh.
    EXPECT_TRUE(header->pull());
    EXPECT_EQ(page->pageNumber(), 0);

    // One section of dataArray's rows, plain "cell" rows.
    page->dataArray = {Value("a"), Value("b")};
    // reloadData makes the table ask its data source again after dataArray changes; without it the
    // counts would still be the ones from setup.
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 1);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    // Row 1 of section 0 is the second value, "b"; the checks are on its reuse identifier and
    // style, not on its text.
    auto cell = table->cellForRowAtIndexPath(IndexPath::forRow(1, 0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), "cell");
    EXPECT_EQ(cell->style(), TableViewCellStyle::Default);
}

TEST(MainViewControllerTest, SwipesOnTheTableAreLogged) {
    std::vector<std::string> lines;
    // The sink captures the local vector by reference, so it is removed before the test ends;
    // quiet mode is turned back off with it.
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    Log::setQuiet(true);
    auto page = make<MainViewController>();
    page->view();
    page->addSwipeGesture();
    auto& gestures = page->tableView()->gestureRecognizers();
    // addSwipeGesture adds two recognizers to the table, one per direction, and perform() fires
    // each so that its line reaches the sink.
    ASSERT_EQ(gestures.size(), 2u);
    for (auto& g : gestures) {
        EXPECT_EQ(g->kind(), GestureRecognizer::Kind::Swipe);
        EXPECT_TRUE(g->perform());
    }
    // Both settings are undone before the lookups below, so the sink never outlives the vector it
    // writes into.
    Log::setSink(nullptr);
    Log::setQuiet(false);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "向左滑..."), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "向右滑..."), lines.end());
}

// ---- KT_GeneralViewController ---------------------------------------------

class HookRecorder : public KT_GeneralViewController {
public:
    // Hook names in the order they were called; the setup test compares the whole sequence, so an
    // extra or reordered hook fails it.
    std::vector<std::string> calls;
    void initializeData() override { calls.push_back("initializeData"); }
    void loadNewData() override {
        // The bar buttons do not exist yet when the first load goes out.
        calls.push_back(navigationItem().leftBarButtonItem ? "loadNewData after buttons" : "loadNewData");
    }
    // Forwards to the base so the real left button is still built and can be tapped later.
    void leftButton() override {
        calls.push_back("leftButton");
        KT_GeneralViewController::leftButton();
    }
    // Forwards to the base for the same reason: the right button must exist for the tap below.
    void rightButton() override {
        calls.push_back("rightButton");
        KT_GeneralViewController::rightButton();
    }
    // Forwards so the bar's styling still runs after it is recorded.
    void configurationNavigationController() override {
        calls.push_back("configurationNavigationController");
        KT_GeneralViewController::configurationNavigationController();
    }
    // Only records the call and does not run the base's version.
    void configurationRefreshing() override { calls.push_back("configurationRefreshing"); }
    // Both bar buttons target notice:, so each tap adds exactly one entry here.
    void notice(Control&) override { calls.push_back("notice:"); }
};

// Loading the navigation controller's view loads its root page, which runs the hooks. loadNewData
// is recorded without "after buttons", which shows the first load goes out before leftButton has
// made a bar item.
TEST(KT_GeneralViewControllerTest, SetUpRunsTheHooksInTheirFixedOrder) {
    auto page = make<HookRecorder>();
    auto nav = NavigationController::withRoot(page);
    nav->view();
    EXPECT_EQ(page->calls, (std::vector<std::string>{"initializeData", "loadNewData", "leftButton", "rightButton",
                                                     "configurationNavigationController", "configurationRefreshing"}));
    // The setup calls are cleared so that only what the two taps record is compared.
    page->calls.clear();
    ASSERT_TRUE(page->navigationItem().leftBarButtonItem->tap());
    ASSERT_TRUE(page->navigationItem().rightBarButtonItem->tap());
    EXPECT_EQ(page->calls, (std::vector<std::string>{"notice:", "notice:"}));
}

TEST(KT_GeneralViewControllerTest, APageWithNoOverridesGetsTheDefaultBar) {
    // The page is pushed over a plain root rather than made the root, so its left button has a
    // page to go back to if it did anything.
    auto root = make<ViewController>();
    auto page = make<KT_GeneralViewController>();
    auto nav = NavigationController::withRoot(root);
    nav->view();
    nav->pushViewController(page, false);
    ASSERT_EQ(nav->topViewController(), page);

    // Each bar item's custom view is expected to be a Button; as<> gives null otherwise, which the
    // asserts catch before the fields are read.
    auto left = as<Button>(page->navigationItem().leftBarButtonItem->customView);
    auto right = as<Button>(page->navigationItem().rightBarButtonItem->customView);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->buttonType(), ButtonType::System);
    EXPECT_EQ(left->frame(), Rect(0, 0, 13, 21));
    EXPECT_EQ(left->currentBackgroundImage()->name(), "Arrow.png");
    EXPECT_EQ(left->actionsForEvent(TouchUpInside), (std::vector<std::string>{"notice:"}));
    EXPECT_EQ(right->buttonType(), ButtonType::System);
    EXPECT_EQ(right->frame(), Rect(0, 0, 20, 20));
    EXPECT_EQ(right->currentBackgroundImage()->name(), "icontubiao.png");
    EXPECT_EQ(right->actionsForEvent(TouchUpInside), (std::vector<std::string>{"notice:"}));

    // configurationNavigationController styles the shared navigation bar: a background image, a
    // 17-point system title font and a fixed title colour.
    auto bar = nav->navigationBar();
    ASSERT_NE(bar->backgroundImage, nullptr);
    EXPECT_EQ(bar->backgroundImage->name(), "daohanglan.png");
    EXPECT_EQ(bar->titleFont, Font::system(17));
    EXPECT_EQ(bar->titleColor, Color::rgb(255, 127, 0));

    // Both buttons do nothing: the page stays where it is.
    EXPECT_TRUE(left->handleTap());
    EXPECT_TRUE(right->handleTap());
    EXPECT_EQ(nav->topViewController(), page);
    // Page number 0 and an empty dataArray show that the taps started no load either.
    EXPECT_EQ(page->pageNumber(), 0);
    EXPECT_TRUE(page->dataArray.empty());
}

// ---- The paging rules -----------------------------------------------------

// A list of named items, three to a page, loaded from "/sample/<category>". A
// segmented control over the rows picks the category by its name: a change
// reloads page 1, as the filters of the app's lists do.
class SampleListPage : public MainViewController {
public:
    // Used both as pager.pageSize in the URL and as fullPage: an answer with fewer than three
    // items is taken as the last page.
    static constexpr int kPageSize = 3;
    // Set by open() before the view loads, so the first request already uses it; the filter lambda
    // overwrites it on each change.
    std::string category = "all";
    // Told when a load's transport fails; nothing when empty.
    std::string failureAlert;

    // The base's viewDidLoad runs first so tableView() exists before the filter is put over it.
    void viewDidLoad() override {
        MainViewController::viewDidLoad();
        const std::vector<std::string> categories = {"all", "old", "new"};
        auto filter = make<SegmentedControl>(categories);
        filter->setFrame(Rect(0, 0, view()->bounds().width(), 30));
        auto at = std::find(categories.begin(), categories.end(), category);
        // A category outside the three names, such as "slow" or "fresh" in the tests below, leaves
        // no segment selected.
        if (at != categories.end()) filter->setSelectedSegmentIndex(at - categories.begin());
        // On ValueChanged the selected segment's title becomes the category and page 1 is loaded
        // again, so a filter change always starts a new list.
        filter->addTarget(
            this, "filterChanged:",
            [this](Control& control) {
                auto& segments = static_cast<SegmentedControl&>(control);
                category = segments.titleForSegment((size_t)segments.selectedSegmentIndex());
                loadNewData();
            },
            ValueChanged);
        tableView()->setTableHeaderView(filter);
        // The notice is laid over the page's view when a load leaves no rows.
        pager.setEmptyNotice(view(), "暂无记录");
        // The first load goes out as soon as the view has loaded, with the category set before it.
        loadNewData();
    }
    // pager.loadNew() gives the page to ask for; the tests only ever see page 1 asked here.
    void loadNewData() override { loadDataWithPageNumber(pager.loadNew()); }
    void loadMoreData() override {
        // loadMore() is empty when the pager refuses a pull-up, for instance while a pull-down is
        // still out, so no request is made then.
        if (auto page = pager.loadMore()) loadDataWithPageNumber(*page);
    }
    // The pager owns the request: it shows the overlay, calls clear for a fresh list, passes each
    // accepted answer to append, and compares the count append returns with fullPage to decide
    // whether the footer stays.
    void loadDataWithPageNumber(long long page) override {
        pager.request(this, page,
                      {.url = format("%@/sample/%@?pager.pageNumber=%lld&pager.pageSize=%d", ServiceConfig::serviceBase(),
                                     category, page, kPageSize),
                       .overlay = "数据加载中",
                       .clear = [this] { dataArray.clear(); },
                       .append =
                           [this](const Value& answer) {
                               // The returned count drives the footer: three items keep it, two or
                               // none hide it.
                               const Value& items = answer["items"];
                               for (const auto& item : items.elements()) dataArray.push_back(item);
                               return items.size();
                           },
                       .rows = [this] { return dataArray.size(); },
                       .fullPage = kPageSize,
                       .failureAlert = failureAlert});
    }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath indexPath) override {
        auto cell = MainViewController::cellForRowAtIndexPath(table, indexPath);
        // at(): a row the list no longer holds fails the test instead of reading past the end.
        cell->textLabel()->setText(dataArray.at((size_t)indexPath.row)["name"].stringValue());
        return cell;
    }
};

// Builds a successful answer (rcd R0001) with one item per name; pageOf({}) is the empty page
// served past the last page.
std::string pageOf(std::vector<std::string> names) {
    Value items = Value::array();
    for (auto& n : names) items.append(Value::object({{"name", n}}));
    return Value::object({{"rcd", "R0001"}, {"rmg", "成功"}, {"items", items}}).toJson();
}

class PagingTest : public ::testing::Test {
protected:
    // Every global the pages touch is reset: the main run loop on virtual time, so timers fire
    // without waiting, the application, the overlay, the screen width, in-memory defaults, and the
    // service base.
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().setVirtualTime(true);
        Application::reset();
        StatusOverlay::reset();
        Screen::setWidth(375);
        Defaults::setStandard(Defaults::inMemory());
        Log::setQuiet(true);
        fake.start();
        // Set once the fake has started, so ServiceConfig::serviceBase() in the page's URLs points
        // at the fake.
        Settings::set("service.base", fake.baseUrl() + "/rest");
        window = make<Window>();
        // The driver reaches the window through the lambda and calls this fixture's settle() after
        // each action unless told not to.
        driver = std::make_unique<Driver>([w = window] { return w; }, [this] { settle(); });
    }
    void TearDown() override {
        // The fake stops first; draining the loop afterwards lets pending callbacks finish before
        // the settings they read are undone.
        fake.stop();
        RunLoop::main().runUntilIdle();
        Settings::unset("service.base");
        Defaults::setStandard(nullptr);
        Application::reset();
        StatusOverlay::reset();
        RunLoop::main().reset();
        Log::setQuiet(false);
    }

    // Serves `pages` of category `category`, page n at index n - 1; beyond them, an empty page.
    void serve(const std::string& category, std::vector<std::string> pages) {
        // The handler reads the requested page number, taking "1" when it is absent. With two
        // pages served, page 3 gets pageOf({}). A later serve() for the same category replaces
        // this handler.
        fake.stubHandler("GET", "/rest/sample/" + category, [pages](const FakeService::Request& r) {
            size_t n = std::stoul(r.queryField("pager.pageNumber").value_or("1"));
            return FakeService::json(n >= 1 && n <= pages.size() ? pages[n - 1] : pageOf({}));
        });
    }

    std::shared_ptr<SampleListPage> open(const std::string& category = "all") {
        // category is set before the page becomes the window's root, since making it visible loads
        // the view and sends the first request.
        page = make<SampleListPage>();
        page->category = category;
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        settle();
        return page;
    }

    // Until idle but for the answers the service holds: those stay out without
    // costing the loop's real-time watchdog.
    void settle() {
        settleAroundHeld(fake, [this] { return driver->outline(); });
    }

    // What the table shows, row by row.
    std::vector<std::string> shown() {
        // Each row is scrolled into view before its cell is asked for, so every row the table
        // counts is read; a row that still has no cell shows as "<no cell>".
        auto table = page->tableView();
        std::vector<std::string> names;
        long rows = table->numberOfRowsInSection(0);
        for (long row = 0; row < rows; ++row) {
            table->scrollToRowAtIndexPath(IndexPath::forRow(row, 0), TableViewScrollPosition::None);
            auto cell = table->cellForRowAtIndexPath(IndexPath::forRow(row, 0));
            names.push_back(cell ? cell->textLabel()->text() : "<no cell>");
        }
        return names;
    }
    // Page numbers in the order the requests reached the fake; "?" marks a request without one.
    std::vector<std::string> pagesAsked(const std::string& category) {
        std::vector<std::string> out;
        for (auto& r : fake.requests("GET", "/rest/sample/" + category))
            out.push_back(r.queryField("pager.pageNumber").value_or("?"));
        return out;
    }
    // The footer being visible is what lets a pull-up start.
    bool footerShows() { return !page->refreshFooter()->hidden(); }
    bool noticeShows() { return page->pager.emptyNotice().isShowing(); }

    FakeService fake;
    std::shared_ptr<Window> window;
    std::unique_ptr<Driver> driver;
    std::shared_ptr<SampleListPage> page;
};

using Names = std::vector<std::string>;

// The first page is full (3 of 3), so the footer shows; page 2 has two items, so after it the
// footer hides and a further pull-up is not taken.
TEST_F(PagingTest, PullUpAppendsTheNextPageAndAShortPageHidesTheFooter) {
    serve("all", {pageOf({"A1", "A2", "A3"}), pageOf({"B1", "B2"})});
    open();
    EXPECT_EQ(shown(), (Names{"A1", "A2", "A3"}));
    EXPECT_EQ(page->pageNumber(), 1);
    EXPECT_TRUE(footerShows());  // the page was full
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_FALSE(noticeShows());

    ASSERT_TRUE(driver->pullUp());
    EXPECT_EQ(shown(), (Names{"A1", "A2", "A3", "B1", "B2"}));
    EXPECT_EQ(page->pageNumber(), 2);
    EXPECT_FALSE(page->isPullRefresh());
    EXPECT_FALSE(footerShows());
    EXPECT_FALSE(driver->pullUp());  // nothing more to pull
    EXPECT_EQ(pagesAsked("all"), (Names{"1", "2"}));
    auto last = fake.lastRequest("/rest/sample/all");
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->queryField("pager.pageSize"), "3");
    // No one is logged in here, and the request carries the token as the text "(null)".
    EXPECT_EQ(last->queryField("token"), "(null)");
}

TEST_F(PagingTest, PullDownReplacesTheListWithPageOne) {
    serve("all", {pageOf({"A1", "A2", "A3"}), pageOf({"B1", "B2", "B3"})});
    open();
    ASSERT_TRUE(driver->pullUp());
    EXPECT_EQ(page->pageNumber(), 2);
    EXPECT_EQ(shown().size(), 6u);

    // The handler is replaced, so page 1 now answers with two names and the pull-down shows only
    // them.
    serve("all", {pageOf({"N1", "N2"})});
    ASSERT_TRUE(driver->pull());
    EXPECT_EQ(shown(), (Names{"N1", "N2"}));
    EXPECT_EQ(page->pageNumber(), 1);
    // isPullRefresh stays true after a pull-down finishes, while the pull-up above left it false.
    EXPECT_TRUE(page->isPullRefresh());
    EXPECT_FALSE(footerShows());
    EXPECT_FALSE(page->refreshHeader()->isRefreshing());
}

TEST_F(PagingTest, AShortFirstPageLeavesNoPullUp) {
    // Two items are fewer than kPageSize, so after the first page there is nothing to pull up and
    // only page 1 is ever asked.
    serve("all", {pageOf({"A1", "A2"})});
    open();
    EXPECT_EQ(shown(), (Names{"A1", "A2"}));
    EXPECT_FALSE(footerShows());
    EXPECT_FALSE(driver->pullUp());
    EXPECT_EQ(pagesAsked("all"), (Names{"1"}));
}

TEST_F(PagingTest, AnEmptyLaterPageKeepsTheRowsAndHidesTheFooter) {
    serve("all", {pageOf({"A1", "A2", "A3"})});
    open();
    // The fake answers page 2 with pageOf({}); append returns 0, the footer hides, and the rows
    // already there keep the notice off.
    ASSERT_TRUE(driver->pullUp());  // page 2 is empty
    EXPECT_EQ(shown(), (Names{"A1", "A2", "A3"}));
    EXPECT_FALSE(footerShows());
    EXPECT_FALSE(noticeShows());
}

TEST_F(PagingTest, AFailedPullUpKeepsThePageNumberSoTheNextAsksTheSamePage) {
    serve("all", {pageOf({"A1", "A2", "A3"})});
    open();
    // A 500 status counts as a failed transport, not as a refusal.
    fake.stub("GET", "/rest/sample/all", R"({"error":"busy"})", 500);
    ASSERT_TRUE(driver->pullUp());
    // The page number, 2 while the request was out, goes back to 1, so the next pull-up asks for
    // page 2 again, as pagesAsked shows below.
    EXPECT_EQ(page->pageNumber(), 1);
    EXPECT_EQ(shown(), (Names{"A1", "A2", "A3"}));
    EXPECT_TRUE(footerShows());
    EXPECT_FALSE(page->refreshFooter()->isRefreshing());
    EXPECT_FALSE(StatusOverlay::isVisible());

    serve("all", {pageOf({"A1", "A2", "A3"}), pageOf({"B1"})});
    ASSERT_TRUE(driver->pullUp());
    EXPECT_EQ(pagesAsked("all"), (Names{"1", "2", "2"}));
    EXPECT_EQ(shown(), (Names{"A1", "A2", "A3", "B1"}));
    EXPECT_EQ(page->pageNumber(), 2);
}

TEST_F(PagingTest, ARefusedPullUpAlertsAndKeepsThePageNumber) {
    serve("all", {pageOf({"A1", "A2", "A3"})});
    open();
    // A 200 answer with a code other than R0001 is a refusal: its rmg becomes the message of a
    // "提示" alert.
    fake.stub("GET", "/rest/sample/all", R"({"rcd":"E0001","rmg":"系统繁忙"})");
    ASSERT_TRUE(driver->pullUp());
    auto alert = Application::shared().topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "系统繁忙");
    driver->answer("确定");
    EXPECT_EQ(page->pageNumber(), 1);
    EXPECT_EQ(shown(), (Names{"A1", "A2", "A3"}));
    EXPECT_TRUE(footerShows());
}

TEST_F(PagingTest, ARefusedPullDownLeavesTheTableEmptyAsTheListIs) {
    serve("all", {pageOf({"A1", "A2", "A3"}), pageOf({"B1", "B2", "B3"})});
    open();
    ASSERT_TRUE(driver->pullUp());
    fake.stub("GET", "/rest/sample/all", R"({"rcd":"E0001","rmg":"系统繁忙"})");
    ASSERT_TRUE(driver->pull());
    driver->answer("确定");
    // On a refused pull-down the list was already cleared for page 1, so the rows, the drawn cells
    // and the footer are gone and the empty notice shows.
    EXPECT_TRUE(page->dataArray.empty());
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(page->tableView()->visibleCells().empty());
    EXPECT_FALSE(footerShows());
    EXPECT_FALSE(page->refreshHeader()->isRefreshing());
    EXPECT_TRUE(noticeShows());
}

TEST_F(PagingTest, AFailedPullDownKeepsTheListAndItsPage) {
    serve("all", {pageOf({"A1", "A2", "A3"}), pageOf({"B1", "B2", "B3"})});
    open();
    ASSERT_TRUE(driver->pullUp());
    // text/html is a type the wrapper reads, so this body reaches the JSON parser and fails there;
    // nothing was cleared and both pages stay.
    fake.stubRaw("GET", "/rest/sample/all", 200, "text/html", "<html>maintenance</html>");
    ASSERT_TRUE(driver->pull());
    EXPECT_EQ(shown().size(), 6u);
    EXPECT_EQ(page->pageNumber(), 2);  // the list still shows two pages: the next pull-up asks for page 3
    EXPECT_FALSE(page->refreshHeader()->isRefreshing());
    EXPECT_TRUE(footerShows());
}

TEST_F(PagingTest, TheAnswerOfASupersededLoadIsDropped) {
    serve("all", {pageOf({"A1", "A2", "A3"})});
    serve("new", {pageOf({"N1", "N2", "N3"}), pageOf({"M1"})});
    open();

    // A filter change while the first filter's page is still out.
    fake.hang("GET", "/rest/sample/old");
    // Settling is skipped so the held "old" request is still out when the next tap changes the
    // filter.
    driver->tap("old", {.settle = false});
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return fake.hanging() == 1; }));
    driver->tap("new", {.settle = false});
    // Waits for the "new" load only; the "old" request is still held by the fake.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !page->pager.isLoading(); }));
    EXPECT_EQ(shown(), (Names{"N1", "N2", "N3"}));

    // The old answer is delivered after the new one and must leave the rows, the page number and
    // the footer as the new load set them.
    fake.release(FakeService::json(pageOf({"O1", "O2"})));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(shown(), (Names{"N1", "N2", "N3"}));
    EXPECT_EQ(page->pageNumber(), 1);
    EXPECT_TRUE(footerShows());

    // And the list goes on from there.
    ASSERT_TRUE(driver->pullUp());
    EXPECT_EQ(shown(), (Names{"N1", "N2", "N3", "M1"}));
}

TEST_F(PagingTest, APullUpOverTakenByAPullDownIsDropped) {
    serve("slow", {pageOf({"A1", "A2", "A3"})});
    open("slow");
    ASSERT_TRUE(footerShows());

    fake.hang("GET", "/rest/sample/slow");
    // The page number reads 2 while the pull-up is out, so it advances when the request goes out
    // and is put back if that load does not count.
    ASSERT_TRUE(page->refreshFooter()->pullUp());
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return fake.hanging() == 1; }));
    EXPECT_EQ(page->pageNumber(), 2);

    serve("fresh", {pageOf({"F1", "F2"})});
    // A different category makes the pull-down's request distinguishable from the held pull-up.
    page->category = "fresh";
    ASSERT_TRUE(page->refreshHeader()->pullDown());
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !page->pager.isLoading(); }));
    EXPECT_EQ(shown(), (Names{"F1", "F2"}));
    EXPECT_FALSE(page->refreshFooter()->isRefreshing());

    fake.release(FakeService::json(pageOf({"S1", "S2", "S3"})));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(shown(), (Names{"F1", "F2"}));
    // The released pull-up answer is dropped and the page number is back to 1; two items leave no
    // footer.
    EXPECT_EQ(page->pageNumber(), 1);
    EXPECT_FALSE(footerShows());
}

TEST_F(PagingTest, APullUpWhileAPullDownIsOutIsRefused) {
    serve("all", {pageOf({"A1", "A2", "A3"})});
    open();
    fake.hang("GET", "/rest/sample/all");
    ASSERT_TRUE(page->refreshHeader()->pullDown());
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return fake.hanging() == 1; }));

    // The pager itself refuses the pull-up, so no page number is given and loadMoreData sends
    // nothing.
    EXPECT_FALSE(page->pager.loadMore().has_value());
    ASSERT_TRUE(page->refreshFooter()->pullUp());  // the footer takes the pull, the list refuses it
    EXPECT_FALSE(page->refreshFooter()->isRefreshing());
    EXPECT_EQ(page->pageNumber(), 1);
    EXPECT_EQ(fake.hanging(), 1u);  // no second request

    fake.release(FakeService::json(pageOf({"R1", "R2", "R3"})));
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(shown(), (Names{"R1", "R2", "R3"}));
    // Both requests are for page 1: the opening load and the held pull-down, with no page 2
    // between them.
    EXPECT_EQ(pagesAsked("all"), (Names{"1", "1"}));
}

TEST_F(PagingTest, AnEmptyListShowsTheNoticeOverTheTableWhichStillPulls) {
    serve("all", {pageOf({})});
    open();
    ASSERT_TRUE(noticeShows());
    auto notice = page->pager.emptyNotice().reminderView();
    // The notice covers the page's whole view and sits just above the table in the subviews, while
    // the table stays visible and can still be pulled.
    EXPECT_EQ(notice->frame(), page->view()->bounds());
    EXPECT_EQ(notice->contentString(), "暂无记录");
    auto table = page->tableView();
    EXPECT_EQ(table->superview(), page->view());
    EXPECT_FALSE(table->hidden());
    auto& subs = page->view()->subviews();
    auto at = [&](const ViewPtr& v) { return std::find(subs.begin(), subs.end(), v) - subs.begin(); };
    EXPECT_EQ(at(notice), at(table) + 1);  // right above the table

    // Still empty: still one notice.
    ASSERT_TRUE(driver->pull());
    // A second empty answer must not add a second notice view.
    EXPECT_EQ(std::count_if(subs.begin(), subs.end(), [](const ViewPtr& v) { return v->className() == "ReminderView"; }), 1);

    serve("all", {pageOf({"A1"})});
    ASSERT_TRUE(driver->pull());
    EXPECT_FALSE(noticeShows());
    // Rows arriving remove the notice view from the subviews, not only hide it.
    EXPECT_EQ(std::count_if(subs.begin(), subs.end(), [](const ViewPtr& v) { return v->className() == "ReminderView"; }), 0);
    EXPECT_EQ(shown(), (Names{"A1"}));
}

TEST_F(PagingTest, TheOverlayShowsWhileAPageLoads) {
    serve("all", {pageOf({"A1", "A2", "A3"})});
    fake.hang("GET", "/rest/sample/all");
    // Built here rather than through open(), whose settle() would go past the moment the request
    // is held, so the overlay can be seen while the request is out.
    page = make<SampleListPage>();
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return fake.hanging() == 1; }));
    EXPECT_EQ(StatusOverlay::text(), "数据加载中");
    EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Info);
    fake.release(FakeService::json(pageOf({"A1"})));
    RunLoop::main().runUntilIdle();
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_EQ(shown(), (Names{"A1"}));
}

// ---- The request wrapper's reading of an answer ---------------------------

// A GET's answer counts as JSON under the types the service is known to send
// (text/html among them); a JSON body under any other type is a failure with the
// platform's code. A POST reads the body whatever the type.
TEST_F(PagingTest, AGetAnswerIsReadUnderTheKnownTypesOnly) {
    struct Case {
        const char* type;
        bool read;
    };
    // Types read as JSON, case-insensitive and with parameters allowed, against types that are not
    // read; the same body is served for GET and POST each time.
    const std::vector<Case> cases = {
        {"application/json", true}, {"application/json; charset=UTF-8", true}, {"text/json", true},
        {"text/javascript", true},  {"text/html", true},  {"TEXT/HTML;charset=utf-8", true}, {"text/plain", true},
        {"application/octet-stream", false}, {"image/png", false}, {"application/xml", false}, {"text/xml", false},
    };
    const std::string body = R"({"rcd":"R0001","rmg":"成功"})";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        fake.stubRaw("GET", "/rest/typed", 200, c.type, body);
        fake.stubRaw("POST", "/rest/typed", 200, c.type, body);
        std::string got = "nothing", failure = "none", posted = "nothing";
        // Each engine reports either the answer's rcd or the failure's code; the sentinels show
        // which one ran, and for GET only one of them should change.
        NetWorkingEngine::make([&](const Value& v) { got = v["rcd"].stringValue(); },
                               [&](const NetError& e) { failure = std::to_string(e.code); })
            ->getString(ServiceConfig::serviceBase() + "/typed");
        NetWorkingEngine::make([&](const Value& v) { posted = v["rcd"].stringValue(); }, [](const NetError&) {})
            ->postGetData(ServiceConfig::serviceBase() + "/typed", {{"a", "1"}});
        RunLoop::main().runUntilIdle();
        EXPECT_EQ(got, c.read ? "R0001" : "nothing");
        EXPECT_EQ(failure, c.read ? "none" : "-1016");
        EXPECT_EQ(posted, "R0001");
    }
}

// Whatever the answer of a superseded load is (a page, a refusal, a failed
// transport), it changes nothing: no rows (not even once the table reloads),
// no page number, no footer, no alert (the list tells its own failures), and
// the load that took over is still out; its own answer still counts.
TEST_F(PagingTest, EveryAnswerOfASupersededLoadIsDroppedWhole) {
    // Three kinds of answer for the superseded pull-up; each is delivered while the pull-down that
    // overtook it is still held.
    const std::vector<std::pair<const char*, FakeService::Answer>> answers = {
        {"a page", FakeService::json(pageOf({"S1", "S2", "S3"}))},
        {"a refusal", FakeService::json(R"({"rcd":"E0001","rmg":"系统繁忙"})")},
        {"a failed transport", FakeService::json(R"({"error":"busy"})", 500)},
    };
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        serve("slow", {pageOf({"A1", "A2", "A3"})});
        open("slow");
        // A failure alert is set so that a failed transport, were it not dropped, would show one.
        page->failureAlert = "网络异常";
        fake.hang("GET", "/rest/sample/slow");
        ASSERT_TRUE(page->refreshFooter()->pullUp());
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return fake.hanging() == 1; }));
        fake.hang("GET", "/rest/sample/fresh");
        page->category = "fresh";
        ASSERT_TRUE(page->refreshHeader()->pullDown());
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return fake.hanging() == 2; }));

        // The oldest held request is the pull-up's, so only the superseded load is answered here.
        ASSERT_TRUE(fake.releaseOldest(answer));
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return fake.hanging() == 1; }));
        settle();
        // The superseded answer was read and handed to the page: only the new load is out.
        ASSERT_EQ(HttpClient::shared().inFlight(), 1u);
        EXPECT_EQ(shown(), (Names{"A1", "A2", "A3"}));
        page->tableView()->reloadData();  // the rows the page holds, not only those drawn
        EXPECT_EQ(shown(), (Names{"A1", "A2", "A3"}));
        EXPECT_EQ(page->pageNumber(), 1);
        EXPECT_TRUE(footerShows());
        EXPECT_TRUE(page->refreshHeader()->isRefreshing());
        EXPECT_TRUE(page->pager.isLoading());
        if (auto alert = Application::shared().topAlert()) {
            ADD_FAILURE() << "told \"" << alert->message() << "\"";
            alert->dismissWithClickedButtonIndex(0, false);  // the next case starts without it
        }

        // The remaining held request is the pull-down's; its two items replace the list, hide the
        // footer and end the loading.
        fake.release(FakeService::json(pageOf({"F1", "F2"})));
        settle();
        EXPECT_EQ(shown(), (Names{"F1", "F2"}));
        EXPECT_EQ(page->pageNumber(), 1);
        EXPECT_FALSE(footerShows());
        EXPECT_FALSE(page->refreshHeader()->isRefreshing());
        EXPECT_FALSE(page->pager.isLoading());
    }
}

}  // namespace
