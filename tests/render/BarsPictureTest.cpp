// A page laid out between its bars, as the phone lays it out, in every arrangement
// of the bars: a navigation bar that is opaque (not translucent, or an opaque
// picture), see-through (an empty picture) or hidden, over a tab bar or not. A
// list of coloured rows scrolled to its end: its last row lies wholly between the
// bars in the outline's frames, the picture shows the row's colour at that frame
// (right down to the bar under it), and a finger there selects the row. At rest,
// the first row lies clear of a see-through bar above it too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "TestHost.h"
#include "render/Render.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "uikit/TabBarController.h"
#include "uikit/TableView.h"
#include "uikit/TableViewCell.h"
#include "uikit/Window.h"

namespace {

constexpr long kRows = 40;
constexpr double kRowHeight = 50;

Color rowColour(long row) { return Color::rgb(40 + (int)row * 4, 120, 220 - (int)row * 3); }

// One table of solid rows filling the page, the page its data source and delegate.
class ColourRowsPage : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    std::shared_ptr<TableView> table;
    std::vector<long> selected;

    void loadView() override {
        auto root = make<View>(screenBounds());
        table = make<TableView>(root->bounds(), TableViewStyle::Plain);
        table->autoresizingMask = View::FlexibleWidth | View::FlexibleHeight;
        table->setRowHeight(kRowHeight);
        table->setDataSource(selfAs<TableViewDataSource>());
        table->setDelegate(selfAs<TableViewDelegate>());
        root->addSubview(table);
        setView(root);
    }
    long numberOfRowsInSection(TableView&, long) override { return kRows; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, IndexPath ip) override {
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = make<TableViewCell>(TableViewCellStyle::Default, "row");
        cell->setBackgroundColor(rowColour(ip.row));
        cell->contentView()->setBackgroundColor(rowColour(ip.row));
        return cell;
    }
    double heightForRowAtIndexPath(TableView&, IndexPath) override { return kRowHeight; }
    void didSelectRowAtIndexPath(TableView&, IndexPath ip) override { selected.push_back(ip.row); }
};

enum class Bar { NotTranslucent, OpaquePicture, SeeThrough, Hidden };

struct Arrangement {
    std::string name;
    Bar bar;
    bool tabBar;
};

void lookOf(NavigationBar& bar, Bar kind) {
    bar.translucent = kind == Bar::NotTranslucent ? false : true;
    if (kind == Bar::OpaquePicture) bar.backgroundImage = Image::named("Top_Article.png");
    if (kind == Bar::SeeThrough) {
        bar.backgroundImage = Image::drawn("", Size{0, 0});
        bar.shadowImage = Image::drawn("", Size{0, 0});
    }
}

bool sameColour(uint32_t pixel, const Color& c) {
    auto near = [](int a, double b) { return std::abs(a - (int)std::lround(b * 255)) <= 2; };
    return near((pixel >> 24) & 0xFF, c.r) && near((pixel >> 16) & 0xFF, c.g) && near((pixel >> 8) & 0xFF, c.b);
}

}  // namespace

class BarsPicture : public ::testing::TestWithParam<Arrangement> {};

TEST_P(BarsPicture, TheLastRowLiesBetweenTheBarsWhereThePictureAndTheFingerFindIt) {
    const Arrangement& a = GetParam();
    TestHost host(TestHost::Options::unlaunched());
    auto page = make<ColourRowsPage>();
    auto nav = NavigationController::withRoot(page);
    lookOf(*nav->navigationBar(), a.bar);
    nav->setNavigationBarHidden(a.bar == Bar::Hidden);
    std::shared_ptr<TabBarController> tabs;
    if (a.tabBar) {
        tabs = make<TabBarController>();
        tabs->setViewControllers({nav, make<ViewController>()});
        host.showPage(tabs, false);
    } else {
        host.showPage(nav, false);
    }
    auto window = host.window();
    window->layoutPages();

    const double top = a.bar == Bar::Hidden ? 0 : nav->navigationBar()->frame().maxY();
    const double bottom = a.tabBar ? tabs->tabBar()->frame().minY() : window->bounds().height();

    // At rest the first row starts where the bar ends, whatever the bar lets through.
    auto first = page->table->cellForRowAtIndexPath(IndexPath::forRow(0, 0));
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->frameInRoot().minY(), top, 0.01) << host.screen();

    // Scrolled to its end, as far as a finger takes it.
    auto& list = *page->table;
    const double end = list.contentSize().height + list.contentInset.bottom - list.bounds().height();
    list.setContentOffset(Point{0, end});
    host.settle();
    auto last = list.cellForRowAtIndexPath(IndexPath::forRow(kRows - 1, 0));
    ASSERT_TRUE(last) << host.screen();
    const Rect at = last->frameInRoot();
    EXPECT_NEAR(at.maxY(), bottom, 0.01) << at.describe() << "\n" << host.screen();
    EXPECT_GE(at.minY(), top - 0.01) << at.describe();

    // The picture: the row's colour from its top to the bar under it.
    const auto picture = Render::screen(window, 2);
    const Color colour = rowColour(kRows - 1);
    for (double y : {at.minY() + 1, at.midY(), at.maxY() - 1})
        EXPECT_TRUE(sameColour(picture.pixel((int)(at.midX() * 2), (int)(y * 2)), colour))
            << "at y " << y << ": 0x" << std::hex << picture.pixel((int)(at.midX() * 2), (int)(y * 2));
    if (a.tabBar) {
        const uint32_t under = picture.pixel((int)(at.midX() * 2), (int)((bottom + 10) * 2));
        EXPECT_FALSE(sameColour(under, colour)) << "the tab bar is drawn over what lies under it";
    }

    // The finger: the row it lands on is the one the outline and the picture show.
    host.driver().tapView(last);
    EXPECT_EQ(page->selected, std::vector<long>{kRows - 1});
}

INSTANTIATE_TEST_SUITE_P(Bars, BarsPicture,
                         ::testing::Values(Arrangement{"NotTranslucentOverTabs", Bar::NotTranslucent, true},
                                           Arrangement{"OpaquePictureOverTabs", Bar::OpaquePicture, true},
                                           Arrangement{"SeeThroughOverTabs", Bar::SeeThrough, true},
                                           Arrangement{"HiddenOverTabs", Bar::Hidden, true},
                                           Arrangement{"OpaquePicturePushed", Bar::OpaquePicture, false},
                                           Arrangement{"SeeThroughPushed", Bar::SeeThrough, false}),
                         [](const auto& info) { return info.param.name; });
