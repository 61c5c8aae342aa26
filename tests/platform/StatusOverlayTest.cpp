/*
 * Checks the process-wide status overlay: how long a notice stays before fading, which kinds fade
 * and which stay, and how a newer notice cancels the pending fade of the one it replaces. It also
 * checks the background colour kept across notices, the view's state, and dismissal by the page
 * that owns a notice. Time runs on the main loop's virtual clock and moves only through advance().
 * Each test resets the overlay and the loop before and after, so no fade scheduled in one test
 * fires in another.
 */
#include "components/StatusOverlay.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/RunLoop.h"

namespace {

using Kind = StatusOverlay::Kind;

class StatusOverlayTest : public ::testing::Test {
protected:
    // Virtual time lets advance() move the clock exactly, so the checks can bracket a fade
    // deadline by a hundredth of a second.
    void SetUp() override {
        loop.reset();
        loop.setVirtualTime(true);
        StatusOverlay::reset();
    }
    void TearDown() override {
        StatusOverlay::reset();
        loop.reset();
    }
    RunLoop& loop = RunLoop::main();
};

std::string repeat(const std::string& piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
}

// Duration is 0.5 s plus 0.06 s per unit, capped at 5. Five letters give 0.5 + 0.3 = 0.8, and ten
// Chinese characters give 1.1 however many bytes they take. Each emoji counts as two units, so two
// give 0.74. 75 units reach the cap exactly (0.5 + 4.5), and 100 would give 6.5 but stop at 5.
// Each case is then shown and checked still up 0.01 s before its deadline and gone, with kind None
// and empty text, 0.01 s after.
TEST_F(StatusOverlayTest, NoticeFadesAfterHalfASecondPlusSixHundredthsPerCharacterAtMostFive) {
    struct Case { std::string label; std::string text; double seconds; };
    const std::vector<Case> table = {
        {"empty", "", 0.5},
        {"five ascii", "abcde", 0.8},
        {"ten chinese (30 bytes)", "数据加载中,请稍后了", 1.1},
        {"line breaks and blanks count", "\n  验证码已发出  \n", 0.5 + 0.06 * 12},
        {"emoji is two units", "😀😀", 0.74},
        {"hundred characters", repeat("字", 100), 5.0},
        {"just at the cap", repeat("a", 75), 5.0},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.label);
        EXPECT_NEAR(StatusOverlay::displayDuration(c.text), c.seconds, 1e-9);

        StatusOverlay::showInfoWithStatus(c.text);
        EXPECT_TRUE(StatusOverlay::isVisible());
        EXPECT_EQ(StatusOverlay::text(), c.text);
        loop.advance(c.seconds - 0.01);
        EXPECT_TRUE(StatusOverlay::isVisible());
        loop.advance(0.02);
        EXPECT_FALSE(StatusOverlay::isVisible());
        EXPECT_EQ(StatusOverlay::kind(), Kind::None);
        EXPECT_EQ(StatusOverlay::text(), "");
    }
}

// Every kind but the spinner fades after the same 1.1 s, and showImage without an image counts as
// Text. The spinner is still up an hour later. dismiss() removes either and leaves no delayed task
// pending.
TEST_F(StatusOverlayTest, EverySelfHidingKindFadesAndTheSpinnerStays) {
    struct Case { std::string label; std::function<void()> show; Kind kind; bool fades; };
    const std::vector<Case> table = {
        {"info", [] { StatusOverlay::showInfoWithStatus("正在提交数据,请稍等"); }, Kind::Info, true},
        {"success", [] { StatusOverlay::showSuccessWithStatus("正在提交数据,请稍等"); }, Kind::Success, true},
        {"error", [] { StatusOverlay::showErrorWithStatus("正在提交数据,请稍等"); }, Kind::Error, true},
        {"image notice without image", [] { StatusOverlay::showImage(nullptr, "正在提交数据,请稍等"); }, Kind::Text, true},
        {"image notice", [] { StatusOverlay::showImage(Image::named("ok.png"), "正在提交数据,请稍等"); }, Kind::Image, true},
        {"text only", [] { StatusOverlay::showStatus("正在提交数据,请稍等"); }, Kind::Text, true},
        {"spinner", [] { StatusOverlay::showWithStatus("正在提交数据,请稍等"); }, Kind::Spinner, false},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.label);
        c.show();
        EXPECT_EQ(StatusOverlay::kind(), c.kind);
        EXPECT_EQ(StatusOverlay::text(), "正在提交数据,请稍等");
        loop.advance(1.2);  // 10 characters: 1.1 s
        EXPECT_EQ(StatusOverlay::isVisible(), !c.fades);
        loop.advance(3600);
        EXPECT_EQ(StatusOverlay::isVisible(), !c.fades);
        StatusOverlay::dismiss();
        EXPECT_FALSE(StatusOverlay::isVisible());
        EXPECT_EQ(loop.pendingDelayed(), 0u);
    }
}

