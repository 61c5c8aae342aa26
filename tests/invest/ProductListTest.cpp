// The product list: its filters, paging, probe and rows, end to end through the
// fake service on virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestHost.h"
#include "components/DropDownMenu.h"
#include "components/RefreshControl.h"
#include "components/StatusOverlay.h"
#include "foundation/Format.h"
#include "invest/KT_ProductDetailViewController.h"
#include "invest/KT_ProductListTableViewCell.h"
#include "invest/KT_ProductListViewController.h"
#include "net/SessionKeys.h"
#include "ui/ReminderView.h"
#include "uikit/AlertView.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "uikit/TableView.h"

namespace {

// One product of the list answer.
Value product(long id, const std::string& name) {
    // Fields mix string and number forms, and only id and name vary. These values produce the
    // usual row texts checked later: "9.00", "1.00%", "90天", "100元", and a half-filled ring from
    // schedule 50.0.
    return Value::object({{"id", id},
                          {"name", name},
                          {"type", "2"},
                          {"baseApr", "9.00"},
                          {"awardApr", "1.00"},
                          {"timeLimit", 90},
                          {"lowestAccount", "100"},
                          {"schedule", 50.0},
                          {"account", "100000.00"}});
}

// The answer for page `page`: `count` products named "项目<page>-<i>".
std::string pageJson(long page, int count) {
    Value list = Value::array();
    // Ids are page*100+i, so page 3 item 2 gets id 302 and name "项目3-2". The detail tests rely on
    // this: "项目1-9" must open id "109".
    for (int i = 1; i <= count; ++i) list.append(product(page * 100 + i, format("项目%ld-%d", page, i)));
    // "R0001" is the rcd these tests use for an accepted answer. Any other rcd, such as "E0001",
    // leads to the alert path.
    return Value::object({{"rcd", "R0001"}, {"rmg", "成功"}, {"borrowItemList", list}}).toJson();
}

// A list service: every page holds `perPage` products up to `lastFullPage`, the
// page after it `lastCount`, later pages none.
void serveList(FakeService& service, int lastFullPage = 3, int lastCount = 0) {
    // The handler runs on each request, so the size of each page follows the page number the list
    // sends. Tests call serveList again mid-test to change the answers.
    service.stubHandler("GET", "/rest/borrow", [=](const FakeService::Request& r) {
        // With no page number in the query, the handler answers as for page 1.
        long page = std::stol(r.queryField("pager.pageNumber").value_or("1"));
        // With lastFullPage=3 and lastCount=0, pages 1–3 hold 10, page 4 holds 0 and page 5 holds
        // 0. With lastFullPage=0 and lastCount=9, page 1 holds 9. Ten matches the pager.pageSize
        // of "10" that the list sends.
        int count = page <= lastFullPage ? 10 : page == lastFullPage + 1 ? lastCount : 0;
        return FakeService::json(pageJson(page, count));
    });
}

class ProductListTest : public ::testing::Test {
protected:
    // The probe endpoint gets an ok answer before any page opens, so the probe sent on display is
    // answered. ProbeAnswers restubs it per case.
    ProductListTest() { host.service().stub("GET", "/rest/userCenter", okJson()); }

    // Opens the second tab, as a person would.
    std::shared_ptr<KT_ProductListViewController> openList() {
        host.tab(1);
        auto page = host.top<KT_ProductListViewController>();
        // EXPECT rather than ASSERT, since the helper returns a value. The screen dump explains a
        // missing page.
        EXPECT_TRUE(page) << host.screen();
        return page;
    }
    std::vector<FakeService::Request> listRequests() { return host.service().requests("GET", "/rest/borrow"); }
    // The sentinels "<missing>" and "<no request>" differ from the empty string the list sends for
    // unset filters. A mismatch therefore shows which case happened.
    std::string lastQuery(const std::string& field) {
        auto r = host.service().lastRequest("/rest/borrow");
        return r ? r->queryField(field).value_or("<missing>") : "<no request>";
    }
    // Counts what the table reports for section 0, not the size of dataArray, so assertions follow
    // what is on screen.
    long rows(KT_ProductListViewController& page) { return page.tableView->numberOfRowsInSection(0); }
    std::string rowName(KT_ProductListViewController& page, long row) {
        // Reads the model behind the row. at() throws if the row is past the data, so a short list
        // fails loudly.
        return InvestCenter(page.dataArray.at(row)).name().stringValue();
    }

