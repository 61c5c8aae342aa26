// The red-packet and award page: the three state pages under the tab strip, the
// segments on the navigation bar, the award list, paging and leaving.
#include <gtest/gtest.h>

#include <map>

#include "TestHost.h"
#include "components/PagedTabs.h"
#include "components/RefreshControl.h"
#include "components/StatusOverlay.h"
#include "foundation/Format.h"
#include "foundation/Text.h"
#include "rewards/KT_HongbaoAndJiangliViewController.h"
#include "rewards/KT_HongbaoViewCell.h"
#include "ui/AdaptiveClass.h"
#include "ui/ReminderView.h"
#include "uikit/NavigationController.h"
#include "uikit/Nib.h"
#include "uikit/Screen.h"
#include "ui/KT_TouziDetailCell.h"

namespace {

// Tests the red-packet and award page, which sets a segmented control on the navigation bar in
// place of a title and switches between a tab container of three state pages and an award table.
// The RedPackets fixture stubs the packet list by status through a map the tests may change, stubs
// the award list with one fixed answer, loads the page from its nib and pushes it over a first
// page so it can be left. redPackets and awards build the JSON bodies and number records from a
// chosen first number, so later pages are distinct. The order in which states were requested is
// read back from the host's log.
std::string redPackets(int count, int status, int firstNo = 1) {
    std::string items;
    for (int i = firstNo; i < firstNo + count; ++i)
        items += text::concat(items.empty() ? "" : ",",
                 format(R"({"hbNo":%d,"money":"%d","status":%d,"sourceString":"红包%d","isApp":1,"isPc":1,"limitStart":30,"limitEnd":90,"endTime":1769817600000})",
                        i, 10 + i, status, i));
    return okJson(R"("userHongbaoItem":[)" + items + "]");
}

std::string awards(int count, int first = 1) {
    std::string items;
    for (int i = first; i < first + count; ++i)
        items += text::concat(items.empty() ? "" : ",",
                 format(R"({"createDate":1765929600000,"money":"%d.80","typeShow":"邀请奖励","remark":"<p>奖励<b>%d</b></p>"})", i, i));
    return okJson(R"("cashList":[)" + items + "]");
}

// The page pushed over a first page (so it can be left), answers per state.
struct RedPackets {
    explicit RedPackets(std::map<std::string, std::string> byState = {}, std::string awardAnswer = awards(2)) : answers(std::move(byState)) {
        host.logIn();
        host.service().stubHandler("GET", "/rest/hbList", [this](const FakeService::Request& r) {
            // This page sends a lowercase status field, and the lookup uses only the status, not
            // the page number.
            std::string status = r.queryField("status").value_or("?");
            auto it = answers.find(status);
            // States missing from the map get two generated records numbered from 1 with that
            // status.
            return FakeService::json(it != answers.end() ? it->second : redPackets(2, std::atoi(status.c_str())));
        });
        host.service().stub("GET", "/rest/awardCash", awardAnswer);
        host.showPage(make<ViewController>());
        page = Nib::controller<KT_HongbaoAndJiangliViewController>("KT_HongbaoAndJiangliViewController");
        // Set before the push so it applies to this push.
        page->hidesBottomBarWhenPushed = true;
        nav()->pushViewController(page, true);
        host.settle();
    }
    std::shared_ptr<NavigationController> nav() { return host.top()->navigationController(); }
    std::shared_ptr<KT_HongbaoViewController> state(size_t i) { return page->statePages().at(i); }
    // The states asked for, in the order the requests were sent.
    std::vector<std::string> statesAsked() {
        std::vector<std::string> out;
        for (const auto& line : host.log())
            if (line.rfind("hbList: asking for state ", 0) == 0) out.push_back(line.substr(25, line.find(',') - 25));
        return out;
    }
    // True while the segmented control sits directly on this navigation controller's bar.
    bool segmentOnBar() { return page->segmented->superview() == nav()->navigationBar(); }
    std::map<std::string, std::string> answers;
    TestHost host;
    std::shared_ptr<KT_HongbaoAndJiangliViewController> page;
};

}  // namespace

