// The fund, top-up, withdrawal, repayment and own-investment lists.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "TestHost.h"
#include "WalletTestSupport.h"
#include "components/RefreshControl.h"
#include "components/StatusOverlay.h"
#include "ui/ReminderView.h"
#include "uikit/NavigationController.h"
#include "wallet/KT_HuiKuanController.h"
#include "wallet/KT_MoneyRecordController.h"
#include "wallet/KT_TixianRecordController.h"
#include "wallet/KT_TouziDetailViewController.h"

namespace {

// Every query below is expected to end in "token=" plus this value after a plain host.logIn(), so
// the assertions also check which token that login leaves behind.
const char* const kToken = "T0KEN-abc123";

// n items of a list, each named by `nameKey` as prefix + its number.
std::string items(int n, const std::string& nameKey, const std::string& prefix, int from = 1) {
    // Builds a JSON array of n records. For example, items(2, "typeShow", "充值") holds ids 1 and 2
    // named "充值1" and "充值2". With from = 11, the ids and names run on from 11. Each record carries
    // the same money, sign, status and createDate.
    std::string out = "[";
    for (int i = 0; i < n; ++i) {
        // The comma goes before every item except the first. So n = 0 gives "[]", which is the
        // empty list several tests send.
        if (i) out += ",";
        // The id and the name share one number, from + i. A later page built with a raised `from`
        // therefore keeps counting where the first page stopped, and its rows can be told apart by
        // title.
        out += R"({"id":)" + std::to_string(from + i) + R"(,")" + nameKey + R"(":")" + prefix + std::to_string(from + i) +
               R"(","money":"10.00","sign":1,"status":1,"createDate":1765497600000})";
    }
    return out + "]";
}

// Puts the array under `key`, the member that the list page reads. Each page uses its own key:
// userAccDetailList, userRechargesList, userCashList, userRepaymentList, userTenderList.
std::string listAnswer(const std::string& key, int n, const std::string& nameKey, const std::string& prefix, int from = 1) {
    return okJson("\"" + key + "\":" + items(n, nameKey, prefix, from));
}

// Counts only direct subviews that are ReminderView instances. This lets a test prove that a
// repeated empty answer does not stack a second notice on the page's view.
size_t noticesOn(const std::shared_ptr<View>& view) {
    size_t n = 0;
    for (auto& v : view->subviews())
        if (std::dynamic_pointer_cast<ReminderView>(v)) ++n;
    return n;
}

// A footer that is absent counts as not shown, and so does one that is present but hidden. Either
// way no further page is offered.
bool footerShows(const Pager& pager) { return pager.footer() && !pager.footer()->hidden(); }

std::string queryOf(TestHost& host, const std::string& path) {
    auto r = host.service().lastRequest(path);
    return r ? r->query : "<none>";
}

}  // namespace

// ---- fund list

TEST(FundList, PagesOfTenAppendAndTheFooterFollowsTheLastPage) {
    // The handler answers by page number: page 1 gets a full page of ten, and any later page gets
    // three. Ten equals the page size, so the footer offers more. Three is less than the page
    // size, so after it the footer hides.
    TestHost host;
    host.logIn();
    host.service().stubHandler("GET", "/rest/accountDetailList", [](const FakeService::Request& r) {
        bool first = r.queryField("pager.pageNumber") == "1";
        return FakeService::json(listAnswer("userAccDetailList", first ? 10 : 3, "typeShow", first ? "充值" : "投资"));
    });
    auto page = Nib::controller<KT_MoneyRecordController>("KT_MoneyRecordController");
    host.showPage(page);
    EXPECT_EQ(page->title(), "资金记录");
    EXPECT_EQ(queryOf(host, "/rest/accountDetailList"),
              std::string("type=&pager.pageNumber=1&pager.pageSize=10&orderBy=&orderSort=&token=") + kToken);
    EXPECT_EQ(page->dataArray.size(), 10u);
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 10);
    EXPECT_EQ(titles(page->tableView).front(), "充值1");
    EXPECT_TRUE(footerShows(page->pager));
    EXPECT_FALSE(StatusOverlay::isVisible());

    // Pulling up asks for page 2. Its three rows are appended after the ten already held, giving
    // 13, and the page number moves to 2.
    ASSERT_TRUE(host.pullUp());
    EXPECT_EQ(host.service().lastRequest("/rest/accountDetailList")->queryField("pager.pageNumber"), "2");
    EXPECT_EQ(page->dataArray.size(), 13u);
    EXPECT_EQ(page->dataArray.back().typeShow.stringValue(), "投资3");
    EXPECT_EQ(page->pageNumber(), 2);
    EXPECT_FALSE(footerShows(page->pager));
}