    // gtest builds a new fixture per test, so each test starts with its own host, fake service and
    // defaults.
    TestHost host;
};

TEST_F(ProductListTest, FirstDisplaySendsPageOneTwiceAndOneProbe) {
    serveList(host.service());
    // Cleared after stubbing, so only requests caused by opening the tab are counted.
    host.service().clearRequests();
    auto page = openList();

    auto loads = listRequests();
    // First display sends two identical page-1 loads. Only the later answer is kept.
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].query, loads[1].query);
    // Order matters: queryFields is compared as a sequence. Unset filters go out as empty strings,
    // and the token reads "(null)" with no session.
    std::vector<std::pair<std::string, std::string>> expected = {
        {"businessType", ""}, {"limitLevel", ""}, {"pager.pageNumber", "1"}, {"pager.pageSize", "10"},
        {"orderBy", ""},      {"desc", ""},       {"token", "(null)"}};
    EXPECT_EQ(loads[0].queryFields, expected);
    EXPECT_EQ(host.service().count("/rest/userCenter"), 1u);

    // The superseded first answer is dropped: one page of rows, not two.
    EXPECT_EQ(rows(*page), 10);
    EXPECT_EQ(page->pageNumber(), 1);
    EXPECT_NE(page->pager.footer(), nullptr);

    // Every load shows the info notice while it is out; the list says it is
    // refreshing, and a second pull meanwhile sends nothing.
    host.service().clearRequests();
    // settle=false leaves the load unanswered, so the refreshing state can be inspected
    // mid-flight.
    ASSERT_TRUE(host.pull({.settle = false}));
    EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Info);
    EXPECT_EQ(StatusOverlay::text(), "数据加载中,请稍后");
    EXPECT_TRUE(host.showing("正在刷新数据中..."));
    // While the header is still refreshing, a second pull is refused and sends nothing, which the
    // count of 1 below confirms.
    EXPECT_FALSE(host.pull({.settle = false}));
    host.settle();
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_TRUE(host.showing("下拉可以刷新"));
    EXPECT_EQ(listRequests().size(), 1u);

    // Coming back to the tab: one probe and one page-1 load.
    host.tab(0L);
    host.service().clearRequests();
    host.tab(1);
    // Returning to the tab sends one page-1 load, unlike the two sent on first display.
    EXPECT_EQ(listRequests().size(), 1u);
    EXPECT_EQ(host.service().count("/rest/userCenter"), 1u);
    EXPECT_EQ(page->navigationItem().title, "产品列表");
}

// Each choice of the filter bar: what it sends and what the bar then shows.
struct FilterCase {
    // column and row index into the filter bar. title is what the column should show after the
    // choice, and field and value are what the reload must send.
    long column, row;
    const char* title;
    const char* field;
    const char* value;
};

