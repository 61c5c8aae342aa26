#include "components/RefreshControl.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class RefreshControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        table = make<ScrollView>(Rect(0, 64, 375, 554));
        table->setContentSize({375, 1000});
    }
    size_t countOf(const std::string& className) const {
        const auto& subs = table->subviews();
        return std::count_if(subs.begin(), subs.end(), [&](const ViewPtr& v) { return v->className() == className; });
    }
    ScrollViewPtr table;
    int loads = 0;
    int mores = 0;
};

TEST_F(RefreshControlTest, HeaderSitsAboveTheContentAndAPullRefreshesOnceUntilEnded) {
    RefreshHeader::attach(table, this, "loadNewData", [this] { ++loads; });
    auto header = RefreshHeader::of(table);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->superview(), table);
    EXPECT_EQ(header->className(), "RefreshHeader");
    EXPECT_EQ(header->action(), "loadNewData");
    EXPECT_EQ(header->frame(), Rect(0, -RefreshHeader::kHeight, 375, RefreshHeader::kHeight));
    EXPECT_EQ(header->stateLabel()->text(), "下拉可以刷新");
    EXPECT_EQ(RefreshFooter::of(table), nullptr);

    EXPECT_TRUE(header->pull());
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(header->stateText(), "refreshing");
    EXPECT_EQ(header->stateLabel()->text(), "正在刷新数据中...");

    // Pulling again or beginning again while the load runs does nothing.
    EXPECT_FALSE(header->pull());
    header->beginRefreshing();
    EXPECT_EQ(loads, 1);

    header->endRefreshing();
    EXPECT_FALSE(header->isRefreshing());
    EXPECT_EQ(header->stateLabel()->text(), "下拉可以刷新");
    header->endRefreshing();  // twice is harmless
    EXPECT_TRUE(header->pullDown());
    EXPECT_EQ(loads, 2);
}

TEST_F(RefreshControlTest, HiddenFooterCannotBePulledAndAShownOneLoadsMore) {
    RefreshFooter::attach(table, this, "loadMoreData", [this] { ++mores; });
    auto footer = RefreshFooter::of(table);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->className(), "RefreshFooter");
    EXPECT_EQ(footer->frame().y(), 1000);
    EXPECT_EQ(footer->stateLabel()->text(), "点击或上拉加载更多");

    footer->setHidden(true);
    EXPECT_FALSE(footer->pullUp());
    EXPECT_FALSE(footer->handleTap());
    EXPECT_EQ(mores, 0);
    EXPECT_FALSE(footer->isRefreshing());

    footer->setHidden(false);
    EXPECT_TRUE(footer->pullUp());
    EXPECT_EQ(mores, 1);
    EXPECT_EQ(footer->stateLabel()->text(), "正在加载更多的数据...");
    EXPECT_FALSE(footer->pullUp());
    EXPECT_EQ(mores, 1);

    // The next page arrived: the content grew and the footer follows it.
    table->setContentSize({375, 1600});
    footer->endRefreshing();
    EXPECT_FALSE(footer->isRefreshing());
    EXPECT_EQ(footer->frame().y(), 1600);

    // A tap on the footer is a pull.
    EXPECT_TRUE(footer->handleTap());
    EXPECT_EQ(mores, 2);
    footer->endRefreshing();
}

