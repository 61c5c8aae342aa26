#include "uikit/TableView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "uikit/Window.h"

namespace {

// A cell that counts what the table and the nib loader do to it.
class CountingCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    void prepareForReuse() override { ++prepared; }
    void loadFromNib(const std::string& name) override {
        ++nibLoads;
        nibName = name;
        nameLabel = make<Label>(Rect(10, 0, 200, 20));
        contentView()->addSubview(nameLabel);
    }
    void awakeFromNib() override { ++awakes; }
    int prepared = 0, nibLoads = 0, awakes = 0;
    std::string nibName;
    std::shared_ptr<Label> nameLabel;
};

// Data source and delegate of the tests: rows per section, row heights, header and
// footer answers, and a record of what the table asked and told.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<long> rows{1000};
    std::function<double(IndexPath)> rowHeight;               // unset: the table's default
    std::function<std::optional<double>(long)> headerHeight;  // unset or nullopt: the default answer
    std::function<std::optional<double>(long)> footerHeight;
    std::map<long, std::string> headerTitles;
    std::function<std::shared_ptr<View>(long)> headerView, footerView;
    // Fills a row; by default a Value1 cell "cell" (dequeued or made) with the text "row N".
    std::function<std::shared_ptr<TableViewCell>(TableView&, IndexPath)> fill;
    std::function<void(TableView&, IndexPath)> onSelect;

    std::vector<IndexPath> asked, selected, deselected, heightsAsked;
    int heightQuestions = 0, cellsMade = 0;

    long numberOfSectionsInTableView(TableView&) override { return (long)rows.size(); }
    long numberOfRowsInSection(TableView&, long s) override { return rows.at((size_t)s); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, IndexPath ip) override {
        asked.push_back(ip);
        if (fill) return fill(t, ip);
        auto cell = t.dequeueReusableCellWithIdentifier("cell");
        if (!cell) {
            ++cellsMade;
            cell = make<CountingCell>(TableViewCellStyle::Value1, "cell");
        }
        cell->textLabel()->setText("row " + std::to_string(ip.row));
        return cell;
    }
    std::optional<std::string> titleForHeaderInSection(TableView&, long s) override {
        auto it = headerTitles.find(s);
        return it == headerTitles.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    double heightForRowAtIndexPath(TableView& t, IndexPath ip) override {
        ++heightQuestions;
        heightsAsked.push_back(ip);
        return rowHeight ? rowHeight(ip) : TableViewDelegate::heightForRowAtIndexPath(t, ip);
    }
    double heightForHeaderInSection(TableView& t, long s) override {
        auto h = headerHeight ? headerHeight(s) : std::nullopt;
        return h ? *h : TableViewDelegate::heightForHeaderInSection(t, s);
    }
    double heightForFooterInSection(TableView& t, long s) override {
        auto h = footerHeight ? footerHeight(s) : std::nullopt;
        return h ? *h : TableViewDelegate::heightForFooterInSection(t, s);
    }
    std::shared_ptr<View> viewForHeaderInSection(TableView&, long s) override { return headerView ? headerView(s) : nullptr; }
    std::shared_ptr<View> viewForFooterInSection(TableView&, long s) override { return footerView ? footerView(s) : nullptr; }
    void didSelectRowAtIndexPath(TableView& t, IndexPath ip) override {
        selected.push_back(ip);
        if (onSelect) onSelect(t, ip);
    }
    void didDeselectRowAtIndexPath(TableView&, IndexPath ip) override { deselected.push_back(ip); }
};

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.reset();
        loop.setVirtualTime(true);
        Log::setQuiet(true);
        Log::setSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        Log::setSink({});
        Log::setQuiet(false);
        loop.reset();
    }
    std::shared_ptr<TableView> makeTable(TableViewStyle style = TableViewStyle::Plain, double height = 480) {
        auto table = make<TableView>(Rect(0, 0, 320, height), style);
        table->setDataSource(rows);
        table->setDelegate(rows);
        return table;
    }
    static std::vector<long> rowNumbers(const std::vector<IndexPath>& paths) {
        std::vector<long> out;
        for (auto& ip : paths) out.push_back(ip.row);
        return out;
    }
    static std::vector<long> range(long from, long to) {  // [from, to]
        std::vector<long> out;
        for (long i = from; i <= to; ++i) out.push_back(i);
        return out;
    }
    // Where every section, header, row and footer sits, and the content's height.
    static std::string geometry(TableView& t) {
        std::string out = t.stateText();
        for (long s = 0; s < t.numberOfSections(); ++s) {
            auto header = as<Label>(t.headerViewForSection(s));
            out += " | " + std::to_string(t.rectForHeaderInSection(s).y()) + "+" +
                   std::to_string(t.rectForHeaderInSection(s).height()) + (header ? " " + header->text() : "");
            for (long r = 0; r < t.numberOfRowsInSection(s); ++r) {
                const Rect row = t.rectForRowAtIndexPath({s, r});
                out += ' ' + std::to_string(row.y()) + "+" + std::to_string(row.height());
            }
            out += " / " + std::to_string(t.rectForFooterInSection(s).y());
        }
        return out + " | " + std::to_string(t.contentSize().height);
    }
    bool logged(const std::string& piece) const {
        for (auto& l : logLines)
            if (l.find(piece) != std::string::npos) return true;
        return false;
    }

    RunLoop& loop = RunLoop::main();
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::vector<std::string> logLines;
};

// ---- visible rows only

