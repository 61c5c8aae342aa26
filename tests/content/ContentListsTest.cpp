// The three content lists (notices, help centre, about us): their channels, the
// paging, the empty-list notice, and the article page each row opens.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "components/IconFont.h"
#include "components/RefreshControl.h"
#include "components/StatusOverlay.h"
#include "content/AboutUsController.h"
#include "content/GeneralViewController.h"
#include "content/HelpCenterController.h"
#include "content/KT_HelpCell.h"
#include "content/WebNoticeController.h"
#include "foundation/Format.h"
#include "foundation/Text.h"
#include "ui/ReminderView.h"
#include "uikit/NavigationController.h"

namespace {

// Builds count comma-separated item objects numbered from `from`; items(16, 3) gives ids 16, 17,
// 18 with titles 标题16 to 标题18, all with the same date. The separator is skipped only for the first
// item.
std::string items(int from, int count) {
    std::string out;
    for (int i = from; i < from + count; ++i)
        out += text::concat(out.empty() ? "" : ",", format(R"({"id":"%d","title":"标题%d","createDate":1767225600000})", i, i));
    return out;
}

// Wraps the members in the articleItemList array; listJson("") gives an empty list.
std::string listJson(const std::string& members) { return okJson(R"("articleItemList":[)" + members + "]"); }

struct Lists {
    Lists() {
        // Stubbed before the login and tab switch, so a user-centre request made while they run
        // gets an answer.
        host.service().stub("GET", "/rest/userCenter", okJson());
        host.logIn();
        host.tab(3L);
    }
    // Opens the list of that row, its channel answered with `first`.
    std::shared_ptr<ContentListController> open(const std::string& row, const std::string& channel, const std::string& first) {
        // The stub is set before the tap, so the list's first load receives `first`.
        host.service().stub("GET", "/rest/articleList/" + channel, first);
        host.tap(row);
        return host.top<ContentListController>();
    }
    std::shared_ptr<ContentListController> openNotices(const std::string& first) { return open("消息公告", "app_site_notice", first); }
    long rows(ContentListController& page) { return page.tableView()->numberOfRowsInSection(0); }
    // The cast yields null for a cell of another class, which tests then assert against.
    std::shared_ptr<KT_HelpCell> row(ContentListController& page, long r) {
        return std::dynamic_pointer_cast<KT_HelpCell>(page.tableView()->cellForRowAtIndexPath(IndexPath::forRow(r, 0)));
    }
    // The notice counts as shown when any ReminderView is on screen.
    bool noticeShows() { return host.driver().findClass<ReminderView>() != nullptr; }
    TestHost host;
};

}  // namespace

TEST(ContentLists, EachListReadsItsChannelAndOpensArticlesUnderItsTitle) {
    struct Case { const char* row; const char* channel; bool disclosure; };
    const Case cases[] = {
        {"消息公告", "app_site_notice", false},
        {"帮助中心", "app_help_center", true},
        {"关于我们", "app_user_hand", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Lists l;
        auto page = l.open(c.row, c.channel, listJson(items(1, 2)));
        ASSERT_TRUE(page) << l.host.screen();
        EXPECT_EQ(page->navigationItem().title, c.row);
        EXPECT_TRUE(page->hidesBottomBarWhenPushed);
        auto request = l.host.service().lastRequest(std::string("/rest/articleList/") + c.channel);
        ASSERT_TRUE(request);
        // The query must match exactly: page 1 of 15, way 3 and the session token. Page size 15 is
        // what later tests call a full page.
        FakeService::Fields query = {{"pager.pageNumber", "1"}, {"pager.pageSize", "15"}, {"way", "3"}, {"token", "T0KEN-abc123"}};
        EXPECT_EQ(request->queryFields, query);
        EXPECT_FALSE(StatusOverlay::isVisible());

        ASSERT_EQ(l.rows(*page), 2);
        auto cell = l.row(*page, 1);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->NameLabel->text(), "标题2");
        // Only the help centre's rows show a disclosure indicator.
        EXPECT_EQ(cell->accessoryType, c.disclosure ? TableViewCellAccessoryType::DisclosureIndicator : TableViewCellAccessoryType::None);
        EXPECT_EQ(IconFont::iconName(cell->iconImage->image()), "fa-caret-right");

        l.host.service().stub("GET", "/rest/article/2", okJson(R"("title":"标题2","content":"<p>正文</p>")"));
        l.host.tap("标题2");
        auto article = l.host.top<GeneralViewController>();
        ASSERT_TRUE(article) << l.host.screen();
        EXPECT_EQ(article->id(), "2");
        // The article page carries the list's title, not the item's.
        EXPECT_EQ(article->navigationItem().title, c.row);
        EXPECT_EQ(l.host.service().count("/rest/article/2"), 1u);
        // The tapped row is deselected once the article is open.
        EXPECT_FALSE(page->tableView()->indexPathForSelectedRow());
        l.host.back();
        EXPECT_EQ(l.host.top(), page);
    }
}

