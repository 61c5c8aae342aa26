/*
 * Drives a CollectionView with a flow layout through a test data source and delegate. It checks
 * where items and section headers are placed, which cells are requested and reused on scrolling,
 * where scrolling to an item lands, how taps select items, and how misuse is logged. Each test
 * builds its view through makeGrid, which registers the cell nib and header class, then calls
 * reloadData before reading frames or cells. Grid records every cell request and selection so the
 * tests can compare them with the view's own counters. The fixture runs the main run loop on
 * virtual time and captures log lines for logged().
 */
#include "uikit/CollectionView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "uikit/Label.h"

namespace {

// Cell that counts its nib loads and reuse preparations, so a test can tell a freshly built cell
// from one taken back from the reuse pool.
class PictureCell : public CollectionViewCell {
public:
    using CollectionViewCell::CollectionViewCell;
    // Builds the label the data source writes into; until a nib load runs, picture stays null.
    void loadFromNib(const std::string& name) override {
        ++nibLoads;
        picture = make<Label>();
        contentView()->addSubview(picture);
    }
    void prepareForReuse() override { ++prepared; }
    int nibLoads = 0, prepared = 0;
    std::shared_ptr<Label> picture;
};

class HeaderView : public CollectionReusableView {};

// Data source and flow-layout delegate: item counts and sizes, the section header,
// and a record of the questions and selections.
class Grid : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
public:
    // One entry per section holding its item count; brace initialisation makes this a single
    // section of 4 items, not four sections.
    std::vector<long> items{4};
    std::function<Size(IndexPath)> itemSize;  // unset: the layout's
    double headerHeight = 0;
    // When set, shouldSelectItemAtIndexPath refuses every selection.
    bool refuse = false;
    // When set, every cell request returns null, so tests can exercise the view's handling of a
    // missing cell.
    bool nullCells = false;
    // Every index path passed to cellForItemAtIndexPath, in request order, and every item whose
    // selection was reported.
    std::vector<IndexPath> asked, selected;
    int headersAsked = 0;

    long numberOfSectionsInCollectionView(CollectionView&) override { return (long)items.size(); }
    // Uses at(), so a section index past the vector throws rather than reading out of range.
    long numberOfItemsInSection(CollectionView&, long s) override { return items.at((size_t)s); }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& cv, IndexPath ip) override {
        asked.push_back(ip);
        if (nullCells) return nullptr;
        // Dequeues with the identifier makeGrid registers for PictureCell and labels the cell with
        // its row, which the scrolling test reads back.
        auto cell = as<PictureCell>(cv.dequeueReusableCellWithReuseIdentifier("picture", ip));
        cell->picture->setText("item " + std::to_string(ip.row));
        return cell;
    }
    std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView& cv, const std::string& kind,
                                                                            IndexPath ip) override {
        // Only section headers are supplied; any other kind gets null.
        if (kind != CollectionView::elementKindSectionHeader) return nullptr;
        ++headersAsked;
        return cv.dequeueReusableSupplementaryViewOfKind(kind, "headerView", ip);
    }
    Size sizeForItemAtIndexPath(CollectionView& cv, CollectionViewFlowLayout& layout, IndexPath ip) override {
        return itemSize ? itemSize(ip) : CollectionViewDelegateFlowLayout::sizeForItemAtIndexPath(cv, layout, ip);
    }
    Size referenceSizeForHeaderInSection(CollectionView& cv, CollectionViewFlowLayout&, long) override {
        // Headers span the full view width; a headerHeight of 0 gives a zero-height header.
        return Size{cv.bounds().width(), headerHeight};
    }
    bool shouldSelectItemAtIndexPath(CollectionView&, IndexPath) override { return !refuse; }
    void didSelectItemAtIndexPath(CollectionView&, IndexPath ip) override { selected.push_back(ip); }
};