TEST_F(ProductListTest, EachFilterChoiceReloadsPageOneWithItsValue) {
    serveList(host.service());
    auto page = openList();
    // The cases run in order, so each choice changes its column from the one before. The term
    // column sends its row number as limitLevel (row 3 sends "3"). The type column's row 1 sends
    // "16", and row 0 sends empty.
    const FilterCase cases[] = {
        {1, 0, "项目期限", "limitLevel", "0"},   {1, 1, "0-30天", "limitLevel", "1"},
        {1, 3, "90-180天", "limitLevel", "3"},   {1, 5, "360天以上", "limitLevel", "5"},
        {2, 2, "时间倒序", "desc", "0"},         {2, 1, "时间正序", "desc", "1"},
        {2, 0, "默认排序", "desc", ""},          {0, 1, "新手标", "businessType", "16"},
        {0, 0, "全部类型", "businessType", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Moves past page 1 first, so a choice is seen to reset paging rather than keep the
        // current page.
        host.pullUp();  // some later page on screen: a choice goes back to page 1
        host.service().clearRequests();
        // Open the column by its current title, tap the row in the list.
        host.tap(page->menu->titleOfColumn(c.column));
        ASSERT_TRUE(page->menu->isOpen());
        auto list = page->menu->listView();
        // Relies on the open list's subviews being its rows in order, so subview c.row is the row
        // tapped.
        host.driver().tapView(list->subviews().at(c.row));
        EXPECT_FALSE(page->menu->isOpen());
        ASSERT_EQ(listRequests().size(), 1u);
        EXPECT_EQ(lastQuery(c.field), c.value);
        EXPECT_EQ(lastQuery("pager.pageNumber"), "1");
        EXPECT_EQ(page->menu->titleOfColumn(c.column), c.title);
        EXPECT_EQ(rows(*page), 10);
        EXPECT_EQ(rowName(*page, 0), "项目1-1");
    }
}

TEST_F(ProductListTest, FiltersKeepEachOthersValuesAndTheBarShowsFirstTitlesAtStart) {
    serveList(host.service());
    auto page = openList();
    auto& bar = *page->menu;
    EXPECT_EQ(bar.numberOfColumns(), 3);
    EXPECT_EQ(bar.titleOfColumn(0), "全部类型");
    EXPECT_EQ(bar.titleOfColumn(1), "项目期限");
    EXPECT_EQ(bar.titleOfColumn(2), "默认排序");
    EXPECT_EQ(page->tableView->headerViewForSection(0), page->menu);

    // chooseRow skips the taps. Settling after each choice lets its load finish before the next,
    // so the last query carries all three values.
    bar.chooseRow({0, 1});
    host.settle();
    bar.chooseRow({1, 2});
    host.settle();
    bar.chooseRow({2, 1});
    host.settle();
    EXPECT_EQ(lastQuery("businessType"), "16");
    EXPECT_EQ(lastQuery("limitLevel"), "2");
    EXPECT_EQ(lastQuery("desc"), "1");
    // No choice here sets orderBy; it stays empty.
    EXPECT_EQ(lastQuery("orderBy"), "");

    // A tap on the backdrop closes a list without choosing.
    host.service().clearRequests();
    // "30-90天" is column 1's title after the choice of row 2, so tapping it opens that column.
    host.tap("30-90天");
    ASSERT_TRUE(bar.isOpen());
    host.driver().tapView(bar.backdropView());
    EXPECT_FALSE(bar.isOpen());
    EXPECT_TRUE(listRequests().empty());
}

TEST_F(ProductListTest, FooterShowsExactlyAfterAFullPageAndAnEmptyLaterPageKeepsTheRows) {
    // Page 1 is full and page 2 is empty.
    serveList(host.service(), /*lastFullPage=*/1, /*lastCount=*/0);
    auto page = openList();
    auto footer = page->pager.footer();
    EXPECT_EQ(rows(*page), 10);
    EXPECT_FALSE(footer->hidden());

    // The empty page 2 adds no rows, but it hides the footer. The next pull-up is then refused.
    ASSERT_TRUE(host.pullUp());
    EXPECT_EQ(lastQuery("pager.pageNumber"), "2");
    EXPECT_EQ(rows(*page), 10);
    EXPECT_TRUE(footer->hidden());
    EXPECT_FALSE(host.pullUp());

    // A short first page hides it at once.
    serveList(host.service(), /*lastFullPage=*/0, /*lastCount=*/9);
    host.pull();
    EXPECT_EQ(rows(*page), 9);
    EXPECT_TRUE(footer->hidden());
}

TEST_F(ProductListTest, AnEmptyFirstPageShowsTheBarOverAnEmptyTableWithoutNotice) {
    serveList(host.service(), 0, 0);
    auto page = openList();
    EXPECT_EQ(rows(*page), 0);
    EXPECT_EQ(page->tableView->headerViewForSection(0), page->menu);
    EXPECT_TRUE(host.showing("全部类型"));
    // An empty list shows no ReminderView; only the bar over an empty table.
    EXPECT_EQ(host.driver().findClass<ReminderView>(), nullptr);
    EXPECT_TRUE(page->pager.footer()->hidden());
}

TEST_F(ProductListTest, ChoosingAFilterOnPageThreeReplacesTheListWithPageOne) {
    // Five full pages, so two pull-ups reach page 3 with 30 rows.
    serveList(host.service(), 5);
    auto page = openList();
    host.pullUp();
    host.pullUp();
    EXPECT_EQ(page->pageNumber(), 3);
    EXPECT_EQ(rows(*page), 30);
    // Row 4 of the term column sends limitLevel "4". The list is replaced, not appended, so its
    // last row is "项目1-10".
    page->menu->chooseRow({1, 4});
    host.settle();
    EXPECT_EQ(lastQuery("pager.pageNumber"), "1");
    EXPECT_EQ(lastQuery("limitLevel"), "4");
    EXPECT_EQ(page->pageNumber(), 1);
    EXPECT_EQ(rows(*page), 10);
    EXPECT_EQ(rowName(*page, 9), "项目1-10");
}

TEST_F(ProductListTest, ARefusedPullShowsTheAlertOverAnEmptiedTable) {
    serveList(host.service());
    auto page = openList();
    ASSERT_EQ(rows(*page), 10);
    // A plain stub with a refused rcd replaces the paging handler for all later list requests.
    host.service().stub("GET", "/rest/borrow", R"({"rcd":"E0001","rmg":"系统繁忙,请稍后再试"})");
    host.pull();
    auto alert = host.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "系统繁忙,请稍后再试");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    // A refused pull empties the table rather than keeping the old rows, and the header stops
    // refreshing.
    EXPECT_EQ(rows(*page), 0);
    EXPECT_FALSE(page->pager.header()->isRefreshing());
    host.answer("确定");
    EXPECT_FALSE(host.alert());
}

