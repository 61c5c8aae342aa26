// Real-name verification: its checks, the request, the answers, where its back
// button returns, and the road from account settings through the binding page
// to verification and back.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "account/KT_AccountCenterViewController.h"
#include "account/KT_RealNameController.h"
#include "app/AppDelegate.h"
#include "app/KT_MyTabBarController.h"
#include "components/StatusOverlay.h"
#include "foundation/RunLoop.h"
#include "net/SessionKeys.h"
#include "uikit/NavigationController.h"
#include "wallet/KT_AddbankViewController.h"

namespace {

// A well-formed 18-digit identity number used by every filled form. kPayPassword is 10 characters,
// inside the 8 to 20 rule.
const char* const kIdNumber = "110101199001011234";
const char* const kPayPassword = "Pay-pass99";

// The fixture stubs the user-centre call to report realStatus 0 and logs in, so the verification
// page runs with a session token. Members are built in declaration order, so host exists before
// the constructor body uses it, and page is released before host.
struct RealName {
    RealName() {
        host.service().stub("GET", "/rest/userCenter", okJson(R"("realStatus":0)"));
        host.logIn();
    }
    // The page on a stack of plain pages below it.
    std::shared_ptr<KT_RealNameController> open(const std::string& flag = "bank", size_t below = 2) {
        // The flag is set before the page goes on a stack, with below plain controllers under it.
        // Setting the whole stack without animation and then showing it puts everything in place
        // at once. For example, open("bank", 2) gives root, plain page, verification.
        page = make<KT_RealNameController>();
        page->setFlagstr(flag);
        std::vector<std::shared_ptr<ViewController>> stack;
        for (size_t i = 0; i < below; ++i) stack.push_back(make<ViewController>());
        stack.push_back(page);
        auto nav = make<NavigationController>();
        nav->setViewControllers(stack, false);
        host.showPage(nav, false);
        return page;
    }
    // nav reads the page's current navigation controller, which is empty once the page has left
    // its stack, as the success test checks.
    std::shared_ptr<NavigationController> nav() { return page->navigationController(); }
    // An empty argument skips that field, so a case can leave it blank. Fields are found by their
    // placeholder text.
    void fill(const std::string& name, const std::string& id, const std::string& password) {
        if (!name.empty()) host.type("你的真实姓名", name);
        if (!id.empty()) host.type("你的真实身份证号码", id);
        if (!password.empty()) host.type("8~20个字符", password);
    }
    TestHost host;
    std::shared_ptr<KT_RealNameController> page;
};

}  // namespace

TEST(RealName, BuildsItsFormAndForgetsAnEarlierSuccess) {
    RealName r;
    // A success flag stored earlier must be gone as soon as the page opens, before any input.
    r.host.defaults().setObject("1", SessionKey::RealName);
    r.open();
    EXPECT_FALSE(r.host.defaults().has(SessionKey::RealName));  // before anything is typed
    EXPECT_EQ(r.page->title(), "实名认证");
    for (const char* text : {"请确保一下信息真实有效", "姓名", "身份证", "交易密码用户投资及提现时使用", "设置交易密码", "完成",
                             "若实名认证不通过,请联系我们的客服申请人工实名认证", "客服电话:400-800-1234"})
        EXPECT_TRUE(r.host.showing(text)) << text << "\n" << r.host.screen();
    // Only the password row hides its text; the name row does not.
    EXPECT_TRUE(r.page->threeView->textField->secureTextEntry);
    EXPECT_FALSE(r.page->oneView->textField->secureTextEntry);
}

// One row of the check table; an empty alert means the local checks pass and exactly one request
// goes out.
struct CheckCase {
    const char* name;
    const char* id;
    const char* password;
    const char* alert;  // "" when the request goes out
};

class RealNameChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(RealNameChecks, RefusesIncompleteInputAndBadPasswordLengths) {
    auto c = GetParam();
    RealName r;
    // A refusal stub lets passing cases send their request without the page leaving.
    r.host.service().stub("POST", "/rest/userReal", R"({"rcd":"M0008_12","rmg":"x"})");
    r.open();
    r.fill(c.name, c.id, c.password);
    r.host.tap("完成");
    // *c.alert is false only for the empty string, which selects the branch where a request is
    // expected.
    if (*c.alert) {
        auto alert = r.host.alert();
        ASSERT_TRUE(alert) << r.host.screen();
        EXPECT_EQ(alert->title(), "提示失败");
        EXPECT_EQ(alert->message(), c.alert);
        EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"确定"});
        // Only the first failing check is shown, as a single alert, and no request is sent.
        EXPECT_EQ(Application::shared().alerts().size(), 1u);  // one check at a time
        EXPECT_EQ(r.host.service().count("/rest/userReal"), 0u);
    } else {
        EXPECT_EQ(r.host.service().count("/rest/userReal"), 1u);
    }
}

