// The older more page (rows, hotline, the swipe to the purse tab with its
// transition) and the three older article pages.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "components/StatusOverlay.h"
#include "content/AboutUsController.h"
#include "content/AboutUsDetailController.h"
#include "content/GeneralViewController.h"
#include "content/HelpCenterController.h"
#include "content/HelpDetailController.h"
#include "content/HotActiveViewController.h"
#include "content/KODUMorePageViewController.h"
#include "content/KT_MoreUsCell.h"
#include "content/SuperCell.h"
#include "content/WebDetailController.h"
#include "content/WebNoticeController.h"
#include "foundation/Dates.h"
#include "foundation/Format.h"
#include "uikit/Application.h"
#include "uikit/LayerTransition.h"
#include "uikit/NavigationController.h"
#include "uikit/Nib.h"
#include "uikit/Screen.h"
#include "uikit/TabBarController.h"

namespace {

// The older more page as the root of the fourth tab of a four-tab root.
struct OlderMore {
    // Stubs every GET under /rest/ with a successful answer so that the page's own loads succeed.
    // It then places the more page as the root of the fourth navigation controller in a four-tab
    // bar, selects that tab and shows the bar without animation.
    OlderMore() {
        host.service().stubPrefix("GET", "/rest/", okJson());
        page = make<KODUMorePageViewController>();
        tabs = make<TabBarController>();
        std::vector<std::shared_ptr<ViewController>> roots;
        // Three plain roots fill tabs 0 to 2, so the more page sits at index 3. The swipe test
        // relies on this when it expects index 2, the tab just to its left.
        for (int i = 0; i < 3; ++i) roots.push_back(NavigationController::withRoot(make<ViewController>()));
        roots.push_back(NavigationController::withRoot(page));
        tabs->setViewControllers(roots);
        // Selects the fourth tab before the bar is shown, so the more page is the visible root
        // once showPage returns.
        tabs->setSelectedIndex(3);
        host.showPage(tabs, false);
    }
    std::shared_ptr<TableView> table() { return page->tableView(); }
    // Scrolls the row into view before asking for its cell. Position None leaves the table where
    // it is if the row already shows.
    std::shared_ptr<TableViewCell> row(long r) {
        table()->scrollToRowAtIndexPath(IndexPath::forRow(r, 0), TableViewScrollPosition::None);
        return table()->cellForRowAtIndexPath(IndexPath::forRow(r, 0));
    }
    TestHost host;
    std::shared_ptr<KODUMorePageViewController> page;
    std::shared_ptr<TabBarController> tabs;
};

// Builds a successful article answer whose fields go in the order title, content, then createDate
// in milliseconds. The two %@ placeholders take title and content in that order; the fixed date is
// what the date label test formats.
std::string article(const std::string& title = "平台介绍", const std::string& content = "<p>本平台</p>") {
    return okJson(format(R"("title":"%@","content":"%@","createDate":1750000000000)", title, content));
}

template <typename Page>
struct Article {
    // Installs the article stub before anything is pushed, because the page asks for its article
    // as it appears. It then pushes the page animated over a plain page and settles, so that both
    // the push and the load have finished when the constructor returns.
    Article(std::shared_ptr<Page> p, const std::string& answer = article()) : page(std::move(p)) {
        host.service().stubPrefix("GET", "/rest/article/", answer);
        host.showPage(make<ViewController>());
        host.top()->navigationController()->pushViewController(page, true);
        host.settle();
    }
    // Returns the first row as a SuperCell, or null if there is no such row or it is another kind
    // of cell.
    std::shared_ptr<SuperCell> cell() {
        return std::dynamic_pointer_cast<SuperCell>(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    }
    TestHost host;
    std::shared_ptr<Page> page;
};

}  // namespace

// ---- the older more page

TEST(OlderMorePage, SevenRowsUnderTheBrandPicture) {
    OlderMore m;
    // The title and the bar's picture, colour and font are read from the navigation controller the
    // fixture wrapped around the page.
    EXPECT_EQ(m.page->navigationItem().title, "更多");
    auto bar = m.page->navigationController()->navigationBar();
    ASSERT_TRUE(bar->backgroundImage);
    EXPECT_EQ(bar->backgroundImage->name(), "daohanglan.png");
    EXPECT_EQ(bar->titleColor, Color::white());
    EXPECT_EQ(bar->titleFont, Font::system(17));
    EXPECT_EQ(m.table()->style(), TableViewStyle::Grouped);

    // The titles are in row order. Only the last row, the hotline, has detail text, and the loop
    // checks that every other row's detail is empty.
    const std::vector<std::string> titles = {"网站公告", "活动中心", "关于我们", "安全保障", "帮助中心", "联系我们", "客服电话"};
    ASSERT_EQ(m.table()->numberOfRowsInSection(0), 7);
    for (long r = 0; r < 7; ++r) {
        SCOPED_TRACE(titles[(size_t)r]);
        auto cell = m.row(r);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->style(), TableViewCellStyle::Value1);
        EXPECT_EQ(cell->textLabel()->text(), titles[(size_t)r]);
        EXPECT_EQ(cell->textLabel()->font(), Font::system(15));
        EXPECT_EQ(cell->accessoryType, TableViewCellAccessoryType::DisclosureIndicator);
        EXPECT_EQ(cell->detailTextLabel()->text(), r == 6 ? "400-800-1234" : "");
    }
    // The header is a quarter of the screen height. For example, a 667-point screen gives a
    // 166.75-point header, and the brand picture fills exactly that height across the full width.
    const double quarter = Screen::height() * 0.25;
    EXPECT_EQ(m.page->heightForHeaderInSection(*m.table(), 0), quarter);
    EXPECT_EQ(m.page->heightForFooterInSection(*m.table(), 0), 70);
    auto header = m.page->viewForHeaderInSection(*m.table(), 0);
    ASSERT_EQ(header->subviews().size(), 1u);
    auto picture = std::dynamic_pointer_cast<ImageView>(header->subviews()[0]);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->image()->name(), "lananyizhan.jpg");
    EXPECT_EQ(picture->frame(), Rect(0, 0, Screen::width(), quarter));
}