TEST(ContentLists, AFullPageOffersTheNextOne) {
    Lists l;
    // Page 1 is full (15 items); any later page holds 3, numbered 16 to 18.
    l.host.service().stubHandler("GET", "/rest/articleList/app_site_notice", [](const FakeService::Request& r) {
        return FakeService::json(r.queryField("pager.pageNumber") == "1" ? listJson(items(1, 15)) : listJson(items(16, 3)));
    });
    l.host.tap("消息公告");
    auto page = l.host.top<WebNoticeController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(l.rows(*page), 15);
    // 15 rows equal the page size, so the footer offers another page.
    EXPECT_FALSE(page->refreshFooter()->hidden());

    ASSERT_TRUE(l.host.pullUp());
    EXPECT_EQ(l.host.service().lastRequest("/rest/articleList/app_site_notice")->queryField("pager.pageNumber"), "2");
    EXPECT_EQ(l.rows(*page), 18);
    EXPECT_EQ(page->notices.back().name, "标题18");
    // The counter moves to 2 only after page 2 has loaded.
    EXPECT_EQ(page->pageNumber(), 2);
    EXPECT_TRUE(page->refreshFooter()->hidden());  // a short page is the last one

    // A pull replaces the list with page 1 again.
    ASSERT_TRUE(l.host.pull());
    // 15 rows, not 18: a pull replaces the loaded rows with page 1 rather than adding to them.
    EXPECT_EQ(l.rows(*page), 15);

    Lists shortList;
    // 14 items are one short of a page, so the footer is hidden from the first load.
    auto other = shortList.openNotices(listJson(items(1, 14)));
    EXPECT_TRUE(other->refreshFooter()->hidden());
}

TEST(ContentLists, AnEmptyListShowsTheNoticeAndCanStillBePulled) {
    Lists l;
    auto page = l.openNotices(listJson(""));
    ASSERT_TRUE(page);
    EXPECT_EQ(l.rows(*page), 0);
    ASSERT_TRUE(l.noticeShows()) << l.host.screen();
    // The notice carries no text of its own.
    EXPECT_EQ(l.host.driver().findClass<ReminderView>()->contentString(), "");
    // The table stays visible under the notice, so the empty list can still be pulled.
    EXPECT_FALSE(page->tableView()->hidden());

    // An answer without the list is an empty page too.
    l.host.service().stub("GET", "/rest/articleList/app_site_notice", okJson());
    // An answer with no articleItemList counts as an empty list and brings the notice back.
    ASSERT_TRUE(l.host.pull());
    EXPECT_TRUE(l.noticeShows());

    l.host.service().stub("GET", "/rest/articleList/app_site_notice", listJson(items(1, 3)));
    ASSERT_TRUE(l.host.pull());
    // Rows arriving take the notice down.
    EXPECT_FALSE(l.noticeShows());
    EXPECT_EQ(l.rows(*page), 3);
}

