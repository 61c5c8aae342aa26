// The platform pieces the product pages stand on: the drop-down filter bar, the
// progress ring and the image carousel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "TestHost.h"
#include "components/Carousel.h"
#include "components/DropDownMenu.h"
#include "components/ProgressRing.h"
#include "foundation/RunLoop.h"
#include "uikit/Screen.h"
#include "uikit/TableView.h"

namespace {

// Builds host options with launch switched off, so the tests that use them build views on a host
// that does not start the app.
TestHost::Options unlaunched() {
    TestHost::Options o;
    o.launch = false;
    return o;
}

// ---- DropDownMenu

class Filters : public DropDownMenuDataSource, public DropDownMenuDelegate {
public:
    // Three columns: two rows, three rows, and none at all, so the tests can cover a column whose
    // list is empty and whose title is "".
    std::vector<std::vector<std::string>> columns = {{"全部", "甲"}, {"任意", "短", "长"}, {}};
    // Records each delegate report in order, repeats included, so the tests can count how often a
    // choice was reported.
    std::vector<DropDownIndexPath> chosen;
    long numberOfColumnsInMenu(DropDownMenu&) override { return (long)columns.size(); }
    // at() throws for a column outside the list, so a bar that asked about column 5 would fail the
    // test instead of reading a wrong count.
    long numberOfRowsInColumn(DropDownMenu&, long c) override { return (long)columns.at(c).size(); }
    std::string titleForRowAtIndexPath(DropDownMenu&, DropDownIndexPath ip) override { return columns.at(ip.column).at(ip.row); }
    void didSelectRowAtIndexPath(DropDownMenu&, DropDownIndexPath ip) override { chosen.push_back(ip); }
};

TEST(DropDownMenuTest, ColumnsOpenTheirListsUnderTheBarAndChoicesRetitleThem) {
    TestHost host(unlaunched());
    auto filters = std::make_shared<Filters>();
    auto host_view = make<View>(Rect(0, 0, 375, 600));
    // The bar's width comes from the screen, not from the width of the view it sits in, as the
    // frame check below shows.
    auto bar = make<DropDownMenu>(Point{0, 40}, 40);
    host_view->addSubview(bar);
    // On screen, where a finger reaches its lists.
    auto screen = make<ViewController>();
    host.showPage(screen, false);
    screen->view()->addSubview(host_view);
    bar->setDelegate(filters);
    bar->setDataSource(filters);
    EXPECT_EQ(bar->frame(), Rect(0, 40, Screen::width(), 40));
    // No reloadData call comes first, so setting the data source must already have loaded the
    // columns.
    ASSERT_EQ(bar->numberOfColumns(), 3);
    EXPECT_EQ(bar->titleOfColumn(0), "全部");
    EXPECT_EQ(bar->titleOfColumn(1), "任意");
    EXPECT_EQ(bar->titleOfColumn(2), "");
    // The columns share the width equally: 375 / 3 = 125, so column 1 spans x 125 to 250.
    EXPECT_EQ(bar->columnButton(1)->frame(), Rect(125, 0, 125, 40));

    bar->tapColumn(1);
    ASSERT_TRUE(bar->isOpen());
    auto list = bar->listView();
    // The list goes into the bar's own superview and on top of its siblings, so other views there
    // cannot cover it.
    EXPECT_EQ(list->superview(), host_view);
    EXPECT_EQ(host_view->subviews().back(), list);
    // The list's y is the bar's origin plus its height: 40 + 40 = 80.
    EXPECT_EQ(list->frame().y(), 80);
    ASSERT_EQ(list->subviews().size(), 3u);
    EXPECT_EQ(list->subviews()[2]->visibleText(), "长");

    // Another column replaces the open list; tapping the open one closes it.
    bar->tapColumn(0);
    // Opening column 0 while column 1 is open switches columns in one tap, and the old list leaves
    // the view tree.
    EXPECT_EQ(bar->openColumn(), 0);
    EXPECT_FALSE(list->superview());
    bar->tapColumn(0);
    EXPECT_FALSE(bar->isOpen());
    // Column 2 has no rows, so there is no list to show.
    bar->tapColumn(2);  // no rows: nothing opens
    EXPECT_FALSE(bar->isOpen());
    // Opening and closing lists reports nothing; only a chosen row reaches the delegate.
    EXPECT_TRUE(filters->chosen.empty());

    bar->tapColumn(1);
    // Tapping row view 2 of column 1 chooses path {1, 2}: the list closes, the column takes the
    // row's title, and the row is recorded as selected.
    host.driver().tapView(bar->listView()->subviews()[2]);
    EXPECT_FALSE(bar->isOpen());
    EXPECT_EQ(bar->titleOfColumn(1), "长");
    EXPECT_EQ(bar->selectedRowInColumn(1), 2);
    // Choosing the selected row again is reported a second time, which makes two entries.
    bar->chooseRow({1, 2});  // the same row again is told again
    ASSERT_EQ(filters->chosen.size(), 2u);
    EXPECT_EQ(filters->chosen[0], (DropDownIndexPath{1, 2}));
    // Paths outside the data, a row past the end or a column past the end, are dropped without a
    // report, so the count stays at 2.
    bar->chooseRow({1, 9});  // no such row
    bar->chooseRow({5, 0});
    EXPECT_EQ(filters->chosen.size(), 2u);

    // A reload keeps choices whose rows still exist.
    filters->columns[1] = {"任意", "短"};
    bar->reloadData();
    EXPECT_EQ(bar->titleOfColumn(1), "任意");
    // After the reload the title falls back to row 0 and the selection reads -1.
    EXPECT_EQ(bar->selectedRowInColumn(1), -1);
}

TEST(DropDownMenuTest, DataSourceAndDelegateAreHeldWeakly) {
    TestHost host(unlaunched());
    auto bar = make<DropDownMenu>(Point{0, 0}, 40);
    auto parent = make<View>(Rect(0, 0, 375, 600));
    parent->addSubview(bar);
    {
        auto filters = std::make_shared<Filters>();
        bar->setDataSource(filters);
        bar->setDelegate(filters);
    }
    EXPECT_FALSE(bar->dataSource());
    // With the data source gone the bar has no columns, so a tap opens nothing.
    bar->tapColumn(0);
    EXPECT_FALSE(bar->isOpen());
    bar->chooseRow({0, 1});  // tells no one, does not crash
    bar->reloadData();
    // A reload with an expired data source gives zero columns, not the stale three.
    EXPECT_EQ(bar->numberOfColumns(), 0);
}

// ---- ProgressRing

TEST(ProgressRingTest, ProgressIsFilledOutOfTotalWithinZeroAndOne) {
    auto ring = make<ProgressRing>(Rect(0, 0, 66, 66), ProgressRing::Style::Closed);
    ring->radiusPercent = 0.5;
    // The radius is radiusPercent times the frame's width: 0.5 * 66 = 33.
    EXPECT_EQ(ring->radius(), 33) << "the circle fills the frame";
    EXPECT_FALSE(ring->isLoaded());
    // A second loadIndicator call is accepted and leaves the ring loaded.
    ring->loadIndicator();
    ring->loadIndicator();
    EXPECT_TRUE(ring->isLoaded());
    // Progress is filled / total, held to [0, 1]. For example 12 / 100 = 0.12, and 250 clamps to
    // 1. A filled value of -5 clamps to 0. A total of 0 or less, or a NaN filled value, gives 0.
    const std::vector<std::tuple<double, double, double>> cases = {
        {100, 12, 0.12}, {100, 0, 0}, {100, 100, 1}, {100, 250, 1}, {100, -5, 0}, {0, 5, 0}, {-1, 5, 0}, {100, NAN, 0}};
    for (auto [total, filled, progress] : cases) {
        ring->update(total, filled);
        EXPECT_DOUBLE_EQ(ring->progress(), progress) << total << " " << filled;
    }
    // Every update call is counted, including clamped and rejected ones: 8 in all.
    EXPECT_EQ(ring->updateCount(), (long)cases.size());
}

// ---- Carousel

TEST(CarouselTest, TurnsEveryTwoSecondsInAnEndlessLoop) {
    TestHost host(unlaunched());
    auto carousel = make<Carousel>(Rect(0, 0, 375, 208));
    // Right alignment is checked below by the dots' x lying past the middle of the 375-wide frame.
    carousel->pageControlAliment = Carousel::PageControlAlignment::Right;
    carousel->setCurrentPageDotColor(Color::rgb(253, 124, 26));
    EXPECT_FALSE(carousel->isTurning());
    // With no pictures the carousel does not turn and its dots stay hidden.
    EXPECT_TRUE(carousel->pageControl()->hidden());

    // Setting more than one picture starts the timer and shows the dots.
    carousel->setImageURLStringsGroup({host.pictureBase() + "/a.png", host.pictureBase() + "/b.png", host.pictureBase() + "/c.png"});
    EXPECT_TRUE(carousel->isTurning());
    EXPECT_EQ(carousel->imageViews().size(), 3u);
    EXPECT_EQ(carousel->imageViews()[1]->imageURL(), host.pictureBase() + "/b.png");
    auto dots = carousel->pageControl();
    EXPECT_FALSE(dots->hidden());
    EXPECT_EQ(dots->numberOfPages, 3);
    EXPECT_EQ(dots->currentPageIndicatorTintColor, Color::rgb(253, 124, 26));
    EXPECT_GT(dots->frame().x(), 375.0 / 2);  // on the right

    // Each turn waits a full 2 s. At 1.9 s the index has not moved, and at 2.0 s it has.
    std::vector<long> seen;
    for (int i = 0; i < 4; ++i) {
        host.advance(1.9);
        seen.push_back(carousel->currentIndex());
        host.advance(0.1);
        seen.push_back(carousel->currentIndex());
    }
    // Eight steps give 0→1, 1→2, then 2 wraps to 0, then 0→1.
    EXPECT_EQ(seen, (std::vector<long>{0, 1, 1, 2, 2, 0, 0, 1}));
    EXPECT_EQ(dots->currentPage, 1);
    // The pictures' container scrolls by index times width: 1 * 375 = 375.
    EXPECT_EQ(carousel->imageViews()[0]->superview()->bounds().x(), 375);  // the second picture in view

    // A single picture does not turn and shows no dots.
    carousel->setImageURLStringsGroup({host.pictureBase() + "/a.png"});
    EXPECT_FALSE(carousel->isTurning());
    EXPECT_TRUE(dots->hidden());
    host.advance(5);
    EXPECT_EQ(carousel->currentIndex(), 0);
}

class TapRecorder : public CarouselDelegate {
public:
    std::vector<long> taps;
    void didSelectItemAtIndex(Carousel&, long index) override { taps.push_back(index); }
};

TEST(CarouselTest, TapsReportTheIndexShowingAndTheTimerStopsWithTheCarousel) {
    TestHost host(unlaunched());
    auto recorder = std::make_shared<TapRecorder>();
    std::vector<long> blockTaps;
    // Lets the test check, after the scope ends, that the carousel was freed.
    std::weak_ptr<Carousel> weak;
    {
        auto carousel = make<Carousel>(Rect(0, 0, 375, 208));
        weak = carousel;
        // With no pictures, a tap has nothing to report and returns false.
        EXPECT_FALSE(carousel->handleTap());  // nothing to tap yet
        carousel->setDelegate(recorder);
        // The block captures blockTaps by reference. blockTaps outlives the carousel, so the
        // reference stays valid.
        carousel->clickItemOperationBlock = [&](long i) { blockTaps.push_back(i); };
        // Nothing below depends on these pictures loading; taps report the index only.
        carousel->setImageURLStringsGroup({"http://127.0.0.1:1/a.png", "http://127.0.0.1:1/b.png"});
        EXPECT_TRUE(carousel->handleTap());
        // One 2 s turn moves the carousel from index 0 to index 1, which the next tap reports.
        host.advance(2);
        EXPECT_TRUE(carousel->handleTap());
        carousel->scrollToIndex(0);
        // Index 7 is past the two pictures and is ignored, so the next tap still reports 0.
        carousel->scrollToIndex(7);  // ignored
        EXPECT_TRUE(carousel->handleTap());
    }
    // The taps report 0, 1 and 0, in the order they happened.
    EXPECT_EQ(recorder->taps, (std::vector<long>{0, 1, 0}));
    // The block and the delegate receive the same indices in the same order.
    EXPECT_EQ(blockTaps, recorder->taps);
    // The carousel expires with its last owner, so nothing else, its timer included, holds it
    // strongly.
    EXPECT_TRUE(weak.expired());
    host.advance(10);  // no timer left behind to fire on a dead carousel
    // Nothing delayed is left waiting on the main run loop after the carousel is gone.
    EXPECT_EQ(RunLoop::main().pendingDelayed(), 0u);
}

}  // namespace