class CollectionViewTest : public ::testing::Test {
protected:
    // Each test starts from a reset main run loop on virtual time, with log output silenced and
    // collected into logLines.
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().setVirtualTime(true);
        Log::setQuiet(true);
        Log::setSink([this](const std::string& line) { logLines.push_back(line); });
    }
    // Restores the default sink and log output and resets the run loop, so no state carries into
    // the next test.
    void TearDown() override {
        Log::setSink({});
        Log::setQuiet(false);
        RunLoop::main().reset();
    }
    // Wires the view to the fixture's grid as both data source and delegate; a test that replaces
    // grid must do so before calling this.
    std::shared_ptr<CollectionView> makeGrid(Rect frame, std::shared_ptr<CollectionViewFlowLayout> layout) {
        auto cv = make<CollectionView>(frame, layout);
        cv->registerNib<PictureCell>("KT_PictureCell", "picture");
        cv->registerClassForSupplementary<HeaderView>(CollectionView::elementKindSectionHeader, "headerView");
        cv->setDataSource(grid);
        cv->setDelegate(grid);
        return cv;
    }
    // True when any captured log line contains the given text.
    bool logged(const std::string& piece) const {
        for (auto& l : logLines)
            if (l.find(piece) != std::string::npos) return true;
        return false;
    }
    std::shared_ptr<Grid> grid = std::make_shared<Grid>();
    std::vector<std::string> logLines;
};

TEST_F(CollectionViewTest, FlowLayoutPlacesItemsInLines) {
    // w3 fills a 375-point line with three items after 10-point side insets and two 10-point gaps:
    // (375 - 40) / 3 ≈ 111.67.
    const double W = 375, w3 = (375 - 40) / 3.0;
    struct Case {
        std::string label;
        long count;
        std::function<Size(IndexPath)> size;
        EdgeInsets inset;
        double interSpacing;
        double headerHeight;
        std::vector<Rect> expected;
        double contentHeight;
    };
    // First case worked through: the insets leave 355 points, three items take 335, and the spare
    // 20 becomes two 10-point gaps, so x is 10, 131.67 and 253.33. The 50-point header plus the
    // top inset put line one at y 60, and the 10-point line spacing puts line two at 170. In the
    // fourth case the 40-high item is centred in the 80-high line (y 20), and the second item is
    // pushed to the right edge.
    const std::vector<Case> cases = {
        {"three a line, the spare width spread between them", 4, nullptr, {10, 10, 10, 10}, 0, 50,
         {Rect(10, 60, w3, 100), Rect(10 + w3 + 10, 60, w3, 100), Rect(W - 10 - w3, 60, w3, 100), Rect(10, 170, w3, 100)},
         50 + 10 + 100 + 10 + 100 + 10},
        {"a lone item sits at the left inset", 1, nullptr, {10, 10, 10, 10}, 0, 50, {Rect(10, 60, w3, 100)}, 50 + 10 + 100 + 10},
        {"no items: the header only", 0, nullptr, {10, 10, 10, 10}, 0, 50, {}, 50},
        {"items centred in a taller line", 2, [](IndexPath ip) { return Size{100, ip.row == 0 ? 40.0 : 80.0}; }, {}, 10, 0,
         {Rect(0, 20, 100, 40), Rect(W - 100, 0, 100, 80)}, 80},
        {"an item wider than the line takes a line of its own", 3, [](IndexPath ip) { return Size{ip.row == 1 ? 500.0 : 100.0, 30}; },
         {}, 10, 0, {Rect(0, 0, 100, 30), Rect(0, 40, 500, 30), Rect(0, 80, 100, 30)}, 110},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh Grid per case, created before makeGrid so the new view is wired to it.
        grid = std::make_shared<Grid>();
        grid->items = {c.count};
        grid->itemSize = c.size;
        grid->headerHeight = c.headerHeight;
        auto layout = std::make_shared<CollectionViewFlowLayout>();
        // The layout's item size applies whenever the case gives no size function.
        layout->itemSize = Size{w3, 100};
        layout->sectionInset = c.inset;
        layout->minimumLineSpacing = 10;
        layout->minimumInteritemSpacing = c.interSpacing;
        auto cv = makeGrid(Rect(0, 0, W, 600), layout);
        cv->reloadData();
        ASSERT_EQ(cv->numberOfItemsInSection(0), c.count);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            Rect got = cv->frameForItemAtIndexPath(IndexPath{0, (long)i});
            EXPECT_NEAR(got.x(), c.expected[i].x(), 1e-9) << i;
            EXPECT_NEAR(got.y(), c.expected[i].y(), 1e-9) << i;
            EXPECT_EQ(got.size, c.expected[i].size) << i;
            // Each expected item must have a loaded cell whose frame equals the layout's frame for
            // it.
            ASSERT_TRUE(cv->cellForItemAtIndexPath(IndexPath{0, (long)i}));
            EXPECT_EQ(cv->cellForItemAtIndexPath(IndexPath{0, (long)i})->frame(), got);
        }
        EXPECT_NEAR(cv->contentSize().height, c.contentHeight, 1e-9);
        // Header checks run only when a header was requested; with no items the content height is
        // the header's alone.
        if (c.headerHeight > 0) {
            auto header = cv->supplementaryViewForElementKind(CollectionView::elementKindSectionHeader, IndexPath{0, 0});
            ASSERT_TRUE(header);
            EXPECT_TRUE(as<HeaderView>(header));
            EXPECT_EQ(header->frame(), Rect(0, 0, W, c.headerHeight));
            EXPECT_EQ(header->reuseIdentifier(), "headerView");
        }
    }
}

