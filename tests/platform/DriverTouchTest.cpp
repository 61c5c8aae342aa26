// The driver's taps go through hit-testing and the window's touch delivery, as a
// finger would: what a tap reaches, and what it does not, for each kind of target.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "TestHost.h"
#include "components/RefreshControl.h"
#include "foundation/RunLoop.h"
#include "host/Driver.h"
#include "uikit/Application.h"
#include "uikit/Button.h"
#include "uikit/Controls.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "uikit/TableView.h"
#include "uikit/TextField.h"
#include "uikit/ViewController.h"
#include "uikit/Window.h"

namespace {

using Counts = std::map<std::string, int>;

class DriverTestCell : public TableViewCell {
public:
    using TableViewCell::TableViewCell;
    std::string className() const override { return "DriverTestCell"; }
};

// Rows "NAME N"; a selection counts as "NAME-selected N".
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    Rows(std::string name, long count, Counts& counts) : name_(std::move(name)), count_(count), counts_(counts) {}
    long numberOfRowsInSection(TableView&, long) override { return count_; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, IndexPath ip) override {
        auto cell = t.dequeueReusableCellWithIdentifier("cell");
        if (!cell) cell = make<DriverTestCell>(TableViewCellStyle::Default, "cell");
        cell->textLabel()->setText(name_ + " " + std::to_string(ip.row));
        return cell;
    }
    void didSelectRowAtIndexPath(TableView&, IndexPath ip) override { ++counts_[name_ + "-selected " + std::to_string(ip.row)]; }

private:
    std::string name_;
    long count_;
    Counts& counts_;
};

// Counts the changes the field is asked to make; refuses all once `refuse` is set.
class CountingDelegate : public TextFieldDelegate {
public:
    int asked = 0;
    bool refuse = false;
    bool shouldChangeCharacters(TextField&, size_t, size_t, const std::string&) override {
        ++asked;
        return !refuse;
    }
};

