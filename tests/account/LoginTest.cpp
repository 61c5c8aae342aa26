// The login page: its checks, its request, and the three hand-offs.
#include <gtest/gtest.h>

#include "AccountTestSupport.h"
#include "account/ForgetLoginPasswordViewController.h"
#include "account/KODULoginViewController.h"
#include "account/RegisterViewController.h"
#include "app/AppDelegate.h"
#include "app/KT_MyTabBarController.h"
#include "components/StatusOverlay.h"
#include "foundation/RunLoop.h"
#include "net/SessionKeys.h"
#include "uikit/NavigationController.h"

namespace {
// Drives the login page end to end through TestHost. Each test opens the page, mostly through the
// purse tab's gate, fills the two rows and taps the login button. It then checks the form request
// recorded by the fake service, the session keys in the defaults, alerts, the status overlay and
// the window's controller tree. The hand-off tests step a simulated clock with host.advance to
// show that the page stays for half a second after a success before the root is swapped, the stack
// is dismissed or the page is popped. The refusal tests stub or hang the answer to cover other
// codes, unusable tokens, transport errors and repeated taps.
const char* const kPhone = "请输入手机号码";
// Together with kPhone, these are the texts by which host.type and host.driver find the phone and
// password rows.
const char* const kPassword = "请输入登录密码";

// The token and user id in this success body are read back from the defaults under
// SessionKey::Token and SessionKey::UserId, and the token must never appear in the log.
std::string loginAnswer() { return okJson(R"("token":"T0KEN-fresh-42","userId":"1001")"); }

// The purse tab without a session presents the login page.
std::shared_ptr<KODULoginViewController> openFromPurseGate(TestHost& host) {
    // No session is stored, so selecting this tab presents the login page; callers assert that the
    // returned pointer is non-empty before using it.
    host.tab("我的钱袋");
    return host.top<KODULoginViewController>();
}

// Fills both rows and then taps. Any /rest/login stub must already be in place, because the tap
// starts the request.
void logInAs(TestHost& host, const std::string& phone = "13800000000", const std::string& password = "abc12345") {
    host.type(kPhone, phone);
    host.type(kPassword, password);
    host.tap("登录");
}
}  // namespace

TEST(LoginPage, BuildsItsRowsAndButtonsAndClearsTheRowsEachTimeItAppears) {
    TestHost host;
    auto login = openFromPurseGate(host);
    ASSERT_TRUE(login) << host.screen();
    EXPECT_EQ(login->title(), "登录");
    EXPECT_TRUE(login->bottomView->textField->secureTextEntry);
    // Expected frame: x 16, y 15, width 375 - 32 = 343 (16 points on each side), height 48 *
    // 0.90625 = 43.5.
    EXPECT_EQ(login->topView->frame(), Rect(16, 15, 375 - 32, 48 * 0.90625));
    auto nav = login->navigationController();
    EXPECT_EQ(nav->navigationBar()->backgroundImage->name(), "Top_Article.png");
    EXPECT_EQ(nav->navigationBar()->titleColor, Color::white());
    EXPECT_TRUE(host.showing("忘记密码") && host.showing("立即注册"));

    // Back from registration: both rows are empty again.
    host.type(kPhone, "13800000000");
    // Both rows are filled first, so the empty texts after coming back prove the page clears them
    // on reappearing.
    host.type(kPassword, "secret-1");
    host.tap("立即注册");
    ASSERT_TRUE(host.top<RegisterViewController>());
    // The registration page is pushed with the tab bar hidden.
    EXPECT_TRUE(host.top()->hidesBottomBarWhenPushed);
    host.back();
    ASSERT_EQ(host.top(), login);
    EXPECT_EQ(login->topView->textField->text(), "");
    EXPECT_EQ(login->bottomView->textField->text(), "");

    host.tap("忘记密码");
    EXPECT_TRUE(host.top<ForgetLoginPasswordViewController>());
}

