// The demo service's content and rewards endpoints, as the pages read them.
#include <gtest/gtest.h>

#include "LoggedInDemo.h"

#include "components/WebImage.h"
#include "foundation/Value.h"

namespace {

// Adds nothing to LoggedInDemo; get(), service and client come from it, and this only gives these
// tests their own fixture name.
class RewardsDemo : public LoggedInDemo {};

}  // namespace

TEST_F(RewardsDemo, RedPacketsAnswerBothSpellings) {
    // The current spelling (status, pageNumber, pageSize) and the older one (Status,
    // pager.pageNumber) must return the same list.
    Value live = get("/rest/hbList?status=0&pageNumber=1&pageSize=10");
    Value older = get("/rest/hbList?Status=0&pager.pageNumber=1");
    EXPECT_EQ(live["rcd"].stringValue(), "R0001");
    ASSERT_GT(live["userHongbaoItem"].size(), 0u);
    EXPECT_EQ(live["userHongbaoItem"], older["userHongbaoItem"]);
    // The status=0 filter holds for every item returned.
    for (const auto& h : live["userHongbaoItem"].elements()) EXPECT_EQ(h["status"].intValue(), 0);
    Value expired = get("/rest/hbList?status=2&pageNumber=1&pageSize=10");
    // Asking for status 2 returns only items whose status is neither 0 nor 1.
    for (const auto& h : expired["userHongbaoItem"].elements()) {
        int s = h["status"].intValue();
        EXPECT_TRUE(s != 0 && s != 1);
    }
    // A later page past the end is empty; without a session the service refuses.
    EXPECT_EQ(get("/rest/hbList?status=0&pageNumber=9&pageSize=10")["userHongbaoItem"].size(), 0u);
    // The false argument sends the request without the session; the answer's rcd is then U0000
    // instead of R0001.
    EXPECT_EQ(get("/rest/hbList?status=0", false)["rcd"].stringValue(), "U0000");
}

TEST_F(RewardsDemo, AwardsAndFriendsCarryWhatThePagesRead) {
    Value awards = get("/rest/awardCash?pageNumber=1&pageSize=10");
    ASSERT_GT(awards["cashList"].size(), 0u);
    // At least the first remark holds markup that the page has to strip.
    EXPECT_NE(awards["cashList"][0]["remark"].stringValue().find('<'), std::string::npos);  // tags to strip
    // The older pager and ordering parameters give the same list as the plain page request.
    EXPECT_EQ(get("/rest/awardCash?pager.pageNumber=1&orderBy=createDate&orderSort=DESC")["cashList"], awards["cashList"]);

    Value friends = get("/rest/friendsList?pageNumber=1&pageSize=10");
    EXPECT_GT(friends["friendList"].size(), 0u);
    EXPECT_EQ(friends["tgNo"].stringValue().rfind("http://", 0), 0u);
    EXPECT_NE(friends["spreadTextarea"].stringValue().find("<br>"), std::string::npos);
    EXPECT_FALSE(friends["spreadText"].stringValue().empty());
}

TEST_F(RewardsDemo, ArticlesByChannelAndById) {
    Value notices = get("/rest/articleList/app_site_notice?pager.pageNumber=1&pager.pageSize=15&way=3");
    // Exactly 15 items makes a full page, which is why a second page must also have entries.
    EXPECT_EQ(notices["articleItemList"].size(), 15u);  // a full page: there is a second one
    EXPECT_GT(get("/rest/articleList/app_site_notice?pager.pageNumber=2&pager.pageSize=15&way=3")["articleItemList"].size(), 0u);
    for (const char* channel : {"app_help_center", "app_user_hand"}) {
        Value list = get(std::string("/rest/articleList/") + channel + "?pager.pageNumber=1&pager.pageSize=15&way=3");
        ASSERT_GT(list["articleItemList"].size(), 0u) << channel;
        // The id taken from each channel's list is fed back to the detail endpoint, so the list
        // and the detail agree.
        std::string id = list["articleItemList"][0]["id"].stringValue();
        Value article = get("/rest/article/" + id);
        EXPECT_FALSE(article["content"].stringValue().empty()) << id;
        EXPECT_TRUE(article["createDate"].isNumber());
    }
    // Fixed ids with known titles: pages open these articles by number.
    EXPECT_EQ(get("/rest/article/450")["title"].stringValue(), "联系我们");
    EXPECT_EQ(get("/rest/article/497")["title"].stringValue(), "提现说明");
}

TEST_F(RewardsDemo, ActivitiesAndTheirPosters) {
    Value list = get("/rest/activity?pageNumber=1&pageSize=150");
    ASSERT_GT(list["activityList"].size(), 0u);
    Value first = list["activityList"][0];
    EXPECT_EQ(first["imgApp"].stringValue().rfind("/upload/", 0), 0u);
    Value activity = get("/rest/activity/" + first["id"].stringValue())["activity"];
    std::string poster = activity["content"].stringValue();
    // The poster is an absolute URL on the demo service's own port. Stripping that prefix leaves a
    // path the test client can fetch.
    std::string prefix = "http://127.0.0.1:" + std::to_string(service->port());
    ASSERT_EQ(poster.rfind(prefix, 0), 0u) << poster;
    auto picture = client->Get(poster.substr(prefix.size()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    // The size is read from the fetched bytes, so the poster file itself must be 30 by 60 pixels.
    Size size = WebImage::pixelSize(picture->body);
    EXPECT_EQ(size.width, 30);
    EXPECT_EQ(size.height, 60);
}
