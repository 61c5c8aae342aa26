// The home page: index loading, banners, the featured card, the probe and the
// pop-up notice, end to end through the fake service on virtual time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHost.h"
#include "components/Carousel.h"
#include "components/StatusOverlay.h"
#include "content/GeneralViewController.h"
#include "content/KT_ActiveDetailViewController.h"
#include "foundation/Format.h"
#include "invest/KT_BackImageHomeView.h"
#include "invest/KT_DataShowTableViewCell.h"
#include "invest/KT_HomePageViewController.h"
#include "invest/KT_ProductDetailViewController.h"
#include "invest/KT_ScrollViewTableViewCell.h"
#include "net/SessionKeys.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "uikit/TableView.h"

namespace {

// The typeTarget key is written only when the target does not report isAbsent, so cases can tell a
// banner with no target apart from one whose target is null or a number.
Value banner(const std::string& image, const Value& target) {
    Value b = Value::object({{"imageUrl", image}});
    if (!target.isAbsent()) b.set("typeTarget", target);
    return b;
}

// Builds the featured project that the card shows. With these figures, account 100000 at schedule
// 25 leaves 100000 × (1 − 25/100) = 75000 still open, and base rate 12 fills 0.12 of the ring. The
// id is left out when the caller passes an absent Value, which is how the button tests build a
// project with no id.
Value featured(const Value& id = Value(42)) {
    Value f = Value::object({{"name", "稳盈宝 第42期"}, {"baseApr", "12"}, {"awardApr", "2"}, {"timeLimit", "90"},
                             {"account", "100000"}, {"schedule", "25"}, {"lowestAccount", "100"}});
    if (!id.isAbsent()) f.set("id", id);
    return f;
}

// Wraps banners and the project in an answer with the success code R0001. Passing an absent borrow
// drops indexBorrow, so the index holds no project at all.
std::string indexJson(const Value& banners, const Value& borrow = featured()) {
    Value answer = Value::object({{"rcd", "R0001"}, {"indexImageItemList", banners}});
    if (!borrow.isAbsent()) answer.set("indexBorrow", borrow);
    return answer.toJson();
}

// The three targets cover an activity link with an id, an article link with a numbered content
// page, and a link that opens nothing.
Value threeBanners() {
    return Value::array({banner("/upload/a.png", "http://h/mobile/activity/detail?id=12"),
                         banner("/upload/b.png", "http://h/mobile/article/content/345.htm"),
                         banner("/upload/c.png", "http://h/mobile/help")});
}

// An empty image leaves imageUrl out, and an absent target leaves typeTarget out. The not-shown
// cases use this to build notices with a missing picture or a null target.
std::string noticeJson(const std::string& image, const Value& target) {
    Value answer = Value::object({{"rcd", "R0001"}, {"rmg", "成功"}});
    if (!image.empty()) answer.set("imageUrl", image);
    if (!target.isAbsent()) answer.set("typeTarget", target);
    return answer.toJson();
}

// Each test builds its host without launching, so the stubs are in place before launch sends its
// first requests.
TestHost::Options unlaunched() {
    TestHost::Options o;
    o.launch = false;
    return o;
}

// Fixture stubs for every test: a successful login probe and an index with three banners. The
// notice fetch is refused, so no notice covers the window unless a test stubs a new answer.
class HomePageTest : public ::testing::Test {
protected:
    HomePageTest() : host(unlaunched()) {
        host.service().stub("GET", "/rest/userCenter", okJson());
        host.service().stub("GET", "/rest/index", indexJson(threeBanners()));
        host.service().stub("GET", "/rest/scrollpic", R"({"rcd":"E0001","rmg":"暂无"})");
    }
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void. It prints the screen on failure and returns null, so callers must still
    // check the page.
    std::shared_ptr<KT_HomePageViewController> launch() {
        host.launch();
        auto page = host.top<KT_HomePageViewController>();
        EXPECT_TRUE(page) << host.screen();
        return page;
    }
    // Row 0 holds the banner carousel and row 1 the featured card. The cast yields null if the row
    // holds another cell type, so callers assert on the result.
    std::shared_ptr<KT_ScrollViewTableViewCell> bannerRow(KT_HomePageViewController& page) {
        return std::dynamic_pointer_cast<KT_ScrollViewTableViewCell>(page.tableView->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    }
    std::shared_ptr<KT_DataShowTableViewCell> card(KT_HomePageViewController& page) {
        return std::dynamic_pointer_cast<KT_DataShowTableViewCell>(page.tableView->cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
    }
    // A tap on the banner at `index`.
    void tapBanner(KT_HomePageViewController& page, long index) {
        // The carousel is scrolled so that banner `index` is current, and then the carousel view
        // itself is tapped. The tap opens whichever banner is current.
        auto row = bannerRow(page);
        ASSERT_TRUE(row);
        row->carousel->scrollToIndex(index);
        host.driver().tapView(row->carousel);
    }
    // Switching to tab 1 and back makes the home page appear again. This repeats the
    // per-appearance probe and notice fetch without a first display.
    void returnToHome() {
        host.tab(1);
        host.tab(0L);
    }
    // The notice is added straight to the window rather than to the page. Returns null when no
    // such view is among the window's subviews.
    std::shared_ptr<KT_BackImageHomeView> noticeOnScreen() {
        for (auto& v : host.window()->subviews())
            if (auto n = std::dynamic_pointer_cast<KT_BackImageHomeView>(v)) return n;
        return nullptr;
    }
    TestHost host;
};

// TimeFlag is seeded before launch to show that the first appearance clears it, and the second
// seeding below shows that every later appearance clears it too.
TEST_F(HomePageTest, FirstDisplayLoadsTheIndexOnceAndEveryAppearanceProbes) {
    host.defaults().setObject("down", SessionKey::TimeFlag);
    auto page = launch();
    auto index = host.service().requests("GET", "/rest/index");
    ASSERT_EQ(index.size(), 1u);
    // With no one logged in, the token goes out as the literal text "(null)".
    EXPECT_EQ(index[0].query, "way=1&token=(null)");
    auto notice = host.service().requests("GET", "/rest/scrollpic");
    ASSERT_EQ(notice.size(), 1u);
    EXPECT_EQ(notice[0].query, "way=4&token=(null)");
    EXPECT_EQ(host.service().count("/rest/userCenter"), 1u);
    EXPECT_FALSE(host.defaults().has(SessionKey::TimeFlag));
    EXPECT_TRUE(page->navigationController()->navigationBarHidden());
    EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 2);
    EXPECT_EQ(page->dataArray.size(), 3u);

    // A pull: the index request shows the info notice while it is out, and a
    // second pull meanwhile sends nothing.
    ASSERT_TRUE(host.pull({.settle = false}));
    // The pull was not settled, so the index request is still out while the overlay and the
    // refreshing header are checked.
    EXPECT_EQ(StatusOverlay::text(), "数据加载中,请稍后");
    EXPECT_TRUE(host.showing("正在刷新数据中..."));
    // The second pull reports false because the first request has not come back, so nothing new is
    // sent.
    EXPECT_FALSE(host.pull({.settle = false}));
    host.settle();
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_TRUE(host.showing("下拉可以刷新"));

    host.defaults().setObject("down", SessionKey::TimeFlag);
    // Reappearing fetches the notice and probes again but does not load the index. Visiting tab 1
    // adds the list's own probe, giving three probes in all.
    returnToHome();
    EXPECT_EQ(host.service().count("/rest/index"), 2u);  // the one above only
    EXPECT_EQ(host.service().count("/rest/scrollpic"), 2u);
    EXPECT_EQ(host.service().count("/rest/userCenter"), 3u);  // the list's own probe too
    EXPECT_FALSE(host.defaults().has(SessionKey::TimeFlag));
}

// The new answer replaces dataArray (one banner now) and the card. The carousel's picture list
// stays as it was after the first load, and its taps still lead to the first targets, as the id 12
// below shows.
TEST_F(HomePageTest, PullingDownReloadsTheCardButTheCarouselKeepsItsFirstBanners) {
    auto page = launch();
    auto row = bannerRow(*page);
    ASSERT_TRUE(row);
    auto firstPictures = row->carousel->imageURLStringsGroup();
    ASSERT_EQ(firstPictures.size(), 3u);
    EXPECT_EQ(firstPictures[0], host.pictureBase() + "/upload/a.png");

    Value other = featured(Value(7));
    other.set("name", "新项目");
    host.service().stub("GET", "/rest/index",
                        indexJson(Value::array({banner("/upload/z.png", "http://h/article/content/9.htm")}), other));
    ASSERT_TRUE(host.pull());
    EXPECT_EQ(page->dataArray.size(), 1u);
    EXPECT_EQ(row->carousel->imageURLStringsGroup(), firstPictures);
    EXPECT_EQ(card(*page)->titleLabel->text(), "新项目");

    // Taps still open the first banners' targets.
    tapBanner(*page, 0);
    auto activity = host.top<KT_ActiveDetailViewController>();
    ASSERT_TRUE(activity) << host.screen();
    EXPECT_EQ(activity->id(), "12");

    // The footer never shows: pushing the table up loads nothing more.
    host.back();
    // The footer is hidden, so pulling up returns false and sends no request.
    EXPECT_TRUE(page->pager.footer()->hidden());
    EXPECT_FALSE(host.pullUp());
}

// While the first banner list is empty, isFirst stays true. The next non-empty list then fills the
// carousel and its descriptions, and clears isFirst.
TEST_F(HomePageTest, AnEmptyFirstBannerListLeavesTheCarouselForTheNextOne) {
    host.service().stub("GET", "/rest/index", indexJson(Value::array()));
    auto page = launch();
    auto row = bannerRow(*page);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->isFirst);
    EXPECT_TRUE(row->carousel->imageURLStringsGroup().empty());
    host.service().stub("GET", "/rest/index", indexJson(threeBanners()));
    host.pull();
    EXPECT_FALSE(row->isFirst);
    EXPECT_EQ(row->carousel->imageURLStringsGroup().size(), 3u);
    EXPECT_EQ(row->DesArray.size(), 3u);
}

// Where a banner's target leads.
struct BannerCase {
    const char* name;
    Value target;
    const char* page;  // "activity", "article" or "" (nothing opens)
    const char* id;
    const char* request;  // the path the opened page asks for
};

// Each case gets a fresh host so one tap's navigation cannot leak into the next. A case with an
// empty page expects the home page to stay on top.
TEST(HomePageBannerTest, BannerTapsOpenByTargetKind) {
    // Worked rules: when a target holds both words, activity wins. "activity?id=7id=8" yields id
    // 7. An article id may lack ".htm" but needs "content/". An activity needs a non-empty id.
    // Targets that are missing, null or numeric open nothing.
    const BannerCase cases[] = {
        {"activity", Value("http://h/mobile/activity/detail?id=12"), "activity", "12", "/rest/activity/12"},
        {"article", Value("http://h/mobile/article/content/345.htm"), "article", "345", "/rest/article/345"},
        {"both words", Value("http://h/activity/article/content/1.htm?id=5"), "activity", "5", "/rest/activity/5"},
        {"repeated id=", Value("activity?id=7id=8"), "activity", "7", "/rest/activity/7"},
        {"article without .htm", Value("article/content/77"), "article", "77", "/rest/article/77"},
        {"neither", Value("http://h/mobile/help"), "", "", ""},
        {"activity without id=", Value("http://h/activity/detail"), "", "", ""},
        {"activity with empty id", Value("http://h/activity/detail?id="), "", "", ""},
        {"article without content/", Value("http://h/article/345.htm"), "", "", ""},
        {"missing target", Value(), "", "", ""},
        {"null target", Value::null(), "", "", ""},
        {"number target", Value(12), "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost fresh(unlaunched());
        fresh.service().stub("GET", "/rest/index", indexJson(Value::array({banner("/upload/x.png", c.target)})));
        fresh.service().stub("GET", "/rest/scrollpic", R"({"rcd":"E0001"})");
        // Any other /rest/ path gets a bare success answer, so the page that opens can load.
        fresh.service().stubPrefix("GET", "/rest/", R"({"rcd":"R0001"})");
        fresh.launch();
        auto page = fresh.top<KT_HomePageViewController>();
        ASSERT_TRUE(page);
        auto row = std::dynamic_pointer_cast<KT_ScrollViewTableViewCell>(page->tableView->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
        ASSERT_TRUE(row);
        ASSERT_EQ(row->DesArray.size(), 1u);
        // Requests from launch are dropped so the count below measures only the opened page's own
        // request.
        fresh.service().clearRequests();
        fresh.driver().tapView(row->carousel);
        std::string kind = c.page;
        if (kind.empty()) {
            EXPECT_EQ(fresh.top(), page);
            continue;
        }
        auto top = fresh.top();
        ASSERT_NE(top, page);
        // Every page opened from a banner hides the tab bar.
        EXPECT_TRUE(top->hidesBottomBarWhenPushed);
        if (kind == "activity") {
            auto activity = std::dynamic_pointer_cast<KT_ActiveDetailViewController>(top);
            ASSERT_TRUE(activity);
            EXPECT_EQ(activity->id(), c.id);
            EXPECT_EQ(activity->navigationItem().title, "活动中心");
        } else {
            auto article = std::dynamic_pointer_cast<GeneralViewController>(top);
            ASSERT_TRUE(article);
            EXPECT_EQ(article->id(), c.id);
            EXPECT_EQ(article->title(), "内容详情");
        }
        EXPECT_EQ(fresh.service().count(c.request), 1u);
    }
}

// Ids with reserved characters must reach the service as one encoded path segment. lastRequest
// finds the request by its decoded path, and the raw target is compared up to the query.
TEST_F(HomePageTest, IdsGoIntoTheActivityAndArticleAddressesAsPathSegments) {
    host.service().stub("GET", "/rest/index",
                        indexJson(Value::array({banner("/a.png", "activity?id=1/../x y"),
                                                banner("/b.png", "article/content/a?b#c.htm")})));
    host.service().stubPrefix("GET", "/rest/", R"({"rcd":"R0001"})");
    auto page = launch();
    tapBanner(*page, 0);
    auto r = host.service().lastRequest("/rest/activity/1/../x y");
    ASSERT_TRUE(r) << host.screen();
    // Worked example: "1/../x y" is sent as "1%2F..%2Fx%20y", so the slash and the dots cannot
    // climb out of /rest/activity/.
    EXPECT_EQ(r->target.substr(0, r->target.find('?')), "/rest/activity/1%2F..%2Fx%20y");
    host.back();
    tapBanner(*page, 1);
    r = host.service().lastRequest("/rest/article/a?b#c");
    ASSERT_TRUE(r);
    // The ".htm" suffix is stripped first, and then "a?b#c" is encoded as "a%3Fb%23c". The
    // comparison cuts at "?token", where the appended query starts.
    EXPECT_EQ(r->target.substr(0, r->target.find("?token")), "/rest/article/a%3Fb%23c");
}

TEST_F(HomePageTest, TheCardShowsTheRateRingAndTheAmountStillOpen) {
    auto page = launch();
    auto c = card(*page);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->titleLabel->text(), "稳盈宝 第42期");
    EXPECT_EQ(c->percentLabel->text(), "12.00");
    EXPECT_EQ(c->scsqLabel->text(), "90");
    // The amount still open is padded with a space on each side.
    EXPECT_EQ(c->remainLabel->text(), " 75000.00 ");
    EXPECT_EQ(c->startNumMoneyLabel->text(), "100");
    EXPECT_FALSE(c->jiaImage->hidden());
    EXPECT_EQ(c->baifenLabel->text(), "2.00%");
    ASSERT_TRUE(c->closedIndicator);
    EXPECT_NEAR(c->closedIndicator->progress(), 0.12, 1e-6);  // the base rate out of 100
    EXPECT_EQ(c->closedIndicator->arcColor, Color::rgb(255, 127, 0));
    EXPECT_EQ(c->closedIndicator->arcWidth, 5);
    EXPECT_EQ(c->investButton->backgroundColor(), Color::rgb(255, 127, 0));
    EXPECT_EQ(c->investButton->layer().cornerRadius, 10);

    struct Case {
        Value account, schedule, award;
        const char* remain;
        bool badge;
    };
    // Worked rows: schedule 100 leaves 0.00. Schedule 0 leaves the whole account. 50000 × (1 −
    // 0.755) = 12250.00. Schedule 120 is held at 0.00, not a negative amount. All figures absent
    // gives 0.00. The badge shows only for a non-zero award rate; 0, "0.00" and null all hide it.
    const Case cases[] = {
        {Value("100000"), Value(100), Value("0.80"), " 0.00 ", true},
        {Value("12345678.91"), Value(0), Value(0), " 12345678.91 ", false},
        {Value("50000.00"), Value(75.5), Value("0.00"), " 12250.00 ", false},
        {Value("1000"), Value(120), Value::null(), " 0.00 ", false},
        {Value(), Value(), Value(), " 0.00 ", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.remain);
        Value f = featured();
        f.set("account", k.account);
        f.set("schedule", k.schedule);
        f.set("awardApr", k.award);
        host.service().stub("GET", "/rest/index", indexJson(threeBanners(), f));
        host.pull();
        c = card(*page);
        EXPECT_EQ(c->remainLabel->text(), k.remain);
        EXPECT_EQ(!c->jiaImage->hidden(), k.badge);
    }
}

// The detail page gets the project's id and name, Mask "1" and its nib. Popping back hides the
// navigation bar again on the home page.
TEST_F(HomePageTest, TheCardButtonOpensTheFeaturedProjectOnlyWhenItHasAnId) {
    auto page = launch();
    host.tap("立即投资");
    auto detail = host.top<KT_ProductDetailViewController>();
    ASSERT_TRUE(detail) << host.screen();
    EXPECT_EQ(detail->idString, "42");
    EXPECT_EQ(detail->nameString, "稳盈宝 第42期");
    EXPECT_EQ(detail->Mask, "1");
    EXPECT_EQ(detail->nibName(), "KT_ProductDetailViewController");
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed);
    page->navigationController()->popViewControllerAnimated(false);
    host.settle();
    ASSERT_EQ(host.top(), page);
    EXPECT_TRUE(page->navigationController()->navigationBarHidden());

    // A tap on the row beside the button does nothing.
    host.driver().tapRow(1);
    EXPECT_EQ(host.top(), page);

    // Three answers without a usable id: no project, a project with no id, and a project whose id
    // is null. Each time the button neither opens a page nor raises an alert.
    for (const std::string& answer : {indexJson(threeBanners(), Value()), indexJson(threeBanners(), featured(Value())),
                                      indexJson(threeBanners(), featured(Value::null()))}) {
        SCOPED_TRACE(answer);
        host.service().stub("GET", "/rest/index", answer);
        host.pull();
        host.tap("立即投资");
        EXPECT_EQ(host.top(), page);
        EXPECT_FALSE(host.alert());
    }
    // A refused index holds no project either; the button tells the service's
    // reason (not the network) and asks for the index again.
    host.service().stub("GET", "/rest/index", R"({"rcd":"E1","rmg":"系统繁忙"})");
    host.pull();
    EXPECT_FALSE(host.alert());
    // No project: the card shows no figures.
    EXPECT_EQ(card(*page)->titleLabel->text(), "");
    EXPECT_EQ(card(*page)->remainLabel->text(), "");
    EXPECT_TRUE(page->dataArray.empty());
    // The count is taken before the tap, so the refetch that confirming the alert sends shows up
    // as exactly one more index request.
    const size_t asked = host.service().count("/rest/index");
    host.tap("立即投资");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "系统繁忙");
    EXPECT_EQ(Application::shared().alerts().size(), 1u);
    host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/index"), asked + 1);
    EXPECT_EQ(host.top(), page);
}

