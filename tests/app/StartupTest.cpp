// Start-up, the tab shell, the purse gate, the swipe rule and push routing.
#include <gtest/gtest.h>

#include <set>

#include "TestHost.h"
#include "account/KODULoginViewController.h"
#include "account/KT_AccountCenterViewController.h"
#include "app/AppDelegate.h"
#include "app/GTN_CustomNavController.h"
#include "foundation/Settings.h"
#include "app/KT_MyTabBarController.h"
#include "net/SessionKeys.h"
#include "services/AnalyticsClient.h"
#include "services/PushClient.h"
#include "services/ShareClient.h"
#include "ui/LoadLog.h"
#include "ui/Session.h"
#include "uikit/NavigationController.h"
#include "wallet/KT_HuiKuanController.h"
#include "wallet/KT_TixianRecordController.h"

namespace {
// Returns options with launch off, so a test can seed defaults, stubs and settings before calling
// host.launch(), which then runs the start-up sequence over that state.
TestHost::Options unlaunched() {
    TestHost::Options o;
    o.launch = false;
    return o;
}

// Puts the text under aps.alert and the kind under the "test" key. An empty kind leaves the "test"
// key out, which is how the tests model a push with no kind.
Value pushPayload(const std::string& kind, const std::string& text = "您有一笔新消息") {
    Value p = Value::object({{"aps", Value::object({{"alert", text}})}});
    if (!kind.empty()) p.set("test", kind);
    return p;
}

// Looks one level only: what the window's root presents directly. It returns that navigation
// controller's first page, or null when nothing is presented or the presented page is not a
// navigation controller. Deeper presentations need topPresented.
std::shared_ptr<ViewController> presentedRoot(TestHost& host) {
    auto root = host.window()->rootViewController();
    auto nav = std::dynamic_pointer_cast<NavigationController>(root->presentedViewController());
    return nav ? nav->viewControllers().front() : nullptr;
}
}  // namespace

TEST(Startup, FirstLaunchReportsOnceWithExactlyItsThreeFields) {
    TestHost host(unlaunched());
    host.service().stub("POST", "/rest/firstStarting", okJson());
    // The token is seeded before launch so the test can check both that the report leaves it out
    // and that the log never prints it.
    host.defaults().setObject("T0KEN-abc123", SessionKey::Token);
    host.launch();

    EXPECT_EQ(host.defaults().string(SessionKey::IsFirst), "YES");
    auto reports = host.service().requests("POST", "/rest/firstStarting");
    ASSERT_EQ(reports.size(), 1u);
    // The fields are compared as an ordered vector, so a reordered, renamed or extra field fails.
    // deviceToken is empty because no device token has been delivered yet at this point.
    std::vector<std::pair<std::string, std::string>> expected = {{"appType", "0"}, {"deviceToken", ""}, {"placeName", ""}};
    EXPECT_EQ(reports[0].formFields, expected);  // no "token" although one is stored
    // The launch logs that a token is there, never the token.
    EXPECT_FALSE(host.logContains("T0KEN-abc123"));
    EXPECT_TRUE(host.logContains("session: a token is stored"));
}

// The load log hears of every request the app sends to the service: the
// first-start report, the pages' loads and probes, the logout.
TEST(Startup, TheLoadLogHearsOfEveryRequest) {
    TestHost host(unlaunched());
    std::multiset<std::string> noted;
    const std::string base = host.serviceBase();
    // Maps each absolute URL back to the form the fake service records and drops the query. For
    // example, base + "/userCenter?token=x" becomes "/rest/userCenter". A multiset is used so two
    // requests to one path need two notes.
    LoadLog::setWatcher([&](const ViewController*, const std::string& url, LoadLog::Kind) {
        std::string path = url.rfind(base, 0) == 0 ? "/rest" + url.substr(base.size()) : url;
        noted.insert(path.substr(0, path.find('?')));
    });
    host.defaults().setObject("T0KEN-abc123", SessionKey::Token);
    // Every GET under /rest/ gets an ok answer so the tabs' loads succeed. userCenter is given its
    // own answer carrying realStatus 1.
    host.service().stubPrefix("GET", "/rest/", okJson());
    host.service().stub("GET", "/rest/userCenter", okJson(R"("realStatus":1)"));
    host.launch();
    host.tab("更多");
    host.tap("退出登录");
    host.answer("确定");
    host.settle();
    // The watcher captures the local multiset by reference, so it must be cleared before the test
    // returns. Otherwise a later request would write through a dangling reference.
    LoadLog::setWatcher(nullptr);
    EXPECT_EQ(host.service().count("/rest/firstStarting"), 1u);
    EXPECT_EQ(host.service().count("/rest/logout"), 1u);
    // Each recorded /rest/ request consumes one matching note. A request with no note left is
    // reported with its method and path.
    for (auto& request : host.service().requests()) {
        if (request.path.rfind("/rest/", 0) != 0) continue;  // pictures
        auto at = noted.find(request.path);
        if (at == noted.end()) ADD_FAILURE() << request.method << " " << request.path << " went around the load log";
        else noted.erase(at);
    }
}