TEST_F(TableViewTest, AsksForTheCellsOfTheVisibleRowsOnlyAndForNewRowsWhenScrolled) {
    auto table = makeTable();
    table->reloadData();

    EXPECT_EQ(rows->heightQuestions, 1000);  // every height, once
    EXPECT_EQ(table->contentSize().height, 44000);
    EXPECT_EQ(rowNumbers(rows->asked), range(0, 10));  // 480 / 44: eleven rows cross the view
    EXPECT_EQ(table->cellRequests(), 11);
    ASSERT_EQ(table->visibleCells().size(), 11u);
    for (long r = 0; r <= 10; ++r) {
        auto cell = table->cellForRowAtIndexPath(IndexPath{0, r});
        ASSERT_TRUE(cell) << r;
        EXPECT_EQ(cell->superview(), table);
        EXPECT_EQ(cell->frame(), Rect(0, 44.0 * r, 320, 44));
    }
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath{0, 11}));

    rows->asked.clear();
    table->setContentOffset(Point{0, 44 * 5});
    EXPECT_EQ(rowNumbers(rows->asked), range(11, 15));
    EXPECT_EQ(table->cellRequests(), 16);
    EXPECT_EQ(rowNumbers(table->indexPathsForVisibleRows()), range(5, 15));
    EXPECT_EQ(rows->cellsMade, 11);  // the rows that left gave their cells to the new ones

    // Far down, off by 10 points: twelve rows cross the view; one cell more is made.
    rows->asked.clear();
    table->setContentOffset(Point{0, 44 * 500 + 10});
    EXPECT_EQ(rowNumbers(rows->asked), range(500, 511));
    EXPECT_EQ(rows->cellsMade, 12);
    size_t cellsInTree = 0;
    for (auto& v : table->subviews())
        if (as<TableViewCell>(v)) ++cellsInTree;
    EXPECT_EQ(cellsInTree, 12u);  // the rows that left are out of the view tree
    EXPECT_EQ(table->cellRequests(), 28);
    EXPECT_EQ(rows->heightQuestions, 1000);  // scrolling asks no heights
}

// Rows of 44 in a view of 480; the content ends at 44000 (inset 20 below).
TEST_F(TableViewTest, ScrollingToARowPutsItWhereAskedWithinTheContent) {
    struct Case {
        const char* what;
        double from;
        long row;
        TableViewScrollPosition position;
        double offset;
    } cases[] = {
        {"top", 0, 100, TableViewScrollPosition::Top, 4400},
        {"middle", 0, 100, TableViewScrollPosition::Middle, 4400 + 22 - 240},
        {"bottom", 0, 100, TableViewScrollPosition::Bottom, 4444 - 480},
        {"nearest, below: its bottom at the view's", 0, 100, TableViewScrollPosition::None, 4444 - 480},
        {"nearest, above: its top at the view's", 8000, 100, TableViewScrollPosition::None, 4400},
        {"nearest, already shown: no move", 4300, 100, TableViewScrollPosition::None, 4300},
        {"top of the last row: no further than the end", 0, 999, TableViewScrollPosition::Top, 44000 + 20 - 480},
        {"bottom of the first row: no further than the start", 4000, 0, TableViewScrollPosition::Bottom, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto table = makeTable();
        table->contentInset.bottom = 20;
        table->reloadData();
        table->setContentOffset(Point{0, c.from});
        table->scrollToRowAtIndexPath(IndexPath{0, c.row}, c.position, false);
        EXPECT_EQ(table->contentOffset().y, c.offset);
        EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath{0, c.row})) << "the row is loaded where it shows";
    }
}

TEST_F(TableViewTest, LoadsWhenItsWindowShowsItOrWhenAskedAboutItsRows) {
    // In a window: on the next turn of the run loop, after the page set everything up.
    auto window = make<Window>(Rect(0, 0, 320, 568));
    auto table = makeTable();
    window->addSubview(table);
    EXPECT_EQ(table->cellRequests(), 0);
    rows->rows = {3};  // set after the table went on screen, before the turn ended
    loop.runUntilIdle();
    EXPECT_EQ(table->cellRequests(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);

    // Out of a window: nothing until someone asks.
    auto loose = makeTable();
    loose->setFrame(Rect(0, 0, 320, 400));
    EXPECT_EQ(loose->cellRequests(), 0);
    EXPECT_EQ(loose->numberOfRowsInSection(0), 3);
    EXPECT_EQ(loose->cellRequests(), 3);
}

// ---- reuse

TEST_F(TableViewTest, AReusedCellKeepsWhatItsPreviousRowPutIn) {
    rows->rows = {5};
    rows->fill = [this](TableView& t, IndexPath ip) {
        std::shared_ptr<TableViewCell> cell = t.dequeueReusableCellWithIdentifier("cell");
        if (!cell) {
            ++rows->cellsMade;
            cell = make<CountingCell>(TableViewCellStyle::Value1, "cell");
        }
        cell->textLabel()->setText("row " + std::to_string(ip.row));
        if (ip.row == 0) cell->detailTextLabel()->setText("只在第一行");
        return cell;
    };
    auto table = makeTable(TableViewStyle::Plain, 44);  // one row at a time
    table->reloadData();
    auto first = as<CountingCell>(table->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->reuseIdentifier(), "cell");

    table->setContentOffset(Point{0, 44});
    auto second = as<CountingCell>(table->cellForRowAtIndexPath(IndexPath{0, 1}));
    ASSERT_EQ(second, first);  // the same cell, taken from the pool
    EXPECT_EQ(rows->cellsMade, 1);
    EXPECT_EQ(second->prepared, 1);
    EXPECT_EQ(second->textLabel()->text(), "row 1");
    EXPECT_EQ(second->detailTextLabel()->text(), "只在第一行");  // stale, as on the phone
    EXPECT_EQ(second->frame(), Rect(0, 44, 320, 44));
}

TEST_F(TableViewTest, ReloadAsksTheVisibleRowsAgainAndEachRowGetsItsCellBack) {
    rows->rows = {20};
    auto table = makeTable();
    table->reloadData();
    auto before = table->visibleCells();
    rows->asked.clear();
    table->selectRowAtIndexPath(IndexPath{0, 2});
    table->reloadData();
    EXPECT_EQ(rowNumbers(rows->asked), range(0, 10));
    EXPECT_EQ(table->visibleCells(), before);  // no churn in the view tree
    EXPECT_EQ(rows->cellsMade, 11);
    EXPECT_FALSE(table->indexPathForSelectedRow());  // a reload clears the selection
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath{0, 2})->selected());
}