// A screen with each kind of target:
//   page
//     form (a page-level tap recognizer, "form-recognizer")
//       table "row" (3 rows), button "确定"
//     gear button (background Set_up.png), picture newcomer.png with its own recognizer,
//     label "文字" in a view with a recognizer, two switches,
//     blocker (takes no touches) holding the button "被挡住", a label "选择银行" under a button,
//     table "item" (30 rows, 200 points high), a field "金额"
class DriverTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::reset();
        RunLoop::main().reset();
        RunLoop::main().setVirtualTime(true);
        window = make<Window>(Rect(0, 0, 375, 667));
        page = make<View>(window->bounds());
        window->addSubview(page);

        form = make<View>(Rect(0, 0, 375, 200));
        formRecognizer = makeTapRecognizer(this, "fingerTapped:", [this](GestureRecognizer&) { ++counts["form-recognizer"]; });
        form->addGestureRecognizer(formRecognizer);
        page->addSubview(form);
        rows = std::make_shared<Rows>("row", 3, counts);
        formTable = make<TableView>(Rect(0, 0, 375, 150));
        formTable->setDataSource(rows);
        formTable->setDelegate(rows);
        form->addSubview(formTable);
        auto ok = make<Button>(Rect(0, 150, 100, 40));
        ok->setTitle("确定");
        ok->addTarget(this, "ok:", [this](Control&) { ++counts["ok"]; });
        form->addSubview(ok);

        auto gear = make<Button>(Rect(300, 210, 20, 20));
        gear->setBackgroundImage(Image::named("Set_up.png"));
        gear->addTarget(this, "setUp:", [this](Control&) { ++counts["gear"]; });
        page->addSubview(gear);
        auto banner = make<ImageView>(Image::named("newcomer.png"));
        banner->setFrame(Rect(0, 210, 100, 40));
        banner->setUserInteractionEnabled(true);
        banner->addGestureRecognizer(makeTapRecognizer(this, "bannerTapped:", [this](GestureRecognizer&) { ++counts["banner"]; }));
        page->addSubview(banner);
        auto box = make<View>(Rect(100, 210, 100, 40));
        box->addGestureRecognizer(makeTapRecognizer(this, "boxTapped:", [this](GestureRecognizer&) { ++counts["text"]; }));
        auto label = make<Label>(Rect(0, 0, 100, 40));
        label->setText("文字");
        box->addSubview(label);
        page->addSubview(box);
        for (int i = 0; i < 2; ++i) {
            auto sw = make<Switch>(Rect(200 + 50 * i, 210, 51, 31));
            sw->addTarget(this, "switched:", [this, i](Control&) { ++counts["switch " + std::to_string(i + 1)]; }, ValueChanged);
            page->addSubview(sw);
            switches.push_back(sw);
        }
        auto blocker = make<View>(Rect(0, 250, 375, 40));
        blocker->setUserInteractionEnabled(false);
        auto blocked = make<Button>(Rect(0, 0, 100, 40));
        blocked->setTitle("被挡住");
        blocked->addTarget(this, "blocked:", [this](Control&) { ++counts["blocked"]; });
        blocker->addSubview(blocked);
        page->addSubview(blocker);
        // A row whose label lies under a button without a title, as choosers are built.
        auto chooser = make<View>(Rect(200, 250, 175, 40));
        auto chooserLabel = make<Label>(Rect(10, 10, 80, 20));
        chooserLabel->setText("选择银行");
        chooser->addSubview(chooserLabel);
        auto cover = make<Button>(Rect(0, 0, 175, 40));
        cover->addTarget(this, "choose:", [this](Control&) { ++counts["chooser"]; });
        chooser->addSubview(cover);
        page->addSubview(chooser);

        items = std::make_shared<Rows>("item", 30, counts);
        itemTable = make<TableView>(Rect(0, 300, 375, 200));
        itemTable->setDataSource(items);
        itemTable->setDelegate(items);
        page->addSubview(itemTable);

        field = make<TextField>(Rect(0, 510, 200, 30));
        field->setPlaceholder("金额");
        field->setDelegate(fieldDelegate);
        page->addSubview(field);

        // A title drawn with an icon font's glyph before its words, as status buttons are.
        auto status = make<Button>(Rect(0, 550, 200, 40));
        status->setAttributedTitle(AttributedString("\uf046 已审核"));
        status->addTarget(this, "status:", [this](Control&) { ++counts["status"]; });
        page->addSubview(status);

        window->makeKeyAndVisible();
        formTable->layoutIfNeeded();
        itemTable->layoutIfNeeded();
        driver = std::make_unique<Driver>([this] { return window; }, [] { RunLoop::main().runUntilIdle(1); });
    }
    void TearDown() override {
        FirstResponder::set(nullptr);
        driver.reset();
        window.reset();
        Application::reset();
        RunLoop::main().reset();
    }

    Counts counts;
    std::shared_ptr<Window> window;
    std::shared_ptr<View> page, form;
    std::shared_ptr<GestureRecognizer> formRecognizer;
    std::shared_ptr<Rows> rows, items;
    std::shared_ptr<TableView> formTable, itemTable;
    std::vector<std::shared_ptr<Switch>> switches;
    std::shared_ptr<TextField> field;
    std::shared_ptr<CountingDelegate> fieldDelegate = std::make_shared<CountingDelegate>();
    std::unique_ptr<Driver> driver;
};