TEST_F(ProductListTest, FailedOrRefusedLoadMoreKeepsRowsAndPageNumber) {
    serveList(host.service(), 3);
    auto page = openList();
    ASSERT_TRUE(host.pullUp());
    ASSERT_EQ(page->pageNumber(), 2);

    // An HTTP failure with a non-JSON body. The page number stays at 2 and no overlay is left
    // showing.
    host.service().stubRaw("GET", "/rest/borrow", 500, "text/plain", "down");
    ASSERT_TRUE(host.pullUp());
    EXPECT_EQ(page->pageNumber(), 2);
    EXPECT_EQ(rows(*page), 20);
    EXPECT_FALSE(page->pager.footer()->isRefreshing());
    EXPECT_FALSE(StatusOverlay::isVisible());

    host.service().stub("GET", "/rest/borrow", R"({"rcd":"E0001","rmg":"忙"})");
    ASSERT_TRUE(host.pullUp());
    // The refused load-more raises the alert, which is dismissed before checking that nothing
    // moved.
    host.answer("确定");
    EXPECT_EQ(page->pageNumber(), 2);
    EXPECT_EQ(rows(*page), 20);

    serveList(host.service(), 3);
    ASSERT_TRUE(host.pullUp());
    // The counter was not advanced by either bad answer, so the next pull-up asks for page 3.
    EXPECT_EQ(lastQuery("pager.pageNumber"), "3");
    EXPECT_EQ(rows(*page), 30);
    EXPECT_EQ(rowName(*page, 29), "项目3-10");
}

