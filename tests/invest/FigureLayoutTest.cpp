// Two figures sharing a line (a name and an amount, a date and its caption): each
// shows whole where the line has room for both, the split moving toward the
// shorter one; where it has not, the line is shared in proportion and both may
// shrink. Never one over the other, never past the line's ends.
#include <gtest/gtest.h>

#include <string>

#include "TestHost.h"
#include "ui/FigureLayout.h"
#include "uikit/Label.h"

namespace {

TestHost::Options unlaunched() {
    TestHost::Options o;
    o.launch = false;
    return o;
}

}  // namespace

TEST(FigureLayoutShareLine, BothShowWholeWhereTheyFitAndShareInProportionWhereNot) {
    TestHost host(unlaunched());
    enum class Split { AsGiven, AfterTheLeft, BeforeTheRight, InProportion };
    struct Row {
        const char* name;
        std::string left, right;
        double x, end, split, gap;
        Split expected;
    };
    const std::string longName = "城市消费贷第二十三期借款项目";
    const std::string amount = "12345678.90元";
    const Row rows[] = {
        {"room for both at the given split", "甲", "1.00元", 10, 310, 160, 0, Split::AsGiven},
        {"a long left moves the split right", longName, "1.00元", 10, 310, 40, 0, Split::AfterTheLeft},
        {"a long right moves the split left", "甲", amount, 10, 310, 290, 0, Split::BeforeTheRight},
        {"the gap stays between them when the split moves", longName, "1.00元", 16, 330, 40, 3, Split::AfterTheLeft},
        {"no room for both: shared in proportion", longName, amount, 10, 120, 60, 0, Split::InProportion},
        {"no room for both, with a gap", longName, amount, 10, 120, 60, 4, Split::InProportion},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto left = make<Label>();
        auto right = make<Label>();
        left->setFont(Font::system(15));
        right->setFont(Font::system(15));
        left->setText(row.left);
        right->setText(row.right);
        const double l = FigureLayout::textWidth(*left), r = FigureLayout::textWidth(*right);
        const bool fit = l + row.gap + r <= row.end - row.x;
        // The row is in the case it names, whatever the font measures.
        ASSERT_EQ(fit, row.expected != Split::InProportion) << l << " + " << r;
        if (row.expected == Split::AfterTheLeft) {
            ASSERT_GT(row.x + l + row.gap, row.split);
        }
        if (row.expected == Split::BeforeTheRight) {
            ASSERT_LT(row.end - r, row.split);
        }

        FigureLayout::shareLine(*left, *right, row.x, row.end, row.split, 7, 21, row.gap);
        const Rect a = left->frame(), b = right->frame();
        EXPECT_DOUBLE_EQ(a.minX(), row.x);
        EXPECT_DOUBLE_EQ(b.maxX(), row.end);
        EXPECT_DOUBLE_EQ(b.minX() - a.maxX(), row.gap);
        EXPECT_EQ(a.y(), 7);
        EXPECT_EQ(b.y(), 7);
        EXPECT_EQ(a.height(), 21);
        EXPECT_EQ(b.height(), 21);
        EXPECT_EQ(left->adjustsFontSizeToFitWidth, !fit);
        EXPECT_EQ(right->adjustsFontSizeToFitWidth, !fit);
        EXPECT_EQ(left->minimumScaleFactor, fit ? 0 : 0.5);
        EXPECT_EQ(right->minimumScaleFactor, fit ? 0 : 0.5);
        switch (row.expected) {
        case Split::AsGiven:
            EXPECT_DOUBLE_EQ(b.minX(), row.split);
            break;
        case Split::AfterTheLeft:
            EXPECT_DOUBLE_EQ(a.width(), l);
            break;
        case Split::BeforeTheRight:
            EXPECT_DOUBLE_EQ(b.width(), r);
            break;
        case Split::InProportion:
            // Each drawn at the same scale: its share of the room is its share of the text.
            EXPECT_NEAR(a.width() / l, b.width() / r, 1e-9);
            break;
        }
        if (fit) {
            EXPECT_GE(a.width(), l) << "the left text is cut";
            EXPECT_GE(b.width(), r) << "the right text is cut";
        }
    }
}