TEST(RedPacketPage, OpeningLoadsTheThreeStatesInOrderAndNoAwards) {
    RedPackets r;
    // Opening asks for the three states in order and never for awards; the loading overlay is gone
    // once settled.
    EXPECT_EQ(r.statesAsked(), (std::vector<std::string>{"0", "1", "2"}));
    auto first = r.host.service().requests("GET", "/rest/hbList").front();
    EXPECT_EQ(first.queryField("pageNumber"), "1");
    EXPECT_EQ(first.queryField("pageSize"), "10");
    EXPECT_TRUE(first.queryField("token"));
    EXPECT_EQ(r.host.service().count("/rest/awardCash"), 0u);
    EXPECT_FALSE(StatusOverlay::isVisible());

    // The segments stand on the bar instead of a title.
    EXPECT_TRUE(r.segmentOnBar());
    EXPECT_EQ(r.page->segmented->items(), (std::vector<std::string>{"红包", "奖励"}));
    EXPECT_EQ(r.page->segmented->selectedSegmentIndex(), 0);
    EXPECT_EQ(r.page->segmented->frame(), Rect(120, 10, Screen::width() - 240, 30));
    EXPECT_EQ(r.page->navigationItem().title, "");
    // The award table starts hidden because the red-packet segment is selected.
    EXPECT_TRUE(r.page->tableView->hidden());

    // The container and its strip.
    auto tabs = r.page->scroll;
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tag(), KT_HongbaoAndJiangliViewController::kContainerTag);
    EXPECT_EQ(tabs->superview(), r.page->view());
    EXPECT_EQ(tabs->frame(), Rect(0, 0, Screen::width() - 20, Screen::height() - 64));
    EXPECT_EQ(tabs->titles(), (std::vector<std::string>{"未使用", "已使用", "已失效"}));
    EXPECT_EQ(r.page->viewArray.size(), 3u);
    const auto& look = tabs->look();
    EXPECT_TRUE(look.titlesFollowPages && look.scalesSelectedTitle && look.sliderFollowsSwipe);
    EXPECT_EQ(look.sliderColor, Color::rgb(255, 127, 0));
    EXPECT_EQ(look.selectedTitleColor, Color::rgb(255, 127, 0));
    EXPECT_EQ(look.titleColor, Color::black());
    EXPECT_EQ(look.titleFontSize, 18);
    EXPECT_EQ(look.sliderHeight, 3);
    EXPECT_EQ(look.titleSliderGap, 2);
    EXPECT_EQ(look.stripHeight, AdaptiveClass::cellHeight(54));
    // Each state page's statue holds its index as a string, matching the status the fixture
    // answers by.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(r.state(i)->statue, std::to_string(i));

    // The first state shows its rows.
    EXPECT_TRUE(r.host.showing("红包1 - 通用"));
    auto cell = std::dynamic_pointer_cast<KT_HongbaoViewCell>(r.state(0)->tableView->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->selectionStyle, TableViewCellSelectionStyle::None);
    EXPECT_EQ(r.state(0)->heightForRowAtIndexPath(*r.state(0)->tableView, IndexPath::forRow(0, 0)), AdaptiveClass::cellHeight(116));
}

TEST(RedPacketPage, TheTabStripShowsOneStateAtATime) {
    RedPackets r({{"1", redPackets(3, 1, 20)}});
    // State 1 answers with records numbered from 20; after the tap only its rows are visible.
    r.host.tap("已使用");
    EXPECT_EQ(r.page->scroll->selectedIndex(), 1);
    EXPECT_TRUE(r.host.showing("红包20 - 通用"));
    EXPECT_FALSE(r.host.showing("红包1 - 通用"));  // the first state's page is off screen
    // Nothing reloads on a tab change; a pull reloads the state on screen only.
    EXPECT_EQ(r.statesAsked().size(), 3u);
    // The pull reloads just state 1, which is the page on screen.
    ASSERT_TRUE(r.host.pull());
    EXPECT_EQ(r.statesAsked(), (std::vector<std::string>{"0", "1", "2", "1"}));
    // Swiping on to index 2 shows its generated rows, numbered from 1 like state 0's.
    ASSERT_TRUE(r.page->scroll->swipe(+1));
    r.host.settle();
    EXPECT_TRUE(r.host.showing("红包1 - 通用"));  // the expired page's rows (numbered from 1)
    EXPECT_EQ(r.page->scroll->selectedIndex(), 2);
}