TEST(LoginPage, EmptyRowsAreRefusedLocallyButBlanksCount) {
    TestHost host;
    openFromPurseGate(host);
    // Select is seeded with "0" so that the later "2" proves the tap itself set it, even though
    // the request is refused before it is sent.
    host.defaults().setObject("0", SessionKey::Select);
    host.type(kPhone, "13800000000");
    host.tap("登录");
    EXPECT_EQ(alertTitle(host), "提示");
    EXPECT_EQ(alertMessage(host), "输入信息不能为空");
    EXPECT_EQ(host.alert()->buttonTitles(), std::vector<std::string>{"确定"});
    EXPECT_EQ(host.service().count("/rest/login"), 0u);
    EXPECT_EQ(host.defaults().string(SessionKey::Select), "2");  // any tap on "登录"
    host.answer("确定");

    // A phone row of blanks is not empty: the request goes, texts as typed.
    host.service().stub("POST", "/rest/login", R"({"rcd":"M0001","rmg":"用户名或密码错误"})");
    host.driver().clear(kPassword);
    // The phone row is cleared by the number it still shows rather than by its placeholder.
    host.driver().clear("13800000000");
    // Only an empty row is refused. Blanks are not trimmed, so three spaces and the padded
    // password go out exactly as typed.
    host.type(kPhone, "   ");
    host.type(kPassword, " pw ");
    host.tap("登录");
    auto sent = host.service().lastRequest("/rest/login");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->formField("username"), "   ");
    EXPECT_EQ(sent->formField("password"), " pw ");
}

TEST(LoginPage, SendsTheThreeFieldsWithoutTokenAndKeepsThePasswordOutOfTheLog) {
    TestHost host;
    // A stored device token becomes the third form field.
    host.defaults().setObject("00ab10ff", SessionKey::DeviceToken);
    host.service().stub("POST", "/rest/login", loginAnswer());
    openFromPurseGate(host);
    logInAs(host, "13800000000", "abc12345");
    auto sent = host.service().lastRequest("/rest/login");
    ASSERT_TRUE(sent);
    std::vector<std::pair<std::string, std::string>> expected = {
        {"deviceToken", "00ab10ff"}, {"password", "abc12345"}, {"username", "13800000000"}};
    // The comparison is order-sensitive, and the expected order is alphabetical by field name; no
    // token field is expected.
    EXPECT_EQ(sent->formFields, expected);
    EXPECT_FALSE(host.logContains("abc12345"));
    EXPECT_FALSE(host.logContains("T0KEN-fresh-42"));
}

TEST(LoginHandOff, FromThePurseGateANewRootShowsThePurseTabHalfASecondLater) {
    TestHost host;
    // TimeFlag is seeded so the test can show that a successful login removes it.
    host.defaults().setObject("down", SessionKey::TimeFlag);
    host.service().stub("POST", "/rest/login", loginAnswer());
    // Kept so the root swap can be checked by identity and not just by type.
    auto launchRoot = host.app()->tabBarController;
    auto login = openFromPurseGate(host);
    logInAs(host);

    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_EQ(host.defaults().string(SessionKey::Token), "T0KEN-fresh-42");
    EXPECT_EQ(host.defaults().string(SessionKey::UserId), "1001");
    EXPECT_FALSE(host.defaults().has(SessionKey::TimeFlag));
    EXPECT_EQ(host.top(), login);  // still showing, fields filled, for half a second
    EXPECT_EQ(login->topView->textField->text(), "13800000000");

    // At 0.49 s the root is unchanged; the next 0.01 s reaches the 0.5 s mark, where a new
    // KT_MyTabBarController replaces it.
    host.advance(0.49);
    EXPECT_EQ(host.window()->rootViewController(), launchRoot);
    host.advance(0.01);
    auto root = std::dynamic_pointer_cast<KT_MyTabBarController>(host.window()->rootViewController());
    ASSERT_TRUE(root);
    EXPECT_NE(root, launchRoot);
    // Index 2 is the purse tab that the gate guarded.
    EXPECT_EQ(root->selectedIndex(), 2);
    EXPECT_TRUE(root->hasDelegate());                     // the purse gate, for a later session end
    EXPECT_EQ(host.app()->tabBarController, launchRoot);  // the delegate still names the launch root
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(host.alert());
}