TEST_F(TableViewTest, DequeueAnswersByRegistrationAndVariant) {
    struct Case {
        std::string label;
        bool registerClass;
        bool withIndexPath;
        bool expectCell;
        bool expectLog;
    };
    const std::vector<Case> cases = {
        {"plain, not registered: nothing (the page makes one)", false, false, false, false},
        {"plain, registered class: a new cell", true, false, true, false},
        {"index path, registered: a new cell", true, true, true, false},
        {"index path, not registered: logged, nothing", false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        logLines.clear();
        auto table = makeTable();
        if (c.registerClass) table->registerClass<CountingCell>("made");
        auto cell = c.withIndexPath ? table->dequeueReusableCellWithIdentifier("made", IndexPath{0, 0})
                                    : table->dequeueReusableCellWithIdentifier("made");
        EXPECT_EQ(cell != nullptr, c.expectCell);
        if (cell) {
            EXPECT_TRUE(as<CountingCell>(cell));
            EXPECT_EQ(cell->reuseIdentifier(), "made");
            EXPECT_EQ(cell->style(), TableViewCellStyle::Default);
            EXPECT_FALSE(cell->detailTextLabel());
        }
        EXPECT_EQ(logged("unable to dequeue a cell with identifier made"), c.expectLog);
    }
}

// Rows of three kinds, as the pages mix them: a registered class, a registered nib
// with a long identifier, and cells the page makes itself under an identifier it
// never registered. Each row gets a cell of its own kind back, from its own pool.
TEST_F(TableViewTest, EachIdentifierKeepsItsOwnPool) {
    struct Kind {
        std::string id;
        int made = 0;
    };
    std::vector<Kind> kinds = {{"made"}, {"KT_ProductDetailGeneralCellIdentifier"}, {"own"}};
    rows->rows = {60};
    auto table = makeTable(TableViewStyle::Plain, 44 * 6);  // six rows at a time, two of each kind
    table->registerClass<CountingCell>(kinds[0].id);
    table->registerNib<CountingCell>("KT_CountingCell", kinds[1].id);
    std::map<TableViewCell*, size_t> kindOf;
    rows->fill = [&](TableView& t, IndexPath ip) {
        size_t k = (size_t)ip.row % kinds.size();
        std::shared_ptr<TableViewCell> cell =
            k == 2 ? t.dequeueReusableCellWithIdentifier(kinds[k].id) : t.dequeueReusableCellWithIdentifier(kinds[k].id, ip);
        if (!cell && k == 2) cell = make<CountingCell>(TableViewCellStyle::Default, kinds[k].id);
        if (!cell) return make<TableViewCell>();
        if (!kindOf.count(cell.get())) {
            kindOf[cell.get()] = k;
            ++kinds[k].made;
        }
        EXPECT_EQ(kindOf[cell.get()], k) << "row " << ip.row;
        EXPECT_EQ(cell->reuseIdentifier(), kinds[k].id);
        return cell;
    };
    table->reloadData();
    for (int step = 1; step <= 50; ++step) table->setContentOffset(Point{0, 44.0 * step});
    table->reloadData();
    for (auto& k : kinds) EXPECT_EQ(k.made, 2) << k.id;  // whole-row steps: one row leaves as one comes

    // The identifier the page never registered still asks for a registration when
    // dequeued with an index path, though its pool has cells.
    rows->rows = {3};
    table->reloadData();  // three rows left: one cell of each kind back in its pool
    logLines.clear();
    EXPECT_FALSE(table->dequeueReusableCellWithIdentifier("own", IndexPath{0, 0}));
    EXPECT_TRUE(logged("unable to dequeue a cell with identifier own"));
    EXPECT_TRUE(table->dequeueReusableCellWithIdentifier("own"));
    EXPECT_FALSE(table->dequeueReusableCellWithIdentifier("ow"));
    EXPECT_FALSE(table->isRegistered("own"));
    EXPECT_TRUE(table->isRegistered(kinds[1].id));
}

// A page that keeps a cell of its own for its first row (as the purse keeps its
// summary) hands it back while it waits in the pool: the pool lets go of it, so it
// stays in the view while it shows and no one dequeues it meanwhile.
TEST_F(TableViewTest, ACellThePageKeptLeavesThePoolWhenItShowsAgain) {
    rows->rows = {40};
    auto kept = make<CountingCell>(TableViewCellStyle::Default, "kept");
    rows->fill = [&](TableView& t, IndexPath ip) -> std::shared_ptr<TableViewCell> {
        if (ip.row == 0) return kept;
        auto cell = t.dequeueReusableCellWithIdentifier("cell");
        return cell ? cell : make<CountingCell>(TableViewCellStyle::Default, "cell");
    };
    auto table = makeTable(TableViewStyle::Plain, 44 * 3);
    table->reloadData();
    for (bool reload : {false, true}) {
        SCOPED_TRACE(reload ? "reload" : "scroll");
        table->setContentOffset(Point{0, 44 * 5});  // row 0 leaves: its cell waits in the pool
        EXPECT_FALSE(kept->superview());
        table->setContentOffset(Point{0, 0});  // and comes back from the page
        if (reload) table->reloadData();
        EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 0}), kept);
        EXPECT_EQ(kept->superview(), table);
        EXPECT_FALSE(table->dequeueReusableCellWithIdentifier("kept"));
    }
    EXPECT_EQ(kept->prepared, 0);
}