// A blank field gives the completeness message before any length check. Lengths of 7 and 21 fail,
// while 8 and 20 pass. Four emoji count 8 units and pass, three emoji plus a letter count 7 and
// fail, and eight CJK characters count 8 and pass.
INSTANTIATE_TEST_SUITE_P(
    RealName, RealNameChecks,
    ::testing::Values(CheckCase{"", "", "", "请填写完整的信息"}, CheckCase{"", kIdNumber, kPayPassword, "请填写完整的信息"},
                      CheckCase{"王小明", "", kPayPassword, "请填写完整的信息"}, CheckCase{"王小明", kIdNumber, "", "请填写完整的信息"},
                      CheckCase{"王小明", kIdNumber, "1234567", "密码字符长度8-20之间"},
                      CheckCase{"王小明", kIdNumber, "12345678", ""},
                      CheckCase{"王小明", kIdNumber, "12345678901234567890", ""},
                      CheckCase{"王小明", kIdNumber, "123456789012345678901", "密码字符长度8-20之间"},
                      // Lengths count as the platform counts text: an emoji is two units.
                      CheckCase{"王小明", kIdNumber, "😀😀😀😀", ""}, CheckCase{"王小明", kIdNumber, "😀😀😀a", "密码字符长度8-20之间"},
                      CheckCase{"王小明", kIdNumber, "密码密码密码密码", ""}));

TEST(RealName, SendsTheThreeValuesAsTypedAndKeepsTheNumberOutOfTheLog) {
    RealName r;
    r.host.service().stub("POST", "/rest/userReal", okJson());
    r.open();
    // A name of two spaces and a number padded with spaces and ending in X still pass the checks.
    // They are sent untrimmed, with the token of the logged-in session.
    r.fill("  ", " 11010119900101123X ", kPayPassword);
    r.host.tap("完成");
    auto request = r.host.service().lastRequest("/rest/userReal");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->formField("user.realName"), "  ");
    EXPECT_EQ(request->formField("user.cardId"), " 11010119900101123X ");
    EXPECT_EQ(request->formField("user.payPassword"), kPayPassword);
    EXPECT_EQ(request->formField("token"), "T0KEN-abc123");
    // Neither the identity number nor the pay password may reach the log.
    EXPECT_FALSE(r.host.logContains("11010119900101123X"));
    EXPECT_FALSE(r.host.logContains(kPayPassword));
}

TEST(RealName, SuccessStoresTheFlagOnTheAlertAndLeavesHalfASecondLater) {
    RealName r;
    r.host.service().stub("POST", "/rest/userReal", okJson());
    // With flag chongzhi and three pages below, the stack holds four controllers.
    r.open("chongzhi", 3);
    r.fill("王小明", kIdNumber, kPayPassword);
    r.host.tap("完成");
    EXPECT_FALSE(StatusOverlay::isVisible());  // the notice went with the answer
    auto alert = r.host.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "实名认证成功");
    // The flag is not written when the alert appears, only once it is answered.
    EXPECT_FALSE(r.host.defaults().has(SessionKey::RealName));

    r.host.answer("确定");
    EXPECT_EQ(r.host.defaults().string(SessionKey::RealName), "1");
    // At 0.4 s after the answer the page is still on its four-page stack. By 0.5 s exactly one
    // page has gone, leaving three, although chongzhi's back button would go to the root.
    r.host.advance(0.4);
    EXPECT_EQ(r.nav()->viewControllers().size(), 4u);
    r.host.advance(0.1);
    // One page back whatever the flag says.
    EXPECT_FALSE(r.page->navigationController());
    EXPECT_EQ(r.host.driver().topNavigation()->viewControllers().size(), 3u);
}

