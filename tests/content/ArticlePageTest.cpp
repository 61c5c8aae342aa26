// The article page: the endpoint its title chooses, the header, the body in a web
// view as tall as its content, and answers that are not what it expects.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "components/StatusOverlay.h"
#include "content/GeneralViewController.h"
#include "foundation/Dates.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

namespace {

// The createDate every articleJson answer carries; tests build the expected date with
// Dates::formatMillis from this same value, so they never hard-code the formatted text.
const double kDate = 1767225600000.0;

// Counts the finished loads the page is told of.
class CountingArticlePage : public GeneralViewController {
public:
    // Counts first, then lets the base class handle the load as usual, so the tests watch the real
    // resizing and learn how many loads reached it.
    void webViewDidFinishLoad(WebView& web) override {
        ++finishes;
        GeneralViewController::webViewDidFinishLoad(web);
    }
    // Tests expect exactly 1 for a plain body and 2 when the body holds a frame.
    int finishes = 0;
};

// ownTitle picks where the title lives: set on the page itself, or only on its navigation item, so
// the endpoint choice is checked from either place.
std::shared_ptr<CountingArticlePage> article(const std::string& id, const std::string& title, bool ownTitle = true) {
    auto page = make<CountingArticlePage>();
    page->setID(id);
    if (ownTitle) page->setTitle(title);
    else page->navigationItem().title = title;
    return page;
}

// Serialises the three article fields, strips the object's outer braces and appends extra, which
// must start with a comma, so okJson wraps everything in one answer; with the activity extra, a
// single body carries both the article and the activity shape.
std::string articleJson(const std::string& html, const std::string& extra = "") {
    Value body = Value::object({{"title", "文章标题"}, {"content", html}, {"createDate", kDate}});
    std::string json = body.toJson();
    return okJson(json.substr(1, json.size() - 2) + extra);
}

// The height the table actually laid out for its one row, as opposed to what the delegate method
// returns; the tests check both.
double rowHeight(GeneralViewController& page) { return page.tableView()->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(); }

}  // namespace

TEST(ArticlePage, TheTitleChoosesTheEndpointAndWhereTheItemIs) {
    // path is the one request the page may send; shownTitle tells which of the two shapes it read.
    struct Case { const char* title; bool ownTitle; const char* path; const char* shownTitle; };
    const Case cases[] = {
        {"活动中心", true, "/rest/activity/12", "活动标题"},
        {"活动中心", false, "/rest/activity/12", "活动标题"},
        {"内容详情", true, "/rest/article/12", "文章标题"},
        {"消息公告", false, "/rest/article/12", "文章标题"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.ownTitle ? " (own title)" : " (navigation title)"));
        // A fresh host for each case, so request counts start at zero.
        TestHost host;
        // Both answers hold both shapes: only the chosen one may be read.
        std::string both = articleJson("<p>文章正文</p>",
                                       R"(,"activity":{"title":"活动标题","content":"<p>活动正文</p>","createDate":1700000000000})");
        // Both paths get the same body, so a wrong endpoint still gets an answer and only the
        // fields that are read reveal the mistake.
        host.service().stub("GET", "/rest/article/12", both);
        host.service().stub("GET", "/rest/activity/12", both);
        auto page = article("12", c.title, c.ownTitle);
        host.showPage(page);
        auto request = host.service().lastRequest(c.path);
        ASSERT_TRUE(request) << host.screen();
        EXPECT_TRUE(request->queryField("token"));
        // Exactly one request over both paths: asking both and keeping either answer would fail
        // here.
        EXPECT_EQ(host.service().count("/rest/article/12") + host.service().count("/rest/activity/12"), 1u);
        EXPECT_EQ(page->titleString, c.shownTitle);
        bool activity = std::string(c.path).find("activity") != std::string::npos;
        EXPECT_EQ(page->contentString, activity ? "<p>活动正文</p>" : "<p>文章正文</p>");
        // The activity's createDate differs from kDate, so reading the date from the wrong shape
        // shows here even when the title is right.
        EXPECT_EQ(page->createTime, Dates::formatMillis(activity ? 1700000000000.0 : kDate, "yyyy-MM-dd"));
        EXPECT_EQ(page->webView->html(), page->contentString);
        EXPECT_EQ(page->webView->baseURL(), "");  // relative addresses do not resolve
        EXPECT_TRUE(host.showing(c.shownTitle)) << host.screen();
        EXPECT_TRUE(host.showing(page->createTime));
        EXPECT_FALSE(StatusOverlay::isVisible());
    }
}