TEST_F(TableViewTest, ANibCellIsLoadedAndAwakenedOncePerNewCellNeverOnReuse) {
    auto table = makeTable(TableViewStyle::Plain, 88);  // two rows at a time
    table->registerNib<CountingCell>("KT_CountingCell", "nibcell");
    std::vector<std::shared_ptr<CountingCell>> seen;
    rows->fill = [&seen](TableView& t, IndexPath ip) {
        auto cell = as<CountingCell>(t.dequeueReusableCellWithIdentifier("nibcell", ip));
        if (std::find(seen.begin(), seen.end(), cell) == seen.end()) seen.push_back(cell);
        cell->nameLabel->setText("row " + std::to_string(ip.row));
        return cell;
    };
    table->reloadData();
    for (int step = 1; step <= 10; ++step) table->setContentOffset(Point{0, 44.0 * step});

    // Whole-row steps: the row that leaves frees its cell before the new row asks.
    ASSERT_EQ(seen.size(), 2u);
    for (auto& cell : seen) {
        EXPECT_EQ(cell->nibLoads, 1);
        EXPECT_EQ(cell->awakes, 1);
        EXPECT_EQ(cell->nibName, "KT_CountingCell");
        EXPECT_EQ(cell->reuseIdentifier(), "nibcell");
    }
    EXPECT_EQ(as<CountingCell>(table->cellForRowAtIndexPath(IndexPath{0, 10}))->nameLabel->text(), "row 10");
}

// ---- headers, footers, table header and footer views

TEST_F(TableViewTest, SectionHeaderAndFooterHeightsFollowTheStyleRules) {
    struct Case {
        std::string label;
        TableViewStyle style;
        std::optional<double> answer;  // nullopt: the delegate does not answer
        std::optional<std::string> title;
        double expected;
    };
    const auto G = TableViewStyle::Grouped, P = TableViewStyle::Plain;
    const std::vector<Case> cases = {
        {"grouped, 0 means the default", G, 0.0, std::nullopt, 18},
        {"grouped, a tiny height is honoured", G, 0.001, std::nullopt, 0.001},
        {"grouped, a height", G, 10.0, std::nullopt, 10},
        {"grouped, no answer: the default", G, std::nullopt, std::nullopt, 18},
        {"plain, 0 is none", P, 0.0, std::nullopt, 0},
        {"plain, no answer and nothing to show: none", P, std::nullopt, std::nullopt, 0},
        {"plain, no answer but a title: the default", P, std::nullopt, std::string("标题"), 22},
        {"plain, a height", P, 30.0, std::nullopt, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        rows = std::make_shared<Rows>();
        rows->rows = {2, 2};
        rows->headerHeight = [&c](long) { return c.answer; };
        rows->footerHeight = [&c](long) { return c.answer; };
        if (c.title) rows->headerTitles = {{0, *c.title}, {1, *c.title}};
        auto table = makeTable(c.style);
        table->reloadData();
        EXPECT_DOUBLE_EQ(table->rectForHeaderInSection(1).height(), c.expected);
        double footer = c.title ? (c.style == G ? c.expected : 0) : c.expected;  // titles are header titles
        EXPECT_DOUBLE_EQ(table->rectForFooterInSection(0).height(), footer);
        EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(IndexPath{0, 0}).y(), c.expected);
        EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(IndexPath{1, 0}).y(), c.expected + 88 + footer + c.expected);
    }
}

