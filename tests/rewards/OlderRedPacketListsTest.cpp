// The older red-packet list (states chosen from the drop-down panel under the
// navigation bar) and the red-packet ledger: requests, paging, rows, the empty
// notice, failures, and what the list leaves on the shared navigation bar.
#include <gtest/gtest.h>

#include <ctime>
#include <map>

#include "TestDates.h"
#include "TestHost.h"
#include "components/DropDownPanel.h"
#include "foundation/Format.h"
#include "foundation/Text.h"
#include "rewards/MyRedPackerCheckDetailCell2.h"
#include "rewards/MyRedPackerCheckDetailViewController.h"
#include "rewards/MyRedPackerToRedPackerCell.h"
#include "rewards/MyRedPackerToRedPackerViewController.h"
#include "ui/ReminderView.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

namespace {

// Tests the older red-packet list page and the red-packet ledger page against a fake service. The
// List and Ledger fixtures each log in, stub their endpoint, show a plain first page and push the
// page under test over it, then settle the host so the first load has been answered before any
// test looks. packets and entries build the JSON bodies the stubs return, numbering records from a
// chosen first number so that a later page carries records distinct from the first. List answers
// through a map the tests may change between loads, so a pull or load-more picks up the new
// answer; Ledger takes one stub that tests replace directly.
std::string packets(int count, int status, int firstNo = 1) {
    std::string items;
    // Numbers run from firstNo up to but not including firstNo + count: packets(1, 0, 5) gives the
    // single record HB5 with money "15", and a count of 0 gives an empty array. concat adds a
    // comma only once items already holds a record, so the array never starts with one.
    for (int i = firstNo; i < firstNo + count; ++i)
        items += text::concat(items.empty() ? "" : ",",
                 format(R"({"hbNo":"HB%d","money":"%d","status":%d,"overDays":"5","sourceString":"来源%d","endTime":1769817600000})", i,
                        10 + i, status, i));
    return okJson(R"("userHongbaoItem":[)" + items + "]");
}

// The list pushed over a first page; answers by state ("Status") and page.
struct List {
    // With the default empty map every request falls through to two generated packets whose status
    // matches the state asked for.
    explicit List(std::map<std::string, std::string> byState = {}) : answers(std::move(byState)) {
        host.logIn();
        // An answer is looked up first under "state/page", then under the state alone. For
        // example, a load-more on state 0 with {"0", ...} and {"0/2", ...} in the map gets the
        // "0/2" body, while with only "0" present page 2 gets the same body as page 1.
        host.service().stubHandler("GET", "/rest/hbList", [this](const FakeService::Request& r) {
            std::string key = r.queryField("Status").value_or("?") + "/" + r.queryField("pager.pageNumber").value_or("?");
            auto it = answers.find(key);
            if (it == answers.end()) it = answers.find(r.queryField("Status").value_or("?"));
            // atoi turns the requested Status into the generated records' status, so a switch to
            // state 2 gets rows with status 2. A request without Status gets status 0 here but
            // looks up "?" above.
            return FakeService::json(it != answers.end() ? it->second : packets(2, std::atoi(r.queryField("Status").value_or("0").c_str())));
        });
        // Pushing over a plain first page puts the page second in the stack, so back and swipe
        // back have a page to return to.
        host.showPage(make<ViewController>());
        page = make<MyRedPackerToRedPackerViewController>();
        nav()->pushViewController(page, true);
        // Lets the push animation and the first list request finish, so the tests start from a
        // loaded first page.
        host.settle();
    }
    std::shared_ptr<NavigationController> nav() { return host.top()->navigationController(); }
    long rows() { return page->tableView()->numberOfRowsInSection(0); }
    std::shared_ptr<MyRedPackerToRedPackerCell> row(long r) {
        // The row is scrolled into place before its cell is fetched. The cast yields null if the
        // table hands back another cell class, which callers check with ASSERT_TRUE.
        page->tableView()->scrollToRowAtIndexPath(IndexPath::forRow(r, 0), TableViewScrollPosition::None);
        return std::dynamic_pointer_cast<MyRedPackerToRedPackerCell>(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(r, 0)));
    }
    std::shared_ptr<DropDownPanelMenuCell> menuRow(long r) {
        // The menu has three rows and is not scrolled first, so this is only used while the panel
        // is open.
        return std::dynamic_pointer_cast<DropDownPanelMenuCell>(page->menuTableView()->cellForRowAtIndexPath(IndexPath::forRow(r, 0)));
    }
    // A person's choice of a menu row: open the panel, tap the row.
    void choose(long r) {
        // Opens the panel only when it has not been made yet or is closed, because a tap on the
        // title while it is open closes it instead.
        if (!page->dropdownView || !page->dropdownView->isOpen()) host.tap(page->titleButton->currentTitle());
        // A failed ASSERT here returns from choose early, before the settle, and fails the calling
        // test.
        ASSERT_TRUE(page->menuTableView()->tapRow(IndexPath::forRow(r, 0)));
        host.settle();
    }
    // Tests compare this raw query string with rfind(prefix, 0) == 0, which checks only how it
    // starts, including the order of its fields.
    std::string lastQuery() { return host.service().lastRequest("/rest/hbList")->query; }
    bool noticeShows() { return page->pager.emptyNotice().isShowing(); }
    TestHost host;
    std::map<std::string, std::string> answers;
    std::shared_ptr<MyRedPackerToRedPackerViewController> page;
};