// 200 is below every cap (320 less 25 is 295), so the picture keeps its 884 height and the row
// must be 900 at each width.
TEST(ArticlePage, TheRowIsAsTallAsTheContentOnEveryScreen) {
    for (double width : {320.0, 375.0, 414.0}) {
        SCOPED_TRACE(width);
        TestHost::Options o;
        o.width = width;
        TestHost host(o);
        // 8 + 884 + 8: the body's margins around one picture.
        host.service().stub("GET", "/rest/article/5", articleJson(R"(<img src="a.png" width="200" height="884">)"));
        auto page = article("5", "内容详情");
        host.showPage(page);
        EXPECT_EQ(page->heightForRowAtIndexPath(*page->tableView(), IndexPath::forRow(0, 0)), 900);
        EXPECT_EQ(rowHeight(*page), 900);
        EXPECT_EQ(page->webView->frame().width(), width);
        // Expected at "100%" on each width, alongside the 900 row height checked above.
        EXPECT_EQ(page->webView->document().textSizeAdjust(), "100%");
        // The table scrolls the article, so the web view must not scroll inside the row.
        EXPECT_FALSE(page->webView->scrollEnabled);
        // One finished load for a body without frames: no extra resize pass.
        EXPECT_EQ(page->finishes, 1);
    }
}

TEST(ArticlePage, PicturesAreCappedAtTheScreenWidthLess25) {
    struct Case { double screen; double cap; };
    // The cap is the screen width less 25: 375 gives 350 and 320 gives 295.
    for (const Case c : {Case{375, 350}, Case{320, 295}}) {
        SCOPED_TRACE(c.screen);
        TestHost::Options o;
        o.width = c.screen;
        TestHost host(o);
        host.service().stub("GET", "/rest/article/6",
                            articleJson(R"(<p><img src="wide.png" width="500" height="250"></p><img src="small.png" width="280" height="100">)"));
        auto page = article("6", "内容详情");
        host.showPage(page);
        // Pictures come in document order; the first sits inside a paragraph, so capping must
        // reach nested pictures too.
        const auto& pictures = page->webView->document().pictures();
        ASSERT_EQ(pictures.size(), 2u);
        EXPECT_DOUBLE_EQ(pictures[0].width, c.cap);
        // Aspect ratio kept: at 375, 500x250 becomes 350 wide and 250 * 350 / 500 = 175 high.
        EXPECT_DOUBLE_EQ(pictures[0].height, 250 * c.cap / 500);
        // 280 is under both caps, so the small picture keeps its size.
        EXPECT_EQ(pictures[1].width, 280);
        EXPECT_EQ(pictures[1].height, 100);
    }
}

TEST(ArticlePage, EveryFinishedLoadResizesAgain) {
    TestHost host;
    // A frame in the body: the web view reports the frame's load and the document's.
    host.service().stub("GET", "/rest/article/7",
                        articleJson(R"(<img width="600" height="300"><iframe src="x.html"></iframe><p>说明</p>)"));
    auto page = article("7", "内容详情");
    host.showPage(page);
    // One finish for the frame and one for the document; each triggers a resize.
    EXPECT_EQ(page->finishes, 2);
    const auto& picture = page->webView->document().pictures().at(0);
    // 600x300 is capped to 350x175 on the first pass; the second pass must not scale it again.
    EXPECT_EQ(picture.width, 350);  // capped once, not shrunk again
    EXPECT_EQ(picture.height, 175);
    // Read after both loads, so the row must match the document's final height, which includes the
    // paragraph and frame below the picture.
    double expected = (double)page->webView->document().scrollHeight(Screen::width());
    EXPECT_EQ(rowHeight(*page), expected);
    EXPECT_GT(expected, 175);
}

