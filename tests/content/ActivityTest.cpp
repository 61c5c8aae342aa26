// The activity centre (list, paging, rows, where a row leads) and the activity
// page (its poster at the screen width).
#include <gtest/gtest.h>

#include "TestHost.h"
#include "components/RefreshControl.h"
#include "components/StatusOverlay.h"
#include "content/HotActiveViewController.h"
#include "content/KT_ActiveDetailViewController.h"
#include "content/KT_HotactiveViewCell.h"
#include "foundation/Dates.h"
#include "foundation/Format.h"
#include "foundation/Text.h"
#include "ui/AdaptiveClass.h"
#include "ui/ReminderView.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

namespace {

// Builds a list answer with count entries and consecutive ids from firstId, for example
// activities(2, 151) gives ids 151 and 152. Each entry carries its own title and picture path and
// the same start time. The separating comma is added only once out already holds an entry.
std::string activities(int count, int firstId = 1) {
    std::string out;
    for (int i = firstId; i < firstId + count; ++i)
        out += text::concat(out.empty() ? "" : ",",
               format(R"({"id":%d,"title":"活动%d","imgApp":"/upload/activity/%d.png","startTime":1764547200000,"content":"x"})", i, i, i));
    return okJson(R"("activityList":[)" + out + "]");
}

// The header of a PNG file of the given size (all the app reads of it).
std::string pngHeader(uint32_t width, uint32_t height) {
    std::string b = "\x89PNG\r\n\x1a\n";
    auto be32 = [&b](uint32_t v) {
        // Appends v most significant byte first, shifting by 24, 16, 8 and then 0.
        for (int s = 24; s >= 0; s -= 8) b.push_back((char)((v >> s) & 0xff));
    };
    // Chunk length 13 comes first, then the chunk type, width and height, then the rest of the
    // 13-byte chunk body.
    be32(13);
    b += "IHDR";
    be32(width);
    be32(height);
    b += std::string("\x08\x02\x00\x00\x00", 5);
    be32(0);  // checksum: not read
    return b;
}

struct Centre {
    // The list stub must be in place before showPage, because the first request has already been
    // recorded by the time the constructor returns.
    explicit Centre(const std::string& list, double width = 375) : host(options(width)) {
        host.service().stub("GET", "/rest/activity", list);
        page = make<HotActiveViewController>();
        host.showPage(page);
    }
    static TestHost::Options options(double width) {
        TestHost::Options o;
        o.width = width;
        return o;
    }
    // Asks the table for the cell in section 0 at row r. The cast gives null when there is no cell
    // or it has another type.
    std::shared_ptr<KT_HotactiveViewCell> row(long r) {
        return std::dynamic_pointer_cast<KT_HotactiveViewCell>(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(r, 0)));
    }
    TestHost host;
    std::shared_ptr<HotActiveViewController> page;
};

std::shared_ptr<KT_ActiveDetailViewController> openActivity(TestHost& host, const std::string& id) {
    auto page = make<KT_ActiveDetailViewController>();
    // The id and title are set before the page is shown, and the page is shown only once they are
    // set.
    page->setId(id);
    page->navigationItem().title = "活动中心";
    host.showPage(page);
    return page;
}

}  // namespace