// Each generated entry has signFlg 1, a money value equal to its number and hbNo "HB" plus that
// number; entries(2, 7) gives HB7 and HB8.
std::string entries(int count, int first = 1) {
    std::string items;
    for (int i = first; i < first + count; ++i)
        items += text::concat(items.empty() ? "" : ",",
                 format(R"({"typeShow":"投资使用%d","money":"%d","signFlg":1,"hbNo":"HB%d","createDate":1765929600000,"type":"2","ableAwardMoney":"0"})",
                        i, i, i));
    return okJson(R"("userHongbaoList":[)" + items + "]");
}

// Unlike List, the first answer is one fixed body, entries(2) by default, and later pages come
// from restubbing the service.
struct Ledger {
    explicit Ledger(const std::string& first = entries(2)) {
        host.logIn();
        host.service().stub("GET", "/rest/hongbaoList", first);
        host.showPage(make<ViewController>());
        page = make<MyRedPackerCheckDetailViewController>();
        host.top()->navigationController()->pushViewController(page, true);
        host.settle();
    }
    long rows() { return page->tableView()->numberOfRowsInSection(0); }
    std::shared_ptr<MyRedPackerCheckDetailCell2> row(long r) {
        return std::dynamic_pointer_cast<MyRedPackerCheckDetailCell2>(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(r, 0)));
    }
    TestHost host;
    std::shared_ptr<MyRedPackerCheckDetailViewController> page;
};

}  // namespace

// ---- the red-packet list

TEST(OlderRedPacketList, OpensOnTheUnusedStateAndAsksForItsFirstPage) {
    List l;
    auto request = l.host.service().lastRequest("/rest/hbList");
    ASSERT_TRUE(request);
    // A starts-with check that also fixes the field order: Status, then page number, then token.
    EXPECT_EQ(request->query.rfind("Status=0&pager.pageNumber=1&token=", 0), 0u) << request->query;
    EXPECT_FALSE(request->queryField("pageSize"));
    EXPECT_EQ(l.page->titleButton->currentTitle(), "我的红包-未使用");
    EXPECT_EQ(l.page->markStr, "我的红包-未使用");
    EXPECT_EQ(l.page->currentTypeIndex, 0);
    EXPECT_EQ(l.rows(), 2);
    EXPECT_EQ(l.page->tableView()->separatorStyle, TableViewCellSeparatorStyle::None);
    EXPECT_EQ(l.page->heightForRowAtIndexPath(*l.page->tableView(), IndexPath::forRow(0, 0)), 80);
    EXPECT_EQ(l.page->heightForFooterInSection(*l.page->tableView(), 0), 64);
    // Tapping a row does nothing.
    ASSERT_TRUE(l.page->tableView()->tapRow(IndexPath::forRow(0, 0)));
    EXPECT_EQ(l.host.top(), l.page);
}

