// Account settings: the rows and where they lead, the one-time real-name guide,
// and logout (confirmed first, and always possible).
#include <gtest/gtest.h>

#include "TestHost.h"
#include "account/KODULoginViewController.h"
#include "account/KT_AccountCenterViewController.h"
#include "account/KT_ChangeJIaoyiPasswordController.h"
#include "account/KT_ChangeLoginPasswordViewController.h"
#include "app/AppDelegate.h"
#include "app/GTN_CustomNavController.h"
#include "app/KT_MyTabBarController.h"
#include "components/IconFont.h"
#include "components/StatusOverlay.h"
#include "foundation/RunLoop.h"
#include "net/SessionKeys.h"
#include "uikit/Button.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "wallet/KT_AddbankViewController.h"
#include "ui/KT_FourthCell.h"
#include "wallet/KT_MyBankViewController.h"
#include "ui/KT_RealNameCell.h"

namespace {

// The token the host logs in with. The tests compare it with the token field of requests and with
// the stored session to see which session a request carries, and check that the log never contains
// it.
const char* const kToken = "T0KEN-abc123";

// An empty bankStatus leaves the key out of the answer entirely; any other text is spliced in as
// raw JSON. So "1" is a number, "\"1\"" a string and "null" a JSON null, and userJson("2") gives
// okJson("\"bankStatus\":2").
std::string userJson(const std::string& bankStatus) {
    return bankStatus.empty() ? okJson() : okJson("\"bankStatus\":" + bankStatus);
}

// A logged-in app on the purse tab, with settings pushed as the purse's settings button does.
struct Settings {
    // Order matters here: the user-center stub must exist before logIn, and the purse tab must be
    // selected before nav() is used.
    explicit Settings(TestHost::Options options = {}) : host(options) {
        host.service().stub("GET", "/rest/userCenter", okJson(R"("realStatus":1)"));
        host.logIn(kToken);
        host.tab("我的钱袋");
    }
    // The "/rest/user" stub must be set before this call. settle() lets that request answer, so
    // rows read afterwards show the answered state.
    std::shared_ptr<KT_AccountCenterViewController> open() {
        page = make<KT_AccountCenterViewController>();
        page->hidesBottomBarWhenPushed = true;
        nav()->pushViewController(page, true);
        host.settle();
        return page;
    }
    std::shared_ptr<NavigationController> nav() {
        // Index 2 is taken to be the purse tab's stack; if that tab is not a NavigationController
        // the cast yields null.
        return std::dynamic_pointer_cast<NavigationController>(host.app()->tabBarController->viewControllers()[2]);
    }
    std::shared_ptr<KT_RealNameCell> statusRow() {
        // Row 0 of section 0 is the binding-status cell. It needs `page` set first, and a cell of
        // another class gives null.
        return std::dynamic_pointer_cast<KT_RealNameCell>(page->tableView->cellForRowAtIndexPath(IndexPath{0, 0}));
    }
    std::shared_ptr<KT_FourthCell> row(long r) {
        // Rows 1 and 2 are the two password rows; a row of another cell class gives null.
        return std::dynamic_pointer_cast<KT_FourthCell>(page->tableView->cellForRowAtIndexPath(IndexPath{0, r}));
    }
    // The guide is looked up by tag on the window, not on the page, so it can still be found after
    // the page is gone.
    std::shared_ptr<View> guide() { return host.window()->viewWithTag(KT_AccountCenterViewController::kGuideTag); }

    TestHost host;
    std::shared_ptr<KT_AccountCenterViewController> page;
};

// The login pages up: presented ones and ones on a tab's stack.
int loginPages(TestHost& host) {
    int count = 0;
    auto root = host.window()->rootViewController();
    // First walks the chain of presented controllers from the root, counting each navigation
    // controller whose first page is a login page.
    for (auto p = root->presentedViewController(); p; p = p->presentedViewController()) {
        auto nav = std::dynamic_pointer_cast<NavigationController>(p);
        if (nav && !nav->viewControllers().empty() && std::dynamic_pointer_cast<KODULoginViewController>(nav->viewControllers().front()))
            ++count;
    }
    // Then counts login pages found anywhere on a tab's stack. One presented login navigation
    // controller and no login pages on any tab gives 1.
    if (auto tabs = std::dynamic_pointer_cast<TabBarController>(root))
        for (auto& tab : tabs->viewControllers())
            if (auto nav = std::dynamic_pointer_cast<NavigationController>(tab))
                for (auto& page : nav->viewControllers())
                    if (std::dynamic_pointer_cast<KODULoginViewController>(page)) ++count;
    return count;
}

}  // namespace