TEST(FundList, EmptyAnswersShowOneNoticeOverTheListUntilRecordsCome) {
    TestHost host;
    host.logIn();
    // Three answers in order: a list that is present but empty, an answer with no list member at
    // all, then two records.
    host.service().stubSequence("GET", "/rest/accountDetailList",
                                {FakeService::json(okJson(R"("userAccDetailList":[])")), FakeService::json(okJson()),
                                 FakeService::json(listAnswer("userAccDetailList", 2, "typeShow", "回款"))});
    auto page = Nib::controller<KT_MoneyRecordController>("KT_MoneyRecordController");
    host.showPage(page);
    ASSERT_TRUE(page->pager.emptyNotice().isShowing());
    auto notice = page->pager.emptyNotice().reminderView();
    EXPECT_EQ(notice->contentString(), "");
    EXPECT_EQ(notice->backgroundColor(), Color::white());
    // The list stays under the notice, so it can still be pulled.
    EXPECT_TRUE(page->tableView->isVisibleInTree());
    // The second answer has no list member. It still leaves exactly one notice, the same one, not
    // a second one on top.
    ASSERT_TRUE(host.pull());
    EXPECT_EQ(noticesOn(page->view()), 1u);
    // The third answer brings records, which removes the notice and fills the rows.
    ASSERT_TRUE(host.pull());
    EXPECT_FALSE(page->pager.emptyNotice().isShowing());
    EXPECT_EQ(noticesOn(page->view()), 0u);
    EXPECT_EQ(titles(page->tableView), (std::vector<std::string>{"回款1", "回款2"}));
}

TEST(FundList, AnEmptyLaterPageKeepsTheRowsOnScreen) {
    TestHost host;
    host.logIn();
    // The first page is full (10), so a second page is offered. That second page comes back empty:
    // the ten rows stay, no empty notice appears, and the footer hides because the list has ended.
    host.service().stubSequence("GET", "/rest/accountDetailList",
                                {FakeService::json(listAnswer("userAccDetailList", 10, "typeShow", "充值")),
                                 FakeService::json(okJson(R"("userAccDetailList":[])"))});
    auto page = Nib::controller<KT_MoneyRecordController>("KT_MoneyRecordController");
    host.showPage(page);
    ASSERT_TRUE(host.pullUp());
    EXPECT_EQ(page->dataArray.size(), 10u);
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 10);
    EXPECT_FALSE(page->pager.emptyNotice().isShowing());
    EXPECT_FALSE(footerShows(page->pager));
}

TEST(FundList, ARefusalIsToldAndEndsTheLoading) {
    TestHost host;
    host.logIn();
    // ("U0000" ends the session instead: SessionLostListsTest.)
    host.service().stub("GET", "/rest/accountDetailList", R"({"rcd":"E0009","rmg":"服务维护中"})");
    auto page = Nib::controller<KT_MoneyRecordController>("KT_MoneyRecordController");
    host.showPage(page);
    auto alert = host.alert();
    ASSERT_TRUE(alert) << host.screen();
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "服务维护中");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_FALSE(page->pager.header()->isRefreshing());
    host.answer("确定");
    EXPECT_TRUE(host.pull());  // still usable
}

TEST(FundList, AFailedPullUpChangesNothingAndTheNextAsksForTheSamePage) {
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/accountDetailList", listAnswer("userAccDetailList", 10, "typeShow", "充值"));
    auto page = Nib::controller<KT_MoneyRecordController>("KT_MoneyRecordController");
    host.showPage(page);
    // The pull-up meets a 500 answer. The rows, the page number (1) and the footer all stay as
    // they were, and no alert appears.
    host.service().stubRaw("GET", "/rest/accountDetailList", 500, "text/plain", "down");
    ASSERT_TRUE(host.pullUp());
    EXPECT_EQ(page->dataArray.size(), 10u);
    EXPECT_TRUE(footerShows(page->pager));
    EXPECT_FALSE(page->pager.footer()->isRefreshing());
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_EQ(page->pageNumber(), 1);
    EXPECT_FALSE(host.alert());
    // The retry must ask for page 2 again. Its rows are numbered from 11, and 10 + 2 = 12 rows
    // result.
    host.service().stub("GET", "/rest/accountDetailList", listAnswer("userAccDetailList", 2, "typeShow", "投资", 11));
    ASSERT_TRUE(host.pullUp());
    EXPECT_EQ(host.service().lastRequest("/rest/accountDetailList")->queryField("pager.pageNumber"), "2");
    EXPECT_EQ(page->dataArray.size(), 12u);
}