TEST(OlderRedPacketList, AChoiceSwitchesOnceThePanelHasClosed) {
    List l;
    l.host.tap("我的红包-未使用");
    auto panel = l.page->dropdownView;
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(panel->superview(), l.page->view());
    // It drops from the foot of the bar: the page's view starts there already.
    EXPECT_EQ(panel->frame(), l.page->view()->bounds());
    EXPECT_EQ(panel->frameInRoot(), Rect(0, 64, Screen::width(), Screen::height() - 64));
    auto menu = l.page->menuTableView();
    EXPECT_EQ(menu->tag(), 500);
    EXPECT_EQ(menu->superview(), panel);
    EXPECT_EQ(menu->frame(), Rect(50, 0, Screen::width() - 100, 120));

    // The count is taken before the choice so later checks count only the requests the choice
    // causes.
    const size_t asked = l.host.service().count("/rest/hbList");
    l.choose(2);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(l.host.service().count("/rest/hbList"), asked);  // not yet: the panel is closing
    EXPECT_EQ(l.page->titleButton->currentTitle(), "我的红包-未使用");
    // After half the close animation nothing has been requested and the panel is still attached.
    l.host.advance(panel->animationTime() / 2);
    EXPECT_EQ(l.host.service().count("/rest/hbList"), asked);
    EXPECT_TRUE(panel->superview());
    // The extra millisecond carries time past the end of the animation; only then is the panel
    // removed and exactly one request for state 2, page 1 sent.
    l.host.advance(panel->animationTime() / 2 + 0.001);
    EXPECT_FALSE(panel->superview());
    EXPECT_EQ(l.host.service().count("/rest/hbList"), asked + 1);
    EXPECT_EQ(l.lastQuery().rfind("Status=2&pager.pageNumber=1&", 0), 0u);
    EXPECT_EQ(l.page->titleButton->currentTitle(), "我的红包-已过期");
    EXPECT_EQ(l.page->markStr, "我的红包-已过期");
    // The fixture generated status 2 records for this state, so the first row shows the expired
    // text.
    EXPECT_EQ(l.row(0)->pastDueLabel->text(), "已过期");

    // The state already shown is loaded again from page 1.
    l.choose(2);
    // Choosing the state already shown still sends a new first-page request once the close has run
    // its full time.
    l.host.advance(panel->animationTime());
    EXPECT_EQ(l.host.service().count("/rest/hbList"), asked + 2);
    EXPECT_EQ(l.lastQuery().rfind("Status=2&pager.pageNumber=1&", 0), 0u);
}

// In a stack of its own, under a see-through bar, the menu drops from the bar's foot too.
TEST(OlderRedPacketList, UnderASeeThroughBarTheMenuDropsFromItsFoot) {
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/hbList", packets(2, 0));
    auto nav = make<NavigationController>();
    nav->navigationBar()->translucent = true;
    nav->setViewControllers({make<ViewController>()}, false);
    host.showPage(nav, false);
    auto page = make<MyRedPackerToRedPackerViewController>();
    nav->pushViewController(page, true);
    host.settle();
    // Guards the premise: if the bar were opaque this test would not cover the see-through case.
    ASSERT_FALSE(nav->navigationBar()->isOpaque());
    host.tap("我的红包-未使用");
    ASSERT_TRUE(page->dropdownView);
    // The panel spans from the bar's lower edge down to the bottom of the window.
    EXPECT_EQ(page->dropdownView->frameInRoot().minY(), nav->navigationBar()->frameInRoot().maxY());
    EXPECT_EQ(page->dropdownView->frameInRoot().maxY(), host.window()->bounds().maxY());
}