TEST(RedPacketPage, AFullPageOfTenOffersTheNext) {
    // A full first page of ten shows the footer, and nine does not.
    RedPackets r({{"0", redPackets(10, 0)}, {"1", redPackets(9, 1)}});
    EXPECT_FALSE(r.state(0)->pager.footer()->hidden());
    EXPECT_TRUE(r.state(1)->pager.footer()->hidden());

    // Page 2 of state 0 brings three records numbered from 11, for thirteen in all, and the footer
    // hides.
    r.answers["0"] = redPackets(3, 0, 11);
    ASSERT_TRUE(r.host.pullUp());
    auto last = r.host.service().requests("GET", "/rest/hbList").back();
    EXPECT_EQ(last.queryField("status"), "0");
    EXPECT_EQ(last.queryField("pageNumber"), "2");
    EXPECT_EQ(r.state(0)->dataArray.size(), 13u);
    EXPECT_TRUE(r.state(0)->pager.footer()->hidden());
}

TEST(RedPacketPage, AnEmptyStateShowsTheNoticeAndStaysPullable) {
    RedPackets r({{"0", okJson(R"("userHongbaoItem":[])")}});
    auto notice = r.host.driver().findClass<ReminderView>();
    ASSERT_TRUE(notice) << r.host.screen();
    // The notice for an empty state carries no text, and the table stays visible under it.
    EXPECT_EQ(notice->contentString(), "");
    EXPECT_FALSE(r.state(0)->tableView->hidden());

    r.answers["0"] = redPackets(1, 0);
    ASSERT_TRUE(r.host.pull());
    EXPECT_FALSE(r.host.driver().findClass<ReminderView>());
    EXPECT_EQ(r.state(0)->dataArray.size(), 1u);
}

TEST(RedPacketPage, AnEmptyLaterPageKeepsTheRows) {
    RedPackets r({{"0", redPackets(10, 0)}});
    // okJson() without a fragment has no list at all; the ten rows stay and the footer hides.
    r.answers["0"] = okJson();  // no list at all
    ASSERT_TRUE(r.host.pullUp());
    EXPECT_EQ(r.state(0)->dataArray.size(), 10u);
    EXPECT_FALSE(r.host.driver().findClass<ReminderView>());
    EXPECT_TRUE(r.host.showing("红包1 - 通用"));
    EXPECT_TRUE(r.state(0)->pager.footer()->hidden());
}

TEST(RedPacketPage, FailedLoadsKeepAConsistentList) {
    RedPackets r({{"0", redPackets(10, 0)}});
    auto page = r.state(0);
    // From here every packet request fails with a plain-text 500.
    r.host.service().stubRaw("GET", "/rest/hbList", 500, "text/plain", "down");
    // A failed pull: the rows shown are still the rows held.
    ASSERT_TRUE(r.host.pull());
    EXPECT_EQ(page->dataArray.size(), 10u);
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 10);
    EXPECT_FALSE(StatusOverlay::isVisible());  // the spinner goes
    EXPECT_FALSE(r.host.alert());
    // A failed load-more asks for the same page again next time.
    ASSERT_TRUE(r.host.pullUp());
    // The page number stays at 1 after the failure, so the next load-more asks for page 2 again.
    EXPECT_EQ(page->pageNumber(), 1);
    r.host.service().stubHandler("GET", "/rest/hbList", [](const FakeService::Request&) { return FakeService::json(redPackets(1, 0, 11)); });
    ASSERT_TRUE(r.host.pullUp());
    EXPECT_EQ(r.host.service().requests("GET", "/rest/hbList").back().queryField("pageNumber"), "2");
    EXPECT_EQ(page->dataArray.size(), 11u);
}

