// One row of the product list: its texts, badge, fire icon and funding ring.
#include <gtest/gtest.h>

#include <string>

#include "TestHost.h"
#include "foundation/RunLoop.h"
#include "invest/KT_ProductListTableViewCell.h"
#include "ui/AdaptiveClass.h"
#include "uikit/Nib.h"

namespace {

const Color kOrange = Color::rgb(255, 127, 0);
const Color kGrey = Color::rgb(181, 181, 181);

class ProductRowTest : public ::testing::Test {
protected:
    ProductRowTest() : host(noLaunch()) { cell = Nib::load<KT_ProductListTableViewCell>("KT_ProductListTableViewCell"); }
    static TestHost::Options noLaunch() {
        TestHost::Options o;
        o.launch = false;
        return o;
    }
    void fill(const Value& record) {
        cell->setInvestCenter(InvestCenter(record));
        host.settle();  // the ring is drawn on the next turn
    }
    TestHost host;
    std::shared_ptr<KT_ProductListTableViewCell> cell;
};

struct ScheduleCase {
    Value schedule;
    const char* label;
    bool full;
    double progress;
};

TEST_F(ProductRowTest, RingAndLabelFollowTheUnroundedProgress) {
    const ScheduleCase cases[] = {
        {Value(99.6), "99%", false, 0.996}, {Value(99.4), "99%", false, 0.994}, {Value(0), "0%", false, 0},
        {Value(100), "100%", true, 1},      {Value("100.00"), "100%", true, 1}, {Value(42.5), "42%", false, 0.425},
        {Value(50.7), "51%", false, 0.507}, {Value::null(), "0%", false, 0},    {Value(), "0%", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.schedule.describe());
        fill(Value::object({{"schedule", c.schedule}}));
        EXPECT_EQ(cell->closeLabel->text(), c.label);
        EXPECT_EQ(cell->closeLabel->textColor(), c.full ? kGrey : kOrange);
        EXPECT_EQ(cell->closedIndicator->arcColor, c.full ? kGrey : kOrange);
        EXPECT_EQ(cell->closedIndicator->trackColor, kGrey);
        EXPECT_EQ(cell->closedIndicator->total(), 100);
        EXPECT_NEAR(cell->closedIndicator->progress(), c.progress, 1e-6);
    }
}

TEST_F(ProductRowTest, TheRingIsDrawnOnTheNextTurnAndMadeOnce) {
    fill(Value::object({{"schedule", 30}}));
    auto ring = cell->closedIndicator;
    auto label = cell->closeLabel;
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->style(), ProgressRing::Style::Closed);
    EXPECT_EQ(ring->radiusPercent, 0.5);
    EXPECT_TRUE(ring->isLoaded());
    EXPECT_EQ(ring->superview(), cell->circleView);
    EXPECT_EQ(label->superview(), ring);
    EXPECT_EQ(ring->frame(), Rect(0, 0, AdaptiveClass::cellHeight(66), AdaptiveClass::cellHeight(66)));

    long updates = ring->updateCount();
    cell->setInvestCenter(InvestCenter(Value::object({{"schedule", 80}})));
    EXPECT_EQ(ring->updateCount(), updates);  // not yet
    EXPECT_NEAR(ring->progress(), 0.3, 1e-6);
    host.settle();
    EXPECT_NEAR(ring->progress(), 0.8, 1e-6);
    EXPECT_EQ(cell->closedIndicator, ring);
    EXPECT_EQ(cell->closeLabel, label);
}

struct AwardCase {
    Value award;
    bool shown;
    const char* text;
};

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

TEST_F(ProductRowTest, FireIconMarksNewcomerProjectsOnly) {
    const std::pair<Value, bool> cases[] = {
        {Value("16"), true}, {Value(16), true}, {Value("1"), false}, {Value("160"), false}, {Value(), false}, {Value::null(), false}};
    for (const auto& [type, shown] : cases) {
        SCOPED_TRACE(type.describe());
        fill(Value::object({{"type", type}}));
        EXPECT_EQ(!cell->fireImageView->hidden(), shown);
    }
}

TEST_F(ProductRowTest, TextsOfARowAndTheirLook) {
    fill(Value::object({{"name", "房产抵押借款"}, {"baseApr", 8}, {"timeLimit", 30}, {"lowestAccount", "100"}}));
    EXPECT_EQ(cell->name->currentTitle(), "房产抵押借款");
    EXPECT_EQ(cell->name->currentTitleColor(), Color::rgb(51, 51, 51));
    EXPECT_EQ(cell->scheduleLabel->text(), "8.00");
    EXPECT_EQ(cell->scheduleLabel->textColor(), kOrange);
    EXPECT_EQ(cell->qxLabel->text(), "30天");
    EXPECT_EQ(cell->yuanLabel->text(), "100元");
    EXPECT_EQ(cell->scheduleLabel->font(), AdaptiveClass::ultimateEditionBySize(16, false));
    EXPECT_EQ(cell->closeLabel->font(), AdaptiveClass::ultimateEditionBySize(16, true));
    EXPECT_EQ(cell->lineImageView->backgroundColor(), kGrey);
    EXPECT_EQ(KT_ProductListTableViewCell::getProductCellHeight(), AdaptiveClass::cellHeight(106) + 20);
}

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

}  // namespace