TEST(OlderRedPacketList, TheTitleOpensAndClosesTheMenuWhichMarksOneState) {
    List l;
    l.host.tap("我的红包-未使用");
    ASSERT_TRUE(l.page->dropdownView->isOpen());
    // Each of the three menu rows carries the matching typeNames entry, and only row 0, the state
    // on screen, is marked.
    for (long r = 0; r < 3; ++r) {
        auto cell = l.menuRow(r);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->label->text(), l.page->typeNames[(size_t)r]);
        EXPECT_EQ(cell->marked(), r == 0) << r;
    }
    l.host.tap("我的红包-未使用");  // the title again: the panel closes
    EXPECT_FALSE(l.page->dropdownView->isOpen());
    // One second of host time lets the close finish, after which the panel is detached from the
    // view.
    l.host.advance(1);
    EXPECT_FALSE(l.page->dropdownView->superview());
    // A tap on the backdrop closes it too, choosing nothing.
    const size_t asked = l.host.service().count("/rest/hbList");
    l.host.tap("我的红包-未使用");
    // A tap on the panel view itself is a tap on the backdrop around the menu.
    l.host.driver().tapView(l.page->dropdownView);
    EXPECT_FALSE(l.page->dropdownView->isOpen());
    l.host.advance(1);
    EXPECT_EQ(l.host.service().count("/rest/hbList"), asked);

    // After switching to row 1 and reopening under the new title, exactly one row is marked, and
    // it is row 1.
    l.choose(1);
    l.host.advance(1);
    l.host.tap("我的红包-已使用");
    int marked = 0;
    for (long r = 0; r < 3; ++r) marked += l.menuRow(r)->marked() ? 1 : 0;
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(l.menuRow(1)->marked());
}

TEST(OlderRedPacketList, FourRecordsOfferTheNextPageThreeDoNot) {
    // Page 1 of state 0 has four records and page 2 has one, HB5, so a load-more brings the rows
    // to five and then hides the footer.
    List four({{"0", packets(4, 0)}, {"0/2", packets(1, 0, 5)}});
    EXPECT_FALSE(four.page->refreshFooter()->hidden());
    ASSERT_TRUE(four.host.pullUp());
    EXPECT_EQ(four.lastQuery().rfind("Status=0&pager.pageNumber=2&", 0), 0u);
    EXPECT_EQ(four.rows(), 5);
    EXPECT_TRUE(four.page->refreshFooter()->hidden());

    // A first page of three leaves the footer hidden from the start.
    List three({{"0", packets(3, 0)}});
    EXPECT_TRUE(three.page->refreshFooter()->hidden());
}

TEST(OlderRedPacketList, AnEmptyFirstPageShowsTheNoticeAnEmptyLaterPageKeepsTheRows) {
    List empty({{"0", packets(0, 0)}});
    ASSERT_TRUE(empty.noticeShows());
    EXPECT_EQ(empty.page->pager.emptyNotice().reminderView()->contentString(), "暂时没有红包数据!!!");
    // The list stays under the notice and can still be pulled.
    EXPECT_EQ(empty.page->tableView()->superview(), empty.page->view());
    // The map is changed before the pull, so the reload answers with two records and the notice
    // goes.
    empty.answers["0"] = packets(2, 0);
    ASSERT_TRUE(empty.host.pull());
    EXPECT_FALSE(empty.noticeShows());
    EXPECT_EQ(empty.rows(), 2);

    // Page 2 answers with no list at all; the four rows stay, no notice appears and the footer
    // hides.
    List later({{"0", packets(4, 0)}, {"0/2", okJson()}});
    ASSERT_TRUE(later.host.pullUp());
    EXPECT_EQ(later.rows(), 4);
    EXPECT_FALSE(later.noticeShows());
    EXPECT_TRUE(later.page->refreshFooter()->hidden());
}

TEST(OlderRedPacketList, ARowShowsItsRecord) {
    struct Case { const char* status; const char* shown; };
    // %@ puts each case into the JSON as written, so "\"0\"" arrives as a JSON string and "null"
    // as a JSON null; both show the days-left text like the number 0. Money is a number here, 20,
    // and still shows as "20".
    for (Case k : {Case{"2", "已过期"}, Case{"1", "已使用"}, Case{"0", "5天后过期"}, Case{"\"0\"", "5天后过期"},
                   Case{"null", "5天后过期"}}) {
        SCOPED_TRACE(k.status);
        List l({{"0", okJson(format(R"("userHongbaoItem":[{"hbNo":"HB7","money":20,"status":%@,"overDays":5,"sourceString":"注册红包","endTime":1769817600000}])",
                                     k.status))}});
        auto row = l.row(0);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->pastDueLabel->text(), k.shown);
        EXPECT_EQ(row->hbNoLabel->text(), "HB7");
        EXPECT_EQ(row->sourceStringLabel->text(), "注册红包");
        EXPECT_EQ(row->MoneyLabel->text(), "20");
    }
}

