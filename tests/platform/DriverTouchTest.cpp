// The driver's taps go through hit-testing and the window's touch delivery, as a
// finger would: what a tap reaches, and what it does not, for each kind of target.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RunLoop.h"
#include "host/Driver.h"
#include "uikit/Application.h"
#include "uikit/Button.h"
#include "uikit/Controls.h"
#include "uikit/GestureRecognizer.h"
#include "uikit/ImageView.h"
#include "uikit/TableView.h"
#include "uikit/TextField.h"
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
        {"a label under a button: the button takes it", "选择银行", 0, "chooser"},
        {"a row under a page-level tap recognizer: the recognizer takes it", "row 1", 0, "form-recognizer"},
        {"a button under the same recognizer keeps its tap", "确定", 0, "ok"},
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
