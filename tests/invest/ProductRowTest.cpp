// One row of the product list: its texts, badge, fire icon and funding ring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHost.h"
#include "foundation/Format.h"
#include "foundation/RunLoop.h"
#include "invest/KT_ProductListTableViewCell.h"
#include "ui/AdaptiveClass.h"
#include "uikit/Nib.h"

namespace {

// Orange marks a row whose schedule is below 100. Grey marks a full row, and the tests below also
// expect it for the ring's track and the divider line.
const Color kOrange = Color::rgb(255, 127, 0);
const Color kGrey = Color::rgb(181, 181, 181);

class ProductRowTest : public ::testing::Test {
protected:
    // Each test gets its own host, built without launching the app, and a fresh row loaded from
    // its nib, so no state carries from one test to the next.
    ProductRowTest() : host(noLaunch()) { cell = Nib::load<KT_ProductListTableViewCell>("KT_ProductListTableViewCell"); }
    static TestHost::Options noLaunch() {
        TestHost::Options o;
        o.launch = false;
        return o;
    }
    // Sets the record, then lets the host run its pending work. Without the settle, the ring would
    // still show the previous record. Tests that want to see that pending state call
    // setInvestCenter directly instead.
    void fill(const Value& record) {
        cell->setInvestCenter(InvestCenter(record));
        host.settle();  // the ring is drawn on the next turn
    }
    // Declared before cell, so it is destroyed after the row, because members are destroyed in
    // reverse order of declaration.
    TestHost host;
    std::shared_ptr<KT_ProductListTableViewCell> cell;
};

// One schedule input with its expected label text, the full flag that picks grey over orange, and
// the ring's expected fraction.
struct ScheduleCase {
    Value schedule;
    const char* label;
    bool full;
    double progress;
};

// The ring takes the schedule as a fraction without rounding, so 99.6 gives 0.996. The label reads
// 100% only for a full schedule: 99.6 and 99.4 both show 99%, while 50.7 shows 51%. The text
// "100.00" counts as full like the number 100, and null or a missing key reads as 0%.
TEST_F(ProductRowTest, RingAndLabelFollowTheUnroundedProgress) {
    const ScheduleCase cases[] = {
        {Value(99.6), "99%", false, 0.996}, {Value(99.4), "99%", false, 0.994}, {Value(0), "0%", false, 0},
        {Value(100), "100%", true, 1},      {Value("100.00"), "100%", true, 1}, {Value(42.5), "42%", false, 0.425},
        {Value(50.7), "51%", false, 0.507}, {Value::null(), "0%", false, 0},    {Value(), "0%", false, 0},
    };
    for (const auto& c : cases) {
        // All cases run inside this one test, so the trace names the input in any failure message.
        SCOPED_TRACE(c.schedule.describe());
        fill(Value::object({{"schedule", c.schedule}}));
        EXPECT_EQ(cell->closeLabel->text(), c.label);
        EXPECT_EQ(cell->closeLabel->textColor(), c.full ? kGrey : kOrange);
        EXPECT_EQ(cell->closedIndicator->arcColor, c.full ? kGrey : kOrange);
        // The track stays grey whether or not the row is full; only the arc and the label switch
        // colour.
        EXPECT_EQ(cell->closedIndicator->trackColor, kGrey);
        // A total of 100 means progress is the schedule divided by 100; for example, 42.5 gives
        // 0.425.
        EXPECT_EQ(cell->closedIndicator->total(), 100);
        EXPECT_NEAR(cell->closedIndicator->progress(), c.progress, 1e-6);
    }
}

// The ring and its label are created once and reused across fills. A new record reaches the ring
// only after the host settles.
TEST_F(ProductRowTest, TheRingIsDrawnOnTheNextTurnAndMadeOnce) {
    fill(Value::object({{"schedule", 30}}));
    auto ring = cell->closedIndicator;
    auto label = cell->closeLabel;
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->style(), ProgressRing::Style::Closed);
    EXPECT_EQ(ring->radiusPercent, 0.5);
    EXPECT_TRUE(ring->isLoaded());
    // The ring sits in circleView and the percent label sits inside the ring, so the label moves
    // with the ring.
    EXPECT_EQ(ring->superview(), cell->circleView);
    EXPECT_EQ(label->superview(), ring);
    // A square frame whose side is the adaptive height for 66, placed at the circle view's origin.
    EXPECT_EQ(ring->frame(), Rect(0, 0, AdaptiveClass::cellHeight(66), AdaptiveClass::cellHeight(66)));