TEST(OlderRedPacketList, TheExpiryDateIsTheLocalDayWhateverTheTime) {
    // Midnight, midday and one second before the next midnight, all in local time, must each show
    // the same calendar date.
    for (double millis : {localMillis(2016, 1, 1, 0, 0, 0), localMillis(2016, 1, 1, 12, 30, 0), localMillis(2016, 1, 1, 23, 59, 59)}) {
        List l({{"0", okJson(format(R"("userHongbaoItem":[{"hbNo":1,"status":0,"endTime":%.0f}])", millis))}});
        EXPECT_EQ(l.row(0)->endTimeLabel->text(), "2016-01-01");
    }
}

TEST(OlderRedPacketList, MissingAndWrongKindValuesDoNotBreakTheRow) {
    // The list holds a record of nulls with a non-numeric status, a bare number and an empty
    // object; all three still get a row.
    List l({{"0", okJson(R"("userHongbaoItem":[{"hbNo":null,"endTime":null,"status":"x"},7,{}])")}});
    EXPECT_EQ(l.rows(), 3);
    auto row = l.row(0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->hbNoLabel->text(), "");
    EXPECT_EQ(row->endTimeLabel->text(), "");  // no 1970
    // Pins the exact texts shown when overDays and money are absent from the record.
    EXPECT_EQ(row->pastDueLabel->text(), "(null)天后过期");
    EXPECT_EQ(row->MoneyLabel->text(), "(null)");
    EXPECT_TRUE(l.row(1));
    // An answer without the list is a page without records.
    List none({{"0", okJson()}});
    EXPECT_TRUE(none.noticeShows());
}

TEST(OlderRedPacketList, AFailedLoadSaysSoAndKeepsWhatShows) {
    List l({{"0", packets(4, 0)}});
    // From here every list request fails with a plain-text 503, so the later load-more fails as
    // well.
    l.host.service().stubRaw("GET", "/rest/hbList", 503, "text/plain", "down");
    ASSERT_TRUE(l.host.pullUp());
    auto alert = l.host.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "加载错误");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"确定"});
    l.host.answer("确定");
    EXPECT_EQ(l.rows(), 4);
    EXPECT_FALSE(l.page->refreshHeader()->isRefreshing());
    EXPECT_FALSE(l.page->refreshFooter()->isRefreshing());
    // The page number stays at 1 after the failed load, so the retry below asks for page 2 again.
    EXPECT_EQ(l.page->pageNumber(), 1);  // the next load-more asks for page 2 again
    ASSERT_TRUE(l.host.pullUp());
    l.host.answer("确定");
    EXPECT_EQ(l.lastQuery().rfind("Status=0&pager.pageNumber=2&", 0), 0u);
}

TEST(OlderRedPacketList, AFailedSwitchGoesBackToTheStateOnScreen) {
    List l({{"0", packets(4, 0)}});
    l.host.service().stubRaw("GET", "/rest/hbList", 503, "text/plain", "down");
    // The switch to row 1 is sent and fails; the title, markStr and currentTypeIndex still name
    // state 0, matching the rows on screen.
    l.choose(1);
    l.host.advance(1);
    ASSERT_TRUE(l.host.alert());
    l.host.answer("确定");
    EXPECT_EQ(l.lastQuery().rfind("Status=1&pager.pageNumber=1&", 0), 0u);
    // The unused red packets are still on screen, under their own title.
    EXPECT_EQ(l.rows(), 4);
    EXPECT_EQ(l.page->titleButton->currentTitle(), "我的红包-未使用");
    EXPECT_EQ(l.page->markStr, "我的红包-未使用");
    EXPECT_EQ(l.page->currentTypeIndex, 0);
    // So a load-more continues the unused list.
    l.host.service().clearStubs();
    l.host.service().stub("GET", "/rest/hbList", packets(1, 0, 5));
    ASSERT_TRUE(l.host.pullUp());
    EXPECT_EQ(l.lastQuery().rfind("Status=0&pager.pageNumber=2&", 0), 0u);
    EXPECT_EQ(l.rows(), 5);
}