TEST_F(TableViewTest, HeaderAndFooterViewsSitAtTheirSectionsBelowTheTableHeaderView) {
    for (double tableHeader : {0.0, 100.0}) {
        SCOPED_TRACE("table header view " + std::to_string(tableHeader));
        rows = std::make_shared<Rows>();
        rows->rows = {3, 3};
        rows->headerHeight = [](long) { return 30.0; };
        rows->footerHeight = [](long) { return 20.0; };
        rows->headerView = [](long s) { auto v = make<View>(Rect(0, 0, 375, 50)); v->setTag(100 + (int)s); return v; };
        rows->footerView = [](long s) { auto v = make<View>(); v->setTag(200 + (int)s); return v; };
        auto table = makeTable(TableViewStyle::Grouped, 600);
        if (tableHeader > 0) table->setTableHeaderView(make<View>(Rect(0, 0, 10, tableHeader)));
        table->setTableFooterView(make<View>(Rect(0, 0, 0, 50)));
        table->reloadData();

        double y = tableHeader;
        for (long s = 0; s < 2; ++s) {
            auto header = table->headerViewForSection(s);
            ASSERT_TRUE(header);
            EXPECT_EQ(header->tag(), 100 + s);
            EXPECT_EQ(header->superview(), table);
            EXPECT_EQ(header->frame(), Rect(0, y, 320, 30));  // the table sizes the view to the header
            EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{s, 0})->frame(), Rect(0, y + 30, 320, 44));
            auto footer = table->footerViewForSection(s);
            ASSERT_TRUE(footer);
            EXPECT_EQ(footer->frame(), Rect(0, y + 30 + 132, 320, 20));
            y += 30 + 132 + 20;
        }
        if (tableHeader > 0) {
            EXPECT_EQ(table->tableHeaderView()->frame(), Rect(0, 0, 320, tableHeader));
        }
        EXPECT_EQ(table->tableFooterView()->frame(), Rect(0, y, 320, 50));
        EXPECT_EQ(table->contentSize().height, y + 50);

        // In the tree: table header, section 0 (its rows, then its header and footer
        // in front of them), section 1, table footer.
        std::vector<int> tags;
        for (auto& v : table->subviews()) tags.push_back(as<TableViewCell>(v) ? 1 : v->tag());
        std::vector<int> expected = {1, 1, 1, 100, 200, 1, 1, 1, 101, 201, 0};
        if (tableHeader > 0) expected.insert(expected.begin(), 0);
        EXPECT_EQ(tags, expected);
    }
}

TEST_F(TableViewTest, AHeaderTitleShowsAsALabel) {
    rows->rows = {1};
    rows->headerTitles = {{0, "我的好友"}};
    auto table = makeTable(TableViewStyle::Grouped);
    table->reloadData();
    auto label = as<Label>(table->headerViewForSection(0));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "我的好友");
}

TEST_F(TableViewTest, AHeaderViewThePageOwnsMovesIntoTheTableWhenAskedFor) {
    // The product list keeps its filter bar and hands the same view over as the section header.
    auto pageView = make<View>(Rect(0, 0, 320, 568));
    auto bar = make<View>(Rect(0, 40, 320, 40));
    pageView->addSubview(bar);
    rows->rows = {30};
    rows->headerHeight = [](long) { return 40.0; };
    rows->headerView = [&bar](long) { return bar; };
    auto table = makeTable(TableViewStyle::Grouped);
    pageView->addSubview(table);
    table->reloadData();
    EXPECT_EQ(bar->superview(), table);
    EXPECT_TRUE(pageView->subviews().size() == 1);

    pageView->addSubview(bar);  // the page takes it back over the list
    table->setContentOffset(Point{0, 10});
    EXPECT_EQ(bar->superview(), pageView);  // scrolling does not steal it
    table->reloadData();
    EXPECT_EQ(bar->superview(), table);
    EXPECT_EQ(bar->frame(), Rect(0, 0, 320, 40));
}

TEST_F(TableViewTest, APlainTablePinsTheSectionHeaderWhileItsRowsScrollUnderIt) {
    rows->rows = {20, 20};
    rows->headerHeight = [](long) { return 30.0; };
    rows->headerView = [](long s) { return make<View>(); };
    auto table = makeTable(TableViewStyle::Plain, 300);
    table->reloadData();
    table->setContentOffset(Point{0, 200});
    EXPECT_EQ(table->headerViewForSection(0)->frame().y(), 200);
    // Section 0 ends at 30 + 880; its header is pushed up by the next one.
    table->setContentOffset(Point{0, 900});
    EXPECT_EQ(table->headerViewForSection(0)->frame().y(), 910 - 30);
    EXPECT_EQ(table->headerViewForSection(1)->frame().y(), 910);
}

// ---- selection

TEST_F(TableViewTest, TappingARowScrollsItIntoViewSelectsItAndTellsTheDelegate) {
    rows->rows = {100};
    auto table = makeTable();
    table->reloadData();

    EXPECT_TRUE(table->tapRow(IndexPath{0, 50}));
    ASSERT_EQ(rows->selected.size(), 1u);
    EXPECT_EQ(rows->selected[0], (IndexPath{0, 50}));
    Rect row = table->rectForRowAtIndexPath(IndexPath{0, 50});
    EXPECT_GE(row.y(), table->contentOffset().y);
    EXPECT_LE(row.maxY(), table->contentOffset().y + 480);
    auto cell = table->cellForRowAtIndexPath(IndexPath{0, 50});
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->selected());
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 50}));

    // Another row through its cell, as the driver taps: the old one is deselected with a callback.
    auto other = table->cellForRowAtIndexPath(IndexPath{0, 45});
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->handleTap());
    EXPECT_EQ(rows->deselected, (std::vector<IndexPath>{{0, 50}}));
    EXPECT_FALSE(cell->selected());
    EXPECT_TRUE(other->selected());
}

TEST_F(TableViewTest, APageDeselectsInsideDidSelect) {
    rows->rows = {3};
    rows->onSelect = [](TableView& t, IndexPath ip) { t.deselectRowAtIndexPath(ip, true); };
    auto table = makeTable();
    table->reloadData();
    EXPECT_TRUE(table->tapRow(IndexPath{0, 1}));
    EXPECT_FALSE(table->indexPathForSelectedRow());
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath{0, 1})->selected());
    EXPECT_TRUE(table->lastDeselectAnimated());
    EXPECT_TRUE(rows->deselected.empty());  // a page's own deselect is not reported back
}