TEST(Startup, LaterLaunchesSendNoReportEvenAfterAFailedOne) {
    TestHost host(unlaunched());
    // The report is answered with a 500 and a non-JSON body, so the first launch's report fails.
    host.service().stubRaw("POST", "/rest/firstStarting", 500, "text/plain", "down");
    host.launch();
    EXPECT_EQ(host.service().count("/rest/firstStarting"), 1u);
    // A second launch on the same host keeps its defaults. The count staying at 1 shows the
    // first-launch mark holds even though the report failed.
    host.launch();
    EXPECT_EQ(host.service().count("/rest/firstStarting"), 1u);
}

TEST(Startup, LaunchSetsUpShellAndOutsideServicesInOrder) {
    TestHost host(unlaunched());
    // TimeFlag and Select are seeded so their reset by launch is visible: Select ends as "0" and
    // TimeFlag is removed.
    host.defaults().setObject("down", SessionKey::TimeFlag);
    host.defaults().setObject("王", SessionKey::Select);
    // The secret is set only through Settings. The test checks it reaches the share client intact
    // and is never written to the log.
    Settings::set("share.wechat.secret", "0123456789abcdef0123456789abcdef");
    host.launch();

    auto& app = Application::shared();
    EXPECT_EQ(app.statusBarStyle, StatusBarStyle::LightContent);
    auto tabs = std::dynamic_pointer_cast<KT_MyTabBarController>(host.window()->rootViewController());
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs, host.app()->tabBarController);
    EXPECT_TRUE(tabs->hasDelegate());
    std::vector<std::string> titles;
    for (auto& t : tabs->viewControllers()) {
        titles.push_back(t->tabBarItem().title);
        EXPECT_TRUE(t->tabBarItem().image->renderedOriginal());
        EXPECT_TRUE(std::dynamic_pointer_cast<GTN_CustomNavController>(t));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"首页", "产品列表", "我的钱袋", "更多"}));
    EXPECT_EQ(tabs->viewControllers()[2]->tabBarItem().selectedImage->name(), "my_account.png");
    EXPECT_EQ(tabs->tabBar()->tintColor(), Color::rgb(253, 124, 26));
    EXPECT_EQ(host.window()->backgroundColor(), Color::white());
    EXPECT_EQ(host.defaults().string(SessionKey::Select), "0");
    EXPECT_FALSE(host.defaults().has(SessionKey::TimeFlag));

    auto& share = ShareClient::shared();
    // Only the sizes of these keys and ids are pinned, not their values.
    EXPECT_EQ(share.appKey.size(), 24u);
    EXPECT_EQ(share.wechat.secret, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(share.wechat.url, "127.0.0.1");
    EXPECT_EQ(share.qq.appId.size(), 10u);
    EXPECT_FALSE(host.logContains("0123456789abcdef0123456789abcdef"));

    auto& push = PushClient::shared();
    EXPECT_EQ(push.appKey, share.appKey);
    EXPECT_TRUE(push.launchOptions.isAbsent());
    ASSERT_EQ(push.registeredSettings.size(), 1u);
    auto& category = push.registeredSettings[0].categories.at(0);
    EXPECT_EQ(category.identifier, "category1");
    ASSERT_EQ(category.actions.size(), 2u);
    EXPECT_EQ(category.actions[0].title, "Accept");
    EXPECT_TRUE(category.actions[0].foreground);
    EXPECT_EQ(category.actions[1].identifier, "action2_identifier");
    EXPECT_TRUE(category.actions[1].destructive && category.actions[1].authenticationRequired && !category.actions[1].foreground);
    // The exact count is pinned, so adding or dropping one of the push client's log-enabling calls
    // fails here.
    EXPECT_EQ(push.logEnabledCalls, 2);
    EXPECT_EQ(AnalyticsClient::shared().config.appKey, share.appKey);
    EXPECT_EQ(AnalyticsClient::shared().config.channelId, "");
    EXPECT_EQ(CrashReporter::shared().appId.size(), 9u);
}