TEST_F(ProductListTest, AReloadOnAppearanceDropsALoadMoreStillOut) {
    serveList(host.service(), 3);
    auto page = openList();
    ASSERT_TRUE(host.pullUp());
    ASSERT_EQ(rows(*page), 20);
    // A load-more goes out, then the tab is left and shown again before it is answered.
    ASSERT_TRUE(host.pullUp({.settle = false}));
    EXPECT_TRUE(host.showing("正在加载更多的数据..."));
    host.tap("首页", {.settle = false});
    host.tap("产品列表", {.settle = false});
    ASSERT_EQ(host.top(), page);
    host.settle();
    auto loads = listRequests();
    // Earlier loads were not cleared, so only the last two requests are the pair in question.
    ASSERT_GE(loads.size(), 2u);
    // Both went out side by side (the service may see them in either order).
    std::vector<std::string> pages = {*loads[loads.size() - 2].queryField("pager.pageNumber"),
                                      *loads.back().queryField("pager.pageNumber")};
    std::sort(pages.begin(), pages.end());
    EXPECT_EQ(pages, (std::vector<std::string>{"1", "3"}));
    // Only page 1 survives. The page-3 answer arriving with it is dropped, and the footer returns
    // to its idle text.
    EXPECT_EQ(rows(*page), 10);
    EXPECT_EQ(rowName(*page, 0), "项目1-1");
    EXPECT_EQ(rowName(*page, 9), "项目1-10");
    EXPECT_EQ(page->pageNumber(), 1);
    EXPECT_TRUE(host.showing("点击或上拉加载更多"));
    EXPECT_FALSE(host.showing("正在加载更多的数据..."));

    // The next pull-up continues from page 1.
    ASSERT_TRUE(host.pullUp());
    // Paging resumes from the reload, not from the dropped page 3.
    EXPECT_EQ(lastQuery("pager.pageNumber"), "2");
}

// Three pages down, a project opened and left: the list comes back with page 1
// (fewer rows than the offset had reached) and shows its rows, not a blank page
// past their end.
TEST_F(ProductListTest, BackFromAProjectFarDownTheListShowsTheReloadedRows) {
    serveList(host.service(), 5);
    // The detail page's own requests go under "/rest/borrow/" and get an ok answer, so opening a
    // project does not stall.
    host.service().stubPrefix("GET", "/rest/borrow/", okJson());
    auto page = openList();
    ASSERT_TRUE(host.pullUp());
    ASSERT_TRUE(host.pullUp());
    ASSERT_EQ(rows(*page), 30);
    // "项目3-2" is row 21, far below where the 10 reloaded rows end.
    host.tap("项目3-2");
    ASSERT_TRUE(host.top<KT_ProductDetailViewController>()) << host.screen();
    host.back();
    ASSERT_EQ(host.top(), page);
    ASSERT_EQ(rows(*page), 10);

    auto& table = *page->tableView;
    // The largest valid scroll offset: content height plus bottom inset minus view height, clamped
    // at 0 when the content is shorter than the view. A small tolerance absorbs floating-point
    // error.
    const double end = std::max(0.0, table.contentSize().height + table.contentInset.bottom - table.bounds().height());
    EXPECT_LE(table.contentOffset().y, end + 0.01) << host.screen();
    const auto shown = table.indexPathsForVisibleRows();
    ASSERT_FALSE(shown.empty()) << host.screen();
    // Row 9 is the last of the reloaded rows, so the view sits on the real end of the list.
    EXPECT_EQ(shown.back().row, 9);
    // The rows are where the finger finds them.
    host.tap("项目1-9");
    auto detail = host.top<KT_ProductDetailViewController>();
    ASSERT_TRUE(detail) << host.screen();
    EXPECT_EQ(detail->idString, "109");
}

// The filter bar is the list's pinned header: with the rows scrolled under it
// (a project far down opened and left), it lies over them, and a finger on
// "全部类型" opens its menu.
TEST_F(ProductListTest, TheFilterBarLiesOverTheRowsScrolledUnderIt) {
    serveList(host.service(), 5);
    host.service().stubPrefix("GET", "/rest/borrow/", okJson());
    auto page = openList();
    ASSERT_TRUE(host.pullUp());
    ASSERT_TRUE(host.pullUp());
    host.tap("项目3-2");
    ASSERT_TRUE(host.top<KT_ProductDetailViewController>()) << host.screen();
    host.back();
    ASSERT_EQ(host.top(), page);
    // An offset greater than the bar's height means rows lie under the pinned bar, so the tap
    // below must reach the bar, not a row.
    ASSERT_GT(page->tableView->contentOffset().y, page->menu->frame().height()) << host.screen();
    host.tap("全部类型");
    EXPECT_TRUE(page->menu->isOpen()) << host.screen();
}

