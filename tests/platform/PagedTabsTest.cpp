// The paged container with a tab strip: titles, the page on screen, the slider.
#include <gtest/gtest.h>

#include "components/PagedTabs.h"
#include "uikit/Label.h"

namespace {
// Three label pages sit in a 300 by 500 container with a 50-point strip. Each of the three title
// buttons is therefore 100 wide, and the pages view gets 300 by 450.
struct Tabs {
    Tabs() {
        for (const char* t : {"一", "二", "三"}) {
            auto v = make<Label>();
            v->setText(std::string("页") + t);
            views.push_back(v);
        }
        PagedTabs::Look look;
        look.stripHeight = 50;
        look.sliderHeight = 3;
        look.titleFontSize = 18;
        look.scalesSelectedTitle = true;
        look.selectedTitleColor = Color::rgb(255, 127, 0);
        tabs = make<PagedTabs>(Rect(0, 0, 300, 500), views, std::vector<std::string>{"未使用", "已使用", "已失效"}, look);
        // Records each page change that is reported, in order.
        tabs->onPageChange = [this](long i) { changes.push_back(i); };
    }
    std::vector<std::shared_ptr<View>> views;
    std::shared_ptr<PagedTabs> tabs;
    std::vector<long> changes;
};
}  // namespace

TEST(PagedTabs, ShowsOnePageUnderTheStrip) {
    Tabs t;
    EXPECT_EQ(t.tabs->selectedIndex(), 0);
    ASSERT_EQ(t.tabs->titleButtons().size(), 3u);
    EXPECT_EQ(t.tabs->titleButtons()[1]->currentTitle(), "已使用");
    // The second title starts at 1 * 300 / 3 = 100 and is as tall as the strip.
    EXPECT_EQ(t.tabs->titleButtons()[1]->frame(), Rect(100, 0, 100, 50));
    EXPECT_EQ(t.tabs->pagesView()->frame(), Rect(0, 50, 300, 450));
    EXPECT_EQ(t.views[2]->frame(), Rect(0, 0, 300, 450));
    EXPECT_TRUE(t.views[0]->isVisibleInTree());
    EXPECT_FALSE(t.views[1]->isVisibleInTree());
    EXPECT_EQ(t.tabs->titleButtons()[0]->currentTitleColor(), Color::rgb(255, 127, 0));
    EXPECT_EQ(t.tabs->titleButtons()[1]->currentTitleColor(), Color::black());
    // Only the selected title is scaled, through its transform, while its font stays the look's
    // size 18.
    EXPECT_FALSE(t.tabs->titleButtons()[0]->transform().isIdentity());
    EXPECT_EQ(t.tabs->titleButtons()[0]->titleLabel()->font(), Font::system(18));
    // The slider sits under the selected title, in its colour and height.
    auto slider = t.tabs->slider()->frame();
    EXPECT_EQ(slider.height(), 3);
    // Centred at 50, the middle of the first 100-wide title.
    EXPECT_NEAR(slider.midX(), 50, 0.001);
    EXPECT_LE(slider.maxY(), 50);
    EXPECT_EQ(t.tabs->slider()->backgroundColor(), Color::rgb(255, 127, 0));
}

// Tapping the third title selects page 2, moving the slider to 250 and the content offset to 2 *
// 300 = 600. A tap on the selected title and a swipe past the last page report nothing, and the
// swipe back reports 1. selectPage called from code does not report, and an index out of range is
// ignored.
TEST(PagedTabs, ATitleTapOrASwipeBringsAnotherPage) {
    Tabs t;
    t.tabs->titleButtons()[2]->sendActionsForControlEvents(TouchUpInside);
    EXPECT_EQ(t.tabs->selectedIndex(), 2);
    EXPECT_TRUE(t.views[2]->isVisibleInTree());
    EXPECT_FALSE(t.views[0]->isVisibleInTree());
    EXPECT_NEAR(t.tabs->slider()->frame().midX(), 250, 0.001);
    EXPECT_EQ(t.tabs->pagesView()->contentOffset().x, 600);
    t.tabs->titleButtons()[2]->sendActionsForControlEvents(TouchUpInside);  // the same page: no change
    EXPECT_FALSE(t.tabs->swipe(+1));                                         // no page after the last
    EXPECT_TRUE(t.tabs->swipe(-1));
    EXPECT_EQ(t.changes, (std::vector<long>{2, 1}));
    t.tabs->selectPage(0);  // in code: no report
    t.tabs->selectPage(9);  // out of range: nothing
    EXPECT_EQ(t.tabs->selectedIndex(), 0);
    EXPECT_EQ(t.changes.size(), 2u);
}