TEST(AccountSettings, ShowsItsRowsAndAsksForTheUserEachTimeItShows) {
    Settings s;
    s.host.service().stub("GET", "/rest/user", userJson("1"));
    // The page is pushed by hand instead of with open() so the loading spinner can be checked
    // before settle() lets the request answer.
    s.page = make<KT_AccountCenterViewController>();
    s.nav()->pushViewController(s.page, true);
    EXPECT_EQ(s.page->title(), "账户设置");
    EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Spinner);
    EXPECT_EQ(StatusOverlay::text(), "数据加载中");
    s.host.settle();
    // Once the user answer arrives the spinner is gone.
    EXPECT_FALSE(StatusOverlay::isVisible());

    auto request = s.host.service().lastRequest("/rest/user");
    ASSERT_TRUE(request);
    // The user request carries the session token in its query.
    EXPECT_EQ(request->queryField("token"), kToken);

    auto status = s.statusRow();
    ASSERT_TRUE(status) << s.host.screen();
    EXPECT_EQ(status->nameLabel->text(), "绑定认证");
    EXPECT_EQ(status->iconImage->image()->name(), "shiming.png");
    ASSERT_TRUE(s.row(1) && s.row(2));
    EXPECT_EQ(s.row(1)->nameLabel->text(), "修改登录密码");
    EXPECT_EQ(s.row(1)->iconImage->image()->name(), "xiugaidenglu.png");
    EXPECT_EQ(s.row(2)->nameLabel->text(), "修改交易密码");
    // The trade-password row uses a font icon rather than a named image, checked through IconFont
    // and at a size of 21 by 21.
    EXPECT_EQ(IconFont::iconName(s.row(2)->iconImage->image()), "fa-shield");
    EXPECT_EQ(s.row(2)->iconImage->image()->size(), (Size{21, 21}));
    EXPECT_TRUE(s.host.showing("退出登录"));

    // Back from a page above, it asks again.
    s.nav()->pushViewController(make<ViewController>(), false);
    // Pushing and popping a blank page makes the settings page appear again; each appearance asks
    // for the user, so two requests in all.
    s.host.settle();
    s.nav()->popViewControllerAnimated(false);
    s.host.settle();
    EXPECT_EQ(s.host.service().count("/rest/user"), 2u);

    // Back pops the settings page, leaving only the purse root.
    s.host.back();
    EXPECT_EQ(s.nav()->viewControllers().size(), 1u);
}

struct BankStatusCase {
    const char* bankStatus;  // JSON value, "" for a missing key
    const char* text;
    Color color;
    const char* image;
    // True when a tap on the binding row must open the bound-card page, false when it must open
    // the add-bank page.
    bool opensBoundCard;
};

class BankStatusRow : public ::testing::TestWithParam<BankStatusCase> {};

// Each case stubs its own bankStatus, then checks the row's text, colour and image, and which page
// a tap opens.
TEST_P(BankStatusRow, ShowsTheStateAndOpensTheMatchingPage) {
    auto c = GetParam();
    Settings s;
    s.host.service().stub("GET", "/rest/user", userJson(c.bankStatus));
    s.open();
    auto status = s.statusRow();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->statueLabel->text(), c.text);
    EXPECT_EQ(status->statueLabel->textColor(), c.color);
    EXPECT_EQ(status->statueImage->image()->name(), c.image);

    s.host.tap("绑定认证");
    auto top = s.host.top();
    if (c.opensBoundCard) EXPECT_TRUE(std::dynamic_pointer_cast<KT_MyBankViewController>(top)) << s.host.screen();
    else EXPECT_TRUE(std::dynamic_pointer_cast<KT_AddbankViewController>(top)) << s.host.screen();
    // After the tap no row is left selected.
    EXPECT_FALSE(s.page->tableView->indexPathForSelectedRow());
}