// At launch a failed index raises no alert. The button then reports the network failure and, once
// it is confirmed, asks for the index again. Because that second answer succeeds, the next tap
// opens project 42.
TEST_F(HomePageTest, TheCardButtonAsksForAnIndexThatFailedAndOpensOnceItCame) {
    host.service().stubRaw("GET", "/rest/index", 500, "text/plain", "down");
    auto page = launch();
    EXPECT_FALSE(host.alert());
    host.service().stub("GET", "/rest/index", indexJson(threeBanners()));
    host.tap("立即投资");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "获取数据失败,请检查您的网络");
    host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/index"), 2u);
    EXPECT_EQ(host.top(), page);
    host.tap("立即投资");
    auto detail = host.top<KT_ProductDetailViewController>();
    ASSERT_TRUE(detail) << host.screen();
    EXPECT_EQ(detail->idString, "42");
}

// A refused probe sets Select to "0" and marks the page logged out. A successful probe marks it
// logged in and leaves Select alone. A server error keeps the previous login flag and only writes
// the plus-sign marker to the log.
TEST_F(HomePageTest, ProbeMarksTheSession) {
    host.service().stub("GET", "/rest/userCenter", R"({"rcd":"U0000","rmg":"登录已失效"})");
    auto page = launch();
    EXPECT_EQ(host.defaults().string(SessionKey::Select), "0");
    EXPECT_FALSE(page->isLogin);
    host.service().stub("GET", "/rest/userCenter", okJson());
    host.defaults().setObject("x", SessionKey::Select);
    returnToHome();
    EXPECT_TRUE(page->isLogin);
    EXPECT_EQ(host.defaults().string(SessionKey::Select), "x");
    host.service().stubRaw("GET", "/rest/userCenter", 500, "text/plain", "down");
    returnToHome();
    EXPECT_TRUE(page->isLogin);
    EXPECT_TRUE(host.logContains("+++++++++"));
}