// The footer lies under the content: while it shows, the list's bottom inset
// holds it, so that the list scrolls far enough to show it; hidden, removed or
// replaced, it gives that room back, and the page's own inset stays.
TEST_F(RefreshControlTest, AShownFooterHoldsItsHeightInTheListsBottomInset) {
    table->contentInset.bottom = 49;  // the page's own (a bar under the list)
    auto end = [&] { return table->contentSize().height + table->contentInset.bottom - table->bounds().height(); };
    auto footer = RefreshFooter::attach(table, this, "loadMoreData", [this] { ++mores; });
    EXPECT_EQ(table->contentInset.bottom, 49 + RefreshFooter::kHeight);

    table->setContentOffset(Point{0, end()});  // at the end: the footer shows whole, above the page's inset
    EXPECT_EQ(footer->frame().maxY(), table->bounds().maxY() - 49);

    footer->setHidden(true);
    EXPECT_EQ(table->contentInset.bottom, 49);
    EXPECT_EQ(table->contentOffset().y, end()) << "an offset past the end comes back to it";
    footer->setHidden(true);  // twice gives nothing back twice
    EXPECT_EQ(table->contentInset.bottom, 49);
    footer->setHidden(false);
    footer->setHidden(false);
    EXPECT_EQ(table->contentInset.bottom, 49 + RefreshFooter::kHeight);

    // A second footer replaces the first: the room is held once.
    auto second = RefreshFooter::attach(table, this, "loadMoreData", [this] { ++mores; });
    EXPECT_EQ(footer->superview(), nullptr);
    EXPECT_EQ(table->contentInset.bottom, 49 + RefreshFooter::kHeight);

    // Moved to another list, it takes its room along.
    auto other = make<ScrollView>(Rect(0, 0, 375, 500));
    other->addSubview(second);
    EXPECT_EQ(table->contentInset.bottom, 49);
    EXPECT_EQ(other->contentInset.bottom, RefreshFooter::kHeight);
    second->removeFromSuperview();
    EXPECT_EQ(other->contentInset.bottom, 0);

    // A hidden footer attached holds nothing until it shows.
    second->setHidden(true);
    table->addSubview(second);
    EXPECT_EQ(table->contentInset.bottom, 49);
    second->setHidden(false);
    EXPECT_EQ(table->contentInset.bottom, 49 + RefreshFooter::kHeight);
}

TEST_F(RefreshControlTest, FooterWithNoMoreDataIgnoresPullsUntilReset) {
    auto footer = RefreshFooter::attach(table, this, "loadMoreData", [this] { ++mores; });
    footer->endRefreshingWithNoMoreData();
    EXPECT_EQ(footer->stateLabel()->text(), "已经全部加载完毕");
    EXPECT_FALSE(footer->pull());
    EXPECT_EQ(mores, 0);
    footer->resetNoMoreData();
    EXPECT_TRUE(footer->pull());
    EXPECT_EQ(mores, 1);
}

TEST_F(RefreshControlTest, HeaderAndFooterWorkApartAndASecondAttachReplacesTheFirst) {
    auto header = RefreshHeader::attach(table, this, "loadNewData", [this] { ++loads; });
    auto footer = RefreshFooter::attach(table, this, "loadMoreData", [this] { ++mores; });
    EXPECT_TRUE(header->pull());
    EXPECT_TRUE(footer->pull());  // both at once: each keeps its own state
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(mores, 1);
    header->endRefreshing();
    EXPECT_TRUE(footer->isRefreshing());

    int replaced = 0;
    auto second = RefreshHeader::attach(table, this, "reload", [&] { ++replaced; });
    EXPECT_EQ(countOf("RefreshHeader"), 1u);
    EXPECT_EQ(countOf("RefreshFooter"), 1u);
    EXPECT_EQ(RefreshHeader::of(table), second);
    EXPECT_EQ(header->superview(), nullptr);
    EXPECT_TRUE(RefreshHeader::of(table)->pull());
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(loads, 1);
}

TEST_F(RefreshControlTest, ActionMayEndTheRefreshAtOnce) {
    // A load that fails before it starts ends the refresh from inside the action.
    RefreshHeader::attach(table, this, "loadNewData", [this] {
        ++loads;
        RefreshHeader::of(table)->endRefreshing();
    });
    EXPECT_TRUE(RefreshHeader::of(table)->pull());
    EXPECT_FALSE(RefreshHeader::of(table)->isRefreshing());
    EXPECT_TRUE(RefreshHeader::of(table)->pull());
    EXPECT_EQ(loads, 2);
}

}  // namespace