// Expected label colours: the first for a verified binding, the second for any other state.
const Color kVerified = Color::rgb(253, 124, 26);
const Color kNotVerified = Color::rgb(211, 95, 20);
// The number 1 and the string "1" both count as verified. 2 means in progress. 0, a missing key,
// null and an array all read as not verified.
INSTANTIATE_TEST_SUITE_P(AccountSettings, BankStatusRow,
                         ::testing::Values(BankStatusCase{"1", "已认证", kVerified, "renz.png", true},
                                           BankStatusCase{"\"1\"", "已认证", kVerified, "renz.png", true},
                                           BankStatusCase{"2", "认证中", kNotVerified, KT_RealNameCell::kDefaultStatueImage, false},
                                           BankStatusCase{"0", "未认证", kNotVerified, KT_RealNameCell::kDefaultStatueImage, false},
                                           BankStatusCase{"", "未认证", kNotVerified, KT_RealNameCell::kDefaultStatueImage, false},
                                           BankStatusCase{"null", "未认证", kNotVerified, KT_RealNameCell::kDefaultStatueImage, false},
                                           BankStatusCase{"[1]", "未认证", kNotVerified, KT_RealNameCell::kDefaultStatueImage, false}));

TEST(AccountSettings, RefusedOrFailedUserAnswersKeepTheRows) {
    Settings s;
    // A failed first answer: not "未认证" (nothing is known) but how the load
    // ended, the spinner gone.
    s.host.service().stubRaw("GET", "/rest/user", 500, "text/plain", "down");
    // The first load fails with a 500 plain-text answer.
    s.open();
    // With no record at all, the row shows the reload prompt rather than a state.
    EXPECT_EQ(s.statusRow()->statueLabel->text(), "加载失败,点击重新加载");
    EXPECT_FALSE(StatusOverlay::isVisible());

    // Verified, then a refusal and a failure on later showings: still verified.
    s.host.service().stubSequence("GET", "/rest/user",
                                  {FakeService::json(userJson("1")), FakeService::json(R"({"rcd":"E0009","rmg":"服务维护中"})"),
                                   FakeService::json("not json")});
    // Each showing takes the next answer in turn: a verified record, a refusal, then an unreadable
    // body. All three showings keep "verified", so only a good answer replaces the kept record.
    for (int showing = 0; showing < 3; ++showing) {
        s.page->viewWillAppear(false);
        s.host.settle();
        EXPECT_EQ(s.statusRow()->statueLabel->text(), "已认证") << "showing " << showing;
        EXPECT_EQ(s.statusRow()->statueImage->image()->name(), "renz.png");
        EXPECT_FALSE(StatusOverlay::isVisible());
    }
    // The page's dictionary still holds the bankStatus of the last good answer.
    EXPECT_EQ(s.page->dataDic["bankStatus"].intValue(), 1);
}

// While the user record is out the binding row tells no state: a verified member
// is never shown "未认证"; the record's own state once it came.
TEST(AccountSettings, TheBindingRowTellsNoStateWhileTheUserIsOut) {
    Settings s;
    // hang() keeps the user request open until release(), so the row can be checked mid-load.
    s.host.service().hang("GET", "/rest/user");
    s.open();
    ASSERT_EQ(s.host.service().heldCount(), 1u);
    // While the request is out, the status label is empty rather than showing any state.
    EXPECT_EQ(s.statusRow()->statueLabel->text(), "");
    EXPECT_FALSE(s.host.showing("未认证")) << s.host.screen();
    // Releasing with a verified record fills the row on the next settle.
    s.host.service().release(FakeService::json(userJson("1")));
    s.host.settle();
    EXPECT_EQ(s.statusRow()->statueLabel->text(), "已认证");
}

// The binding row needs the user record: after a refused one the row tells the
// service's reason (not the network) and asks again; after a failed one, the network.
TEST(AccountSettings, TheBindingRowOverAMissingUserTellsHowItsLoadEnded) {
    struct Case {
        FakeService::Answer answer;
        const char* told;
    };
    // Two cases: a refusal carrying the service's reason in "rmg", and a 500. Each runs on a fresh
    // host.
    for (const Case& c : {Case{FakeService::json(R"({"rcd":"E0009","rmg":"服务维护中"})"), "服务维护中"},
                          Case{FakeService::json("down", 500), "获取数据失败,请检查您的网络"}}) {
        SCOPED_TRACE(c.told);
        Settings s;
        s.host.service().stubAnswer("GET", "/rest/user", c.answer);
        s.open();
        // Opening the page after a failed load shows no alert; the alert only comes when the
        // binding row is tapped.
        EXPECT_FALSE(s.host.alert());
        // Requests are counted before the tap so the tap's own reload can be seen as exactly one
        // more.
        const size_t loads = s.host.service().count("/rest/user");
        s.host.tap("绑定认证");
        ASSERT_TRUE(s.host.alert()) << s.host.screen();
        EXPECT_EQ(s.host.alert()->message(), c.told);
        // Exactly one alert is up.
        EXPECT_EQ(Application::shared().alerts().size(), 1u);
        EXPECT_EQ(s.host.service().count("/rest/user"), loads + 1);
        // The tap opens no page; settings stays on top.
        EXPECT_EQ(s.host.top(), s.page);
    }
}