TEST(OlderRedPacketList, AnAnswerWhileThePanelIsOpenLeavesThePanel) {
    List l({{"0", packets(0, 0)}});
    // The list is pulled, and the panel opened while the load is out.
    l.answers["0"] = packets(2, 0);
    // The pull starts but is not settled, so the header shows its refreshing text while the answer
    // is outstanding.
    ASSERT_TRUE(l.host.pull({.settle = false}));
    ASSERT_TRUE(l.host.showing("正在刷新数据中..."));
    // The title is tapped without settling, so the panel opens while the load is still out.
    l.host.tap("我的红包-未使用", {.settle = false});
    ASSERT_TRUE(l.page->dropdownView->isOpen());
    EXPECT_EQ(l.rows(), 0);  // the answer is still to come
    // Once the answer lands the rows change, but the panel stays open and remains the view's last
    // subview, above the reloaded table.
    l.host.settle();
    EXPECT_TRUE(l.host.showing("下拉可以刷新"));
    EXPECT_EQ(l.rows(), 2);
    EXPECT_TRUE(l.page->dropdownView->isOpen());
    EXPECT_EQ(l.page->dropdownView->superview(), l.page->view());
    EXPECT_EQ(l.page->view()->subviews().back(), l.page->dropdownView);
    l.choose(1);
    l.host.advance(1);
    EXPECT_EQ(l.page->markStr, "我的红包-已使用");
}

TEST(OlderRedPacketList, TheBarLineAndThePanelGoWhenThePageLeaves) {
    // Runs once leaving by the back button and once by swipe back; both must clean up the same
    // way.
    for (bool swipe : {false, true}) {
        SCOPED_TRACE(swipe ? "swipe back" : "back button");
        List l;
        auto bar = l.nav()->navigationBar();
        auto line = l.page->navigationLine;
        ASSERT_TRUE(line);
        EXPECT_EQ(line->superview(), bar);
        EXPECT_EQ(bar->subviews().back(), line);
        // The line is the bar's topmost subview, 2 high, along the bar's lower edge and across its
        // full width.
        EXPECT_EQ(line->frame(), Rect(0, bar->bounds().height() - 2, bar->bounds().width(), 2));
        l.host.tap("我的红包-未使用");
        ASSERT_TRUE(l.page->dropdownView->isOpen());
        if (swipe) ASSERT_TRUE(l.host.swipeBack());
        else l.host.back();
        EXPECT_NE(l.host.top(), l.page);
        // After leaving, the line is gone from the bar and the panel is closed and detached, even
        // though it was open when the page left.
        EXPECT_FALSE(line->superview());
        EXPECT_FALSE(l.page->dropdownView->isOpen());
        EXPECT_FALSE(l.page->dropdownView->superview());
        for (auto& v : bar->subviews()) EXPECT_NE(v, line);
    }
}

// ---- the ledger

TEST(OlderRedPacketLedger, OpensOnPageOneNewestFirst) {
    Ledger l;
    auto request = l.host.service().lastRequest("/rest/hongbaoList");
    ASSERT_TRUE(request);
    // A starts-with check that fixes the order: page number, the create_date ordering newest
    // first, then token.
    EXPECT_EQ(request->query.rfind("pager.pageNumber=1&orderBy=create_date&orderSort=DESC&token=", 0), 0u) << request->query;
    EXPECT_EQ(l.page->navigationItem().title, "红包明细");
    EXPECT_EQ(l.rows(), 2);
    // dic holds the parsed answer; its list has as many entries as the table has rows.
    EXPECT_EQ(l.page->dic["userHongbaoList"].size(), 2u);
    EXPECT_EQ(l.page->heightForFooterInSection(*l.page->tableView(), 0), 70);
    EXPECT_FALSE(l.host.alert());
}

TEST(OlderRedPacketLedger, SixEntriesOfferTheNextPageFiveDoNot) {
    // Six entries on the first page show the footer; page 2 adds HB7 and HB8 for eight rows and
    // hides it, while a first page of five never shows it.
    Ledger six(entries(6));
    EXPECT_FALSE(six.page->refreshFooter()->hidden());
    six.host.service().stub("GET", "/rest/hongbaoList", entries(2, 7));
    ASSERT_TRUE(six.host.pullUp());
    EXPECT_EQ(six.host.service().lastRequest("/rest/hongbaoList")->queryField("pager.pageNumber"), "2");
    EXPECT_EQ(six.rows(), 8);
    EXPECT_TRUE(six.page->refreshFooter()->hidden());

    Ledger five(entries(5));
    EXPECT_TRUE(five.page->refreshFooter()->hidden());
}