TEST(Startup, OlderSystemsRegisterTheLegacyTypes) {
    TestHost::Options o;
    // Default options launch the host. With this system version, push uses type registration
    // instead of settings, and the registered types are compared as an exact vector.
    o.systemVersion = "7.1";
    TestHost host(o);
    EXPECT_TRUE(PushClient::shared().registeredSettings.empty());
    EXPECT_EQ(PushClient::shared().registeredTypes, std::vector<unsigned>{7});
}

TEST(Startup, DeviceTokenIsStoredAsLowerCaseHexOfItsBytes) {
    TestHost host;
    // The explicit length 4 is needed because the first byte is NUL; built from the literal alone,
    // the string would be empty. Each byte becomes two lower-case hex digits: 00, ab, 10, ff give
    // "00ab10ff", keeping the leading zero.
    host.deliverDeviceToken(std::string("\x00\xAB\x10\xff", 4));
    EXPECT_EQ(host.defaults().string(SessionKey::DeviceToken), "00ab10ff");
    EXPECT_EQ(PushClient::shared().deviceTokens.size(), 1u);
}

TEST(Startup, OnlyTheShareChannelsReturnURLsAreHandled) {
    TestHost host;
    auto wechat = ShareClient::shared().wechat.appId;
    // openURL reports handled for the WeChat app id scheme and for "tencent" followed by the QQ
    // app id. Any other URL, such as plain https, is not handled.
    EXPECT_TRUE(host.openURL(wechat + "://oauth?code=1"));
    EXPECT_TRUE(host.openURL("tencent" + ShareClient::shared().qq.appId + "://qzapp"));
    EXPECT_FALSE(host.openURL("https://example.com/"));
}

TEST(PurseGate, EmptyOrMissingTokenPresentsLoginAndKeepsTheTab) {
    // "<missing>" is a sentinel meaning the token key is never written. "" writes an empty token.
    // Each case gets a fresh host, and both must leave tab 0 selected with the login page
    // presented over the bar.
    for (std::string token : {std::string("<missing>"), std::string("")}) {
        TestHost host(unlaunched());
        if (token != "<missing>") host.defaults().setObject(token, SessionKey::Token);
        host.launch();
        host.tab("我的钱袋");
        auto tabs = host.app()->tabBarController;
        EXPECT_EQ(tabs->selectedIndex(), 0);
        auto presented = std::dynamic_pointer_cast<NavigationController>(tabs->presentedViewController());
        ASSERT_TRUE(presented) << host.screen();
        EXPECT_TRUE(std::dynamic_pointer_cast<KODULoginViewController>(presented->viewControllers().front()));
        EXPECT_EQ(presented->lastTransitionStyle(), ModalTransitionStyle::CoverVertical);
    }
}

// A tab asked for while a page or the home page's notice lies over the bar: the
// driver names what covers it instead of saying there is no tab bar.
TEST(PurseGate, ATabUnderAPresentedPageNamesWhatCoversIt) {
    TestHost host;
    host.tab("我的钱袋");
    // The lambda is generic, so it takes either a tab title or an index such as 3L. It returns the
    // driver's error text, or "" when the selection went through.
    auto tryTab = [&](auto which) -> std::string {
        try {
            host.tab(which);
        } catch (const DriverError& e) {
            return e.what();
        }
        return "";
    };
    // Both the title and the index must fail with the same message, checked as a prefix with
    // rfind(..., 0) == 0.
    for (std::string why : {tryTab("更多"), tryTab(3L)})
        EXPECT_EQ(why.rfind("cannot select a tab: KODULoginViewController \"登录\" covers the screen", 0), 0u) << why;
    // Going back dismisses the login page, after which the more tab (index 3) can be selected.
    host.back();
    host.tab("更多");
    EXPECT_EQ(host.app()->tabBarController->selectedIndex(), 3);
    EXPECT_EQ(tryTab("没有这个").rfind("no tab \"没有这个\" on screen", 0), 0u);
}