// ---- top-up and withdrawal list

struct KindCase {
    const char* title;
    const char* path;
    const char* query;
    const char* listKey;
    // Besides the state text, each case fixes the endpoint, the expected query without its token,
    // and the list key. The two kinds differ in path, in key, and in the query: only the top-up
    // list sends "type=1".
    const char* state;  // the first row's state text
};

class TopUpOrWithdrawal : public ::testing::TestWithParam<KindCase> {};

// The page chooses its request and rows from its title. The title is set before the page is shown,
// so the first load already uses it.
TEST_P(TopUpOrWithdrawal, TheTitleSelectsTheRequestAndTheRows) {
    auto c = GetParam();
    // The time label is checked against a fixed clock text, which holds only with the zone pinned.
    PinnedTimeZone zone;
    TestHost host;
    host.logIn();
    host.service().stub("GET", c.path, listAnswer(c.listKey, 2, "name", "记录"));
    auto page = Nib::controller<KT_TixianRecordController>("KT_TixianRecordController");
    page->setTitle(c.title);
    host.showPage(page);
    EXPECT_EQ(queryOf(host, c.path), std::string(c.query) + "&token=" + kToken);
    auto rows = recordRows(page->tableView);
    ASSERT_EQ(rows.size(), 2u) << host.screen();
    EXPECT_EQ(rows[0]->addLabel->text(), c.state);
    EXPECT_EQ(rows[0]->timeLabel->text(), "2025-12-12 08:00");
    EXPECT_EQ(rows[0]->selectionStyle, TableViewCellSelectionStyle::None);
    // Two rows are fewer than the page size of 10, so no next page is offered.
    EXPECT_FALSE(footerShows(page->pager));
    host.back();
}

INSTANTIATE_TEST_SUITE_P(Kinds, TopUpOrWithdrawal,
                         ::testing::Values(KindCase{"充值记录", "/rest/rechargeList", "type=1&pageNumber=1&pageSize=10",
                                                    "userRechargesList", "充值成功"},
                                           KindCase{"提现记录", "/rest/cashList", "pageNumber=1&pageSize=10", "userCashList",
                                                    "提现成功"}));

TEST(TopUpList, AnAnswerWithoutAListIsAnEmptyPageWithoutAMessage) {
    TestHost host;
    host.logIn();
    // On the top-up list, a "U0000" answer without a list only leaves an empty page with the
    // notice. It raises no alert and ends no session, unlike the fund list.
    host.service().stub("GET", "/rest/rechargeList", R"({"rcd":"U0000","rmg":"登录已失效"})");
    auto page = Nib::controller<KT_TixianRecordController>("KT_TixianRecordController");
    page->setTitle("充值记录");
    host.showPage(page);
    EXPECT_FALSE(host.alert());
    EXPECT_TRUE(page->pager.emptyNotice().isShowing());
    EXPECT_FALSE(StatusOverlay::isVisible());
}

TEST(TopUpList, APushOpensItWithItsOwnBarAndBackDismissesTheStack) {
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/rechargeList", listAnswer("userRechargesList", 1, "name", "网银充值"));
    host.service().stub("GET", "/rest/cashList", listAnswer("userCashList", 1, "bankName", "建设银行"));
    // Each push names its list through "test". Tapping "查看" on the push's alert opens that list in
    // its own presented stack, styled with the article bar.
    for (auto [kind, title, path] : {std::tuple{"yhcz", "充值记录", "/rest/rechargeList"}, std::tuple{"yhtx", "提现记录", "/rest/cashList"}}) {
        host.push(Value::object({{"aps", Value::object({{"alert", "到账了"}})}, {"test", kind}}));
        host.answer("查看");
        auto page = host.top<KT_TixianRecordController>();
        ASSERT_TRUE(page) << host.screen();
        EXPECT_EQ(page->title(), title);
        EXPECT_EQ(host.service().count(path), 1u);
        auto bar = page->navigationController()->navigationBar();
        ASSERT_TRUE(bar->backgroundImage);
        EXPECT_EQ(bar->backgroundImage->name(), "Top_Article.png");
        EXPECT_EQ(bar->titleFont, Font::boldSystem(17));
        EXPECT_EQ(bar->titleColor, Color::white());
        EXPECT_EQ(recordRows(page->tableView).size(), 1u);
        // Going back must dismiss the whole presented stack. The next push then starts from a
        // window with nothing presented.
        host.back();
        EXPECT_FALSE(host.window()->rootViewController()->presentedViewController());
    }
}