TEST(AccountSettings, AStatusRowFilledAgainDropsTheVerifiedMark) {
    Settings s;
    // The first showing answers verified, the second in progress.
    s.host.service().stubSequence("GET", "/rest/user", {FakeService::json(userJson("1")), FakeService::json(userJson("2"))});
    s.open();
    ASSERT_EQ(s.statusRow()->statueImage->image()->name(), "renz.png");
    s.page->viewWillAppear(false);
    s.host.settle();
    EXPECT_EQ(s.statusRow()->statueLabel->text(), "认证中");
    EXPECT_EQ(s.statusRow()->statueLabel->textColor(), kNotVerified);
    // Filling the same row again must put the default status image back instead of keeping the
    // verified mark.
    EXPECT_EQ(s.statusRow()->statueImage->image()->name(), KT_RealNameCell::kDefaultStatueImage);
}

TEST(AccountSettings, PasswordRowsOpenTheirPages) {
    Settings s;
    s.host.service().stub("GET", "/rest/user", userJson("1"));
    s.open();
    s.host.tap("修改登录密码");
    EXPECT_TRUE(s.host.top<KT_ChangeLoginPasswordViewController>()) << s.host.screen();
    // The stack is popped back to settings between the two taps, so the second row is tapped on
    // the settings page.
    s.nav()->popViewControllerAnimated(false);
    s.host.settle();
    s.host.tap("修改交易密码");
    EXPECT_TRUE(s.host.top<KT_ChangeJIaoyiPasswordController>()) << s.host.screen();
}

// ---- the real-name guide

struct GuideCase {
    // Window width that the host is built with.
    double width;
    // Expected frame of the close button inside the guide for that width.
    Rect area;
};

class RealNameGuide : public ::testing::TestWithParam<GuideCase> {};

TEST_P(RealNameGuide, CoversTheWindowOnceWithItsTapAreaScaled) {
    auto c = GetParam();
    TestHost::Options options;
    options.width = c.width;
    Settings s(options);
    s.host.service().stub("GET", "/rest/user", userJson("1"));
    // The real-name flag set to "1" before opening is what makes the guide appear.
    s.host.defaults().setObject("1", SessionKey::RealName);
    s.open();

    auto guide = std::dynamic_pointer_cast<ImageView>(s.guide());
    ASSERT_TRUE(guide) << s.host.screen();
    EXPECT_EQ(guide->superview(), s.host.window());
    // Being the window's last subview puts the guide above everything else, the tab bar included.
    EXPECT_EQ(s.host.window()->subviews().back(), guide);  // over the tab bar too
    EXPECT_EQ(guide->frame(), s.host.window()->bounds());
    EXPECT_EQ(guide->image()->name(), "shimingrenzheng-2.png");
    EXPECT_TRUE(guide->userInteractionEnabled());
    ASSERT_EQ(guide->subviews().size(), 1u);
    auto close = std::dynamic_pointer_cast<Button>(guide->subviews()[0]);
    ASSERT_TRUE(close);
    // Each edge is allowed 0.05 of slack, since the expected frames are rounded to two places.
    EXPECT_NEAR(close->frame().x(), c.area.x(), 0.05);
    EXPECT_NEAR(close->frame().y(), c.area.y(), 0.05);
    EXPECT_NEAR(close->frame().width(), c.area.width(), 0.05);
    EXPECT_NEAR(close->frame().height(), c.area.height(), 0.05);
    EXPECT_EQ(close->currentTitle(), "");
    // The guide covers the page: nothing under it can be tapped.
    EXPECT_FALSE(s.host.showing("退出登录"));

    // Tapping the invisible close button removes the guide and uncovers the page.
    s.host.driver().tapView(close);
    EXPECT_FALSE(s.guide());
    EXPECT_TRUE(s.host.showing("退出登录"));

    // Leaving the page ends it: the next showing has no guide.
    s.host.tap("修改登录密码");
    // Leaving for another page clears the flag, so the guide shows only once.
    EXPECT_FALSE(s.host.defaults().has(SessionKey::RealName));
    s.host.back();
    EXPECT_FALSE(s.guide());
}