// The roots of the purse and the more tab carry a left item of no size: no back
// button a finger could reach, and the driver says so.
TEST(PurseGate, BackOnTheRootsOfThePurseAndTheMoreTabFindsNoButton) {
    TestHost host;
    // Logged in, the purse tab opens instead of presenting the login page, so back is tried on the
    // tab's own root page.
    host.logIn();
    for (const char* tab : {"我的钱袋", "更多"}) {
        host.tab(tab);
        try {
            // back is expected to throw. If it returns normally, ADD_FAILURE records it without
            // stopping the loop.
            host.back();
            ADD_FAILURE() << tab << ": back acted";
        } catch (const DriverError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("the page on screen has no back button", 0), 0u) << e.what();
        }
    }
}

TEST(PurseGate, OtherTabsAndALoggedInPurseOpenAtOnce) {
    TestHost host;
    // The product list opens with nobody logged in; only the purse tab is gated.
    host.tab("产品列表");
    EXPECT_EQ(host.app()->tabBarController->selectedIndex(), 1);
    host.logIn();
    host.tab("我的钱袋");
    EXPECT_EQ(host.app()->tabBarController->selectedIndex(), 2);
    EXPECT_FALSE(host.app()->tabBarController->presentedViewController());
}

TEST(SwipeBack, ActsOnPushedPagesOnly) {
    TestHost host;
    auto nav = std::dynamic_pointer_cast<NavigationController>(host.app()->tabBarController->viewControllers()[0]);
    // On a root page swipeBack does nothing and reports false.
    EXPECT_FALSE(host.swipeBack());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    nav->pushViewController(make<ViewController>(), true);
    // settle lets the push finish before swiping. The stack then grows to two and the swipe brings
    // it back to one.
    host.settle();
    EXPECT_TRUE(host.swipeBack());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

struct PushCase {
    const char* kind;
    const char* title;
    // This field picks the branch in the routing test: a non-empty title means a record list, an
    // empty one means the repayment page or, for "tc", the login page.
    const char* recordTitle;  // for the record lists; "" otherwise
};

class PushRouting : public ::testing::TestWithParam<PushCase> {};

TEST_P(PushRouting, ActiveAppAsksThenOpensThePageOfTheKind) {
    auto c = GetParam();
    TestHost host;
    host.logIn();
    // The badge is set first so its reset to 0 on receipt can be seen.
    Application::shared().applicationIconBadgeNumber = 3;
    host.push(pushPayload(c.kind, "提醒内容"));
    auto alert = host.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), c.title);
    EXPECT_EQ(alert->message(), "提醒内容");
    EXPECT_EQ(Application::shared().applicationIconBadgeNumber, 0);
    // "tc" is the forced logout. Its alert has only the view button, and the token is gone before
    // the alert is answered.
    bool logout = std::string(c.kind) == "tc";
    std::vector<std::string> buttons = logout ? std::vector<std::string>{"查看"} : std::vector<std::string>{"取消", "查看"};
    EXPECT_EQ(alert->buttonTitles(), buttons);
    EXPECT_EQ(host.defaults().has(SessionKey::Token), !logout);  // a forced logout ends the session at once
    host.answer("查看");
    auto page = presentedRoot(host);
    ASSERT_TRUE(page) << host.screen();
    EXPECT_EQ(host.defaults().string(SessionKey::Push), "push");
    if (logout) {
        EXPECT_EQ(std::dynamic_pointer_cast<KODULoginViewController>(page)->PushMessage, "push");
    } else if (*c.recordTitle) {
        auto list = std::dynamic_pointer_cast<KT_TixianRecordController>(page);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->title(), c.recordTitle);
        EXPECT_EQ(list->PushMessage, "push");
    } else {
        EXPECT_EQ(std::dynamic_pointer_cast<KT_HuiKuanController>(page)->PushMessage, "push");
    }
}