TEST(OlderMorePage, EachRowOpensItsPage) {
    // Rows 3 and 6 are left out: security only deselects, and the hotline opens a sheet, as the
    // later tests show. Each case builds a fresh fixture so that one pushed page never sits under
    // the next tap.
    struct Case { long row; const char* page; };
    for (Case k : {Case{0, "WebNoticeController"}, Case{1, "HotActiveViewController"}, Case{2, "AboutUsController"},
                   Case{4, "HelpCenterController"}, Case{5, "GeneralViewController"}}) {
        SCOPED_TRACE(k.page);
        OlderMore m;
        ASSERT_TRUE(m.table()->tapRow(IndexPath::forRow(k.row, 0)));
        m.host.settle();
        auto top = m.host.top();
        EXPECT_EQ(top->className(), k.page);
        // A pushed page hides the tab bar, and the more page clears its selection on the tap.
        EXPECT_TRUE(top->hidesBottomBarWhenPushed);
        EXPECT_FALSE(m.tabs->tabBarVisible());
        EXPECT_FALSE(m.table()->indexPathForSelectedRow());
    }
}

// The contact row opens the general page with the text ID "450" and the row's title. That page
// then asks for /rest/article/450.
TEST(OlderMorePage, ContactUsIsArticle450) {
    OlderMore m;
    m.host.tap("联系我们");
    auto page = m.host.top<GeneralViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->navigationItem().title, "联系我们");
    EXPECT_EQ(page->ID, "450");
    EXPECT_TRUE(m.host.service().lastRequest("/rest/article/450"));
}

TEST(OlderMorePage, SecurityOnlyDeselects) {
    OlderMore m;
    // Clears the requests made while the page first loaded, so that only requests caused by the
    // tap would count.
    m.host.service().clearRequests();
    m.host.tap("安全保障");
    EXPECT_EQ(m.host.top(), m.page);
    EXPECT_FALSE(m.table()->indexPathForSelectedRow());
    EXPECT_TRUE(m.table()->lastDeselectAnimated());
    EXPECT_TRUE(m.host.service().requests().empty());
}