TEST_F(TableViewTest, TapsThatSelectNothing) {
    struct Case {
        std::string label;
        IndexPath row;
        std::function<void(TableView&)> setUp;
    };
    const std::vector<Case> cases = {
        {"row past the end", {0, 3}, nullptr},
        {"section past the end", {1, 0}, nullptr},
        {"negative row", {0, -1}, nullptr},
        {"selection off", {0, 1}, [](TableView& t) { t.allowsSelection = false; }},
        {"cell takes no touches", {0, 1}, [](TableView& t) { t.cellForRowAtIndexPath(IndexPath{0, 1})->setUserInteractionEnabled(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        rows = std::make_shared<Rows>();
        rows->rows = {3};
        auto table = makeTable();
        table->reloadData();
        if (c.setUp) c.setUp(*table);
        EXPECT_FALSE(table->tapRow(c.row));
        EXPECT_TRUE(rows->selected.empty());
        EXPECT_FALSE(table->indexPathForSelectedRow());
    }
}

TEST_F(TableViewTest, ATableWithoutHeightStillLoadsTheTappedRow) {
    rows->rows = {3};
    auto table = makeTable(TableViewStyle::Plain, 0);
    table->reloadData();
    EXPECT_EQ(table->cellRequests(), 0);
    EXPECT_TRUE(table->tapRow(IndexPath{0, 2}));
    EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath{0, 2}));
}

// ---- robustness

TEST_F(TableViewTest, AGoneDataSourceOrDelegateLeavesAnEmptyTable) {
    rows->rows = {30};
    auto table = makeTable();
    table->reloadData();
    ASSERT_EQ(table->visibleCells().size(), 11u);
    rows.reset();  // the page went away; the table only held it weakly
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 0);
    EXPECT_TRUE(table->visibleCells().empty());
    EXPECT_FALSE(table->tapRow(IndexPath{0, 0}));
    table->setContentOffset(Point{0, 100});
    for (auto& v : table->subviews()) EXPECT_FALSE(as<TableViewCell>(v));
}

TEST_F(TableViewTest, TheTableOutlivesADelegateThatDropsItWhileSelecting) {
    rows->rows = {3};
    std::shared_ptr<TableView> holder = makeTable();  // the page's only reference
    std::weak_ptr<TableView> weak = holder;
    rows->onSelect = [&holder](TableView& t, IndexPath) { holder.reset(); };  // the page pops itself
    holder->reloadData();
    EXPECT_TRUE(holder->tapRow(IndexPath{0, 0}));
    EXPECT_TRUE(weak.expired());
}

TEST_F(TableViewTest, ANullCellFromTheDataSourceIsLoggedAndShownEmpty) {
    rows->rows = {3};
    rows->fill = [](TableView& t, IndexPath ip) -> std::shared_ptr<TableViewCell> {
        if (ip.row == 1) return nullptr;
        auto cell = make<TableViewCell>(TableViewCellStyle::Default, "cell");
        cell->textLabel()->setText("row " + std::to_string(ip.row));
        return cell;
    };
    auto table = makeTable();
    table->reloadData();
    EXPECT_TRUE(logged("no cell for row [0,1]"));
    auto empty = table->cellForRowAtIndexPath(IndexPath{0, 1});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->frame(), Rect(0, 44, 320, 44));
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 2})->textLabel()->text(), "row 2");
    EXPECT_TRUE(table->tapRow(IndexPath{0, 1}));
}

TEST_F(TableViewTest, ReloadingFromInsideTheDataSourceSettles) {
    rows->rows = {5};
    int reloads = 0;
    rows->fill = [&reloads](TableView& t, IndexPath ip) {
        if (ip.row == 0 && reloads++ < 2) t.reloadData();  // a page that reloads while it fills
        return make<TableViewCell>(TableViewCellStyle::Default, "cell");
    };
    auto table = makeTable();
    table->reloadData();
    EXPECT_EQ(table->visibleCells().size(), 5u);
    EXPECT_EQ(table->indexPathsForVisibleRows().back(), (IndexPath{0, 4}));
}

// ---- updates and layout

TEST_F(TableViewTest, EndUpdatesMovesRowsToNewHeightsWithoutAskingForCells) {
    rows->rows = {30};
    double first = 44;
    rows->rowHeight = [&first](IndexPath ip) { return ip.row == 0 ? first : 44.0; };
    auto table = makeTable();
    table->reloadData();
    first = 100;
    table->beginUpdates();
    table->endUpdates();
    EXPECT_EQ(table->cellRequests(), 11);
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath{0, 1})->frame().y(), 100);
    EXPECT_EQ(rowNumbers(table->indexPathsForVisibleRows()), range(0, 9));  // row 10 fell off the bottom
}