struct ProbeCase {
    const char* name;
    int status;
    const char* body;
    // The starting values are set before each case, so each case checks only what its own probe
    // answer changes.
    const char* select;  // "select" afterwards (it starts as "x")
    bool isLogin;        // the mark afterwards (it starts as true)
};

TEST_F(ProductListTest, ProbeAnswers) {
    serveList(host.service());
    // Only "U0000" writes "1" to Select and clears isLogin. Other codes, an HTTP failure and a
    // non-JSON body leave both alone.
    const ProbeCase cases[] = {
        {"session lost", 200, R"({"rcd":"U0000","rmg":"登录已失效"})", "1", false},
        {"logged in", 200, R"({"rcd":"R0001"})", "x", true},
        {"other code", 200, R"({"rcd":"E0001"})", "x", true},
        {"failure", 500, "oops", "x", true},
        {"not JSON", 200, "<html>", "x", true},
    };
    auto page = openList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.service().stubRaw("GET", "/rest/userCenter", c.status, "application/json", c.body);
        host.defaults().setObject("x", SessionKey::Select);
        page->isLogin = true;
        // Leaving and returning to the tab sends one probe, which meets this case's stub.
        host.tab(0L);
        host.tab(1);
        EXPECT_EQ(host.defaults().string(SessionKey::Select), c.select);
        EXPECT_EQ(page->isLogin, c.isLogin);
    }
    // Checks that something reaches the log during the probe cases.
    EXPECT_TRUE(host.logContains("+++++++++"));
}

TEST_F(ProductListTest, TappingARowOpensItsDetail) {
    serveList(host.service());
    auto page = openList();
    host.tap("项目1-2");
    auto detail = host.top<KT_ProductDetailViewController>();
    ASSERT_TRUE(detail) << host.screen();
    EXPECT_EQ(detail->idString, "102");
    EXPECT_EQ(detail->nameString, "项目1-2");
    EXPECT_EQ(detail->nibName(), "KT_ProductDetailViewController");
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed);
    // The detail page opens with an empty Mask.
    EXPECT_TRUE(detail->Mask.empty());

    // Back on the list: the bar has the list's look again.
    host.back();
    ASSERT_EQ(host.top(), page);
    auto bar = page->navigationController()->navigationBar();
    // The detail page may restyle the bar, so these checks run after coming back.
    EXPECT_EQ(bar->backgroundImage->name(), "Top_Article.png");
    EXPECT_EQ(bar->titleColor, Color::white());
    EXPECT_FALSE(bar->translucent);
}