TEST(ContentLists, AnEmptyLaterPageKeepsTheLoadedRows) {
    Lists l;
    l.host.service().stubHandler("GET", "/rest/articleList/app_help_center", [](const FakeService::Request& r) {
        // Page 1 is full; any later page is empty.
        return FakeService::json(r.queryField("pager.pageNumber") == "1" ? listJson(items(1, 15)) : listJson(""));
    });
    l.host.tap("帮助中心");
    auto page = l.host.top<HelpCenterController>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(l.host.pullUp());
    // An empty page 2 adds nothing and shows no notice, but hides the footer, since no page
    // follows.
    EXPECT_EQ(l.rows(*page), 15);
    EXPECT_FALSE(l.noticeShows());
    EXPECT_TRUE(page->refreshFooter()->hidden());
    EXPECT_TRUE(l.host.showing("标题1"));
}

TEST(ContentLists, AFailedLoadMoreAsksForTheSamePageAgain) {
    Lists l;
    auto page = l.open("关于我们", "app_user_hand", listJson(items(1, 15)));
    ASSERT_TRUE(page);
    // Replaces the first stub after the list has loaded, so only the load-more fails.
    l.host.service().stubRaw("GET", "/rest/articleList/app_user_hand", 500, "text/plain", "down");
    ASSERT_TRUE(l.host.pullUp());
    // A failed page does not advance the counter, so the next pull asks for page 2 again.
    EXPECT_EQ(page->pageNumber(), 1);
    EXPECT_EQ(l.rows(*page), 15);
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_FALSE(l.host.alert());  // no message

    l.host.service().stub("GET", "/rest/articleList/app_user_hand", listJson(items(16, 2)));
    ASSERT_TRUE(l.host.pullUp());
    EXPECT_EQ(l.host.service().lastRequest("/rest/articleList/app_user_hand")->queryField("pager.pageNumber"), "2");
    // 15 loaded rows plus the 2 from the retried page 2 make 17.
    EXPECT_EQ(l.rows(*page), 17);
}

TEST(ContentLists, LooseItemsNeverBreakTheList) {
    Lists l;
    // Five members: a slash-and-query id, no id, null id and title, a numeric id, and a bare
    // string; none may drop or break a row.
    auto page = l.openNotices(listJson(R"({"id":"a/b?c=1","title":"带符号的编号"},)"
                                       R"({"title":"没有编号"},)"
                                       R"({"id":null,"title":null},)"
                                       R"({"id":77,"title":"数字编号"},)"
                                       R"("not an item")"));
    ASSERT_TRUE(page);
    ASSERT_EQ(l.rows(*page), 5);
    // Row 2 has a null title and shows an empty label.
    EXPECT_EQ(l.row(*page, 2)->NameLabel->text(), "");

    // Rows without an id open nothing.
    l.host.tap("没有编号");
    EXPECT_EQ(l.host.top(), page);
    // Row 2 has no title to find it by, so it is tapped by index.
    page->tableView()->tapRow(IndexPath::forRow(2, 0));
    l.host.settle();
    EXPECT_EQ(l.host.top(), page);

    // An id goes into the path as one segment.
    l.host.service().stubPrefix("GET", "/rest/article/", okJson());
    l.host.tap("带符号的编号");
    std::string target;
    for (const auto& r : l.host.service().requests())
        if (r.target.rfind("/rest/article/", 0) == 0) target = r.target;
    // The id's slash, question mark and equals sign are percent-encoded, so "a/b?c=1" stays one
    // path segment and the token stays the only query field.
    EXPECT_EQ(target, "/rest/article/a%2Fb%3Fc%3D1?token=T0KEN-abc123");
    l.host.back();

    l.host.tap("数字编号");
    // A numeric id becomes the string "77".
    EXPECT_EQ(l.host.top<GeneralViewController>()->id(), "77");
}