TEST_F(CollectionViewTest, AsksForTheVisibleItemsOnlyAndReusesCellsWhenScrolled) {
    grid->items = {300};
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->itemSize = Size{100, 100};  // 3 a line in 320 with 10 between
    auto cv = makeGrid(Rect(0, 0, 320, 480), layout);
    cv->reloadData();
    // Only 15 of the 300 items are requested on the first load.
    EXPECT_EQ(cv->cellRequests(), 15);  // lines at 0, 110, 220, 330, 440
    EXPECT_EQ(cv->visibleCells().size(), 15u);
    // 100 lines every 110 points, less the spacing after the last: 10990.
    EXPECT_EQ(cv->contentSize().height, 100 * 110 - 10);

    grid->asked.clear();
    cv->setContentOffset(Point{0, 110 * 50});
    EXPECT_EQ(grid->asked.front(), (IndexPath{0, 150}));
    EXPECT_EQ(grid->asked.back(), (IndexPath{0, 164}));
    // Fifteen more requests, making 30 in all.
    EXPECT_EQ(cv->cellRequests(), 30);
    std::vector<std::shared_ptr<PictureCell>> cells;
    for (auto& v : cv->subviews())
        if (auto c = as<PictureCell>(v)) cells.push_back(c);
    // The subview count stays at 15, so no cells were added for the newly shown items.
    ASSERT_EQ(cells.size(), 15u);
    for (auto& c : cells) {
        EXPECT_EQ(c->nibLoads, 1);
        EXPECT_EQ(c->prepared, 1);  // every one came back from the pool
    }
    EXPECT_EQ(as<PictureCell>(cv->cellForItemAtIndexPath(IndexPath{0, 150}))->picture->text(), "item 150");
}