TEST(RealName, ARefusalShowsTheServiceMessageAndKeepsTheForm) {
    RealName r;
    r.host.service().stub("POST", "/rest/userReal", R"({"rcd":"M0008_12","rmg":"身份证号码与姓名不匹配"})");
    // The flag is set to "1" before opening so the page clears it, then to "0" afterwards; a
    // refusal must leave that "0" untouched.
    r.host.defaults().setObject("1", SessionKey::RealName);
    r.open();
    r.host.defaults().setObject("0", SessionKey::RealName);
    r.fill("王小明", kIdNumber, kPayPassword);
    r.host.tap("完成");
    auto alert = r.host.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "身份证号码与姓名不匹配");
    EXPECT_FALSE(StatusOverlay::isVisible());
    r.host.answer("确定");
    // A full second after the answer, the page is still on top with its name and number intact, so
    // no delayed pop follows a refusal.
    r.host.advance(1);
    EXPECT_EQ(r.host.top(), r.page);
    EXPECT_EQ(r.page->oneView->textField->text(), "王小明");
    EXPECT_EQ(r.page->twoView->textField->text(), kIdNumber);
    EXPECT_EQ(r.host.defaults().string(SessionKey::RealName), "0");
}

TEST(RealName, ATransportFailureIsToldAndTheFormStays) {
    RealName r;
    r.open();
    // Stopping the fake service makes the POST fail in transport instead of returning a service
    // answer.
    r.host.service().stop();
    r.fill("王小明", kIdNumber, kPayPassword);
    r.host.tap("完成");
    auto alert = r.host.alert();
    ASSERT_TRUE(alert) << r.host.screen();
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "获取数据失败,请检查您的网络");
    EXPECT_FALSE(StatusOverlay::isVisible());
    r.host.answer("确定");
    EXPECT_EQ(r.page->threeView->textField->text(), kPayPassword);
    EXPECT_FALSE(r.host.defaults().has(SessionKey::RealName));
}

TEST(RealName, TapsWhileTheRequestIsOutSendNothingMore) {
    RealName r;
    // hang holds the request open until release, so the in-flight state can be observed.
    r.host.service().hang("POST", "/rest/userReal");
    r.open();
    r.fill("王小明", kIdNumber, kPayPassword);
    // With settle false the tap returns at once, so the Info overlay is seen while the request is
    // out.
    r.host.tap("完成", {.settle = false});
    EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Info);
    EXPECT_EQ(StatusOverlay::text(), "正在提交, 请稍等");
    // Waiting until the service holds the request makes the extra taps land while it is in flight.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return r.host.service().hanging() == 1; }));
    r.host.tap("完成", {.settle = false});
    r.host.tap("完成", {.settle = false});
    r.host.service().release(FakeService::json(R"({"rcd":"M0008_12","rmg":"请稍后再试"})"));
    r.host.settle();
    EXPECT_EQ(r.host.service().count("/rest/userReal"), 1u);
    ASSERT_TRUE(r.host.alert());
    r.host.answer("确定");
    // Answered: the next tap sends again.
    r.host.service().stub("POST", "/rest/userReal", R"({"rcd":"M0008_12","rmg":"请稍后再试"})");
    r.host.tap("完成");
    EXPECT_EQ(r.host.service().count("/rest/userReal"), 2u);
}

TEST(RealName, AnAnswerAfterTheUserLeftStillAlertsButPopsNothingElse) {
    RealName r;
    r.host.service().hang("POST", "/rest/userReal");
    // With an empty flag and two pages below, the back button goes one page, leaving two.
    r.open("", 2);
    r.fill("王小明", kIdNumber, kPayPassword);
    r.host.tap("完成", {.settle = false});
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return r.host.service().hanging() == 1; }));
    auto nav = r.nav();
    // Tapping the return image pops the page before the answer arrives.
    r.host.tap("return.png", {.settle = false});  // the user went back meanwhile
    r.host.service().release(FakeService::json(okJson()));
    r.host.settle();
    ASSERT_TRUE(r.host.alert());
    EXPECT_EQ(r.host.alert()->message(), "实名认证成功");
    r.host.answer("确定");
    EXPECT_EQ(r.host.defaults().string(SessionKey::RealName), "1");
    // The alert and the flag still happen. The delayed pop half a second later takes nothing from
    // the stack the page was on, which keeps two controllers.
    r.host.advance(0.5);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

// One row of the back-button table.
struct BackCase {
    const char* flag;
    size_t below;       // plain pages under the verification page
    size_t remaining;   // pages left on the stack after the back button
};

class RealNameBack : public ::testing::TestWithParam<BackCase> {};

TEST_P(RealNameBack, ReturnsWhereTheFlagSays) {
    auto c = GetParam();
    RealName r;
    r.open(c.flag, c.below);
    auto nav = r.nav();
    // The overlay is shown first so the test can check that the back button dismisses it.
    StatusOverlay::showWithStatus("正在提交, 请稍等");
    r.host.back();
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_EQ(nav->viewControllers().size(), c.remaining) << c.flag << " over " << c.below;
}

