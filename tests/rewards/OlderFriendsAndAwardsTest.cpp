// The older friends list and the older cash-award page: requests, paging, rows,
// the totals, the empty notices and failures.
#include <gtest/gtest.h>

#include <ctime>

#include "TestDates.h"
#include "TestHost.h"
#include "foundation/Format.h"
#include "foundation/Text.h"
#include "rewards/CashBonusCell.h"
#include "rewards/CashBonusDetailCell.h"
#include "rewards/CashBonusViewController.h"
#include "rewards/MyRedPackerCheckDetailViewController.h"
#include "rewards/MyRedPackerInviteFriendsCell2.h"
#include "rewards/MyRedPackerInviteFriendsViewController.h"
#include "ui/ReminderView.h"
#include "uikit/NavigationController.h"

namespace {

// Builds a successful friends-list answer with count friends numbered from first. For example,
// friends(2, 5) yields friends 5 and 6, with bdSumMoney "500" and "600" and uadSumMoney "5.00" and
// "6.00".
std::string friends(int count, int first = 1) {
    std::string items;
    // The separator is empty while items is empty, so commas fall only between entries and count 0
    // gives an empty friendList.
    for (int i = first; i < first + count; ++i)
        items += text::concat(items.empty() ? "" : ",",
                 format(R"({"username":"用户%d","friendName":"好友%d","bdSumMoney":"%d00","uadSumMoney":"%d.00","createDate":1765065600000})", i, i,
                        i, i));
    return okJson(R"("friendList":[)" + items + "]");
}

// The totals text sits before cashList inside the same object, so it must end with a comma.
// Passing other totals replaces all three, and any total left out is simply absent from the
// answer.
std::string awards(int count, int first = 1, const std::string& totals = R"("sumCashMoney":12.5,"sumFriendsTzMoney":"2.00","sumTzMoney":"10.50",)") {
    std::string items;
    for (int i = first; i < first + count; ++i)
        items += text::concat(items.empty() ? "" : ",",
                 format(R"({"typeShow":"投资奖励","money":"%d.50","remark":"<p>第%d笔</p>","createDate":1765929600000})", i, i));
    return okJson(totals + R"("cashList":[)" + items + "]");
}

// A page pushed over a first page.
template <typename Page>
struct Pushed {
    // Stubs go in before the page is pushed, so its first request already meets them; settle lets
    // the push and that load finish before any test reads the page.
    Pushed(const char* path, const std::string& first) {
        host.logIn();
        host.service().stub("GET", path, first);
        host.service().stub("GET", "/rest/hongbaoList", okJson(R"("userHongbaoList":[])"));
        // A plain page is shown first so the tested page is pushed onto a navigation stack, and a
        // test can tell whether a tap pushed something above it.
        host.showPage(make<ViewController>());
        page = make<Page>();
        host.top()->navigationController()->pushViewController(page, true);
        host.settle();
    }
    template <typename Cell>
    std::shared_ptr<Cell> cell(long row, long section = 0) {
        // The row is scrolled into view before its cell is asked for. The cast yields null when
        // the cell is of another class, which is why callers assert on it.
        page->tableView()->scrollToRowAtIndexPath(IndexPath::forRow(row, section), TableViewScrollPosition::None);
        return std::dynamic_pointer_cast<Cell>(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, section)));
    }
    long rows(long section = 0) { return page->tableView()->numberOfRowsInSection(section); }
    TestHost host;
    std::shared_ptr<Page> page;
};

struct Friends : Pushed<MyRedPackerInviteFriendsViewController> {
    // By default it opens on two friends, fewer than a page that offers more.
    explicit Friends(const std::string& first = friends(2)) : Pushed("/rest/friendsList", first) {}
    std::shared_ptr<MyRedPackerInviteFriendsCell2> row(long r) { return cell<MyRedPackerInviteFriendsCell2>(r); }
};