TEST(ActivityCentre, ListsActivitiesWithTheirPicturesAndDates) {
    Centre c(activities(20));
    EXPECT_EQ(c.page->navigationItem().title, "活动中心");
    auto request = c.host.service().lastRequest("/rest/activity");
    ASSERT_TRUE(request);
    // The first page asks for 150 entries, and the token is sent as the literal text "(null)"
    // here.
    FakeService::Fields query = {{"pageNumber", "1"}, {"pageSize", "150"}, {"token", "(null)"}};
    EXPECT_EQ(request->queryFields, query);
    EXPECT_EQ(c.page->dataArray.size(), 20u);
    EXPECT_TRUE(c.page->refreshFooter()->hidden());
    EXPECT_EQ(c.page->tableView()->separatorStyle, TableViewCellSeparatorStyle::None);
    // Row height is the scaled 168 plus a fixed 50.
    EXPECT_EQ(c.page->heightForRowAtIndexPath(*c.page->tableView(), IndexPath::forRow(0, 0)), AdaptiveClass::cellHeight(168) + 50);

    auto cell = c.row(0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel->text(), "活动1");
    EXPECT_EQ(cell->timeLabel->text(), Dates::formatMillis(1764547200000.0, "yyyy-MM-dd"));
    // The picture address is the host's picture base joined with the entry's imgApp path.
    EXPECT_EQ(cell->backImage->imageURL(), c.host.pictureBase() + "/upload/activity/1.png");
    EXPECT_EQ(cell->imageHight->constant, AdaptiveClass::cellHeight(128));
    EXPECT_EQ(cell->ViewHight->constant, AdaptiveClass::cellHeight(40) + 30);
    EXPECT_EQ(cell->selectionStyle, TableViewCellSelectionStyle::None);
    EXPECT_FALSE(StatusOverlay::isVisible());
}

TEST(ActivityCentre, AFullPageOf150OffersTheNext) {
    Centre c(activities(150));
    EXPECT_FALSE(c.page->refreshFooter()->hidden());
    c.host.service().stub("GET", "/rest/activity", activities(2, 151));
    // Pulling up asks for page 2 and appends to the existing rows: 150 + 2 = 152. A page shorter
    // than 150 hides the footer again.
    ASSERT_TRUE(c.host.pullUp());
    EXPECT_EQ(c.host.service().lastRequest("/rest/activity")->queryField("pageNumber"), "2");
    EXPECT_EQ(c.page->dataArray.size(), 152u);
    EXPECT_TRUE(c.page->refreshFooter()->hidden());
}

TEST(ActivityCentre, AnEmptyListShowsTheNoticeOverAPullableList) {
    Centre c(okJson(R"("activityList":null)"));
    ASSERT_TRUE(c.host.driver().findClass<ReminderView>()) << c.host.screen();
    c.host.service().stub("GET", "/rest/activity", activities(1));
    // A pull reloads page 1, and a non-empty answer removes the notice.
    ASSERT_TRUE(c.host.pull());
    EXPECT_FALSE(c.host.driver().findClass<ReminderView>());
    EXPECT_EQ(c.page->dataArray.size(), 1u);
}

TEST(ActivityCentre, DatesOfActivities) {
    Centre c(okJson(R"("activityList":[{"id":1,"title":"零点","startTime":0},{"id":2,"title":"无时间"},)"
                    R"({"id":3,"title":"文字时间","startTime":"1764547200000"}])"));
    // A start time of 0 is still formatted, not treated as missing. A missing start time gives
    // empty text, and a string of digits is read like the number.
    EXPECT_EQ(c.row(0)->timeLabel->text(), Dates::formatMillis(0, "yyyy-MM-dd"));
    EXPECT_EQ(c.row(1)->timeLabel->text(), "");
    EXPECT_EQ(c.row(2)->timeLabel->text(), Dates::formatMillis(1764547200000.0, "yyyy-MM-dd"));
}

TEST(ActivityCentre, ARowOpensItsActivityAndOnlyWithAnId) {
    Centre c(okJson(R"("activityList":[{"id":7,"title":"有编号"},{"title":"没有编号"},{"id":"a b","title":"有空格"}])"));
    c.host.service().stubPrefix("GET", "/rest/activity/", okJson(R"("activity":{}})"));
    // The row without an id opens nothing, so the list stays on top.
    c.host.tap("没有编号");
    EXPECT_EQ(c.host.top(), c.page);

    c.host.tap("有编号");
    auto activity = c.host.top<KT_ActiveDetailViewController>();
    ASSERT_TRUE(activity) << c.host.screen();
    // The numeric id arrives as the text "7", and the list's title carries over to the page.
    EXPECT_EQ(activity->id(), "7");
    EXPECT_EQ(activity->navigationItem().title, "活动中心");
    EXPECT_EQ(c.host.service().count("/rest/activity/7"), 1u);
    c.host.back();

    c.host.tap("有空格");
    std::string target;
    for (const auto& r : c.host.service().requests())
        if (r.target.rfind("/rest/activity/a", 0) == 0) target = r.target;
    // The space in the id is escaped as %20 in the path.
    EXPECT_EQ(target, "/rest/activity/a%20b?token=(null)");
}