// One expected close-button frame for each window width: 414, 375 and 320.
INSTANTIATE_TEST_SUITE_P(AccountSettings, RealNameGuide,
                         ::testing::Values(GuideCase{414, Rect(320, 185, 54, 54)},
                                           GuideCase{375, Rect(290, 167.66, 48.94, 48.94)},
                                           GuideCase{320, Rect(246.96, 142.77, 41.67, 41.67)}));

TEST(AccountSettings, NoGuideWithoutAFreshVerification) {
    // Only the flag "1" shows the guide. An empty entry sets no flag at all, while "0", "2" and
    // "abc" are stored and still show nothing.
    for (const char* flag : {"", "0", "2", "abc"}) {
        Settings s;
        s.host.service().stub("GET", "/rest/user", userJson("1"));
        if (*flag) s.host.defaults().setObject(flag, SessionKey::RealName);
        s.open();
        EXPECT_FALSE(s.guide()) << flag;
    }
}

TEST(AccountSettings, TheGuideOutlivesThePageAndStillCloses) {
    Settings s;
    s.host.service().stub("GET", "/rest/user", userJson("1"));
    s.host.defaults().setObject("1", SessionKey::RealName);
    s.open();
    // A weak reference lets the test see whether anything, the guide included, still holds the
    // page after it is popped.
    std::weak_ptr<KT_AccountCenterViewController> weak = s.page;
    s.nav()->popViewControllerAnimated(false);
    s.page.reset();
    s.host.settle();
    // The page is freed, yet the guide stays on the window and its close button still works.
    EXPECT_TRUE(weak.expired());
    auto guide = s.guide();
    ASSERT_TRUE(guide);
    s.host.driver().tapView(guide->subviews()[0]);
    EXPECT_FALSE(s.guide());
}

// ---- logout

TEST(AccountSettings, LogoutAsksFirstThenEndsTheSessionAndPresentsLogin) {
    Settings s;
    s.host.service().stub("GET", "/rest/user", userJson("1"));
    s.host.service().stub("GET", "/rest/logout", okJson());
    s.open();

    // Tapping logout only raises a confirmation sheet whose destructive button, "确定", is at index
    // 0.
    s.host.tap("退出登录");
    auto sheet = Application::shared().topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "确定退出登录?");
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"确定", "取消"}));
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(s.host.service().count("/rest/logout"), 0u);  // nothing sent before the user confirms

    // Cancelling sends nothing, keeps the token and presents no login page.
    s.host.answer("取消");
    EXPECT_EQ(s.host.service().count("/rest/logout"), 0u);
    EXPECT_EQ(s.host.defaults().string(SessionKey::Token), kToken);
    EXPECT_FALSE(s.page->presentedViewController());

    s.host.tap("退出登录");
    s.host.answer("确定");
    auto logout = s.host.service().lastRequest("/rest/logout");
    ASSERT_TRUE(logout);
    // The logout request carries the token of the session being ended.
    EXPECT_EQ(logout->queryField("token"), kToken);  // the service learns which session ends
    EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Text);
    EXPECT_EQ(StatusOverlay::text(), "\n  用户已退出登录  \n");
    // The logout also stores this value under SessionKey::Select.
    EXPECT_EQ(s.host.defaults().string(SessionKey::Select), "王");
    // The token is removed from the stored session and never written to the log.
    EXPECT_FALSE(s.host.defaults().has(SessionKey::Token));
    EXPECT_FALSE(s.host.logContains(kToken));

    // The login page is presented by the tab bar controller, animated and sliding up, inside a
    // plain navigation controller with an empty push message.
    auto presented = std::dynamic_pointer_cast<NavigationController>(s.host.app()->tabBarController->presentedViewController());
    ASSERT_TRUE(presented) << s.host.screen();
    EXPECT_FALSE(std::dynamic_pointer_cast<GTN_CustomNavController>(presented));
    EXPECT_EQ(presented->lastTransitionStyle(), ModalTransitionStyle::CoverVertical);
    EXPECT_TRUE(presented->lastTransitionAnimated());
    EXPECT_TRUE(std::dynamic_pointer_cast<KODULoginViewController>(presented->viewControllers().front()));
    EXPECT_EQ(std::dynamic_pointer_cast<KODULoginViewController>(presented->viewControllers().front())->PushMessage, "");

    // The text overlay is gone once its own display time for that message has passed.
    s.host.advance(StatusOverlay::displayDuration("\n  用户已退出登录  \n"));
    EXPECT_FALSE(StatusOverlay::isVisible());

    // The settings page belonged to the ended session: the purse tab is back at
    // its root. Closing the one login page leaves the member on the home tab,
    // with no second login page to close.
    EXPECT_EQ(s.nav()->viewControllers().size(), 1u);
    EXPECT_EQ(loginPages(s.host), 1);
    // The user center now answers with a login refusal, as it would for an ended session, before
    // the login page is closed.
    s.host.service().stub("GET", "/rest/userCenter", R"({"rcd":"U0000","rmg":"请先登录"})");
    // User requests are counted before closing the login page so that any new request would be
    // seen.
    const size_t userLoads = s.host.service().count("/rest/user");
    s.host.back();
    // Closing the login page lands on the home tab, index 0.
    EXPECT_EQ(s.host.app()->tabBarController->selectedIndex(), 0) << s.host.screen();
    EXPECT_EQ(s.nav()->viewControllers().size(), 1u);
    EXPECT_EQ(s.host.service().count("/rest/user"), userLoads);  // no "/user?token=(null)"
    EXPECT_FALSE(s.host.showing("账户设置")) << s.host.screen();
    EXPECT_EQ(loginPages(s.host), 0) << s.host.screen();
}