// ---- repayments

namespace {
// Answers /hkmx by status: "待" rows for 0, "已" rows for 1.
FakeService::Answer repaymentsByStatus(const FakeService::Request& r) {
    // Only status "1" counts as received and gets one "已" row. Any other value, "0" included, gets
    // two "待" rows.
    bool received = r.queryField("status") == "1";
    return FakeService::json(listAnswer("userRepaymentList", received ? 1 : 2, "borrowName", received ? "已" : "待"));
}
}  // namespace

TEST(Repayments, FromThePurseStartsOnToComeWithItsControlOnTheBar) {
    TestHost host;
    host.logIn();
    host.service().stubHandler("GET", "/rest/hkmx", repaymentsByStatus);
    auto page = Nib::controller<KT_HuiKuanController>("KT_HuiKuanController");
    host.showPage(page);
    EXPECT_EQ(page->segmented->selectedSegmentIndex(), 0);
    EXPECT_EQ(page->segmented->superview(), page->navigationController()->navigationBar());
    // This list asks for 400 records a page and sends "status" rather than "type".
    EXPECT_EQ(queryOf(host, "/rest/hkmx"), std::string("status=0&pager.pageNumber=1&pager.pageSize=400&token=") + kToken);
    EXPECT_EQ(titles(page->tableView), (std::vector<std::string>{"待1", "待2"}));
    EXPECT_TRUE(page->tableView2->hidden());
    EXPECT_FALSE(page->pager.header());  // no pull-down on this list
    auto header = page->tableView->headerViewForSection(0);
    ASSERT_TRUE(header);
    EXPECT_TRUE(host.showing("项目/回款时间"));
    EXPECT_TRUE(host.showing("回款总额/收益"));

    // Each switch asks for page 1 of the chosen status and replaces the list.
    host.driver().segment("已回款");
    EXPECT_EQ(host.service().lastRequest("/rest/hkmx")->queryField("status"), "1");
    EXPECT_EQ(titles(page->tableView), (std::vector<std::string>{"已1"}));
    host.driver().segment("待回款");
    EXPECT_EQ(host.service().lastRequest("/rest/hkmx")->queryField("status"), "0");
    EXPECT_EQ(host.service().lastRequest("/rest/hkmx")->queryField("pager.pageNumber"), "1");
    EXPECT_EQ(titles(page->tableView), (std::vector<std::string>{"待1", "待2"}));
    // There are three requests: the first load plus one per switch. Returning to "待回款" asks again
    // rather than reusing the earlier rows.
    EXPECT_EQ(host.service().count("/rest/hkmx"), 3u);
}

// The column header is the list's pinned header: with the rows scrolled under it,
// a finger on its caption lands on the header, not on a row.
TEST(Repayments, TheColumnHeaderLiesOverTheRowsScrolledUnderIt) {
    TestHost host;
    host.logIn();
    // Thirty rows give enough height that an offset of 400 scrolls rows under the pinned section
    // header.
    host.service().stub("GET", "/rest/hkmx", listAnswer("userRepaymentList", 30, "borrowName", "待"));
    auto page = Nib::controller<KT_HuiKuanController>("KT_HuiKuanController");
    host.showPage(page);
    page->tableView->setContentOffset(Point{0, 400});
    auto header = page->tableView->headerViewForSection(0);
    ASSERT_TRUE(header);
    auto caption = host.driver().find("项目/回款时间");
    ASSERT_TRUE(caption) << host.screen();
    const Rect at = caption->drawnFrameInRoot();
    auto hit = host.driver().viewAt(Point{at.midX(), at.midY()});
    bool onHeader = false;
    // Walks up from the view that was hit. The tap counts as on the header if that view is the
    // header or lies anywhere inside it.
    for (auto v = hit; v; v = v->superview()) onHeader = onHeader || v == header;
    EXPECT_TRUE(onHeader) << (hit ? hit->className() : "nothing") << " at the caption\n" << host.screen();
}