TEST(LoginHandOff, FromAForcedLogoutPushOnlyTheStackIsDismissed) {
    TestHost host;
    // A session must exist before the forced-logout push is delivered.
    host.logIn();
    host.tab("产品列表");
    // A push carrying an aps alert and a test member, delivered while inactive, presents the login
    // page over the product list tab with PushMessage set to "push".
    host.push(Value::object({{"aps", Value::object({{"alert", "您的账号在别处登录"}})}, {"test", "tc"}}),
              ApplicationState::Inactive);
    auto login = host.top<KODULoginViewController>();
    ASSERT_TRUE(login) << host.screen();
    EXPECT_EQ(login->PushMessage, "push");
    host.service().stub("POST", "/rest/login", loginAnswer());
    logInAs(host);
    host.advance(0.5);
    // In this path the launch tab controller stays the window root; only the presented stack is
    // dismissed.
    auto root = host.app()->tabBarController;
    EXPECT_EQ(host.window()->rootViewController(), root);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_EQ(root->selectedIndex(), 1);  // whatever tab was showing

    // And its back button dismisses the stack too.
    host.push(Value::object({{"aps", Value::object({{"alert", "下线"}})}, {"test", "tc"}}), ApplicationState::Inactive);
    ASSERT_TRUE(host.top<KODULoginViewController>());
    host.back();
    EXPECT_FALSE(root->presentedViewController());
}

TEST(LoginHandOff, FromTheProductDetailThePageOnlyDismissesItselfAndTheOpenerShowsAgain) {
    TestHost host;
    // OpenerPage counts its appearances, which lets the test see the single reappearance after the
    // dismissal.
    auto detail = make<OpenerPage>();
    host.showPage(detail);
    auto login = make<KODULoginViewController>();
    // The page is given a markString and presented in its own navigation controller over the
    // opener. In this setup a success dismisses only that controller.
    login->setMarkString("markString");
    auto nav = NavigationController::withRoot(login);
    detail->navigationController()->presentViewController(nav, true);
    host.settle();
    // Recorded after settling, so the +1 below counts only the reappearance caused by the
    // dismissal.
    int shownBefore = detail->appearances;
    auto root = host.window()->rootViewController();

    host.service().stub("POST", "/rest/login", loginAnswer());
    logInAs(host);
    host.advance(0.5);
    EXPECT_EQ(host.window()->rootViewController(), root);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_EQ(host.top(), detail);
    EXPECT_EQ(detail->appearances, shownBefore + 1);  // where the detail refreshes its button
    EXPECT_EQ(host.defaults().string(SessionKey::Token), "T0KEN-fresh-42");
}

TEST(LoginHandOff, PushedOntoTheStackOfTheTabTheBackButtonPopsAndTheBarLookIsRestored) {
    TestHost host;
    auto nav = std::dynamic_pointer_cast<NavigationController>(host.app()->tabBarController->viewControllers()[0]);
    auto bar = nav->navigationBar();
    // The tab's own bar image is saved so the test can show it is restored after each pop.
    auto before = bar->backgroundImage;
    auto login = make<KODULoginViewController>();
    // Pushed the way the registration page is, with the tab bar hidden.
    login->hidesBottomBarWhenPushed = true;
    nav->pushViewController(login, true);
    host.settle();
    // While the page is shown it sets its own bar image on the shared navigation bar.
    EXPECT_EQ(bar->backgroundImage->name(), "Top_Article.png");
    host.back();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(bar->backgroundImage, before);

    nav->pushViewController(make<KODULoginViewController>(), true);
    host.settle();
    // An interactive swipe pops the page and restores the bar just as the back button does.
    EXPECT_TRUE(host.swipeBack());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(bar->backgroundImage, before);

    // Presented (the gate), the back button ends the presentation.
    auto gateLogin = openFromPurseGate(host);
    ASSERT_TRUE(gateLogin);
    host.back();
    EXPECT_FALSE(host.app()->tabBarController->presentedViewController());
}

TEST(LoginRefusal, AnyOtherCodeShowsItsMessageAndStoresNothing) {
    TestHost host;
    host.service().stub("POST", "/rest/login", R"({"rcd":"M0001","rmg":"用户名或密码错误"})");
    openFromPurseGate(host);
    logInAs(host, "13800000000", "wrong-pw");
    EXPECT_EQ(alertTitle(host), "提示");
    EXPECT_EQ(alertMessage(host), "用户名或密码错误");
    // A server refusal offers two buttons, while the local empty-row check offers only one.
    EXPECT_EQ(host.alert()->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    EXPECT_FALSE(host.defaults().has(SessionKey::Token));
    EXPECT_FALSE(StatusOverlay::isVisible());
    host.answer("确定");
    auto login = host.top<KODULoginViewController>();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->topView->textField->text(), "13800000000");  // kept as typed
    // Advancing a full second shows that no delayed hand-off was scheduled after the refusal.
    host.advance(1);
    EXPECT_EQ(host.top(), login);
}