// With bank, the page leaves together with the page under it, so four pages become two and three
// become one. With one page below, this falls back to a single step, and a page alone stays. With
// chongzhi the stack drops to its root; any other flag goes one page back.
INSTANTIATE_TEST_SUITE_P(RealName, RealNameBack,
                         ::testing::Values(BackCase{"bank", 3, 2},       // root, settings, binding: to settings
                                           BackCase{"bank", 2, 1},       // root, binding: to the root, under the binding page
                                           BackCase{"bank", 1, 1},       // no second page below: one back
                                           BackCase{"bank", 0, 1},       // alone on its stack: stays
                                           BackCase{"chongzhi", 3, 1},   // to the root
                                           BackCase{"", 3, 3},           // one back
                                           BackCase{"other", 3, 3}));

// ---- from settings through the binding page and back

TEST(RealName, TheRoadFromSettingsThroughBindingAndBack) {
    TestHost host;
    host.service().stub("GET", "/rest/userCenter", okJson(R"("realStatus":0)"));
    host.service().stub("GET", "/rest/user", okJson(R"("bankStatus":0)"));
    host.service().stub("GET", "/rest/bankTo", R"({"rcd":"M0008_11","rmg":"请先进行实名认证"})");
    host.service().stub("POST", "/rest/userReal", okJson());
    host.logIn();
    host.tab("我的钱袋");
    // Index 2 of the tab root is the purse tab's stack. Settings is pushed onto it and becomes
    // that stack's second page.
    auto nav = std::dynamic_pointer_cast<NavigationController>(host.app()->tabBarController->viewControllers()[2]);
    auto settings = make<KT_AccountCenterViewController>();
    settings->hidesBottomBarWhenPushed = true;
    nav->pushViewController(settings, true);
    host.settle();

    // The binding page's load answers M0008_11, which raises the alert. Answering it opens
    // verification with flag bank.
    host.tap("绑定认证");
    auto binding = host.top<KT_AddbankViewController>();
    ASSERT_TRUE(binding) << host.screen();
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "请先进行实名认证");
    host.answer("确定");
    auto verify = host.top<KT_RealNameController>();
    ASSERT_TRUE(verify) << host.screen();
    EXPECT_EQ(verify->Flagstr, "bank");

    // Back from verification: to settings, the second page of the purse's stack.
    host.back();
    EXPECT_EQ(host.top(), settings);

    // Again, and this time verified: back on the binding page, which loads again.
    host.tap("绑定认证");
    host.answer("确定");
    ASSERT_TRUE(host.top<KT_RealNameController>());
    // The load count is taken before verifying, so exactly one more bank load is seen when
    // verification returns to the binding page. That load is now stubbed to succeed, so no alert
    // follows.
    size_t loads = host.service().count("/rest/bankTo");
    host.service().stub("GET", "/rest/bankTo", okJson());
    host.type("你的真实姓名", "王小明");
    host.type("你的真实身份证号码", kIdNumber);
    host.type("8~20个字符", kPayPassword);
    host.tap("完成");
    host.answer("确定");
    host.advance(0.5);
    ASSERT_TRUE(host.top<KT_AddbankViewController>()) << host.screen();
    EXPECT_EQ(host.service().count("/rest/bankTo"), loads + 1);
    EXPECT_FALSE(host.alert());
    host.back();

    // Settings shows the guide once.
    EXPECT_EQ(host.top(), settings);
    // After the binding page is left, settings puts up its guide view, found on the window by its
    // tag.
    EXPECT_TRUE(host.window()->viewWithTag(KT_AccountCenterViewController::kGuideTag));
}

// With chongzhi set to "1", the binding page hands flag chongzhi to verification. Its back button
// then drops the three-page stack to the root.
TEST(RealName, TheBindingPageOpenedFromTopUpSendsVerificationBackToTheRoot) {
    RealName r;
    r.host.service().stub("GET", "/rest/bankTo", R"({"rcd":"M0008_11","rmg":"请先进行实名认证"})");
    auto root = make<ViewController>();
    auto binding = make<KT_AddbankViewController>();
    binding->setChongzhi("1");
    auto nav = make<NavigationController>();
    nav->setViewControllers({root, make<ViewController>(), binding}, false);
    r.host.showPage(nav, false);
    // Showing the binding page loads it. The refusal alert is up at once, and answering it opens
    // verification.
    r.host.answer("确定");
    auto verify = r.host.top<KT_RealNameController>();
    ASSERT_TRUE(verify);
    EXPECT_EQ(verify->Flagstr, "chongzhi");
    r.host.back();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}