TEST(Repayments, AnAnswerForASegmentTheUserLeftIsDropped) {
    TestHost host;
    host.logIn();
    // The answer for "待回款" is held until the one for "已回款" has been given.
    std::mutex m;
    std::condition_variable cv;
    bool receivedAnswered = false;
    host.service().stubHandler("GET", "/rest/hkmx", [&](const FakeService::Request& r) {
        if (r.queryField("status") == "1") {
            auto answer = repaymentsByStatus(r);
            std::lock_guard<std::mutex> lock(m);
            receivedAnswered = true;
            cv.notify_all();
            return answer;
        }
        std::unique_lock<std::mutex> lock(m);
        // The wait is bounded at five seconds. If the status-1 request never comes, the status-0
        // answer is still given and the test cannot hang.
        cv.wait_for(lock, std::chrono::seconds(5), [&] { return receivedAnswered; });
        return repaymentsByStatus(r);
    });
    auto page = Nib::controller<KT_HuiKuanController>("KT_HuiKuanController");
    // The root is set directly instead of through showPage. The page's first request then goes out
    // only when the next line loads the view.
    host.window()->setRootViewController(NavigationController::withRoot(page));
    page->view();                     // the "待回款" request goes out
    page->segmented->tapSegment(1);   // and the user switches before it answers
    host.settle();
    // Both requests have gone out, yet only the rows for the segment now chosen are kept, and
    // FlagNumber stays at 1.
    EXPECT_EQ(host.service().count("/rest/hkmx"), 2u);
    EXPECT_EQ(titles(page->tableView), (std::vector<std::string>{"已1"}));
    ASSERT_EQ(page->dataArray.size(), 1u);
    EXPECT_EQ(page->dataArray[0].borrowName.stringValue(), "已1");
    EXPECT_EQ(page->FlagNumber, 1);
}

TEST(Repayments, APushOpensReceivedAndBackDismissesTheStack) {
    TestHost host;
    host.logIn();
    host.service().stubHandler("GET", "/rest/hkmx", repaymentsByStatus);
    host.push(Value::object({{"aps", Value::object({{"alert", "回款了"}})}, {"test", "hk"}}));
    host.answer("查看");
    auto page = host.top<KT_HuiKuanController>();
    ASSERT_TRUE(page) << host.screen();
    // Opened from a push, the list starts on segment 1, unlike the purse route, which starts on 0.
    EXPECT_EQ(page->segmented->selectedSegmentIndex(), 1);
    EXPECT_EQ(host.service().lastRequest("/rest/hkmx")->queryField("status"), "1");
    EXPECT_EQ(page->navigationController()->navigationBar()->backgroundImage->name(), "Top_Article.png");
    EXPECT_EQ(page->navigationController()->navigationBar()->titleColor, Color::white());
    host.back();
    EXPECT_FALSE(host.window()->rootViewController()->presentedViewController());
    // Dismissing the stack also takes the segmented control off the bar it was placed on.
    EXPECT_FALSE(page->segmented->superview());
}

TEST(Repayments, LeavingBySwipeTakesTheControlOffTheSharedBar) {
    TestHost host;
    host.logIn();
    host.service().stubHandler("GET", "/rest/hkmx", repaymentsByStatus);
    auto root = make<ViewController>();
    host.showPage(root);
    auto nav = root->navigationController();
    auto page = Nib::controller<KT_HuiKuanController>("KT_HuiKuanController");
    page->hidesBottomBarWhenPushed = true;
    nav->pushViewController(page, true);
    host.settle();
    ASSERT_EQ(page->segmented->superview(), nav->navigationBar());
    ASSERT_TRUE(host.swipeBack());
    EXPECT_FALSE(page->segmented->superview());
    // No SegmentedControl of any origin may remain on the shared bar after the swipe.
    for (auto& v : nav->navigationBar()->subviews()) EXPECT_FALSE(std::dynamic_pointer_cast<SegmentedControl>(v));
}