TEST(ArticlePage, TheServicesOwnScriptsNeverRun) {
    TestHost host;
    // The body's script would empty the body and force every picture to width 10, and the
    // paragraph carries an onclick handler; none of it may run.
    host.service().stub("GET", "/rest/article/8",
                        articleJson("<script>document.body.innerHTML='';function ResizeImages(){var maxwidth=10;"
                                    "for(i=0;i<document.images.length;i++){document.images[i].width=maxwidth;}}</script>"
                                    R"x(<p onclick="alert(1)">正文还在</p><img width="100" height="50">)x"));
    auto page = article("8", "内容详情");
    host.showPage(page);
    // The text survives, so the script that empties the body never ran.
    EXPECT_EQ(page->webView->text(), "正文还在");
    EXPECT_EQ(page->webView->document().pictures().at(0).width, 100);  // the page's cap (350) applies, not the body's
}

// Six broken answers; each must leave every field empty, with no overlay and no alert.
TEST(ArticlePage, LooseAnswersLeaveAnEmptyPage) {
    struct Case { const char* name; const char* title; std::string body; int status; };
    const Case cases[] = {
        {"activity null", "活动中心", okJson(R"("activity":null)"), 200},
        {"activity not a dictionary", "活动中心", okJson(R"("activity":[1,2])"), 200},
        {"fields null", "内容详情", okJson(R"("title":null,"content":null,"createDate":null)"), 200},
        {"nothing at all", "内容详情", okJson(), 200},
        {"not JSON", "内容详情", "<html>", 200},
        {"service down", "内容详情", "down", 503},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        // The status and body are served raw; the activity title goes to the activity path, every
        // other title to the article path.
        host.service().stubRaw("GET", std::string(c.title) == "活动中心" ? "/rest/activity/9" : "/rest/article/9", c.status,
                               "application/json", c.body);
        auto page = article("9", c.title);
        host.showPage(page);
        EXPECT_EQ(page->titleString, "");
        EXPECT_EQ(page->contentString, "");
        EXPECT_EQ(page->createTime, "");  // a missing date shows nothing, not 1970
        EXPECT_FALSE(StatusOverlay::isVisible());
        EXPECT_FALSE(host.alert());
    }
}

TEST(ArticlePage, WithoutAnIdNothingIsAsked) {
    TestHost host;
    auto page = article("", "内容详情");
    host.showPage(page);
    // rfind(prefix, 0) == 0 tests "starts with", so no request under /rest/article may appear at
    // all.
    for (const auto& r : host.service().requests()) EXPECT_NE(r.path.rfind("/rest/article", 0), 0u) << r.path;
    EXPECT_FALSE(StatusOverlay::isVisible());
}

TEST(ArticlePage, TheBackButtonPops) {
    TestHost host;
    host.service().stub("GET", "/rest/article/3", articleJson("<p>x</p>"));
    // A plain root page is shown first, so the article is pushed onto a stack with a page to
    // return to.
    host.showPage(make<ViewController>());
    auto page = article("3", "内容详情");
    host.top()->navigationController()->pushViewController(page, true);
    host.settle();
    auto back = page->navigationItem().leftBarButtonItem;
    ASSERT_TRUE(back);
    // The back button is a custom view of exactly 10 by 17 points.
    EXPECT_EQ(back->customView->frame(), Rect(0, 0, 10, 17));
    host.back();
    EXPECT_NE(host.top(), page);
}