// A new notice replaces the earlier fade instead of adding one: one task stays pending. The first
// deadline at 0.5 s passes with the second notice still up until 0.3 + 1.1 = 1.4 s, checked at
// 1.39 and 1.41.
TEST_F(StatusOverlayTest, NewerNoticeReplacesTheCurrentOneAndItsFade) {
    StatusOverlay::showInfoWithStatus("");  // would fade at 0.5
    loop.advance(0.3);
    StatusOverlay::showStatus("数据加载中,请稍后了");  // 1.1 s from now: fades at 1.4
    EXPECT_EQ(StatusOverlay::kind(), Kind::Text);
    EXPECT_EQ(loop.pendingDelayed(), 1u);
    loop.advance(0.5);  // past the first notice's fade
    EXPECT_TRUE(StatusOverlay::isVisible());
    EXPECT_EQ(StatusOverlay::text(), "数据加载中,请稍后了");
    loop.advance(0.59);
    EXPECT_TRUE(StatusOverlay::isVisible());
    loop.advance(0.02);
    EXPECT_FALSE(StatusOverlay::isVisible());

    // A spinner that replaces a notice is not hidden by the notice's fade.
    StatusOverlay::showInfoWithStatus("a");
    StatusOverlay::showWithStatus("用户正在注册");
    loop.advance(10);
    EXPECT_EQ(StatusOverlay::kind(), Kind::Spinner);
    EXPECT_EQ(StatusOverlay::text(), "用户正在注册");

    // Nor is a notice shown after a dismiss by the fade of the one before.
    StatusOverlay::dismiss();
    // This notice would fade at 0.5. It is dismissed at 0.3 and followed by a spinner, which is
    // still there at 1.3.
    StatusOverlay::showInfoWithStatus("");
    loop.advance(0.3);
    StatusOverlay::dismiss();
    StatusOverlay::showWithStatus("正在刷新数据");
    loop.advance(1);
    EXPECT_EQ(StatusOverlay::kind(), Kind::Spinner);
}

// A colour set while a notice shows is applied to it at once and to each later notice and spinner.
// Only reset() brings back the default, and reset() also hides the overlay and cancels its fade.
TEST_F(StatusOverlayTest, BackgroundColourIsASettingKeptForEveryLaterNotice) {
    EXPECT_EQ(StatusOverlay::backgroundColor(), StatusOverlay::defaultBackgroundColor());
    StatusOverlay::showImage(nullptr, "\n  验证码已发出  \n");
    const Color dim = Color::black().withAlpha(0.2);
    StatusOverlay::setBackgroundColor(dim);
    EXPECT_EQ(StatusOverlay::view()->backgroundColor(), dim);  // the notice showing takes it too

    loop.advance(5);
    EXPECT_FALSE(StatusOverlay::isVisible());
    StatusOverlay::showWithStatus("用户正在注册");
    EXPECT_EQ(StatusOverlay::backgroundColor(), dim);
    EXPECT_EQ(StatusOverlay::view()->backgroundColor(), dim);
    StatusOverlay::dismiss();
    StatusOverlay::showInfoWithStatus("数据加载中,请稍后");
    EXPECT_EQ(StatusOverlay::view()->backgroundColor(), dim);

    StatusOverlay::reset();
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_EQ(StatusOverlay::backgroundColor(), StatusOverlay::defaultBackgroundColor());
    EXPECT_EQ(loop.pendingDelayed(), 0u);
}

// The single overlay view exists, hidden, before anything is shown. Showing puts the text into its
// label unchanged, blanks and line breaks included; the view refuses touches and taps and has a
// non-empty frame. Dismiss hides it again.
TEST_F(StatusOverlayTest, ViewShowsTheTextVerbatimOutsideTheWindowAndTakesNoTouches) {
    auto view = StatusOverlay::view();
    EXPECT_EQ(view->className(), "StatusOverlay");
    EXPECT_TRUE(view->hidden());

    StatusOverlay::showImage(nullptr, "\n  用户已退出登录  \n");
    EXPECT_FALSE(view->hidden());
    EXPECT_EQ(view->stateText(), "text");
    EXPECT_EQ(StatusOverlay::label()->text(), "\n  用户已退出登录  \n");
    EXPECT_TRUE(StatusOverlay::label()->isDescendantOf(view.get()));
    EXPECT_EQ(view->superview(), nullptr);  // the outline prints it; the page stays usable
    EXPECT_FALSE(view->userInteractionEnabled());
    EXPECT_FALSE(view->handleTap());
    EXPECT_FALSE(view->frame().isEmpty());

    StatusOverlay::dismiss();
    EXPECT_TRUE(view->hidden());
    EXPECT_EQ(view->stateText(), "hidden");
}

}  // namespace

namespace {
// Two pages, by address only: the overlay compares owners and never reads them.
struct TwoPages {
    // Only the two distinct addresses matter; alignas(8) keeps each buffer aligned for the cast.
    alignas(8) char a[8] = {}, b[8] = {};
    StatusOverlay::Owner first() const { return reinterpret_cast<StatusOverlay::Owner>(a); }
    StatusOverlay::Owner second() const { return reinterpret_cast<StatusOverlay::Owner>(b); }
};
}  // namespace

// A dismiss naming a page hides the overlay only when that page owns it, so the first page's late
// dismiss leaves the second page's spinner. Hiding clears the owner. A notice with no owner is
// hidden by any page's dismiss, and dismiss() with no page hides any notice.
TEST_F(StatusOverlayTest, APageDismissesOnlyTheNoticeItShowed) {
    TwoPages pages;
    StatusOverlay::showWithStatus("第一页", pages.first());
    StatusOverlay::showWithStatus("第二页", pages.second());
    EXPECT_EQ(StatusOverlay::owner(), pages.second());
    StatusOverlay::dismiss(pages.first());  // the first page's late answer
    EXPECT_TRUE(StatusOverlay::isVisible());
    EXPECT_EQ(StatusOverlay::text(), "第二页");
    StatusOverlay::dismiss(pages.second());
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_EQ(StatusOverlay::owner(), nullptr);

    // A notice that names no page goes for any page; dismiss() hides any notice.
    StatusOverlay::showInfoWithStatus("无主");
    StatusOverlay::dismiss(pages.first());
    EXPECT_FALSE(StatusOverlay::isVisible());
    StatusOverlay::showStatus("第一页", pages.first());
    StatusOverlay::dismiss();
    EXPECT_FALSE(StatusOverlay::isVisible());
}