// Each scope builds its own host, so the page opened in the inactive case cannot leak into the
// background case.
TEST_P(PushRouting, InactiveAppOpensAtOnceAndBackgroundOpensNothing) {
    auto c = GetParam();
    {
        TestHost host;
        host.logIn();
        host.push(pushPayload(c.kind), ApplicationState::Inactive);
        EXPECT_FALSE(host.alert());
        EXPECT_TRUE(presentedRoot(host)) << host.screen();
        EXPECT_EQ(host.defaults().has(SessionKey::Token), std::string(c.kind) != "tc");
    }
    {
        TestHost host;
        host.logIn();
        Application::shared().applicationIconBadgeNumber = 5;
        // In the background nothing is shown and nothing is presented, but the badge is cleared
        // and a "tc" push still ends the session.
        host.push(pushPayload(c.kind), ApplicationState::Background);
        EXPECT_FALSE(host.alert());
        EXPECT_FALSE(presentedRoot(host));
        EXPECT_EQ(Application::shared().applicationIconBadgeNumber, 0);
        EXPECT_EQ(host.defaults().has(SessionKey::Token), std::string(c.kind) != "tc");
    }
}

TEST_P(PushRouting, LaunchPushIsRoutedWithoutAlert) {
    auto c = GetParam();
    TestHost::Options o;
    o.token = "T0KEN-abc123";
    // The payload is passed under "remoteNotification" in the launch options, with o.token set so
    // the host starts logged in.
    o.launchOptions = Value::object({{"remoteNotification", pushPayload(c.kind)}});
    TestHost host(o);
    EXPECT_FALSE(host.alert());
    EXPECT_TRUE(presentedRoot(host)) << host.screen();
    EXPECT_EQ(host.defaults().string(SessionKey::Push), "push");
    EXPECT_EQ(host.defaults().has(SessionKey::Token), std::string(c.kind) != "tc");
}

// Four kinds are covered. "hk" and "tc" have an empty record title, so they take the non-list
// branches.
INSTANTIATE_TEST_SUITE_P(Kinds, PushRouting,
                         ::testing::Values(PushCase{"yhcz", "充值提醒", "充值记录"}, PushCase{"yhtx", "提现通知", "提现记录"},
                                           PushCase{"hk", "还款提醒", ""}, PushCase{"tc", "下线通知", ""}));

TEST(PushRoutingFaults, CancelOpensNothingAndTheRecordListDismissesOnBack) {
    TestHost host;
    host.logIn();
    auto root = host.window()->rootViewController();
    host.push(pushPayload("yhtx"));
    host.answer("取消");
    EXPECT_FALSE(presentedRoot(host));

    // Opened by a push, the record list's back button takes the whole presentation away.
    host.push(pushPayload("yhtx"));
    host.answer("查看");
    // The same "yhtx" kind pushed again after a cancel still opens its list. Cancelling left
    // nothing behind that blocks it.
    auto list = std::dynamic_pointer_cast<KT_TixianRecordController>(presentedRoot(host));
    ASSERT_TRUE(list) << host.screen();
    EXPECT_EQ(list->title(), "提现记录");
    host.back();
    // Going back from the list removes the whole presented stack, not just the list, and leaves
    // the tab bar as the root.
    EXPECT_FALSE(root->presentedViewController()) << host.screen();
    EXPECT_EQ(host.window()->rootViewController(), root);
    EXPECT_NE(host.top(), list);
}

TEST(PushRoutingFaults, EachAlertOpensThePageOfItsOwnKind) {
    TestHost host;
    host.logIn();
    host.push(pushPayload("yhcz"));
    host.push(pushPayload("hk"));
    // Both alerts stay pending. Routing must not use only the latest push's kind.
    ASSERT_EQ(Application::shared().alerts().size(), 2u);
    // Answer the older alert first: it still opens the top-up records.
    auto older = Application::shared().alerts().front();
    // Button index 1 is "查看" in the two-button order {"取消", "查看"}.
    older->dismissWithClickedButtonIndex(1);
    host.settle();
    auto list = std::dynamic_pointer_cast<KT_TixianRecordController>(presentedRoot(host));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "充值记录");
}