TEST_F(DriverTouchTest, ATapReachesWhatAFingerWouldAndNothingElse) {
    struct Case {
        const char* what;
        std::string target;
        size_t index;
        std::string reaches;  // the one count that goes up; empty: the tap fails and nothing counts
    };
    const std::vector<Case> cases = {
        {"visible text, inside a view with a recognizer", "文字", 0, "text"},
        {"a button's background picture", "Set_up.png", 0, "gear"},
        {"an image view's picture", "newcomer.png", 0, "banner"},
        {"a class with an ordinal: the second switch", "Switch", 1, "switch 2"},
        {"a cell class with an ordinal (three rows of the form first)", "DriverTestCell", 4, "item-selected 1"},
        {"a row out of sight in a list: scrolled to", "item 25", 0, "item-selected 25"},
        {"a control under a view that takes no touches", "被挡住", 0, ""},
        {"a label under a clear button of its row: the button takes it", "选择银行", 0, "chooser"},
        {"a row under a page-level tap recognizer: the recognizer takes it", "row 1", 0, "form-recognizer"},
        {"a button under the same recognizer keeps its tap", "确定", 0, "ok"},
        {"a title with an icon's glyph, by its words", "已审核", 0, "status"},
        {"the same, by the whole title", "\uf046 已审核", 0, "status"},
        {"words that are not the whole title", "审核", 0, ""},
        {"nothing shows it", "没有这个", 0, ""},
        {"an ordinal past the last", "Switch", 2, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        counts.clear();
        if (c.reaches.empty()) {
            EXPECT_THROW(driver->tap(c.target, c.index), DriverError);
        } else {
            driver->tap(c.target, c.index);
        }
        Counts expected;
        if (!c.reaches.empty()) expected[c.reaches] = 1;
        EXPECT_EQ(counts, expected);
    }
    EXPECT_FALSE(switches[0]->isOn());
    EXPECT_TRUE(switches[1]->isOn());
}

// A button of a class of its own, for a tap by class.
class CoveredButton : public Button {
public:
    using Button::Button;
    std::string className() const override { return "CoveredButton"; }
};

// A finger lands on the topmost view at its point that takes touches: a target
// with something over it that takes touches (drawn or clear) is not tapped, and the
// failure names what lies over it; a view over it that takes no touches, or is
// hidden, lets the finger through. The finger goes down at the centre of what shows
// of the target within the bounds of the views holding it.
TEST_F(DriverTouchTest, ATapOnACoveredTargetFailsNamingTheCover) {
    auto button = [this](const std::string& title, Rect frame, const std::shared_ptr<View>& in, const std::string& counted) {
        auto b = make<Button>(frame);
        b->setTitle(title);
        b->addTarget(this, "tapped:", [this, counted](Control&) { ++counts[counted]; });
        in->addSubview(b);
        return b;
    };
    auto over = [this](Rect frame, std::optional<Color> colour, bool touches, bool hidden) {
        auto v = make<View>(frame);
        v->setBackgroundColor(colour);
        v->setUserInteractionEnabled(touches);
        v->setHidden(hidden);
        page->addSubview(v);
        return v;
    };
    const auto grey = Color::rgb(245, 245, 245);
    // Row 1 (y 550): under an opaque cover that tells a failure, under a clear view
    // that takes touches, under one that takes none, under a hidden opaque one.
    button("灰色盖住", Rect(0, 550, 80, 40), page, "opaque");
    auto failed = over(Rect(0, 545, 85, 50), grey, true, false);
    auto failure = make<Label>(Rect(0, 0, 85, 20));
    failure->setText("加载失败");
    failed->addSubview(failure);
    button("透明盖住", Rect(90, 550, 80, 40), page, "clear");
    over(Rect(90, 550, 80, 40), std::nullopt, true, false);
    button("不挡手指", Rect(180, 550, 80, 40), page, "untouchable cover");
    over(Rect(170, 540, 100, 60), grey, false, false);
    button("藏起来的", Rect(280, 550, 80, 40), page, "hidden cover");
    over(Rect(280, 550, 80, 40), grey, true, true);
    // Row 2 (y 600): by picture and by class under a cover; half out of its holder
    // (its own centre is outside, the part that shows is not); wholly out of it;
    // half under a cover, its centre free.
    auto coin = make<Button>(Rect(0, 600, 40, 40));
    coin->setImage(Image::named("Coin.png"));
    coin->addTarget(this, "coin:", [this](Control&) { ++counts["coin"]; });
    page->addSubview(coin);
    auto classed = make<CoveredButton>(Rect(40, 600, 40, 40));
    classed->addTarget(this, "classed:", [this](Control&) { ++counts["classed"]; });
    page->addSubview(classed);
    auto label = make<Label>(Rect(0, 0, 80, 10));
    label->setText("盖子");
    over(Rect(0, 595, 80, 50), std::nullopt, true, false)->addSubview(label);
    auto holder = make<View>(Rect(200, 600, 100, 40));
    page->addSubview(holder);
    button("半露", Rect(-70, 0, 100, 40), holder, "half out");
    button("够不着", Rect(110, 0, 50, 40), holder, "out");
    button("半盖住", Rect(100, 600, 80, 40), page, "half covered");
    over(Rect(100, 600, 30, 40), grey, true, false);
    // Row 3 (y 645): a clear button is the tap area of a label beside it in its
    // holder only: over a button, or over a label of another holder, it covers.
    auto clearButton = [this](Rect frame) {
        auto b = make<Button>(frame);
        b->addTarget(this, "clear:", [this](Control&) { ++counts["clear button"]; });
        page->addSubview(b);
    };
    button("按钮下", Rect(0, 645, 80, 20), page, "button under");
    clearButton(Rect(0, 645, 80, 20));
    auto row = make<View>(Rect(100, 645, 80, 20));
    auto elsewhere = make<Label>(Rect(0, 0, 80, 20));
    elsewhere->setText("别处的字");
    row->addSubview(elsewhere);
    page->addSubview(row);
    clearButton(Rect(100, 645, 80, 20));
    // Beside the field (y 510): a label of a row under a coloured button without a
    // title, drawn over it: the finger meets the colour.
    auto tinted = make<View>(Rect(210, 510, 160, 30));
    auto tintedLabel = make<Label>(Rect(0, 0, 160, 30));
    tintedLabel->setText("着色按钮下");
    tinted->addSubview(tintedLabel);
    auto tint = make<Button>(Rect(0, 0, 160, 30));
    tint->setBackgroundColor(grey);
    tint->addTarget(this, "tint:", [this](Control&) { ++counts["tinted button"]; });
    tinted->addSubview(tint);
    page->addSubview(tinted);

    struct Case {
        const char* what;
        std::string target;
        std::string reaches;  // the count that goes up; empty: the tap fails
        std::string why;      // a part of the failure
    };
    const std::vector<Case> cases = {
        {"under an opaque view that takes touches", "灰色盖住", "", "View holding \"加载失败\" lies over it"},
        {"under a clear view that takes touches", "透明盖住", "", ": View (90,550,80,40) lies over it"},
        {"under a view that takes no touches", "不挡手指", "untouchable cover", ""},
        {"under a hidden view", "藏起来的", "hidden cover", ""},
        {"by picture, under a clear view", "Coin.png", "", "View holding \"盖子\" lies over it"},
        {"by class, under a clear view", "CoveredButton", "", "View holding \"盖子\" lies over it"},
        {"half out of its holder's bounds: on the part that shows", "半露", "half out", ""},
        {"wholly out of its holder's bounds", "够不着", "", "lies outside the bounds of View"},
        {"half covered, its centre free", "半盖住", "half covered", ""},
        {"a button under a clear button", "按钮下", "", ": Button (0,645,80,20) lies over it"},
        {"a label under a clear button of another holder", "别处的字", "", ": Button (100,645,80,20) lies over it"},
        {"a label under a coloured button without a title of its row", "着色按钮下", "", ": Button (0,0,160,30) lies over it"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        counts.clear();
        if (c.reaches.empty()) {
            try {
                driver->tap(c.target);
                ADD_FAILURE() << "tapped";
            } catch (const DriverError& e) {
                std::string why = e.what();
                EXPECT_NE(why.substr(0, why.find('\n')).find(c.why), std::string::npos) << why.substr(0, why.find('\n'));
            }
        } else {
            driver->tap(c.target);
        }
        Counts expected;
        if (!c.reaches.empty()) expected[c.reaches] = 1;
        EXPECT_EQ(counts, expected);
    }

    // The cover gone, the finger reaches the target.
    failed->removeFromSuperview();
    counts.clear();
    driver->tap("灰色盖住");
    EXPECT_EQ(counts, (Counts{{"opaque", 1}}));

    // A segment and a field take the finger too: one under a cover is not reached.
    auto segments = make<SegmentedControl>(std::vector<std::string>{"甲段", "乙段"});
    segments->setFrame(Rect(190, 645, 100, 20));
    page->addSubview(segments);
    over(Rect(190, 645, 50, 20), grey, true, false);
    EXPECT_THROW(driver->tap("甲段"), DriverError);
    driver->tap("乙段");
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    auto coveredField = make<TextField>(Rect(300, 645, 75, 20));
    coveredField->setPlaceholder("盖住的字段");
    page->addSubview(coveredField);
    auto fieldCover = over(Rect(300, 645, 75, 20), std::nullopt, true, false);
    EXPECT_THROW(driver->type("盖住的字段", "1"), DriverError);
    EXPECT_EQ(coveredField->text(), "");
    fieldCover->setUserInteractionEnabled(false);
    driver->type("盖住的字段", "1");
    EXPECT_EQ(coveredField->text(), "1");
}

// A row the list shows under a bar drawn over it (a tab bar over the list's foot,
// a see-through navigation bar over its top) is scrolled clear of the bar before
// the finger goes down, as a person scrolls it; a row the bar hides wholly too.
TEST_F(DriverTouchTest, ARowUnderABarOverItsListIsScrolledClearOfTheBarFirst) {
    // The item list spans y 300 to 500; rows of 44.
    auto navigationBar = make<NavigationBar>();
    navigationBar->setFrame(Rect(0, 300, 375, 44));
    page->addSubview(navigationBar);
    auto tabBar = make<TabBar>();
    tabBar->setFrame(Rect(0, 450, 375, 50));
    page->addSubview(tabBar);
    itemTable->setContentOffset(Point{0, 440});  // rows 10 to 14 in the list's part of the screen
    for (const char* row : {"item 10", "item 13", "item 14", "item 10"}) {
        SCOPED_TRACE(row);
        counts.clear();
        driver->tap(row);
        EXPECT_EQ(counts, (Counts{{std::string("item-selected ") + (row + 5), 1}}));
        const Rect shown = itemTable->rectForRowAtIndexPath(IndexPath{0, std::stol(row + 5)});
        const double onScreen = 300 + shown.midY() - itemTable->contentOffset().y;
        EXPECT_GT(onScreen, 344);
        EXPECT_LT(onScreen, 450);
    }
}

TEST_F(DriverTouchTest, ARecognizerThatCancelsTouchesKeepsTheRowUnselectedAndTheOutlineSaysSo) {
    driver->tap("row 2");
    EXPECT_EQ(counts, (Counts{{"form-recognizer", 1}}));
    std::string screen = driver->outline();
    EXPECT_NE(screen.find("(last tap: taken by the tap recognizer fingerTapped: on View, which cancels touches in its view)"), std::string::npos)
        << screen;

    // A tap that reaches a view clears the note.
    driver->tap("确定");
    EXPECT_EQ(driver->outline().find("last tap"), std::string::npos);

    // With cancelling off, the recognizer and the row both see the tap.
    counts.clear();
    formRecognizer->cancelsTouchesInView = false;
    driver->tap("row 2");
    EXPECT_EQ(counts, (Counts{{"form-recognizer", 1}, {"row-selected 2", 1}}));

    // A recognizer whose delegate refuses the touch leaves it to the row.
    struct Refusing : GestureRecognizerDelegate {
        bool shouldReceiveTouch(GestureRecognizer&) override { return false; }
    };
    auto refusing = std::make_shared<Refusing>();
    formRecognizer->cancelsTouchesInView = true;
    formRecognizer->setDelegate(refusing);
    counts.clear();
    driver->tapRow(0);
    EXPECT_EQ(counts, (Counts{{"row-selected 0", 1}}));
}

TEST_F(DriverTouchTest, ClearDeletesCharacterByCharacterThroughTheDelegate) {
    driver->type("金额", "60000");
    EXPECT_EQ(field->text(), "60000");
    fieldDelegate->asked = 0;
    driver->clear("60000");  // found by its text too
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(fieldDelegate->asked, 5);
    driver->type("金额", "1000");
    EXPECT_EQ(field->text(), "1000");

    // A delegate that refuses keeps the text; clear stops instead of spinning.
    fieldDelegate->refuse = true;
    fieldDelegate->asked = 0;
    driver->clear("金额");
    EXPECT_EQ(field->text(), "1000");
    EXPECT_EQ(fieldDelegate->asked, 1);

    field->setEnabled(false);
    EXPECT_THROW(driver->clear("金额"), DriverError);
    EXPECT_THROW(driver->clear("没有这个字段"), DriverError);
}

}  // namespace

namespace {
// A page of one list that pulls both ways, rows that count their taps, a band
// that turns with a swipe to the left, a field, two segments and a button.
class CoveredListPage : public ViewController {
public:
    explicit CoveredListPage(Counts& counts) : counts_(counts) {}
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        rows_ = std::make_shared<Rows>("row", 5, counts_);
        table = make<TableView>(Rect(0, 0, 375, 250), TableViewStyle::Plain);
        table->setDataSource(rows_);
        table->setDelegate(rows_);
        view()->addSubview(table);
        RefreshHeader::attach(table, this, "loadNewData", [this] { ++counts_["pulled"]; });
        RefreshFooter::attach(table, this, "loadMoreData", [this] { ++counts_["more"]; });
        auto band = make<View>(Rect(0, 260, 375, 40));
        band->addGestureRecognizer(makeSwipeRecognizer(SwipeDirection::Left, this, "next:", [this](GestureRecognizer&) { ++counts_["swiped"]; }));
        view()->addSubview(band);
        field = make<TextField>(Rect(10, 310, 355, 40));
        field->setPlaceholder("金额");
        view()->addSubview(field);
        segments = make<SegmentedControl>(std::vector<std::string>{"日", "月"});
        segments->setFrame(Rect(10, 360, 200, 30));
        segments->setSelectedSegmentIndex(0);
        view()->addSubview(segments);
        auto button = make<Button>(Rect(10, 400, 200, 40));
        button->setTitle("提交");
        button->addTarget(this, "submit", [this](Control&) { ++counts_["submitted"]; });
        view()->addSubview(button);
    }
    std::shared_ptr<TableView> table;
    std::shared_ptr<TextField> field;
    std::shared_ptr<SegmentedControl> segments;

private:
    Counts& counts_;
    std::shared_ptr<Rows> rows_;
};

// A view laid on the window over the whole page (a picture's viewer, a notice)
// keeps the finger from the page under it: every action on what lies under it
// (back, the edge swipe, a pull either way, a swipe, a row's tap, a tap on a
// button, a tab or a segment by its title, typing and clearing a field, a tab by
// index or title, a segment) is refused naming it, by the one check all pass, and
// nothing under it changes. A page presented over it is not under it; once it
// goes, each acts.
TEST(DriverCover, WhatLiesOverThePageRefusesEveryActionOnThePageNamingIt) {
    TestHost host(TestHost::Options::unlaunched());
    Counts counts;
    auto root = make<ViewController>();
    auto nav = NavigationController::withRoot(root);
    nav->tabBarItem().title = "首页";
    auto other = make<ViewController>();
    other->tabBarItem().title = "更多";
    auto tabs = make<TabBarController>();
    tabs->setViewControllers({nav, other});
    host.showPage(tabs, false);
    auto page = make<CoveredListPage>(counts);
    nav->pushViewController(page, false);
    host.settle();
    auto cover = make<View>(host.window()->bounds());
    cover->setBackgroundColor(Color::black());
    auto index = make<Label>(Rect(0, 300, 375, 20));
    index->setText("1/3");
    cover->addSubview(index);
    host.window()->addSubview(cover);
    Driver& driver = host.driver();
    EXPECT_EQ(driver.coverOverPage(), cover);

    const std::string covers = ": View holding \"1/3\" covers the screen";
    EXPECT_EQ(driver.whyNoBack(), "cannot go back" + covers);
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"go back", [&] { driver.back(); }},
        {"swipe back", [&] { driver.swipeBack(); }},
        {"pull the list", [&] { driver.pull(); }},
        {"pull the list up", [&] { driver.pullUp(); }},
        {"swipe", [&] { driver.swipe(SwipeDirection::Left); }},
        {"tap a row", [&] { driver.tapRow(0); }},
        {"tap \"提交\"", [&] { driver.tap("提交"); }},
        {"tap \"更多\"", [&] { driver.tap("更多"); }},
        {"tap \"月\"", [&] { driver.tap("月"); }},
        {"type into \"金额\"", [&] { driver.type("金额", "5"); }},
        {"clear \"金额\"", [&] { driver.clear("金额"); }},
        {"select a segment", [&] { driver.segment("月"); }},
        {"select a tab", [&] { driver.tab(1); }},
        {"select a tab", [&] { driver.tab("更多"); }},
    };
    page->field->setText("1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.act();
            ADD_FAILURE() << "acted";
        } catch (const DriverError& e) {
            const std::string why = e.message();
            EXPECT_EQ(why.substr(0, why.find('\n')), "cannot " + std::string(c.what) + covers);
        }
        EXPECT_EQ(nav->viewControllers().size(), 2u);
        EXPECT_EQ(cover->superview(), host.window());
        EXPECT_EQ(counts, Counts{});
        EXPECT_EQ(page->field->text(), "1");
        EXPECT_FALSE(page->field->isFirstResponder());
        EXPECT_EQ(page->segments->selectedSegmentIndex(), 0);
        EXPECT_EQ(tabs->selectedIndex(), 0);
    }

    // A page presented over the cover is the one on top: its own (no back button).
    root->presentViewController(make<ViewController>(), false);
    host.settle();
    EXPECT_FALSE(driver.coverOverPage());
    EXPECT_EQ(driver.whyNoBack(), "the page on screen has no back button");
    root->dismissViewControllerAnimated(false);
    host.settle();
    ASSERT_EQ(driver.coverOverPage(), cover);

    cover->removeFromSuperview();
    EXPECT_FALSE(driver.coverOverPage());
    EXPECT_EQ(driver.whyNoBack(), "");
    EXPECT_TRUE(driver.pull());
    EXPECT_TRUE(driver.pullUp());
    driver.swipe(SwipeDirection::Left);
    driver.tapRow(0);
    driver.tap("提交");
    driver.type("金额", "5");
    driver.segment("月");
    EXPECT_EQ(counts, (Counts{{"pulled", 1}, {"more", 1}, {"swiped", 1}, {"row-selected 0", 1}, {"submitted", 1}}));
    EXPECT_EQ(page->field->text(), "15");
    EXPECT_EQ(page->segments->selectedSegmentIndex(), 1);
    driver.back();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    driver.tab("更多");
    EXPECT_EQ(tabs->selectedIndex(), 1);
}

TEST_F(DriverTouchTest, ASwipePerformsTheRecognizerOfItsDirectionOnly) {
    auto swiped = make<View>(Rect(0, 600, 375, 60));
    swiped->addGestureRecognizer(makeSwipeRecognizer(SwipeDirection::Left, this, "next:", [this](GestureRecognizer&) { ++counts["left"]; }));
    page->addSubview(swiped);
    driver->swipe(SwipeDirection::Left);
    EXPECT_EQ(counts, (Counts{{"left", 1}}));
    EXPECT_THROW(driver->swipe(SwipeDirection::Right), DriverError);
    swiped->setUserInteractionEnabled(false);
    EXPECT_THROW(driver->swipe(SwipeDirection::Left), DriverError);
    EXPECT_EQ(counts, (Counts{{"left", 1}}));
}
}  // namespace