// Reloads through answers of other shapes: each time the table matches one made
// fresh for the same answer (nothing left of an earlier model).
TEST_F(TableViewTest, AReloadedTableMatchesAFreshOneForEachAnswer) {
    struct Shape {
        std::vector<long> rows;
        std::map<long, std::string> titles;
        double rowHeight;
    };
    const std::vector<Shape> shapes = {
        {{5, 0, 3}, {{0, "甲"}, {2, "丙"}}, 44},
        {{2}, {}, 60},
        {{1, 4, 0, 2}, {{1, "乙"}}, 30},
        {{}, {}, 44},
        {{3, 3}, {{0, "甲"}}, 50},
    };
    auto reloaded = makeTable(TableViewStyle::Plain, 200);
    for (const auto& shape : shapes) {
        SCOPED_TRACE(testing::PrintToString(shape.rows));
        rows->rows = shape.rows;
        rows->headerTitles = shape.titles;
        rows->rowHeight = [h = shape.rowHeight](IndexPath) { return h; };
        reloaded->reloadData();
        auto fresh = makeTable(TableViewStyle::Plain, 200);
        fresh->reloadData();
        EXPECT_EQ(geometry(*reloaded), geometry(*fresh));
        EXPECT_EQ(reloaded->indexPathsForVisibleRows(), fresh->indexPathsForVisibleRows());
    }
}

// A reload that brings fewer rows than the offset reached (a list of 30 pages
// reloaded to its first): the offset comes back inside the content, so the rows
// show; one within what is left stays, and one before the start (a pull) too.
TEST_F(TableViewTest, AReloadThatShrinksTheContentKeepsTheOffsetInsideIt) {
    struct Case {
        const char* what;
        double from, inset;
        long rowsAfter;
        double offset;
        long firstShown;
    } cases[] = {
        {"fewer rows than the view holds: back to the start", 20000, 0, 10, 0, 0},
        {"past the new end: at the end", 20000, 0, 30, 30 * 44 - 480, 19},
        {"past the new end, an inset below: the end takes it in", 20000, 20, 30, 30 * 44 + 20 - 480, 19},
        {"within what is left: where it was", 400, 0, 30, 400, 9},
        {"pulled down before the start: as pulled", -60, 0, 10, -60, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rows->rows = {1000};
        auto table = makeTable();
        table->contentInset.bottom = c.inset;
        table->reloadData();
        table->setContentOffset(Point{0, c.from});
        rows->rows = {c.rowsAfter};
        table->reloadData();
        EXPECT_EQ(table->contentOffset().y, c.offset);
        auto shown = table->indexPathsForVisibleRows();
        ASSERT_FALSE(shown.empty()) << "the list shows rows";
        EXPECT_EQ(shown.front().row, c.firstShown);
    }
}

// ---- heights kept when rows are appended

// A list that grew by a page: the table asks the heights of the new rows only, in
// the sections that grew; every other section, and any reload that is no append,
// is asked whole. Whatever it asked, it ends where a fresh table for the same
// answer does.
TEST_F(TableViewTest, AnAppendAsksTheNewRowsAndAnyOtherReloadAsksEveryRow) {
    auto paths = [](long section, long from, long to) {  // rows [from, to] of a section
        std::vector<IndexPath> out;
        for (long r = from; r <= to; ++r) out.push_back(IndexPath{section, r});
        return out;
    };
    auto join = [](std::vector<std::vector<IndexPath>> parts) {
        std::vector<IndexPath> out;
        for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    struct Case {
        const char* what;
        std::vector<long> before, after;
        bool appending;               // reloadDataAppending, else reloadData
        std::vector<long> refreshed;  // sections whose rows change height with the answer
        std::optional<double> header;  // section 0's header height after (before: 20)
        std::vector<IndexPath> heightsAsked;
    };
    const std::vector<Case> cases = {
        {"a page appended", {30}, {40}, true, {}, {}, paths(0, 30, 39)},
        {"a page appended under a taller header: the kept rows move", {30}, {40}, true, {}, 50, paths(0, 30, 39)},
        {"the same page again: every row of it", {30}, {30}, true, {0}, {}, paths(0, 0, 29)},
        {"a shorter list: replaced", {30}, {10}, true, {0}, {}, paths(0, 0, 9)},
        {"a summary row refreshed by the page that grew the list", {1, 20}, {1, 25}, true, {0}, {},
         join({paths(0, 0, 0), paths(1, 20, 24)})},
        {"a new section", {2, 5}, {2, 5, 3}, true, {0, 1}, {}, join({paths(0, 0, 1), paths(1, 0, 4), paths(2, 0, 2)})},
        {"rows into an empty list", {0}, {10}, true, {}, {}, paths(0, 0, 9)},
        {"rows replaced and more of them: reloadData", {30}, {40}, false, {0}, {}, paths(0, 0, 39)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int version = 0;
        const Case* now = &c;
        rows = std::make_shared<Rows>();
        rows->rows = c.before;
        rows->rowHeight = [&version, now](IndexPath ip) {
            bool refreshed = std::find(now->refreshed.begin(), now->refreshed.end(), ip.section) != now->refreshed.end();
            return 30.0 + double(ip.row % 3) * 10 + double(ip.section) * 5 + (refreshed ? version * 7 : 0);
        };
        double header = 20;
        rows->headerHeight = [&header](long s) { return s == 0 ? std::optional<double>(header) : std::nullopt; };
        auto table = makeTable(TableViewStyle::Plain, 200);
        table->reloadData();
        table->setContentOffset(Point{0, 100});
        table->layoutSubviews();

        rows->heightsAsked.clear();
        rows->asked.clear();
        rows->rows = c.after;
        version = 1;
        header = c.header.value_or(20);
        if (c.appending) table->reloadDataAppending();
        else table->reloadData();
        EXPECT_EQ(rows->heightsAsked, c.heightsAsked);
        EXPECT_FALSE(rows->asked.empty());  // the visible rows' cells, as reloadData asks them

        auto fresh = makeTable(TableViewStyle::Plain, 200);
        fresh->setContentOffset(Point{0, 100});
        fresh->reloadData();
        EXPECT_EQ(geometry(*table), geometry(*fresh));
        EXPECT_EQ(table->indexPathsForVisibleRows(), fresh->indexPathsForVisibleRows());
    }
}

// Rows are kept only from a model that was completed: an append asked while a
// reload is being built (the data source appends from inside), or before the
// table first loaded, asks every row.
TEST_F(TableViewTest, AnAppendAskedWhileAReloadIsOwedAsksEveryRow) {
    rows->rows = {20};
    double height = 44;
    rows->rowHeight = [&height](IndexPath) { return height; };
    auto unloaded = makeTable();
    unloaded->reloadDataAppending();
    EXPECT_EQ(rows->heightQuestions, 20);

    auto table = makeTable();
    table->reloadData();
    bool appendedInside = false;
    rows->rowHeight = [&](IndexPath) {
        if (!appendedInside) {
            appendedInside = true;
            rows->rows = {25};
            table->reloadDataAppending();
        }
        return height;
    };
    rows->heightsAsked.clear();
    height = 60;  // every row changed: the reload below is owed
    table->reloadData();
    EXPECT_TRUE(appendedInside);
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 0}).height(), 60);
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 19}).y(), 19 * 60);
    EXPECT_EQ(table->contentSize().height, 25 * 60);
}