TEST(Repayments, EmptyListsShowTheNoticeAndAFullPageOf400OffersMore) {
    TestHost host;
    host.logIn();
    // The answers, in order: one without a list (notice), a full page of 400 for "已回款" (footer
    // shown), then five rows numbered from 401 for its page 2.
    host.service().stubSequence("GET", "/rest/hkmx",
                                {FakeService::json(okJson()), FakeService::json(listAnswer("userRepaymentList", 400, "borrowName", "标")),
                                 FakeService::json(listAnswer("userRepaymentList", 5, "borrowName", "标", 401))});
    auto page = Nib::controller<KT_HuiKuanController>("KT_HuiKuanController");
    host.showPage(page);
    EXPECT_TRUE(page->reminderView());
    EXPECT_FALSE(footerShows(page->pager));
    host.driver().segment("已回款");
    EXPECT_FALSE(page->reminderView());
    EXPECT_EQ(page->dataArray.size(), 400u);
    ASSERT_TRUE(footerShows(page->pager));
    ASSERT_TRUE(host.pullUp());
    // The pull-up keeps the status of the segment now selected: page 2 of status 1. 400 + 5 = 405
    // rows, and the short page hides the footer.
    EXPECT_EQ(host.service().lastRequest("/rest/hkmx")->queryField("pager.pageNumber"), "2");
    EXPECT_EQ(host.service().lastRequest("/rest/hkmx")->queryField("status"), "1");
    EXPECT_EQ(page->dataArray.size(), 405u);
    EXPECT_FALSE(footerShows(page->pager));
}

// ---- own investments

TEST(OwnInvestments, PagesOfTenWithTheirHeaderAndFooter) {
    TestHost host;
    host.logIn();
    host.service().stubSequence("GET", "/rest/tzjl",
                                {FakeService::json(listAnswer("userTenderList", 10, "borrowName", "标")),
                                 FakeService::json(listAnswer("userTenderList", 3, "borrowName", "标", 11))});
    auto page = Nib::controller<KT_TouziDetailViewController>("KT_TouziDetailViewController");
    host.showPage(page);
    EXPECT_EQ(page->title(), "投资记录");
    // The query is shaped like the fund list's, but sends "status=" where that list sends "type=".
    EXPECT_EQ(queryOf(host, "/rest/tzjl"),
              std::string("status=&pager.pageNumber=1&pager.pageSize=10&orderBy=&orderSort=&token=") + kToken);
    EXPECT_TRUE(host.showing("项目/投资时间"));
    EXPECT_TRUE(host.showing("投资金额/收益"));
    EXPECT_TRUE(footerShows(page->pager));
    ASSERT_TRUE(host.pullUp());
    EXPECT_EQ(host.service().lastRequest("/rest/tzjl")->queryField("pager.pageNumber"), "2");
    EXPECT_EQ(page->dataArray.size(), 13u);
    EXPECT_FALSE(footerShows(page->pager));
}

TEST(OwnInvestments, EmptyFirstPageThenRecordsAndAnEmptyLaterPage) {
    TestHost host;
    host.logIn();
    host.service().stubSequence("GET", "/rest/tzjl",
                                {FakeService::json(okJson(R"("userTenderList":[])")),
                                 FakeService::json(listAnswer("userTenderList", 10, "borrowName", "标")),
                                 FakeService::json(okJson(R"("userTenderList":[])"))});
    auto page = Nib::controller<KT_TouziDetailViewController>("KT_TouziDetailViewController");
    host.showPage(page);
    // An empty first page shows the notice, and a pull that brings ten records clears it.
    EXPECT_TRUE(page->pager.emptyNotice().isShowing());
    ASSERT_TRUE(host.pull());
    EXPECT_FALSE(page->pager.emptyNotice().isShowing());
    // The empty later page neither brings the notice back nor drops the ten rows. It only ends the
    // paging.
    ASSERT_TRUE(host.pullUp());
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 10);
    EXPECT_FALSE(page->pager.emptyNotice().isShowing());
    EXPECT_FALSE(footerShows(page->pager));
}

TEST(OwnInvestments, ARefusalIsToldAndARefusedPullDownShowsNoStaleRows) {
    TestHost host;
    host.logIn();
    host.service().stubSequence("GET", "/rest/tzjl",
                                {FakeService::json(listAnswer("userTenderList", 3, "borrowName", "标")),
                                 FakeService::json(R"({"rcd":"E0001","rmg":"系统繁忙"})")});
    auto page = Nib::controller<KT_TouziDetailViewController>("KT_TouziDetailViewController");
    host.showPage(page);
    // The pull meets a refusal after three rows were shown. The rows are cleared rather than left
    // stale, the refusal is told in an alert, and both spinners stop.
    ASSERT_TRUE(host.pull());
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "系统繁忙");
    EXPECT_EQ(host.alert()->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    EXPECT_TRUE(page->dataArray.empty());
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(page->pager.header()->isRefreshing());
    EXPECT_FALSE(StatusOverlay::isVisible());
}