// Lines of 100 items every 110 points; the content ends at 10990.
TEST_F(CollectionViewTest, ScrollingToAnItemPutsItsLineWhereAskedWithinTheContent) {
    struct Case {
        const char* what;
        long item;
        CollectionViewScrollPosition position;
        double offset;
    } cases[] = {
        {"top", 150, CollectionViewScrollPosition::Top, 5500},
        {"centred", 150, CollectionViewScrollPosition::CenteredVertically, 5550 - 240},
        {"bottom", 150, CollectionViewScrollPosition::Bottom, 5600 - 480},
        {"nearest: its bottom at the view's", 150, CollectionViewScrollPosition::None, 5600 - 480},
        {"the last line: no further than the end", 299, CollectionViewScrollPosition::Top, 10990 - 480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        grid->items = {300};
        auto layout = std::make_shared<CollectionViewFlowLayout>();
        layout->itemSize = Size{100, 100};
        auto cv = makeGrid(Rect(0, 0, 320, 480), layout);
        cv->reloadData();
        cv->scrollToItemAtIndexPath(IndexPath{0, c.item}, c.position, false);
        EXPECT_EQ(cv->contentOffset().y, c.offset);
        EXPECT_TRUE(cv->cellForItemAtIndexPath(IndexPath{0, c.item})) << "the item is loaded where it shows";
    }
}

TEST_F(CollectionViewTest, TappingAnItemSelectsItUnlessTheDelegateRefuses) {
    grid->items = {60};
    auto layout = std::make_shared<CollectionViewFlowLayout>();
    layout->itemSize = Size{100, 100};
    auto cv = makeGrid(Rect(0, 0, 320, 480), layout);
    cv->reloadData();

    EXPECT_TRUE(cv->tapItem(IndexPath{0, 40}));  // line 13, off screen: scrolled into view first
    EXPECT_EQ(grid->selected, (std::vector<IndexPath>{{0, 40}}));
    auto cell = cv->cellForItemAtIndexPath(IndexPath{0, 40});
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->selected());
    EXPECT_EQ(cv->indexPathsForSelectedItems(), (std::vector<IndexPath>{{0, 40}}));

    grid->refuse = true;
    // Item 41 shares item 40's line, so its cell is loaded; a refused tap leaves the selection
    // record untouched.
    EXPECT_FALSE(cv->cellForItemAtIndexPath(IndexPath{0, 41})->handleTap());
    EXPECT_EQ(grid->selected.size(), 1u);
    grid->refuse = false;

    // Row 60 is one past the last item and section 1 does not exist, so neither tap selects
    // anything.
    EXPECT_FALSE(cv->tapItem(IndexPath{0, 60}));
    EXPECT_FALSE(cv->tapItem(IndexPath{1, 0}));
    // Selecting 41 clears 40: only one item stays selected.
    EXPECT_TRUE(cv->cellForItemAtIndexPath(IndexPath{0, 41})->handleTap());
    EXPECT_FALSE(cell->selected());
    EXPECT_EQ(grid->selected.back(), (IndexPath{0, 41}));
}

TEST_F(CollectionViewTest, DequeueOutsideLayoutGivesTheCallerAFreshCell) {
    // The materials page builds a cell through its own data source method for the photo browser.
    grid->items = {3};
    auto cv = makeGrid(Rect(0, 0, 320, 480), std::make_shared<CollectionViewFlowLayout>());
    cv->reloadData();
    auto visible = cv->visibleCells();
    // Calls the data source directly, outside any layout pass.
    auto extra = grid->cellForItemAtIndexPath(*cv, IndexPath{0, 1});
    ASSERT_TRUE(extra);
    EXPECT_NE(extra, cv->cellForItemAtIndexPath(IndexPath{0, 1}));
    // The extra cell is not placed in the view, and the visible cells stay as they were.
    EXPECT_FALSE(extra->superview());
    EXPECT_EQ(cv->visibleCells(), visible);
}

TEST_F(CollectionViewTest, MisuseIsLoggedAndSurvived) {
    grid->items = {2};
    // No layout and no registrations, so the dequeue fails, returning null and logging the
    // identifier.
    auto cv = make<CollectionView>(Rect(0, 0, 320, 480));
    cv->setDataSource(grid);
    EXPECT_FALSE(cv->dequeueReusableCellWithReuseIdentifier("picture", IndexPath{0, 0}));
    EXPECT_TRUE(logged("unable to dequeue a view of kind cell with identifier picture"));

    grid->nullCells = true;
    // A null cell is logged with its index path, yet the view still reports one visible cell per
    // item.
    cv->reloadData();
    EXPECT_TRUE(logged("no cell for item [0,1]"));
    EXPECT_EQ(cv->visibleCells().size(), 2u);

    grid.reset();  // held weakly
    cv->reloadData();
    // Once the grid is gone the view sees no sections and no cells, and it rejects taps.
    EXPECT_EQ(cv->numberOfSections(), 0);
    EXPECT_TRUE(cv->visibleCells().empty());
    EXPECT_FALSE(cv->tapItem(IndexPath{0, 0}));
}

}  // namespace