TEST(OlderMorePage, TheHotlineIsOfferedThenConfirmedThenCalled) {
    OlderMore m;
    m.host.tap("客服电话");
    auto sheet = Application::shared().topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "拨打客服热线?");
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"呼叫 400-800-1234", "取消"}));
    m.host.answer("取消");
    EXPECT_FALSE(m.host.alert());

    m.host.tap("客服电话");
    m.host.answer("呼叫 400-800-1234");
    auto alert = m.host.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), "400-800-1234");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "呼叫"}));
    m.host.answer("取消");
    EXPECT_TRUE(Application::shared().openedURLs().empty());

    m.host.tap("客服电话");
    m.host.answer("呼叫 400-800-1234");
    m.host.answer("呼叫");
    EXPECT_EQ(Application::shared().openedURLs(), std::vector<std::string>{"tel://4008001234"});
}

TEST(OlderMorePage, ARightSwipeMovesThePurseTabInFromTheLeft) {
    OlderMore m;
    std::shared_ptr<GestureRecognizer> swipe;
    // Picks the right-swipe recognizer out of all the recognizers on the page's view, whatever
    // their order.
    for (auto& g : m.page->view()->gestureRecognizers())
        if (g->kind() == GestureRecognizer::Kind::Swipe && g->direction == SwipeDirection::Right) swipe = g;
    ASSERT_TRUE(swipe);
    ASSERT_TRUE(swipe->perform());
    m.host.settle();
    // The swipe selects tab 2 and starts exactly one move-in transition on the tab bar's view.
    EXPECT_EQ(m.tabs->selectedIndex(), 2);
    auto running = LayerAnimations::running(*m.tabs->view());
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0].duration, 0.5);
    EXPECT_EQ(running[0].type, LayerTransition::Type::MoveIn);
    EXPECT_EQ(running[0].subtype, LayerTransition::Subtype::FromLeft);
    EXPECT_EQ(running[0].timing, LayerTransition::Timing::EaseOut);
    EXPECT_EQ(running[0].describe(), "moveIn fromLeft 0.50s easeOut");
    // At 0.49 s, just short of the 0.5 s duration, the transition is still running. The further
    // 0.02 s brings the total to 0.51 s, after which it is gone.
    m.host.advance(0.49);
    EXPECT_EQ(LayerAnimations::running(*m.tabs->view()).size(), 1u);
    m.host.advance(0.02);
    EXPECT_TRUE(LayerAnimations::running(*m.tabs->view()).empty());
}

TEST(OlderMorePage, TheMenuRowCellIsMadeFromItsInterfaceFile) {
    // Loads the cell from its interface file by the name the class declares. All three outlets
    // must be connected, and the name label must sit inside the content view.
    auto cell = Nib::load<KT_MoreUsCell>(KT_MoreUsCell::kNibName);
    ASSERT_TRUE(cell->iconImage && cell->nameLabel && cell->statueLabel);
    EXPECT_EQ(cell->nameLabel->superview(), cell->contentView());
}

// ---- the older article pages

TEST(OlderArticlePages, EachAsksForItsArticleUnderItsTitle) {
    {
        auto page = make<WebDetailController>();
        // The notice page takes its ID as text and the help page takes it as a number. Each keeps
        // the kind it was given, and each sets its own title.
        page->setID("301");
        Article<WebDetailController> a(page);
        EXPECT_TRUE(a.host.service().lastRequest("/rest/article/301"));
        EXPECT_EQ(page->navigationItem().title, "网站公告");
        EXPECT_TRUE(page->ID.isString());
    }
    {
        auto page = make<HelpDetailController>();
        page->setID(311);
        Article<HelpDetailController> a(page);
        EXPECT_TRUE(a.host.service().lastRequest("/rest/article/311"));
        EXPECT_EQ(page->navigationItem().title, "帮助中心");
        EXPECT_TRUE(page->ID.isNumber());
    }
    {
        // The about-us page keeps whatever title its opener gave.
        auto page = make<AboutUsDetailController>();
        // The title is set before the push. A second page with no title set shows an empty one,
        // because the about-us page never chooses a title itself.
        page->setTitle("关于我们");
        page->setID(321);
        Article<AboutUsDetailController> a(page);
        EXPECT_TRUE(a.host.service().lastRequest("/rest/article/321"));
        EXPECT_EQ(page->navigationItem().title, "关于我们");
        auto untitled = make<AboutUsDetailController>();
        untitled->setID(322);
        Article<AboutUsDetailController> b(untitled);
        EXPECT_EQ(untitled->navigationItem().title, "");
    }
}