TEST(LoginRefusal, SuccessWithoutAUsableTokenIsARefusal) {
    struct Case { const char* name; const char* members; };
    // Each body carries the success code but a token that is missing, null, empty or an object.
    // Each one must end as a refusal with the generic message, and nothing may be stored.
    for (auto c : {Case{"missing", R"("userId":"1001","rmg":"登录成功")"}, Case{"null", R"("token":null,"userId":"1001")"},
                   Case{"empty", R"("token":"","userId":"1001")"}, Case{"object", R"("token":{},"userId":"1001")"}}) {
        SCOPED_TRACE(c.name);
        TestHost host;
        // The case's members are spliced in after rcd to build one JSON object.
        host.service().stub("POST", "/rest/login", std::string(R"({"rcd":"R0001",)") + c.members + "}");
        openFromPurseGate(host);
        logInAs(host);
        EXPECT_EQ(alertTitle(host), "提示");
        EXPECT_EQ(alertMessage(host), "登录失败,请稍后再试");  // never the service's "登录成功"
        EXPECT_FALSE(host.defaults().has(SessionKey::Token));
        EXPECT_FALSE(host.defaults().has(SessionKey::UserId));
        host.answer("取消");
        host.advance(1);
        EXPECT_TRUE(host.top<KODULoginViewController>());  // no hand-off
    }
}

TEST(LoginRefusal, ATransportFailureRemovesTheSpinnerAndSaysSo) {
    TestHost host;
    // A 502 with a plain-text body stands for a transport failure, not a service refusal.
    host.service().stubRaw("POST", "/rest/login", 502, "text/plain", "bad gateway");
    openFromPurseGate(host);
    logInAs(host);
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_EQ(alertTitle(host), "提示");
    EXPECT_EQ(alertMessage(host), "获取数据失败,请检查您的网络");
    host.answer("确定");
    EXPECT_TRUE(host.top<KODULoginViewController>());
    EXPECT_FALSE(host.defaults().has(SessionKey::Token));
    // Select is set to "2" even when the request fails.
    EXPECT_EQ(host.defaults().string(SessionKey::Select), "2");
}

TEST(LoginRefusal, TapsWhileALoginIsOutOrHandedOffStartNoSecondSession) {
    TestHost host;
    // The request is held unanswered until release, which keeps the login outstanding.
    host.service().hang("POST", "/rest/login");
    auto login = openFromPurseGate(host);
    ASSERT_TRUE(login);
    host.type(kPhone, "13800000000");
    host.type(kPassword, "abc12345");
    // With settle off, the overlay can be checked while the request is still out.
    host.tap("登录", {.settle = false});
    EXPECT_EQ(StatusOverlay::text(), "正在登录请稍后");
    host.tap("登录", {.settle = false});
    // Waits for the hung service to hold the first request before the third tap, so that a second
    // send could not be missed.
    ASSERT_TRUE(waitUntilHeld(host, 1));
    host.tap("登录", {.settle = false});
    // Gives any extra request 0.2 s to be sent before counting.
    RunLoop::main().runOnce(0.2);
    EXPECT_EQ(host.service().count("/rest/login"), 1u);
    EXPECT_TRUE(StatusOverlay::isVisible());

    // Answered: during the half second before the hand-off a tap sends nothing either
    // (a second login would be answered at once, and counted).
    auto launchRoot = host.window()->rootViewController();
    // Answers the held request with a success, which starts the half-second hand-off.
    host.service().release(FakeService::json(loginAnswer()));
    host.settle();
    EXPECT_FALSE(StatusOverlay::isVisible());
    ASSERT_EQ(host.top(), login);
    host.service().stub("POST", "/rest/login", loginAnswer());
    host.tap("登录");
    EXPECT_EQ(host.service().count("/rest/login"), 1u);
    host.advance(0.5);
    auto root = host.window()->rootViewController();
    EXPECT_NE(root, launchRoot);  // one hand-off: a fresh root on the purse tab
    // A further second brings no second root swap.
    host.advance(1);
    EXPECT_EQ(host.window()->rootViewController(), root);
}