TEST(AccountSettings, LogoutWorksWhateverTheServiceAnswers) {
    struct Case {
        const char* name;
        FakeService::Answer answer;
    };
    // A refusal, a server error, a non-JSON page and a dropped answer must all end the session the
    // same way on the device.
    std::vector<Case> cases = {
        {"refused", FakeService::json(R"({"rcd":"U0000","rmg":"登录已失效"})")},
        {"server error", FakeService::json("{}", 500)},
        {"not json", FakeService::Answer{200, "text/html", "<html></html>", {}}},
        // Taken by the service and its answer lost: it changed the session there, so it
        // is never sent again (it goes on a connection of its own).
        {"dropped", FakeService::droppedAnswer()},
    };
    // A fresh host for each case keeps one case's state out of the next.
    for (auto& c : cases) {
        Settings s;
        s.host.service().stub("GET", "/rest/user", userJson("1"));
        s.host.service().stubAnswer("GET", "/rest/logout", c.answer);
        s.open();
        s.host.tap("退出登录");
        s.host.answer("确定");
        s.host.settle();
        // The logout is sent once, never retried.
        EXPECT_EQ(s.host.service().count("/rest/logout"), 1u) << c.name;
        const auto user = s.host.service().lastRequest("/rest/user");
        ASSERT_TRUE(user);
        // The logout went out on a client port other than the user request's, that is on a
        // separate connection.
        EXPECT_NE(s.host.service().lastRequest("/rest/logout")->clientPort, user->clientPort) << c.name;
        EXPECT_FALSE(s.host.defaults().has(SessionKey::Token)) << c.name;
        EXPECT_EQ(s.host.defaults().string(SessionKey::Select), "王") << c.name;
        EXPECT_TRUE(s.host.top<KODULoginViewController>()) << c.name << "\n" << s.host.screen();
        EXPECT_EQ(loginPages(s.host), 1) << c.name;
    }
}

TEST(AccountSettings, LogoutNeedsNoAnswerFromTheService) {
    Settings s;
    s.host.service().stub("GET", "/rest/user", userJson("1"));
    // The logout request is held open to show that the device does not wait for the answer.
    s.host.service().hang("GET", "/rest/logout");
    s.open();
    s.host.tap("退出登录");
    // Confirmed while the service does not answer: the device is logged out at once.
    Application::shared().topSheet()->dismissWithClickedButtonIndex(0);
    // Waits until the service holds the logout request; by then the token is already gone and
    // login is on top.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return s.host.service().hanging() == 1; }));
    EXPECT_FALSE(s.host.defaults().has(SessionKey::Token));
    EXPECT_TRUE(s.host.top<KODULoginViewController>()) << s.host.screen();
    // Releasing the held request afterwards changes nothing: login stays on top.
    s.host.service().release();
    s.host.settle();
    EXPECT_TRUE(s.host.top<KODULoginViewController>());
}

TEST(AccountSettings, LogoutWithTheServiceUnreachable) {
    Settings s;
    s.host.service().stub("GET", "/rest/user", userJson("1"));
    s.open();
    // With the service stopped, confirming logout still clears the session and opens login.
    s.host.service().stop();
    s.host.tap("退出登录");
    s.host.answer("确定");
    EXPECT_FALSE(s.host.defaults().has(SessionKey::Token));
    EXPECT_EQ(s.host.defaults().string(SessionKey::Select), "王");
    EXPECT_TRUE(s.host.top<KODULoginViewController>()) << s.host.screen();
}