// The bodies cover null members, members of the wrong JSON type, a mixed banner array, a top-level
// array and a bare string. In every case the table keeps both rows and the card.
TEST_F(HomePageTest, LooseIndexAnswersNeverCrash) {
    auto page = launch();
    for (const char* body : {R"({"indexImageItemList":null,"indexBorrow":null})", R"({"indexImageItemList":{"a":1},"indexBorrow":[1]})",
                             R"({"indexImageItemList":[null,3,"x",{"imageUrl":null}]})", R"([])", R"("text")"}) {
        SCOPED_TRACE(body);
        host.service().stub("GET", "/rest/index", body);
        host.pull();
        EXPECT_EQ(page->tableView->numberOfRowsInSection(0), 2);
        EXPECT_TRUE(card(*page));
    }
}

// ---- the pop-up notice

TEST_F(HomePageTest, ANewNoticeShowsOverTheWindowUntilItsPictureIsTapped) {
    // Activity pages are stubbed so the page the notice opens can load.
    host.service().stub("GET", "/rest/scrollpic", noticeJson("/upload/n1.png", Value("http://h/activity/detail?id=3")));
    host.service().stubPrefix("GET", "/rest/activity/", R"({"rcd":"R0001"})");
    auto page = launch();
    auto notice = noticeOnScreen();
    ASSERT_TRUE(notice) << host.screen();
    // The notice is the window's last subview, so it sits above every page and fills the screen.
    EXPECT_EQ(host.window()->subviews().back(), notice);
    EXPECT_EQ(notice->frame(), Screen::bounds());
    EXPECT_EQ(notice->image()->name(), "app_note.png");
    EXPECT_EQ(notice->ImageButtonView->imageURL(), host.pictureBase() + "/upload/n1.png");
    EXPECT_EQ(notice->currentNavigationController(), page->navigationController());
    // Showing a notice records its picture path and sets ImageClick to "NO". The next appearance
    // compares against these to decide whether to show it again.
    EXPECT_EQ(host.defaults().string(SessionKey::ImageUrl), "/upload/n1.png");
    EXPECT_EQ(host.defaults().string(SessionKey::ImageClick), "NO");

    // Closing only hides it: it is back at the next appearance.
    host.tap("关闭");
    EXPECT_FALSE(noticeOnScreen());
    returnToHome();
    ASSERT_EQ(noticeOnScreen(), notice);  // the same view, made once
    EXPECT_EQ(host.defaults().string(SessionKey::ImageClick), "NO");

    // Tapping the picture opens the activity as the article page titled "活动中心".
    host.driver().tapView(notice->ImageButton);
    EXPECT_FALSE(noticeOnScreen());
    EXPECT_EQ(host.defaults().string(SessionKey::ImageClick), "Yes");
    auto opened = host.top<GeneralViewController>();
    ASSERT_TRUE(opened) << host.screen();
    EXPECT_EQ(opened->title(), "活动中心");
    EXPECT_EQ(opened->id(), "3");
    EXPECT_TRUE(opened->hidesBottomBarWhenPushed);
    EXPECT_EQ(host.service().count("/rest/activity/3"), 1u);

    // The same picture is not shown again; a new one is.
    host.back();
    // The stored path matches and ImageClick is "Yes", so the same picture stays hidden.
    returnToHome();
    EXPECT_FALSE(noticeOnScreen());
    host.service().stub("GET", "/rest/scrollpic", noticeJson("/upload/n2.png", Value("article/content/8.htm")));
    returnToHome();
    ASSERT_TRUE(noticeOnScreen());
    EXPECT_EQ(host.defaults().string(SessionKey::ImageUrl), "/upload/n2.png");
    EXPECT_EQ(host.defaults().string(SessionKey::ImageClick), "NO");
    // The same notice view is reused for the new picture, so the old pointer still reaches its
    // button.
    host.driver().tapView(notice->ImageButton);
    auto article = host.top<GeneralViewController>();
    ASSERT_TRUE(article);
    EXPECT_EQ(article->title(), "内容详情");
    EXPECT_EQ(article->id(), "8");
}