TEST(RedPacketPage, TheAwardsLoadOnEverySwitchToThem) {
    RedPackets r;
    // Each switch to the award segment requests page 1 of ten, shows the award table and takes the
    // tab container out of the view.
    r.host.driver().segment("奖励");
    EXPECT_EQ(r.host.service().count("/rest/awardCash"), 1u);
    auto request = r.host.service().lastRequest("/rest/awardCash");
    EXPECT_EQ(request->queryField("pageNumber"), "1");
    EXPECT_EQ(request->queryField("pageSize"), "10");
    EXPECT_FALSE(r.page->tableView->hidden());
    EXPECT_FALSE(r.page->scroll->superview());
    auto row = std::dynamic_pointer_cast<KT_TouziDetailCell>(r.page->tableView->cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nameLabel->text(), "奖励2");  // tags stripped
    // Money "2.80" is shown with a leading plus sign.
    EXPECT_EQ(row->shouyiLabel->text(), "+2.80");
    EXPECT_EQ(r.page->heightForRowAtIndexPath(*r.page->tableView, IndexPath::forRow(0, 0)), AdaptiveClass::cellHeight(80));

    // Switching back hides the table and puts the container back as the view's topmost subview,
    // without new packet requests.
    r.host.driver().segment("红包");
    EXPECT_TRUE(r.page->tableView->hidden());
    EXPECT_EQ(r.page->scroll->superview(), r.page->view());
    EXPECT_EQ(r.page->view()->subviews().back(), r.page->scroll);
    EXPECT_EQ(r.statesAsked().size(), 3u);  // the state pages keep their lists
    EXPECT_EQ(r.state(0)->dataArray.size(), 2u);

    // A second switch to awards asks for page 1 again.
    r.host.driver().segment("奖励");
    auto asked = r.host.service().requests("GET", "/rest/awardCash");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].queryField("pageNumber"), "1");
}

TEST(RedPacketPage, TheAwardsPageTenAtATime) {
    // A first award page of ten shows the footer; page 2 adds four entries numbered from 11, for
    // fourteen in all, and hides it.
    RedPackets r({}, awards(10));
    r.host.driver().segment("奖励");
    EXPECT_FALSE(r.page->pager.footer()->hidden());
    r.host.service().stub("GET", "/rest/awardCash", awards(4, 11));
    ASSERT_TRUE(r.host.pullUp());
    EXPECT_EQ(r.host.service().lastRequest("/rest/awardCash")->queryField("pageNumber"), "2");
    EXPECT_EQ(r.page->dataArray.size(), 14u);
    EXPECT_TRUE(r.page->pager.footer()->hidden());
}

TEST(RedPacketPage, NoAwardsShowTheNoticeOnlyOverTheAwards) {
    // A null cashList shows the notice over the awards only; it is gone once the red-packet
    // segment is back.
    RedPackets r({}, okJson(R"("cashList":null)"));
    r.host.driver().segment("奖励");
    EXPECT_TRUE(r.host.driver().findClass<ReminderView>()) << r.host.screen();
    r.host.driver().segment("红包");
    EXPECT_FALSE(r.host.driver().findClass<ReminderView>());
    EXPECT_TRUE(r.host.showing("红包1 - 通用"));
}

TEST(RedPacketPage, LeavingTakesTheSegmentsOffTheBar) {
    {
        RedPackets r;
        // The overlay is shown by hand before leaving, so the check below shows that leaving hides
        // it.
        StatusOverlay::showWithStatus("数据加载中,请稍后");
        r.host.back();
        EXPECT_NE(r.host.top(), r.page);
        EXPECT_FALSE(r.page->segmented->superview());
        EXPECT_FALSE(StatusOverlay::isVisible());
    }
    {
        RedPackets r;
        ASSERT_TRUE(r.host.swipeBack());
        EXPECT_NE(r.host.top(), r.page);
        EXPECT_FALSE(r.page->segmented->superview());
        // After swipe back, no segmented control of any kind is left on the bar.
        for (const auto& v : r.nav()->navigationBar()->subviews()) EXPECT_FALSE(std::dynamic_pointer_cast<SegmentedControl>(v));
    }
}