TEST(OlderArticlePages, ShowTheArticleInOneRow) {
    auto page = make<WebDetailController>();
    page->setID("301");
    // The answer carries its own title and body, so the assertions can tell them apart from the
    // defaults.
    Article<WebDetailController> a(page, article("系统升级维护公告", "<p>平台将于凌晨升级</p>"));
    EXPECT_FALSE(StatusOverlay::isVisible());
    ASSERT_EQ(page->tableView()->numberOfRowsInSection(0), 1);
    auto cell = a.cell();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel()->text(), "系统升级维护公告");
    // The date label shows createDate, given in milliseconds, formatted as yyyy-MM-dd.
    EXPECT_EQ(cell->timeLabel()->text(), Dates::formatMillis(1750000000000.0, "yyyy-MM-dd"));
    EXPECT_EQ(cell->webView()->html(), "<p>平台将于凌晨升级</p>");
    EXPECT_EQ(cell->webView()->baseURL(), "");
    // The web view starts 10 points below the time label, and the time label starts right at the
    // bottom edge of the title.
    EXPECT_EQ(cell->webView()->frame().minY(), cell->timeLabel()->frame().maxY() + 10);
    EXPECT_EQ(cell->timeLabel()->frame().minY(), cell->titleLabel()->frame().maxY());
    EXPECT_NE(cell->contentLabel()->superview(), cell);
    // The single row fills the screen less 64 points; a 667-point screen gives 603.
    EXPECT_EQ(page->heightForRowAtIndexPath(*page->tableView(), IndexPath::forRow(0, 0)), Screen::height() - 64);
    EXPECT_EQ(page->heightForFooterInSection(*page->tableView(), 0), 75);
    EXPECT_EQ(page->view()->backgroundColor(), Color::white(238.0 / 255));

    // Loading again shows the notice until the answer, and adds the answer.
    page->loadData();
    // A second load shows the loading text until the answer arrives. Its row is then added after
    // the first instead of replacing it, which makes two rows.
    EXPECT_EQ(StatusOverlay::text(), "数据加载中,请稍后");
    a.host.settle();
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 2);
}

TEST(OlderArticlePages, AFailureOrAStrangeAnswerLeavesTheTableEmpty) {
    // "down" does not parse as JSON, and "[1,2]" parses but is not an object. Both leave the table
    // with no rows, the overlay hidden and no alert shown.
    for (const char* answer : {"down", "[1,2]"}) {
        SCOPED_TRACE(answer);
        auto page = make<HelpDetailController>();
        page->setID(311);
        Article<HelpDetailController> a(page, answer);
        EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
        EXPECT_FALSE(StatusOverlay::isVisible());
        EXPECT_FALSE(a.host.alert());
    }
    // Null fields give an empty row, not a crash.
    auto page = make<HelpDetailController>();
    page->setID(311);
    // Null title, content and date still produce a row, and the null title and date each show as
    // empty text.
    Article<HelpDetailController> a(page, okJson(R"("title":null,"content":null,"createDate":null)"));
    auto cell = a.cell();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel()->text(), "");
    EXPECT_EQ(cell->timeLabel()->text(), "");
}

TEST(OlderArticlePages, TheIdIsOnePathSegment) {
    auto page = make<WebDetailController>();
    // Characters that would end or split the path are percent-encoded, so the ID stays one
    // segment: "1?x=2/3" becomes "1%3Fx%3D2%2F3". rfind at position 0 checks that the target
    // begins with that path followed by the token query.
    page->setID("1?x=2/3");
    Article<WebDetailController> a(page);
    auto requests = a.host.service().requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().target.rfind("/rest/article/1%3Fx%3D2%2F3?token=", 0), 0u) << requests.back().target;
}

TEST(OlderArticlePages, TheRowHeightOfTheBody) {
    SuperModel model;
    // A body of three characters fits on one line, so the height is one line of the 15-point
    // system font plus 100.
    model.content = "一二三";
    EXPECT_EQ(SuperCell::cellHeight(model), Font::system(15).lineHeight() + 100);
}