// Answers that show nothing and store nothing.
TEST(HomePageNoticeTest, NoticesThatAreNotShown) {
    // A null target, a missing or null picture, a refused answer and a non-JSON body each hide the
    // notice. The seeded path and flag must survive untouched.
    const std::pair<const char*, std::string> cases[] = {
        {"null target", noticeJson("/upload/n.png", Value::null())},
        {"missing picture", noticeJson("", Value("activity?id=1"))},
        {"null picture", R"({"rcd":"R0001","imageUrl":null,"typeTarget":"activity?id=1"})"},
        {"refused", R"({"rcd":"E0001","imageUrl":"/upload/n.png","typeTarget":"activity?id=1"})"},
        {"not JSON", "<html>"},
    };
    for (const auto& [name, body] : cases) {
        SCOPED_TRACE(name);
        TestHost fresh(unlaunched());
        fresh.defaults().setObject("NO", SessionKey::ImageClick);
        fresh.defaults().setObject("/upload/old.png", SessionKey::ImageUrl);
        // The JSON content type is sent even for "<html>", so that case fails at parsing rather
        // than on the content type.
        fresh.service().stubRaw("GET", "/rest/scrollpic", 200, "application/json", body);
        fresh.launch();
        for (auto& v : fresh.window()->subviews()) EXPECT_FALSE(std::dynamic_pointer_cast<KT_BackImageHomeView>(v));
        EXPECT_EQ(fresh.defaults().string(SessionKey::ImageClick), "NO");
        EXPECT_EQ(fresh.defaults().string(SessionKey::ImageUrl), "/upload/old.png");
    }
}

TEST(HomePageNoticeTest, ANoticeWhoseTargetOpensNothingStillCountsAsSeen) {
    // Unlike a null target, these targets still show the notice. Tapping it opens nothing, but it
    // still removes the notice and marks it seen.
    for (const Value& target : {Value("http://h/help"), Value(), Value("activity/detail")}) {
        SCOPED_TRACE(target.describe());
        TestHost fresh(unlaunched());
        fresh.service().stub("GET", "/rest/scrollpic", noticeJson("/upload/n.png", target));
        fresh.launch();
        std::shared_ptr<KT_BackImageHomeView> notice;
        for (auto& v : fresh.window()->subviews())
            if (auto n = std::dynamic_pointer_cast<KT_BackImageHomeView>(v)) notice = n;
        ASSERT_TRUE(notice);
        auto page = fresh.top();
        fresh.driver().tapView(notice->ImageButton);
        EXPECT_EQ(fresh.top(), page);
        EXPECT_FALSE(notice->superview());
        EXPECT_EQ(fresh.defaults().string(SessionKey::ImageClick), "Yes");
    }
}

}  // namespace