TEST_F(TableViewTest, CellsStayInRowOrderBehindTheViewsAPageAddedToTheTable) {
    rows->rows = {100};
    auto table = makeTable();
    auto pageView = make<View>(Rect(0, -100, 320, 100));
    table->addSubview(pageView);
    table->reloadData();
    table->setContentOffset(Point{0, 44 * 20});
    table->setContentOffset(Point{0, 44 * 3});

    std::vector<long> order;
    for (auto& v : table->subviews())
        if (auto cell = as<TableViewCell>(v)) order.push_back(table->indexPathForCell(cell)->row);
    EXPECT_EQ(order, range(3, 13));
    EXPECT_EQ(table->subviews().back(), pageView);

    // A background view stays behind everything, the cells in front of it.
    auto background = make<View>(Rect());
    table->setBackgroundView(background);
    table->reloadData();
    table->setContentOffset(Point{0, 44 * 30});
    const auto& subs = table->subviews();
    ASSERT_GE(subs.size(), 3u);
    EXPECT_EQ(subs.front(), background);
    EXPECT_TRUE(as<TableViewCell>(subs[1]));
    EXPECT_EQ(subs.back(), pageView);
}

TEST_F(TableViewTest, AViewTheTableLetGoOfAndThePageAddedIsThePagesOwn) {
    rows->rows = {100};
    rows->headerHeight = [](long) { return 30.0; };
    rows->headerView = [](long) { auto v = make<View>(); v->setTag(100); return v; };
    auto table = makeTable(TableViewStyle::Grouped);
    table->reloadData();
    auto header = table->headerViewForSection(0);
    ASSERT_TRUE(header);
    table->setContentOffset(Point{0, 44 * 10});
    EXPECT_FALSE(header->superview());  // scrolled out of view
    table->addSubview(header);          // the page keeps it over the list
    table->setContentOffset(Point{0, 44 * 30});
    table->setContentOffset(Point{0, 44 * 29});
    EXPECT_EQ(table->subviews().back(), header);  // new cells went in behind it
    std::vector<long> order;
    for (auto& v : table->subviews())
        if (auto cell = as<TableViewCell>(v)) order.push_back(table->indexPathForCell(cell)->row);
    EXPECT_EQ(order, range(28, 39));
}

TEST_F(TableViewTest, CellStylesLayOutTheirLabels) {
    auto value1 = make<TableViewCell>(TableViewCellStyle::Value1, "v1");
    value1->setFrame(Rect(0, 0, 320, 44));
    value1->textLabel()->setText("开户名");
    value1->detailTextLabel()->setText("abc");
    value1->accessoryType = TableViewCellAccessoryType::DisclosureIndicator;
    value1->layoutSubviews();
    EXPECT_EQ(value1->contentView()->frame().width(), 320 - 33);
    EXPECT_EQ(value1->textLabel()->frame().x(), 15);
    EXPECT_DOUBLE_EQ(value1->detailTextLabel()->frame().maxX(), 320 - 33 - 15);
    EXPECT_EQ(value1->stateText(), "accessory=disclosure");

    auto subtitle = make<TableViewCell>(TableViewCellStyle::Subtitle);
    subtitle->setFrame(Rect(0, 0, 320, 60));
    subtitle->imageView()->setImage(Image::drawn("icon", Size{20, 20}));
    subtitle->textLabel()->setText("t");
    subtitle->detailTextLabel()->setText("d");
    subtitle->layoutSubviews();
    EXPECT_GT(subtitle->textLabel()->frame().x(), subtitle->imageView()->frame().maxX());
    EXPECT_EQ(subtitle->detailTextLabel()->frame().y(), subtitle->textLabel()->frame().maxY());

    auto plain = make<TableViewCell>();
    EXPECT_FALSE(plain->detailTextLabel());
    EXPECT_EQ(plain->textLabel()->superview(), plain->contentView());
    EXPECT_EQ(plain->className(), "TableViewCell");
    std::string name = make<CountingCell>()->className();
    EXPECT_EQ(name.substr(name.size() - 14), "::CountingCell");
}

}  // namespace