struct Awards : Pushed<CashBonusViewController> {
    // Section 0 holds the total rows and section 1 the awards, so total() and award() index
    // different sections.
    explicit Awards(const std::string& first = awards(2)) : Pushed("/rest/awardCash", first) {}
    std::shared_ptr<CashBonusCell> total(long r) { return cell<CashBonusCell>(r, 0); }
    std::shared_ptr<CashBonusDetailCell> award(long r) { return cell<CashBonusDetailCell>(r, 1); }
};

}  // namespace

// ---- the friends list

TEST(OlderFriendsList, OpensOnPageOne) {
    Friends f;
    auto request = f.host.service().lastRequest("/rest/friendsList");
    ASSERT_TRUE(request);
    // rfind at position 0 checks a prefix: the page number comes first and the token directly
    // after it.
    EXPECT_EQ(request->query.rfind("pager.pageNumber=1&token=", 0), 0u) << request->query;
    EXPECT_EQ(f.page->navigationItem().title, "好友列表");
    EXPECT_EQ(f.rows(), 2);
    EXPECT_EQ(f.page->heightForRowAtIndexPath(*f.page->tableView(), IndexPath::forRow(0, 0)), 161);
    EXPECT_EQ(f.page->heightForFooterInSection(*f.page->tableView(), 0), 70);
    EXPECT_EQ(f.page->dic["friendList"].size(), 2u);
}

TEST(OlderFriendsList, FourFriendsOfferTheNextPageThreeDoNot) {
    // Four friends keep the footer for the next page and three hide it. Page two brings two more
    // (5 and 6), giving six rows; that short page hides the footer again.
    Friends four(friends(4));
    EXPECT_FALSE(four.page->refreshFooter()->hidden());
    four.host.service().stub("GET", "/rest/friendsList", friends(2, 5));
    ASSERT_TRUE(four.host.pullUp());
    EXPECT_EQ(four.host.service().lastRequest("/rest/friendsList")->queryField("pager.pageNumber"), "2");
    EXPECT_EQ(four.rows(), 6);
    EXPECT_TRUE(four.page->refreshFooter()->hidden());
    Friends three(friends(3));
    EXPECT_TRUE(three.page->refreshFooter()->hidden());
}

TEST(OlderFriendsList, ARowShowsTheFriend) {
    // Built from local time, so the shown date reads 08:30:05 in any time zone.
    const double at = localMillis(2016, 1, 1, 8, 30, 5);
    Friends f(okJson(format(R"("friendList":[{"username":"138****0000","friendName":"张三","bdSumMoney":100,"uadSumMoney":"0.50","createDate":%.0f},)"
                            R"({"username":"139****1111","bdSumMoney":null,"createDate":null}])",
                            at)));
    auto first = f.row(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->statusLabel()->text(), "138****0000");  // the user name, whatever friendName holds
    EXPECT_EQ(first->moneyRewardLabel()->text(), "￥100");
    EXPECT_EQ(first->moneyRewardLabel2()->text(), "￥0.50");
    EXPECT_EQ(first->rechargeDateLabel()->text(), "2016-01-01 08:30:05");
    EXPECT_EQ(first->typeNameLabel()->text(), "好友注册时间");
    // The second friend has a null bdSumMoney, no uadSumMoney and a null date, and these show as
    // ￥0.00, ￥0.00 and an empty date.
    auto second = f.row(1);
    EXPECT_EQ(second->moneyRewardLabel()->text(), "￥0.00");
    EXPECT_EQ(second->moneyRewardLabel2()->text(), "￥0.00");
    EXPECT_EQ(second->rechargeDateLabel()->text(), "");
    EXPECT_TRUE(f.host.showing("累计投资额"));
    EXPECT_TRUE(f.host.showing("投资奖励"));
}