// What a visible row shows: title, fire, rate, badge, term, minimum, ring.
std::vector<std::string> rowTexts(KT_ProductListViewController& page, long row) {
    // A row that is off screen, or not a product cell, yields {"no row"}, so the comparison fails
    // with a readable value instead of crashing.
    auto cell = std::dynamic_pointer_cast<KT_ProductListTableViewCell>(page.tableView->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
    if (!cell) return {"no row"};
    return {cell->name->currentTitle(),
            cell->fireImageView->hidden() ? "-" : "fire",
            cell->scheduleLabel->text(),
            cell->jiaImage->hidden() ? "-" : cell->jiashouyiLabel->text(),
            cell->qxLabel->text(),
            cell->yuanLabel->text(),
            format("%@ %@ %.2f", cell->closeLabel->text(), cell->closedIndicator->arcColor.describe(),
                   cell->closedIndicator->progress())};
}

// Pulls bring the page again with one project changed in all it shows and one sent
// with the same values in other kinds: each row shows its project as sent.
TEST_F(ProductListTest, APullShowsEachRowsProjectAsSentAgain) {
    // Entries given in first replace the leading products. The rest are default products with ids
    // 101 onward and names "项目1-n", with no rmg sent.
    auto answer = [](const std::vector<Value>& first) {
        Value list = Value::array();
        for (size_t i = 0; i < 10; ++i)
            list.append(i < first.size() ? first[i] : product(101 + (long)i, format("项目1-%zu", i + 1)));
        return Value::object({{"rcd", "R0001"}, {"borrowItemList", list}}).toJson();
    };
    const std::vector<std::string> usual1 = {"项目1-1", "-", "9.00", "1.00%", "90天", "100元", "50% rgb(255,127,0) 0.50"};
    const std::vector<std::string> usual2 = {"项目1-2", "-", "9.00", "1.00%", "90天", "100元", "50% rgb(255,127,0) 0.50"};

    host.service().stub("GET", "/rest/borrow", answer({}));
    auto page = openList();
    EXPECT_EQ(rowTexts(*page, 0), usual1);
    EXPECT_EQ(rowTexts(*page, 1), usual2);

    // The first project changes everything shown: type "16" shows the fire, awardApr "0" hides the
    // badge, and schedule 100 turns the ring grey and full. The second sends the usual values with
    // numbers and strings swapped, yet its row reads exactly as usual2.
    host.service().stub("GET", "/rest/borrow",
                        answer({Value::object({{"id", 101}, {"name", "新项目"}, {"type", "16"}, {"baseApr", "12.5"},
                                               {"awardApr", "0"}, {"timeLimit", "360"}, {"lowestAccount", 1000},
                                               {"schedule", 100}}),
                                Value::object({{"id", 102}, {"name", "项目1-2"}, {"type", 2}, {"baseApr", 9},
                                               {"awardApr", 1.0}, {"timeLimit", "90"}, {"lowestAccount", 100},
                                               {"schedule", "50"}})}));
    host.pull();
    EXPECT_EQ(rowTexts(*page, 0),
              (std::vector<std::string>{"新项目", "fire", "12.50", "-", "360天", "1000元", "100% rgb(181,181,181) 1.00"}));
    EXPECT_EQ(rowTexts(*page, 1), usual2);

    // The original page again. Row 0 must drop the fire, badge change and grey ring, showing that
    // a cell does not keep its previous project's look.
    host.service().stub("GET", "/rest/borrow", answer({}));
    host.pull();
    EXPECT_EQ(rowTexts(*page, 0), usual1);
    EXPECT_EQ(rowTexts(*page, 1), usual2);
}

TEST_F(ProductListTest, LooseAnswersNeverCrashAndRowsWithoutIdOpenNothing) {
    // Non-object entries and an object with unparsable fields sit beside one object that has no
    // id.
    host.service().stub("GET", "/rest/borrow",
                        R"({"rcd":"R0001","borrowItemList":[null,"x",{"name":null,"schedule":null,"baseApr":"abc"},
                            {"name":"无编号项目","timeLimit":null,"lowestAccount":null}]})");
    auto page = openList();
    // Two rows come from the four entries: the two objects, and neither of the non-object entries.
    EXPECT_EQ(rows(*page), 2);
    // A row without an id opens nothing; the list stays on top.
    host.tap("无编号项目");
    EXPECT_EQ(host.top(), page);
    auto cell = std::dynamic_pointer_cast<KT_ProductListTableViewCell>(page->tableView->cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
    ASSERT_TRUE(cell);
    // Null term and minimum leave only the unit text.
    EXPECT_EQ(cell->qxLabel->text(), "天");
    EXPECT_EQ(cell->yuanLabel->text(), "元");

    // A null list, an object in place of a list, no list, a top-level array and null codes. Each
    // empties the table, and any alert raised is dismissed before the next body.
    for (const char* body : {R"({"rcd":"R0001","borrowItemList":null})", R"({"rcd":"R0001","borrowItemList":{"a":1}})",
                             R"({"rcd":"R0001"})", R"([1,2])", R"({"rcd":null,"rmg":null})"}) {
        SCOPED_TRACE(body);
        host.service().stub("GET", "/rest/borrow", body);
        host.pull();
        if (host.alert()) host.answer("确定");
        EXPECT_EQ(rows(*page), 0);
    }
}

}  // namespace