    // The update count shows that setting a record by itself does not redraw the ring.
    long updates = ring->updateCount();
    cell->setInvestCenter(InvestCenter(Value::object({{"schedule", 80}})));
    EXPECT_EQ(ring->updateCount(), updates);  // not yet
    // The ring still shows the first record's 30 until the deferred update runs.
    EXPECT_NEAR(ring->progress(), 0.3, 1e-6);
    host.settle();
    EXPECT_NEAR(ring->progress(), 0.8, 1e-6);
    // The pointers are the same after the refill, so neither the ring nor the label was rebuilt.
    EXPECT_EQ(cell->closedIndicator, ring);
    EXPECT_EQ(cell->closeLabel, label);
}

struct AwardCase {
    Value award;
    bool shown;
    const char* text;
};

// The badge shows only for an award above zero. The text always has two decimals and a percent
// sign, so -1 reads "-1.00%" with the badge hidden. Null and the unparsable "abc" both read
// "0.00%".
TEST_F(ProductRowTest, AwardBadgeShowsForAnyAwardAboveZero) {
    const AwardCase cases[] = {
        {Value("0"), false, "0.00%"},   {Value("0.00"), false, "0.00%"}, {Value("0.5"), true, "0.50%"},
        {Value("0.80"), true, "0.80%"}, {Value("1.50"), true, "1.50%"},  {Value(2), true, "2.00%"},
        {Value::null(), false, "0.00%"}, {Value("-1"), false, "-1.00%"}, {Value("abc"), false, "0.00%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.award.describe());
        fill(Value::object({{"awardApr", c.award}}));
        EXPECT_EQ(!cell->jiaImage->hidden(), c.shown);
        EXPECT_EQ(cell->jiashouyiLabel->text(), c.text);
    }
}

// Only type 16, given as text or as a number, shows the fire icon. "1", "160", a missing key and
// null do not, so the whole value must match, not a prefix.
TEST_F(ProductRowTest, FireIconMarksNewcomerProjectsOnly) {
    const std::pair<Value, bool> cases[] = {
        {Value("16"), true}, {Value(16), true}, {Value("1"), false}, {Value("160"), false}, {Value(), false}, {Value::null(), false}};
    for (const auto& [type, shown] : cases) {
        SCOPED_TRACE(type.describe());
        fill(Value::object({{"type", type}}));
        EXPECT_EQ(!cell->fireImageView->hidden(), shown);
    }
}

// The rate is shown with two decimals (8 gives "8.00"). The term and the lowest amount show the
// value as given, followed by their unit suffix.
TEST_F(ProductRowTest, TextsOfARowAndTheirLook) {
    fill(Value::object({{"name", "房产抵押借款"}, {"baseApr", 8}, {"timeLimit", 30}, {"lowestAccount", "100"}}));
    EXPECT_EQ(cell->name->currentTitle(), "房产抵押借款");
    EXPECT_EQ(cell->name->currentTitleColor(), Color::rgb(51, 51, 51));
    EXPECT_EQ(cell->scheduleLabel->text(), "8.00");
    EXPECT_EQ(cell->scheduleLabel->textColor(), kOrange);
    EXPECT_EQ(cell->qxLabel->text(), "30天");
    EXPECT_EQ(cell->yuanLabel->text(), "100元");
    // Both use adaptive size 16; the flag is false for the rate and true for the percent label.
    EXPECT_EQ(cell->scheduleLabel->font(), AdaptiveClass::ultimateEditionBySize(16, false));
    EXPECT_EQ(cell->closeLabel->font(), AdaptiveClass::ultimateEditionBySize(16, true));
    EXPECT_EQ(cell->lineImageView->backgroundColor(), kGrey);
    // Every row has the same height whatever its record: the adaptive height for 106 plus 20
    // points.
    EXPECT_EQ(KT_ProductListTableViewCell::getProductCellHeight(), AdaptiveClass::cellHeight(106) + 20);
}

// Fields missing from the second record are reset, not kept from the first. The fire icon and
// badge hide, the rate falls back to "0.00", the term and amount show only their suffix, and the
// colours return to orange at 20%.
TEST_F(ProductRowTest, AReusedRowKeepsNothingOfItsPreviousRecord) {
    fill(Value::object({{"name", "已满项目"}, {"type", "16"}, {"schedule", 100}, {"awardApr", "2"}, {"baseApr", "12"},
                        {"timeLimit", 360}, {"lowestAccount", "1000"}}));
    EXPECT_EQ(cell->closedIndicator->arcColor, kGrey);
    fill(Value::object({{"name", "募集项目"}, {"schedule", 20}}));
    EXPECT_EQ(cell->name->currentTitle(), "募集项目");
    EXPECT_TRUE(cell->fireImageView->hidden());
    EXPECT_TRUE(cell->jiaImage->hidden());
    EXPECT_EQ(cell->scheduleLabel->text(), "0.00");
    EXPECT_EQ(cell->qxLabel->text(), "天");
    EXPECT_EQ(cell->yuanLabel->text(), "元");
    EXPECT_EQ(cell->closeLabel->text(), "20%");
    EXPECT_EQ(cell->closeLabel->textColor(), kOrange);
    EXPECT_EQ(cell->closedIndicator->arcColor, kOrange);
    EXPECT_NEAR(cell->closedIndicator->progress(), 0.2, 1e-6);
}

// All a record decides on a row, after the ring's update has run.
std::string shown(const KT_ProductListTableViewCell& c) {
    // Puts every record-driven part into one string, so two rows can be compared in a single
    // EXPECT_EQ. Progress is printed to four decimals, so smaller differences do not count.
    return format("title=%@ fire=%d rate=%@ award=%@ badge=%d term=%@ lowest=%@ ring=%@ %@ %@ %.4f",
                  c.name->currentTitle(), !c.fireImageView->hidden(), c.scheduleLabel->text(), c.jiashouyiLabel->text(),
                  !c.jiaImage->hidden(), c.qxLabel->text(), c.yuanLabel->text(), c.closeLabel->text(),
                  c.closeLabel->textColor().describe(), c.closedIndicator->arcColor.describe(), c.closedIndicator->progress());
}

// A row refilled shows exactly what a new row shows for the same record, whatever
// it showed before: the same values in other kinds (a text and a number, a whole
// real, digits beyond 64 bits), missing and null values, and changes of any field.
TEST_F(ProductRowTest, ARefilledRowShowsWhatANewRowShows) {
    // The first three records carry nearly the same values as texts, numbers and whole reals. The
    // rest cover an empty object, all nulls, padded and exponent texts, one more than the largest
    // 64-bit unsigned value as an integer and as a real, booleans, and arrays or objects where
    // single values are expected.
    const char* records[] = {
        R"({"name":"甲","type":"16","baseApr":"9.60","awardApr":"1.50","timeLimit":30,"lowestAccount":"100","schedule":100})",
        R"({"name":"甲","type":16,"baseApr":9.6,"awardApr":1.5,"timeLimit":"30","lowestAccount":100,"schedule":"100"})",
        R"({"name":"甲","type":16.0,"baseApr":"9.6","awardApr":"1.5","timeLimit":30.0,"lowestAccount":100.5,"schedule":99.6})",
        R"({})",
        R"({"name":null,"type":null,"baseApr":null,"awardApr":null,"timeLimit":null,"lowestAccount":null,"schedule":null})",
        R"({"name":"乙","type":"16.0","awardApr":"0.5","timeLimit":" 30","lowestAccount":"1e2","schedule":"99.4"})",
        R"({"name":18446744073709551616,"timeLimit":18446744073709551616,"lowestAccount":1.8446744073709552e19,"schedule":0})",
        R"({"name":1.8446744073709552e19,"timeLimit":1.8446744073709552e19,"lowestAccount":18446744073709551616,"schedule":0.0})",
        R"({"name":true,"type":true,"baseApr":false,"awardApr":true,"timeLimit":1,"lowestAccount":true,"schedule":true})",
        R"({"name":[1],"type":{"a":"16"},"baseApr":[],"timeLimit":{},"lowestAccount":[2],"schedule":[]})",
    };
    std::vector<Value> values;
    for (const char* json : records) {
        bool ok = false;
        // All records are parsed once up front; a parse failure stops the test before any row is
        // filled.
        values.push_back(Value::parse(json, &ok));
        ASSERT_TRUE(ok) << json;
    }
    // Builds a fresh row as the reference, so the expected text never depends on what the shared
    // cell showed before.
    auto newRow = [&](const Value& record) {
        auto row = Nib::load<KT_ProductListTableViewCell>("KT_ProductListTableViewCell");
        row->setInvestCenter(InvestCenter(record));
        host.settle();
        return shown(*row);
    };
    // Runs every ordered pair, including a record followed by itself: 100 pairs for the ten
    // records.
    for (size_t a = 0; a < values.size(); ++a) {
        for (size_t b = 0; b < values.size(); ++b) {
            SCOPED_TRACE(std::string(records[a]) + " then " + records[b]);
            fill(values[a]);
            fill(values[b]);
            EXPECT_EQ(shown(*cell), newRow(values[b]));
            // Back and forth before the ring's updates run: the last record wins.
            cell->setInvestCenter(InvestCenter(values[a]));
            cell->setInvestCenter(InvestCenter(values[b]));
            cell->setInvestCenter(InvestCenter(values[a]));
            host.settle();
            EXPECT_EQ(shown(*cell), newRow(values[a]));
        }
    }
}

// Where the row's parts are.
std::string placed(KT_ProductListTableViewCell& c) {
    // Collects the frames of the content view and thirteen parts in a fixed order, so two layouts
    // can be compared as one string.
    std::string out;
    const std::shared_ptr<View> parts[] = {c.contentView(), c.name,      c.fireImageView, c.lineImageView,
                                           c.scheduleLabel, c.baiFenHaoFixLabel, c.jiaImage, c.nianHuaShouYiFixLabel,
                                           c.qxLabel,       c.qxFixLabel, c.yuanLabel,     c.qiTouFixLabel,
                                           c.anQiFuXiFixLabel, c.circleView};
    for (const auto& v : parts) out += v->frame().describe() + " ";
    return out;
}

// A row placed again at another width, or after a constraint changed, has its parts
// where a new row placed so at once has them.
TEST_F(ProductRowTest, PartsFollowTheWidthAndTheConstraints) {
    // A fresh row whose space constant is set before its first layout; it serves as the reference
    // for each width and constant.
    auto placedNew = [](double width, double space) {
        auto row = Nib::load<KT_ProductListTableViewCell>("KT_ProductListTableViewCell");
        row->space->setConstant(space);
        row->setFrame(Rect(0, 0, width, KT_ProductListTableViewCell::getProductCellHeight()));
        row->layoutSubviews();
        return placed(*row);
    };
    const double height = KT_ProductListTableViewCell::getProductCellHeight();
    const double space = cell->space->constant;
    // Resizing the shared cell is expected to place its parts by itself; no explicit layout call
    // follows.
    cell->setFrame(Rect(0, 0, 320, height));
    const std::string narrow = placed(*cell);
    EXPECT_EQ(narrow, placedNew(320, space));
    cell->setFrame(Rect(0, 0, 414, height));
    // The 414 layout must differ from the 320 one, which rules out a layout that ignores the
    // width.
    EXPECT_NE(placed(*cell), narrow);
    EXPECT_EQ(placed(*cell), placedNew(414, space));
    // Changing the constant alone is not relied on to move anything, so layoutSubviews is called
    // explicitly.
    cell->space->setConstant(space + 12);
    cell->layoutSubviews();
    EXPECT_EQ(placed(*cell), placedNew(414, space + 12));
    // Going back to 320 with the changed constant must match a new row laid out that way, not the
    // earlier narrow snapshot.
    cell->setFrame(Rect(0, 0, 320, height));
    EXPECT_EQ(placed(*cell), placedNew(320, space + 12));
}

// The record: every key to its field, in one pass over a dictionary it keeps.
TEST(InvestCenterRecord, EveryKeyGoesToItsFieldAndTheRecordKeepsItsAnswer) {
    using Read = const Value& (InvestCenter::*)() const;
    // Pairs each JSON key with its accessor; the "id" key is read through ID.
    const std::pair<const char*, Read> fields[] = {
        {"id", &InvestCenter::ID},
        {"name", &InvestCenter::name},
        {"type", &InvestCenter::type},
        {"baseApr", &InvestCenter::baseApr},
        {"awardApr", &InvestCenter::awardApr},
        {"timeLimit", &InvestCenter::timeLimit},
        {"lowestAccount", &InvestCenter::lowestAccount},
        {"schedule", &InvestCenter::schedule},
        {"account", &InvestCenter::account},
        {"accountYes", &InvestCenter::accountYes},
        {"balance", &InvestCenter::balance},
        {"status", &InvestCenter::status},
        {"apr", &InvestCenter::apr},
        {"award", &InvestCenter::award},
        {"borImage", &InvestCenter::borImage},
        {"businessCode", &InvestCenter::businessCode},
        {"businessType", &InvestCenter::businessType},
        {"funds", &InvestCenter::funds},
        {"overDate", &InvestCenter::overDate},
        {"pwdFlg", &InvestCenter::pwdFlg},
        {"showBorrowStatus", &InvestCenter::showBorrowStatus},
        {"showBorrowType", &InvestCenter::showBorrowType},
        {"tenderSize", &InvestCenter::tenderSize},
        {"tenderSubject", &InvestCenter::tenderSubject},
        {"validTime", &InvestCenter::validTime},
        {"verifyTime", &InvestCenter::verifyTime},
    };
    // Each key with a value of its own (texts and numbers by turns), from a read
    // answer; keys without a field and near misses go nowhere.
    std::string json = R"({"rcd":"R0001","borrowItemList":[{"ID":"upper","names":"x","nam":"y","Type":"z")";
    // Even indexes get the text "v<i>" and odd ones the number i, so a field read from the wrong
    // key or as the wrong kind fails. For example, "id" gets "v0", "name" gets 1 and "type" gets
    // "v2". The near-miss keys ID, names, nam and Type written first must not land in any field.
    for (size_t i = 0; i < std::size(fields); ++i)
        json += format(i % 2 ? R"(,"%s":%zu)" : R"(,"%s":"v%zu")", fields[i].first, i);
    json += "}]}";
    bool ok = false;
    // Held through a unique_ptr so the parsed answer can be destroyed while the record is still in
    // use.
    auto answer = std::make_unique<Value>(Value::parse(json, &ok));
    ASSERT_TRUE(ok);
    // The record is built from the first element of borrowItemList.
    InvestCenter record((*answer)["borrowItemList"][0]);
    // A record outlives the answer it was read from, and so does a copy of it.
    answer.reset();
    // A copy made after the answer is gone must still hold every value. Resetting the original to
    // a default record must leave the copy untouched.
    InvestCenter copy = record;
    record = InvestCenter();
    for (size_t i = 0; i < std::size(fields); ++i) {
        SCOPED_TRACE(fields[i].first);
        const Value& v = (copy.*fields[i].second)();
        EXPECT_EQ(v, i % 2 ? Value(i) : Value(format("v%zu", i)));
        // A default-constructed record reads every field as absent.
        EXPECT_TRUE((record.*fields[i].second)().isAbsent());
    }
}

TEST(InvestCenterRecord, NullsNonObjectsAndRepeatedKeys) {
    // A JSON null reads as a missing key; of a key given twice the later value counts.
    Value d = Value::object({{"name", nullptr}, {"schedule", 20}});
    InvestCenter nulls(d);
    EXPECT_TRUE(nulls.name().isAbsent());
    EXPECT_EQ(nulls.schedule(), Value(20));

    const InvestCenter repeated(Value::parse(R"({"baseApr":"8","baseApr":"9.5"})"));
    EXPECT_EQ(repeated.baseApr(), Value("9.5"));

    // Missing, null, a text and an array holding an object are not dictionaries, so every field
    // reads as absent, even though the array's element has an id.
    for (const Value& notADictionary : {Value(), Value::null(), Value("name"), Value::array({Value::object({{"id", 1}})})}) {
        SCOPED_TRACE(notADictionary.describe());
        const InvestCenter r(notADictionary);
        EXPECT_TRUE(r.ID().isAbsent());
        EXPECT_TRUE(r.name().isAbsent());
    }

    // The record shares the dictionary: a change made later to the caller's value is not seen.
    InvestCenter before(d);
    d.set("schedule", 90);
    EXPECT_EQ(before.schedule(), Value(20));
}

}  // namespace