TEST(OlderFriendsList, OnlyTheThirdFriendOpensTheLedger) {
    for (long row : {0L, 1L, 2L, 3L}) {
        SCOPED_TRACE(row);
        // Each row gets its own fresh list, so a ledger pushed by one tap cannot affect the next.
        Friends f(friends(4));
        ASSERT_TRUE(f.page->tableView()->tapRow(IndexPath::forRow(row, 0)));
        f.host.settle();
        if (row == 2) EXPECT_TRUE(f.host.top<MyRedPackerCheckDetailViewController>());
        else EXPECT_EQ(f.host.top(), f.page);
    }
}

TEST(OlderFriendsList, EmptyPagesAndFailures) {
    Friends none(okJson(R"("friendList":[])"));
    ASSERT_TRUE(none.page->pager.emptyNotice().isShowing());
    EXPECT_EQ(none.page->pager.emptyNotice().reminderView()->contentString(), "您还没有邀请过好友哦,赶紧去邀请吧!");

    // An empty later page only adds nothing: the four rows stay and no empty notice covers them.
    Friends f(friends(4));
    f.host.service().stub("GET", "/rest/friendsList", okJson(R"("friendList":[])"));
    ASSERT_TRUE(f.host.pullUp());
    EXPECT_EQ(f.rows(), 4);
    EXPECT_FALSE(f.page->pager.emptyNotice().isShowing());

    Friends failing(friends(4));
    // A 503 with a plain-text body makes the page-two load fail.
    failing.host.service().stubRaw("GET", "/rest/friendsList", 503, "text/plain", "down");
    ASSERT_TRUE(failing.host.pullUp());
    auto alert = failing.host.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "数据请求错误,请检查网络是否流畅.");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"确定"});
    failing.host.answer("确定");
    EXPECT_EQ(failing.rows(), 4);
    // After the failure the page number is still 1, and the four stored friends stay.
    EXPECT_EQ(failing.page->pageNumber(), 1);
    EXPECT_EQ(failing.page->dic["friendList"].size(), 4u);
}

// ---- the cash awards

TEST(OlderCashAwards, OpensOnPageOneWithTheTotalsAboveTheAwards) {
    Awards a;
    auto request = a.host.service().lastRequest("/rest/awardCash");
    ASSERT_TRUE(request);
    // The awards query also orders by createDate descending, ahead of the token.
    EXPECT_EQ(request->query.rfind("pager.pageNumber=1&orderBy=createDate&orderSort=DESC&token=", 0), 0u) << request->query;
    EXPECT_EQ(a.page->navigationItem().title, "现金奖励");
    EXPECT_EQ(a.page->tableView()->numberOfSections(), 2);
    // Three total rows above the two awards from awards(2).
    EXPECT_EQ(a.rows(0), 3);
    EXPECT_EQ(a.rows(1), 2);
    struct Case { long row; const char* caption; const char* value; };
    // sumCashMoney arrives as the number 12.5 and shows as ￥12.5; the two string totals show as
    // sent.
    for (Case k : {Case{0, "累计现金奖励", "￥12.5"}, Case{1, "累计好友投资奖励", "￥2.00"}, Case{2, "累计投资奖励", "￥10.50"}}) {
        SCOPED_TRACE(k.caption);
        auto cell = a.total(k.row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->explainLabel->text(), k.caption);
        EXPECT_EQ(cell->explainValueLabel->text(), k.value);
    }
    auto& table = *a.page->tableView();
    EXPECT_EQ(a.page->titleForHeaderInSection(table, 1), std::optional<std::string>("奖励明细"));
    EXPECT_EQ(a.page->heightForHeaderInSection(table, 1), 30);
    EXPECT_EQ(a.page->heightForRowAtIndexPath(table, IndexPath::forRow(0, 0)), 40);
    EXPECT_EQ(a.page->heightForRowAtIndexPath(table, IndexPath::forRow(0, 1)), 60);
    EXPECT_TRUE(a.host.showing("奖励明细"));
}

