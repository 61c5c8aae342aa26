// The shared view helpers: scaling by screen width, frame accessors and tree
// walks, the text splitter, the input row and the empty-list notice.
#include <gtest/gtest.h>

#include "foundation/Text.h"
#include "ui/AdaptiveClass.h"
#include "ui/EmptyListNotice.h"
#include "ui/GroupView.h"
#include "ui/ParseCategory.h"
#include "ui/ReminderView.h"
#include "ui/TTCategory.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "uikit/ScrollView.h"

namespace {

// Screen width is global state shared by every test in the process, so TearDown puts it back to
// 375 after each test that changes it; otherwise later tests would run at whatever width the last
// one set.
class ScreenWidth : public ::testing::Test {
protected:
    void TearDown() override { Screen::setWidth(375); }
};

// ---- AdaptiveClass --------------------------------------------------------

struct ScaleCase {
    // Expected results at one screen width: sy16 for syFontSize(16), blod16 for blodFontSize(16),
    // dada20 for dadaFontSize(20), and cell48 for cellHeight(48), cellWidth(48) and the point size
    // that ultimateEditionBySize(48, ...) gives.
    double width;
    double sy16, blod16, dada20;
    double cell48;
};

// Inherits ScreenWidth, so each parameter row also gets the width reset after it runs.
class AdaptiveClassTest : public ScreenWidth, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(AdaptiveClassTest, FontsAndLengthsFollowTheScreenWidth) {
    const auto& c = GetParam();
    Screen::setWidth(c.width);
    // At 375, syFontSize(16) gives 15 and dadaFontSize(20) gives 14. At 320 they give 12 and 6. At
    // 414 every font keeps the size it was asked for.
    EXPECT_EQ(AdaptiveClass::syFontSize(16), Font::system(c.sy16));
    EXPECT_EQ(AdaptiveClass::blodFontSize(16), Font::boldSystem(c.blod16));
    EXPECT_EQ(AdaptiveClass::dadaFontSize(20), Font::system(c.dada20));
    // cellHeight and cellWidth give the same length. At 375 it is 48 × 0.90625 = 43.5.
    EXPECT_EQ(AdaptiveClass::cellHeight(48), c.cell48);
    EXPECT_EQ(AdaptiveClass::cellWidth(48), c.cell48);
    // The length from cellHeight becomes the point size, and the flag picks bold or regular.
    EXPECT_EQ(AdaptiveClass::ultimateEditionBySize(48, true), Font::boldSystem(c.cell48));
    EXPECT_EQ(AdaptiveClass::ultimateEditionBySize(48, false), Font::system(c.cell48));
    // The origin is kept and only the size is scaled. At 375, 48 × 96 becomes 43.5 × 87.
    EXPECT_EQ(AdaptiveClass::imageViewSize(Rect(5, 7, 48, 96)), Rect(5, 7, c.cell48, c.cell48 * 2));
    // Home circle height is the width divided by 2.35, for example 375 / 2.35 ≈ 159.57. The
    // division is not exact, so this check uses the near-equality comparison.
    EXPECT_DOUBLE_EQ(AdaptiveClass::getHomeCircleHeight(), c.width / 2.35);
}

// The name generator turns each width into a suffix such as w414. The width is cast to int so the
// suffix has no decimal point.
INSTANTIATE_TEST_SUITE_P(Widths, AdaptiveClassTest,
                         ::testing::Values(ScaleCase{414, 16, 16, 20, 48},
                                           ScaleCase{375, 15, 15, 14, 43.5},
                                           ScaleCase{320, 12, 13, 6, 48 * 0.77174},
                                           // Any other width: the fonts take the 320 rule, lengths stay.
                                           ScaleCase{360, 12, 13, 6, 48}),
                         [](const auto& info) { return text::concat("w", std::to_string((int)info.param.width)); });

TEST_F(ScreenWidth, LengthsUseTheFixedFactorsNotTheWidthRatio) {
    Screen::setWidth(375);
    EXPECT_EQ(AdaptiveClass::cellHeight(414), 375.1875);  // 414 × 0.90625, not 375
    Screen::setWidth(320);
    // EXPECT_EQ compares doubles exactly, so the expected value is written as the same product the
    // code computes: at 320, 414 × 0.77174 is about 319.5.
    EXPECT_EQ(AdaptiveClass::cellHeight(414), 414 * 0.77174);
    EXPECT_EQ(AdaptiveClass::cellHeight(48), 37.04352);
}

TEST_F(ScreenWidth, FontSizesAreReducedInSinglePrecision) {
    Screen::setWidth(375);
    // At 375, syFontSize subtracts 1 in float. So 15.1f − 1.0f, widened to double, is the expected
    // size.
    EXPECT_EQ(AdaptiveClass::syFontSize(15.1f).size, (double)(15.1f - 1.0f));
    // The same subtraction done in double gives a different value, which shows the float path is
    // really taken.
    EXPECT_NE(AdaptiveClass::syFontSize(15.1f).size, 15.1 - 1.0);
    // The scaled operations multiply in double precision.
    EXPECT_EQ(AdaptiveClass::cellHeight(15.1f), (double)15.1f * 0.90625);
}

// ---- TTCategory -----------------------------------------------------------

TEST(TTCategoryTest, SettersMoveOnePartOfTheFrameAndKeepTheRest) {
    // From frame (10, 20, 100, 50): right is 10 + 100 = 110, bottom is 20 + 50 = 70, centerX is 10
    // + 50 = 60 and centerY is 20 + 25 = 45.
    auto v = make<View>(Rect(10, 20, 100, 50));
    EXPECT_EQ(left(v), 10);
    EXPECT_EQ(top(v), 20);
    EXPECT_EQ(right(v), 110);
    EXPECT_EQ(bottom(v), 70);
    EXPECT_EQ(centerX(v), 60);
    EXPECT_EQ(centerY(v), 45);

    // setRight keeps the width and moves the left edge so the right edge lands on 200: 200 − 100 =
    // 100.
    setRight(v, 200);
    EXPECT_EQ(v->frame(), Rect(100, 20, 100, 50));
    // setBottom works the same way vertically: 100 − 50 = 50.
    setBottom(v, 100);
    EXPECT_EQ(v->frame(), Rect(100, 50, 100, 50));
    // Changing the width or height keeps the origin where it was.
    setWidth(v, 40);
    EXPECT_EQ(v->frame(), Rect(100, 50, 40, 50));
    setHeight(v, 30);
    EXPECT_EQ(v->frame(), Rect(100, 50, 40, 30));
    // setCenterX(0) with width 40 puts the left edge at 0 − 20 = −20.
    setCenterX(v, 0);
    EXPECT_EQ(v->frame(), Rect(-20, 50, 40, 30));
    // setCenterY(15) with height 30 puts the top at 15 − 15 = 0.
    setCenterY(v, 15);
    EXPECT_EQ(v->frame(), Rect(-20, 0, 40, 30));
    setLeft(v, 1);
    setTop(v, 2);
    EXPECT_EQ(v->frame(), Rect(1, 2, 40, 30));
    setOrigin(v, Point{3, 4});
    EXPECT_EQ(v->frame(), Rect(3, 4, 40, 30));
    setSize(v, Size{5, 6});
    EXPECT_EQ(v->frame(), Rect(3, 4, 5, 6));
    EXPECT_EQ(origin(v), (Point{3, 4}));
    EXPECT_EQ(size(v), (Size{5, 6}));

    // visible reads the opposite of hidden, and setVisible(false) sets hidden.
    EXPECT_TRUE(visible(v));
    setVisible(v, false);
    EXPECT_TRUE(v->hidden());

    // Through no view: readers answer 0, setters do nothing.
    std::shared_ptr<Label> none;
    EXPECT_EQ(left(none), 0);
    EXPECT_EQ(screenX(none), 0);
    setWidth(none, 10);
    EXPECT_EQ(viewController(none), nullptr);
}

TEST(TTCategoryTest, ScreenPositionsAddUpTheChainAndTakeOffScrollOffsets) {
    auto root = make<View>(Rect(5, 10, 375, 667));
    auto scroll = make<ScrollView>(Rect(0, 64, 375, 500));
    scroll->setContentSize({375, 2000});
    auto inner = make<ScrollView>(Rect(10, 300, 200, 100));
    inner->setContentSize({800, 100});
    auto leaf = make<View>(Rect(7, 8, 20, 30));
    root->addSubview(scroll);
    scroll->addSubview(inner);
    inner->addSubview(leaf);
    scroll->setContentOffset(Point{0, 120});
    inner->setContentOffset(Point{50, 0});

    // screenX and screenY add up frame origins from the leaf to the root and ignore scroll
    // offsets: 5 + 0 + 10 + 7 = 22 and 10 + 64 + 300 + 8 = 382.
    EXPECT_EQ(screenX(leaf), 5 + 0 + 10 + 7);
    EXPECT_EQ(screenY(leaf), 10 + 64 + 300 + 8);
    // screenViewX and screenViewY also take off the content offset of each scroll view in the
    // chain. The inner view's x offset of 50 gives 22 − 50 = −28, and the outer view's y offset of
    // 120 gives 382 − 120 = 262.
    EXPECT_EQ(screenViewX(leaf), 22 - 50);
    EXPECT_EQ(screenViewY(leaf), 382 - 120);
    // The receiver's own offset counts too.
    EXPECT_EQ(screenViewX(inner), 15 - 50);
    // screenFrame places the view's own size at the offset-adjusted screen point.
    EXPECT_EQ(screenFrame(leaf), Rect(-28, 262, 20, 30));

    // offsetFromView adds origins up to, but not including, the given view, and takes off no
    // offsets: 7 + 10 = 17 and 8 + 300 = 308.
    EXPECT_EQ(offsetFromView(leaf, scroll), (Point{17, 308}));  // scroll itself is not added
    EXPECT_EQ(offsetFromView(leaf, leaf), (Point{0, 0}));
    auto stranger = make<View>(Rect(1, 1, 1, 1));
    // A view that is not an ancestor never stops the walk, so the sum runs to the root and equals
    // screenX and screenY.
    EXPECT_EQ(offsetFromView(leaf, stranger), (Point{22, 382}));  // to the top of the tree
}

TEST(TTCategoryTest, ClassSearchesWalkDownDepthFirstAndUpTheChain) {
    auto root = make<View>(Rect(0, 0, 100, 100));
    auto first = make<View>();
    auto deepLabel = make<Label>();
    auto laterLabel = make<Label>();
    auto field = make<TextField>();
    // addSubviews appends in list order. The order matters for the depth-first search below.
    addSubviews(root, {first, laterLabel, field});
    first->addSubview(deepLabel);
    EXPECT_EQ(root->subviews(), (std::vector<ViewPtr>{first, laterLabel, field}));

    // first comes before laterLabel, and its subtree is searched before its next sibling, so the
    // nested label wins.
    EXPECT_EQ(descendantOrSelfWithClass<Label>(root), deepLabel);  // depth first, in order
    EXPECT_EQ(descendantOrSelfWithClass<Label>(laterLabel), laterLabel);
    // The labels are passed over, which shows a Label does not count as a Control, while the
    // TextField does.
    EXPECT_EQ(descendantOrSelfWithClass<Control>(root), field);      // subclasses match
    EXPECT_EQ(descendantOrSelfWithClass<ScrollView>(root), nullptr);
    // The ancestor search tests the receiver first, and a Label is a View.
    EXPECT_EQ(ancestorOrSelfWithClass<View>(deepLabel), deepLabel);
    // The only TextField is in a sibling branch, not above deepLabel, so the upward walk finds
    // nothing.
    EXPECT_EQ(ancestorOrSelfWithClass<TextField>(deepLabel), nullptr);

    removeAllSubviews(root);
    EXPECT_TRUE(root->subviews().empty());
    // Each removed child has its superview cleared.
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(deepLabel->superview(), first);  // only the direct subviews go
}

TEST(TTCategoryTest, ViewControllerStartsAboveTheView) {
    auto page = make<ViewController>();
    auto nav = NavigationController::withRoot(page);
    nav->view();
    auto sub = make<View>();
    page->view()->addSubview(sub);
    auto grandchild = make<View>();
    sub->addSubview(grandchild);

    // The page's own root view answers the controller holding the page.
    EXPECT_EQ(viewController(page->view()), nav);
    // The page's root view belongs to page, so any view below it answers page.
    EXPECT_EQ(viewController(sub), page);
    EXPECT_EQ(viewController(grandchild), page);
    // Nothing above the navigation controller's own view owns it, so the lookup gives null. A view
    // with no superview also gives null.
    EXPECT_EQ(viewController(nav->view()), nullptr);
    EXPECT_EQ(viewController(make<View>()), nullptr);
}

// labelWithFrame uses the size as a regular system font and fixes the colours and the word-wrap
// break mode itself.
TEST(TTCategoryTest, LabelWithFrameIsAClearWordWrappedBlackLabel) {
    auto label = labelWithFrame(Rect(1, 2, 300, 40), 13.5, TextAlignment::Center, "温馨提示");
    EXPECT_EQ(label->frame(), Rect(1, 2, 300, 40));
    EXPECT_EQ(label->font(), Font::system(13.5));
    EXPECT_EQ(label->textAlignment(), TextAlignment::Center);
    EXPECT_EQ(label->text(), "温馨提示");
    EXPECT_EQ(label->textColor(), Color::black());
    EXPECT_EQ(label->backgroundColor(), Color::clear());
    EXPECT_EQ(label->lineBreakMode(), LineBreakMode::WordWrap);
}

// ---- ParseCategory --------------------------------------------------------

TEST(ParseCategoryTest, SplitsIntoPairsAndSkipsPiecesThatAreNotPairs) {
    using Dict = std::map<std::string, std::string>;
    struct Case {
        std::string text, inner, outer;
        Dict expected;
    };
    // The text is split on the outer separator, then each piece on the inner one, and only pieces
    // with exactly two parts are kept: "b" has one part and "c=3=4" has three, so both are
    // dropped. Empty pieces are dropped too, while empty keys or values are kept. Separators may
    // be longer than one character.
    const Case cases[] = {
        {"a=1&b=2", "=", "&", {{"a", "1"}, {"b", "2"}}},
        {"a=1&b&c=3=4", "=", "&", {{"a", "1"}}},
        {"a=1&a=2", "=", "&", {{"a", "2"}}},  // the later piece wins
        {"", "=", "&", {}},
        {"k=&=v&&", "=", "&", {{"k", ""}, {"", "v"}}},
        {"a:=1;;b:=2", ":=", ";;", {{"a", "1"}, {"b", "2"}}},
        {"a=1&b=2", "=", "", {}},  // no outer separator: one piece of three parts
    };
    // The streamed text names the failing case in the test output.
    for (const auto& c : cases)
        EXPECT_EQ(explodeToDictionaryInnerGlue(c.text, c.inner, c.outer), c.expected) << c.text;
}

// ---- GroupView ------------------------------------------------------------

TEST_F(ScreenWidth, GroupViewFieldFramesPerVariant) {
    Screen::setWidth(375);
    auto byName = GroupView::initWithFrame(Rect(10, 20, 300, 48), "kuang.png", "phone.png", "请输入手机号码");
    EXPECT_EQ(byName->frame(), Rect(10, 20, 300, 48));
    // The field starts 8 in, is 300 − 26 = 274 wide, and is 43.5 high, which is cellHeight(48) at
    // 375, not the row height. Its font matches syFontSize(16) from the table.
    EXPECT_EQ(byName->textField->frame(), Rect(8, 0, 274, 43.5));
    EXPECT_EQ(byName->textField->placeholder(), "请输入手机号码");
    EXPECT_EQ(byName->textField->font(), Font::system(15));
    EXPECT_EQ(byName->NameLabel, nullptr);

    // Passing the icon as an image gives a field 5 points narrower than passing its name.
    auto byImage = GroupView::initWithFrame(Rect(0, 0, 300, 48), "kuang.png", Image::named("lock.png"), "请输入密码");
    EXPECT_EQ(byImage->textField->frame(), Rect(8, 0, 269, 43.5));
    EXPECT_EQ(byImage->NameLabel, nullptr);

    auto labelled = GroupView::initWithFrame(Rect(0, 0, 300, 48), "kuang.png", "姓名", "请输入您的真实姓名", 60);
    ASSERT_NE(labelled->NameLabel, nullptr);
    // The label sits 8 in. Its top is 14 × 0.90625 = 12.6875 and its height is 20 × 0.90625 =
    // 18.125; its width is the given 60.
    EXPECT_EQ(labelled->NameLabel->frame(), Rect(8, 14 * 0.90625, 60, 20 * 0.90625));
    EXPECT_EQ(labelled->NameLabel->text(), "姓名");
    EXPECT_EQ(labelled->NameLabel->font(), Font::system(15));
    // The field begins after the label and an 8 point gap: 8 + 60 + 8 = 76. Its width is 300 − 68
    // − 16 = 216.
    EXPECT_EQ(labelled->textField->frame(), Rect(76, 0, 300 - 68 - 16, 43.5));

    for (const auto& row : {byName, byImage, labelled}) {
        // One picture fills the row and holds the field (and the label); it takes touches.
        ASSERT_EQ(row->subviews().size(), 1u);
        // as<> gives null when the view is not an ImageView, so the ASSERT below catches a wrong
        // subview type.
        auto background = as<ImageView>(row->subviews()[0]);
        ASSERT_NE(background, nullptr);
        EXPECT_EQ(background, row->backgroundImageView());
        EXPECT_EQ(background->frame(), Rect(0, 0, row->frame().width(), 48));
        EXPECT_EQ(background->image()->name(), "kuang.png");
        EXPECT_TRUE(background->userInteractionEnabled());
        EXPECT_EQ(row->textField->superview(), background);
        // The icon is never shown.
        for (auto& sub : background->subviews()) EXPECT_EQ(as<ImageView>(sub), nullptr);
    }
    EXPECT_EQ(labelled->NameLabel->superview(), labelled->backgroundImageView());
}

TEST_F(ScreenWidth, GroupViewScalesWithTheScreen) {
    Screen::setWidth(320);
    auto row = GroupView::initWithFrame(Rect(0, 0, 280, 40), "kuang.png", "x.png", "p");
    // At 320 the width is still the row width minus 26 (280 − 26 = 254), but the height and font
    // follow the 320 factors even though the row is only 40 high.
    EXPECT_EQ(row->textField->frame(), Rect(8, 0, 254, 48 * 0.77174));
    EXPECT_EQ(row->textField->font(), Font::system(12));
}

// ---- ReminderView and the empty-list notice ------------------------------

TEST_F(ScreenWidth, ReminderShowsThePictureAloneCentredOnTheScreen) {
    for (double w : {320.0, 375.0, 414.0}) {
        Screen::setWidth(w);
        auto notice = make<ReminderView>(Rect(0, 0, w, 500));
        notice->setContentString("您还没有投资记录哦,赶紧去投资一笔吧!");
        EXPECT_EQ(notice->contentString(), "您还没有投资记录哦,赶紧去投资一笔吧!");
        ASSERT_EQ(notice->subviews().size(), 1u) << w;
        auto picture = as<ImageView>(notice->subviews()[0]);
        ASSERT_NE(picture, nullptr);
        // The picture is 250 square, 100 from the top, and centred across the width: at 375 its x
        // is (375 − 250) / 2 = 62.5, and at 320 it is 35.
        EXPECT_EQ(picture->frame(), Rect((w - 250) / 2, 100, 250, 250));
        EXPECT_EQ(picture->image()->name(), "占位图片.jpg");
        EXPECT_EQ(picture->backgroundColor(), Color::clear());
        EXPECT_EQ(descendantOrSelfWithClass<Label>(notice), nullptr);  // the text is not drawn

        notice->setContentString("");  // a second call changes the text, not the picture
        EXPECT_EQ(notice->subviews().size(), 1u);
        EXPECT_EQ(notice->contentString(), "");
    }
}

TEST(EmptyListNoticeTest, OneNoticeRightAboveTheListWhichStaysUsable) {
    auto host = make<View>(Rect(0, 0, 375, 667));
    auto list = make<ScrollView>(Rect(0, 0, 375, 667));
    auto topBar = make<View>(Rect(0, 0, 375, 40));
    host->addSubview(list);
    host->addSubview(topBar);

    EmptyListNotice notice;
    notice.attach(host, list, "暂时没有红包.");
    notice.update(true);
    // A second update(true) while showing adds no second reminder; the subview list below holds
    // exactly one.
    notice.update(true);
    ASSERT_TRUE(notice.isShowing());
    auto reminder = notice.reminderView();
    // The reminder goes directly above the list and below every view that was already above it,
    // such as the top bar.
    EXPECT_EQ(host->subviews(), (std::vector<ViewPtr>{list, reminder, topBar}));
    EXPECT_EQ(reminder->frame(), host->bounds());
    EXPECT_EQ(reminder->contentString(), "暂时没有红包.");
    EXPECT_EQ(reminder->backgroundColor(), Color::white());
    // The reminder takes no touches and the list is not hidden, so the list under it still scrolls
    // and refreshes.
    EXPECT_FALSE(reminder->userInteractionEnabled());
    EXPECT_FALSE(list->hidden());

    notice.update(false);
    EXPECT_FALSE(notice.isShowing());
    // update(false) removes the reminder and leaves the other subviews in their order.
    EXPECT_EQ(host->subviews(), (std::vector<ViewPtr>{list, topBar}));
}

}  // namespace