TEST(OlderRedPacketLedger, EmptyPages) {
    Ledger empty(okJson(R"("userHongbaoList":[])"));
    // An empty first page shows the ledger's own notice text.
    ASSERT_TRUE(empty.page->pager.emptyNotice().isShowing());
    EXPECT_EQ(empty.page->pager.emptyNotice().reminderView()->contentString(), "红包详情页面暂时没有数据!");

    Ledger later(entries(6));
    // An empty later page leaves the six rows in place and shows no notice.
    later.host.service().stub("GET", "/rest/hongbaoList", okJson(R"("userHongbaoList":[])"));
    ASSERT_TRUE(later.host.pullUp());
    EXPECT_EQ(later.rows(), 6);
    EXPECT_FALSE(later.page->pager.emptyNotice().isShowing());
}

TEST(OlderRedPacketLedger, TheAmountCarriesTheDirection) {
    struct Case { const char* signFlg; const char* shown; };
    // A signFlg of 1, 2 or the string "1" shows a plus sign; 0, -1 or null shows a minus sign.
    for (Case k : {Case{"1", "+10"}, Case{"2", "+10"}, Case{"\"1\"", "+10"}, Case{"0", "-10"}, Case{"-1", "-10"}, Case{"null", "-10"}}) {
        SCOPED_TRACE(k.signFlg);
        Ledger l(okJson(format(R"("userHongbaoList":[{"typeShow":"注册红包","money":"10","signFlg":%@,"createDate":1765929600000}])", k.signFlg)));
        EXPECT_EQ(l.row(0)->moneyRewardLabel()->text(), k.shown);
    }
}

TEST(OlderRedPacketLedger, ARowShowsKindTimeAndNumber) {
    const double at = localMillis(2016, 1, 1, 8, 30, 5);
    Ledger l(okJson(format(R"("userHongbaoList":[{"typeShow":"注册红包","money":"10","signFlg":1,"hbNo":"HB9","createDate":%.0f},)"
                           R"({"typeShow":"投资使用","money":"10","signFlg":0,"createDate":null},{"hbNo":null}])",
                           at)));
    auto first = l.row(0);
    EXPECT_EQ(first->titleLabel()->text(), "注册红包");
    // createDate is built from a local time, so the label shows that same local date and time to
    // the second.
    EXPECT_EQ(first->rechargeDateLabel()->text(), "2016-01-01 08:30:05");
    EXPECT_EQ(first->hbNoLabel()->text(), "红包编号:\tHB9");
    auto second = l.row(1);
    // A record with a null createDate gets an empty date label, and a missing or null hbNo gets
    // the fixed empty-number text.
    EXPECT_EQ(second->hbNoLabel()->text(), "红包编号为空!");
    EXPECT_EQ(second->rechargeDateLabel()->text(), "");
    EXPECT_EQ(l.row(2)->hbNoLabel()->text(), "红包编号为空!");
    // A reused row shows the new record only.
    first->setCheckDetailModel(MyRedPackerCheckDetailModel::initWithDictionary(Value::object({{"money", "3"}})));
    EXPECT_EQ(first->titleLabel()->text(), "");
    EXPECT_EQ(first->rechargeDateLabel()->text(), "");
    EXPECT_EQ(first->hbNoLabel()->text(), "红包编号为空!");
}

TEST(OlderRedPacketLedger, AFailedLoadSaysNothingAndKeepsTheRows) {
    Ledger l(entries(6));
    // Unlike the red-packet list, a failed ledger load shows no alert; the rows stay, both refresh
    // controls stop and the page number stays at 1.
    l.host.service().stubRaw("GET", "/rest/hongbaoList", 503, "text/plain", "down");
    ASSERT_TRUE(l.host.pullUp());
    EXPECT_FALSE(l.host.alert());
    EXPECT_EQ(l.rows(), 6);
    EXPECT_FALSE(l.page->refreshFooter()->isRefreshing());
    EXPECT_EQ(l.page->pageNumber(), 1);
    ASSERT_TRUE(l.host.pull());
    EXPECT_EQ(l.rows(), 6);
    EXPECT_FALSE(l.page->refreshHeader()->isRefreshing());
}
