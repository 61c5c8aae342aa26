// How a refusal is told in each form a page gives it (Envelope::tell): the
// message as "%@" prints it or nothing, what the page adds after it, the
// buttons in the platform's order and the delegate that hears them. The pages'
// own tests hold which form each page shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "ui/Envelope.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"

namespace {

struct Heard : AlertViewDelegate {
    long clicked = -1;
    void alertViewClickedButtonAtIndex(AlertView&, long index) override { clicked = index; }
};

TEST(RefusalAlert, EachFormShowsTheMessageAndTheButtonsThePageNames) {
    const Value withMessage = Value::parse(R"({"rcd":"E1","rmg":"余额不足"})");
    const Value without = Value::parse(R"({"rcd":"E1"})");
    const Value nullMessage = Value::parse(R"({"rcd":"E1","rmg":null})");
    const struct {
        const char* name;
        const Value& answer;
        RefusalAlert form;
        const char* message;
        std::vector<std::string> buttons;
    } cases[] = {
        {"plain", withMessage, {}, "余额不足", {"确定"}},
        {"plain, no message", without, {}, "(null)", {"确定"}},
        {"plain, null message", nullMessage, {}, "<null>", {"确定"}},
        {"or empty", without, {.orEmpty = true}, "", {"确定"}},
        {"or empty, null message", nullMessage, {.orEmpty = true}, "", {"确定"}},
        {"or empty, a message", withMessage, {.orEmpty = true}, "余额不足", {"确定"}},
        {"with cancel", withMessage, {.withCancel = true}, "余额不足", {"取消", "确定"}},
        {"with cancel, or empty", without, {.withCancel = true, .orEmpty = true}, "", {"取消", "确定"}},
        {"an ending", withMessage, {.ending = "!"}, "余额不足!", {"确定"}},
        {"an ending, no message", without, {.ending = "!"}, "(null)!", {"确定"}},
        {"another button", withMessage, {.button = "返回"}, "余额不足", {"返回"}},
        {"another button, or empty", without, {.orEmpty = true, .button = "返回"}, "", {"返回"}},
    };
    for (const auto& c : cases) {
        auto alert = Envelope::tell(c.answer, c.form);
        ASSERT_TRUE(alert) << c.name;
        EXPECT_EQ(alert->title(), "提示") << c.name;
        EXPECT_EQ(alert->message(), c.message) << c.name;
        EXPECT_EQ(alert->buttonTitles(), c.buttons) << c.name;
        // The first button is the cancel button, as the pages made it ("确定" alone too).
        EXPECT_EQ(alert->cancelButtonIndex(), 0) << c.name;
        EXPECT_TRUE(alert->isVisible()) << c.name;
        EXPECT_EQ(Application::shared().topAlert(), alert) << c.name;
        alert->dismissWithClickedButtonIndex(0);
    }
}

TEST(RefusalAlert, TheRequestFormsAreTheFormsOfTheKit) {
    const Value answer = Value::parse(R"({"rcd":"E1","rmg":"不行"})");
    Envelope::tell(answer, Refusal::Told);
    auto told = Application::shared().topAlert();
    ASSERT_TRUE(told);
    EXPECT_EQ(told->message(), "不行");
    EXPECT_EQ(told->buttonTitles(), std::vector<std::string>{"确定"});
    told->dismissWithClickedButtonIndex(0);

    Envelope::tell(answer, Refusal::ToldWithCancel);
    auto withCancel = Application::shared().topAlert();
    ASSERT_TRUE(withCancel);
    EXPECT_EQ(withCancel->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    withCancel->dismissWithClickedButtonIndex(0);

    Envelope::tell(answer, Refusal::Quiet);
    EXPECT_FALSE(Application::shared().topAlert());
}

TEST(RefusalAlert, ThePagesDelegateHearsItsButtons) {
    auto heard = std::make_shared<Heard>();
    auto alert = Envelope::tell(Value::parse(R"({"rcd":"M00010","rmg":"请先绑定银行卡"})"),
                                {.withCancel = true, .delegate = heard});
    EXPECT_EQ(alert->delegate(), heard);
    alert->dismissWithClickedButtonIndex(1);
    EXPECT_EQ(heard->clicked, 1);
    EXPECT_FALSE(alert->isVisible());
}

}  // namespace