TEST(ActivityPage, ThePosterTakesItsProportionsAtTheScreenWidth) {
    struct Case { double screen; double height; };
    // A 750 × 1500 poster is scaled to the screen width at its own ratio: at 414 the height is 414
    // × 2 = 828.
    for (const Case k : {Case{375, 750}, Case{414, 828}, Case{320, 640}}) {
        SCOPED_TRACE(k.screen);
        TestHost::Options o;
        o.width = k.screen;
        TestHost host(o);
        std::string poster = host.service().baseUrl() + "/posters/p.png";
        host.service().stub("GET", "/rest/activity/4", okJson(R"("activity":{"content":")" + poster + R"("})"));
        host.service().stubRaw("GET", "/posters/p.png", 200, "image/png", pngHeader(750, 1500));
        auto page = openActivity(host, "4");
        EXPECT_EQ(page->actImage->imageURL(), poster);  // the complete address, as it came
        EXPECT_EQ(page->actImage->frame(), Rect(0, 0, k.screen, k.height));
        EXPECT_EQ(page->ScrollView->contentSize().width, k.screen);
        // The scroll content is as high as the poster plus 64.
        EXPECT_EQ(page->ScrollView->contentSize().height, k.height + 64);
        EXPECT_TRUE(page->actImage->userInteractionEnabled());
        EXPECT_FALSE(StatusOverlay::isVisible());
    }
}

TEST(ActivityPage, APosterThatDoesNotArriveLeavesThePageAsItWas) {
    struct Case { const char* name; int status; std::string body; };
    const Case cases[] = {
        {"not found", 404, "missing"},
        {"not a picture", 200, "GIF? no"},
        {"no size", 200, pngHeader(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        std::string poster = host.service().baseUrl() + "/posters/p.png";
        host.service().stub("GET", "/rest/activity/4", okJson(R"("activity":{"content":")" + poster + R"("})"));
        host.service().stubRaw("GET", "/posters/p.png", c.status, "image/png", c.body);
        auto page = openActivity(host, "4");
        // The overlay went with the answer, not with the poster.
        EXPECT_FALSE(StatusOverlay::isVisible());
        // When the poster fails, the image keeps the scroll view's bounds and no content size is
        // set.
        EXPECT_EQ(page->actImage->frame(), page->ScrollView->bounds());
        EXPECT_EQ(page->ScrollView->contentSize(), Size{});
    }
}

TEST(ActivityPage, LooseAnswersShowNothing) {
    // Null, wrongly typed, empty and non-JSON answers all leave the image empty and raise no
    // overlay or alert.
    for (const std::string& body : {okJson(R"("activity":null)"), okJson(R"("activity":{"content":null})"), okJson(R"("activity":"x")"),
                                   okJson(), std::string("<html>")}) {
        SCOPED_TRACE(body);
        TestHost host;
        host.service().stubRaw("GET", "/rest/activity/5", 200, "application/json", body);
        auto page = openActivity(host, "5");
        EXPECT_FALSE(page->actImage->image());
        EXPECT_FALSE(StatusOverlay::isVisible());
        EXPECT_FALSE(host.alert());
    }
    TestHost host;
    // With an empty id, the page sends no request to any path under /rest/activity.
    auto page = openActivity(host, "");
    for (const auto& r : host.service().requests()) EXPECT_NE(r.path.rfind("/rest/activity", 0), 0u);
}