TEST(OlderCashAwards, AnAwardRowShowsItsRecordWithoutTags) {
    const double at = localMillis(2016, 1, 1, 8, 30, 5);
    struct Case { const char* remark; const char* shown; };
    // Tags are taken out of the remark. "a > b <c" has no closed tag, so it stays as written.
    for (Case k : {Case{"<p>首投奖励</p>", "首投奖励"}, Case{"首投奖励", "首投奖励"}, Case{"<b>好友</b>投资<i>奖励</i>", "好友投资奖励"},
                   Case{"a > b <c", "a > b <c"}}) {
        SCOPED_TRACE(k.remark);
        // The remark goes into the JSON as it stands, tags included, and the date is written in
        // whole milliseconds.
        Awards a(okJson(format(R"("cashList":[{"typeShow":"邀请奖励","money":"8.80","remark":"%@","createDate":%.0f}])", k.remark, at)));
        auto row = a.award(0);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->remarkLabel->text(), k.shown);
        EXPECT_EQ(row->investAwardLabel->text(), "邀请奖励");
        EXPECT_EQ(row->moneyRewardLabel->text(), "￥8.80");
        EXPECT_EQ(row->rechargeDateLabel->text(), "2016-01-01 08:30:05");
        EXPECT_TRUE(row->moneyRewardImage->userInteractionEnabled());
    }
}

TEST(OlderCashAwards, TheTotalsFollowTheLastAnswerWhicheverPage) {
    Awards a(awards(4));
    // Page two brings one award (number 5) and only sumCashMoney, so section 1 grows to five rows.
    a.host.service().stub("GET", "/rest/awardCash", awards(1, 5, R"("sumCashMoney":"99.00",)"));
    ASSERT_TRUE(a.host.pullUp());
    EXPECT_EQ(a.rows(1), 5);
    EXPECT_EQ(a.total(0)->explainValueLabel->text(), "￥99.00");
    // The totals come from the newest answer alone, so a total missing from it empties its row
    // instead of keeping the page-one value.
    EXPECT_EQ(a.total(1)->explainValueLabel->text(), "");  // a total not sent shows nothing
}

TEST(OlderCashAwards, FourAwardsOfferTheNextPageThreeDoNot) {
    // The same paging rule as the friends list, applied to awards.
    Awards four(awards(4));
    EXPECT_FALSE(four.page->refreshFooter()->hidden());
    Awards three(awards(3));
    EXPECT_TRUE(three.page->refreshFooter()->hidden());
}

TEST(OlderCashAwards, NoAwardsCoverTheWholeTable) {
    Awards none(awards(0));
    auto& notice = none.page->pager.emptyNotice();
    ASSERT_TRUE(notice.isShowing());
    EXPECT_EQ(notice.reminderView()->contentString(), "还没有现金奖励信息哦!");
    // The empty notice takes the whole view's bounds and hides the total rows as well.
    EXPECT_EQ(notice.reminderView()->frame(), none.page->view()->bounds());

    Awards later(awards(4));
    // An empty later page keeps the four awards and shows no notice.
    later.host.service().stub("GET", "/rest/awardCash", awards(0));
    ASSERT_TRUE(later.host.pullUp());
    EXPECT_EQ(later.rows(1), 4);
    EXPECT_FALSE(later.page->pager.emptyNotice().isShowing());
}

TEST(OlderCashAwards, AFailedLoadSaysSoAndKeepsTheTotals) {
    Awards a(awards(4));
    a.host.service().stubRaw("GET", "/rest/awardCash", 503, "text/plain", "down");
    // A pull from the top that fails shows its own message, which differs from the friends list's.
    ASSERT_TRUE(a.host.pull());
    auto alert = a.host.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "网络请求失败,请检查网络是否流畅!");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"确定"});
    a.host.answer("确定");
    EXPECT_EQ(a.rows(1), 4);
    // Dismissing the alert leaves both the awards and the page-one totals as they were.
    EXPECT_EQ(a.total(0)->explainValueLabel->text(), "￥12.5");
}