TEST(PushRoutingFaults, UnknownOrMissingKindChangesNothing) {
    TestHost host;
    // A cancelled "yhcz" push leaves its title in the app's str. It must survive the unknown and
    // missing kinds that follow.
    host.push(pushPayload("yhcz"));
    host.answer("取消");
    for (auto kind : {"zz", ""}) {
        host.push(pushPayload(kind), ApplicationState::Active);
        EXPECT_FALSE(host.alert());
        host.push(pushPayload(kind), ApplicationState::Inactive);
        EXPECT_FALSE(presentedRoot(host));
    }
    EXPECT_EQ(host.app()->str, "充值提醒");
}

// The page a push opens goes over whatever is presented already.
static std::shared_ptr<ViewController> topPresented(TestHost& host) {
    // Unlike presentedRoot, this walks the presented chain to its end. It returns that
    // controller's root page when it is a navigation controller, otherwise the controller itself.
    std::shared_ptr<ViewController> top = host.window()->rootViewController();
    while (top->presentedViewController()) top = top->presentedViewController();
    auto nav = std::dynamic_pointer_cast<NavigationController>(top);
    return nav ? nav->viewControllers().front() : top;
}

TEST(PushRoutingFaults, APushWhileTheLoginPageIsUpOpensOverIt) {
    TestHost host;
    host.logIn();
    // The login page is raised while logged in, so the push's page must go over it rather than
    // fail to present.
    Session::presentLogin(Session::LoginHandOff::Opener);
    host.settle();
    auto first = host.app()->tabBarController->presentedViewController();
    ASSERT_TRUE(first);
    host.push(pushPayload("yhtx"), ApplicationState::Inactive);
    host.settle();
    // The tab bar still presents the same login stack; the records page sits above it.
    EXPECT_EQ(host.app()->tabBarController->presentedViewController(), first);
    auto records = std::dynamic_pointer_cast<KT_TixianRecordController>(topPresented(host));
    ASSERT_TRUE(records) << host.screen();
    EXPECT_EQ(records->PushMessage, "push");
    EXPECT_FALSE(host.logContains("already presenting"));
    // Its back button dismisses its own stack: the login page shows again.
    host.back();
    // Going back dismisses only the records stack, and the login page's root is on top again.
    EXPECT_EQ(topPresented(host), std::dynamic_pointer_cast<NavigationController>(first)->viewControllers().front());
}

// With nobody logged in, the login page up (the purse gate's) is the one the
// push's page waits for: the page opens once the member logged in there.
TEST(PushRoutingFaults, APushWithNobodyLoggedInWaitsForTheLoginPageUp) {
    TestHost host;
    host.tab("我的钱袋");
    auto first = host.app()->tabBarController->presentedViewController();
    ASSERT_TRUE(first);
    // With nobody logged in, the push presents nothing yet and sends no cashList request.
    host.push(pushPayload("yhtx"), ApplicationState::Inactive);
    host.settle();
    EXPECT_FALSE(first->presentedViewController()) << host.screen();
    EXPECT_EQ(host.service().count("/rest/cashList"), 0u);
    host.service().stub("POST", "/rest/login", R"({"rcd":"R0001","rmg":"成功","token":"T0KEN-fresh","userId":"1001"})");
    host.type("请输入手机号码", "13800000000");
    host.type("请输入登录密码", "abc12345");
    host.tap("登录");
    // Virtual time is advanced so the login's follow-up work runs before the top page is
    // inspected.
    host.advance(0.6);
    host.settle();
    auto records = std::dynamic_pointer_cast<KT_TixianRecordController>(topPresented(host));
    ASSERT_TRUE(records) << host.screen();
    EXPECT_EQ(records->title(), "提现记录");
    // The records page loads with the token from the login answer, not an older one.
    EXPECT_EQ(host.service().lastRequest("/rest/cashList")->queryField("token"), "T0KEN-fresh");
}

// "Logged out elsewhere" while a login page is up already: the session ends and
// that page stays the only one, so that logging in there leaves no login page behind.
TEST(PushRoutingFaults, ALogoutPushWhileALoginPageIsUpAddsNoSecond) {
    for (auto state : {ApplicationState::Active, ApplicationState::Inactive}) {
        TestHost host;
        host.tab("我的钱袋");
        auto first = host.app()->tabBarController->presentedViewController();
        ASSERT_TRUE(first);
        // A token is stored after the login page is up, so the "tc" push has a session to end.
        host.defaults().setObject("stale-token", SessionKey::Token);
        host.push(pushPayload("tc"), state);
        // Only the active state shows an alert that needs an answer; the inactive state routes at
        // once.
        if (state == ApplicationState::Active) host.answer("查看");
        host.settle();
        EXPECT_FALSE(host.defaults().has(SessionKey::Token));  // the session ended
        EXPECT_FALSE(first->presentedViewController()) << host.screen();
        // Logging in on it ends on the purse, with no login page left.
        host.service().stub("POST", "/rest/login", R"({"rcd":"R0001","rmg":"成功","token":"T0KEN-fresh","userId":"1001"})");
        host.type("请输入手机号码", "13800000000");
        host.type("请输入登录密码", "abc12345");
        host.tap("登录");
        // After login succeeds on the one login page, nothing is left presented over the root.
        host.advance(1);
        EXPECT_TRUE(host.defaults().has(SessionKey::Token));
        EXPECT_FALSE(host.window()->rootViewController()->presentedViewController()) << host.screen();
    }
}

// "Logged out elsewhere" ends the session as a logout does: no page of it stays
// on the purse tab, whose own check asks for a login when it shows again.
TEST(PushRoutingFaults, ALogoutPushLeavesThePurseTabAtItsRoot) {
    TestHost host;
    host.logIn();
    // Stubs the account page's user load so the account center can be pushed onto the purse tab.
    host.service().stub("GET", "/rest/user", R"({"rcd":"R0001","rmg":"成功","bankStatus":1})");
    host.tab("我的钱袋");
    auto purseNav = std::dynamic_pointer_cast<NavigationController>(host.app()->tabBarController->viewControllers()[2]);
    ASSERT_TRUE(purseNav);
    purseNav->pushViewController(make<KT_AccountCenterViewController>(), true);
    host.settle();
    // Switching to tab 0 leaves the purse tab's pushed page in place, so the logout must clear it
    // there.
    host.tab(0L);
    host.push(pushPayload("tc"), ApplicationState::Inactive);
    host.settle();
    EXPECT_FALSE(host.defaults().has(SessionKey::Token));
    EXPECT_EQ(purseNav->viewControllers().size(), 1u);
    ASSERT_TRUE(std::dynamic_pointer_cast<KODULoginViewController>(topPresented(host))) << host.screen();
    // The purse root's own check now sees an ended session and presents the login page again.
    host.service().stub("GET", "/rest/userCenter", R"({"rcd":"U0000","rmg":"登录已失效"})");
    host.back();  // the login page's own back button
    host.tab("我的钱袋");
    EXPECT_TRUE(std::dynamic_pointer_cast<KODULoginViewController>(topPresented(host))) << host.screen();
    // The account settings page pushed earlier must not come back.
    EXPECT_FALSE(host.showing("账户设置"));
}

TEST(PushRoutingFaults, TwoPushesAnsweredInTurnEachOpenTheirPage) {
    TestHost host;
    host.logIn();
    host.push(pushPayload("yhcz"));
    host.answer("查看");
    auto records = std::dynamic_pointer_cast<KT_TixianRecordController>(topPresented(host));
    ASSERT_TRUE(records) << host.screen();
    host.push(pushPayload("hk"));
    host.answer("查看");
    ASSERT_TRUE(std::dynamic_pointer_cast<KT_HuiKuanController>(topPresented(host))) << host.screen();
    // The second push's stack is presented from the first records page's navigation controller,
    // stacking rather than replacing.
    EXPECT_EQ(records->navigationController()->presentedViewController(), topPresented(host)->navigationController());
    EXPECT_FALSE(host.logContains("already presenting"));
}

TEST(PushRoutingFaults, PayloadWithoutAlertTextGivesAnAlertWithoutMessage) {
    TestHost host;
    // The payload has no aps key at all. The alert still appears, with an empty message.
    host.push(Value::object({{"test", "hk"}}));
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "");
}
