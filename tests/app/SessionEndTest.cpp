// Sessions as a member meets them, through the app's own pages: a slow answer
// for a visitor or for a session already gone never ends the session now held;
// after a session end the pages that stay show nothing of the member who left,
// and the login page is on top (the home page's notice waits for it to close,
// the purse tab's first tap gives it). Slow answers are held by the service
// until the test lets them come.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TestHost.h"
#include "account/KODULoginViewController.h"
#include "app/AppDelegate.h"
#include "app/KT_MyTabBarController.h"
#include "components/StatusOverlay.h"
#include "content/KT_MorePageViewController.h"
#include "invest/KT_BackImageHomeView.h"
#include "account/KT_AccountCenterViewController.h"
#include "components/PhotoBrowser.h"
#include "invest/KT_HomePageViewController.h"
#include "invest/KT_InvestmentRecordViewController.h"
#include "invest/KT_ItemMaterialPublicityViewController.h"
#include "invest/KT_ProductMessageViewController.h"
#include "invest/KT_ProductDetailViewController.h"
#include "net/SessionKeys.h"
#include "rewards/KT_YaoqingFriendController.h"
#include "uikit/NavigationController.h"
#include "uikit/Nib.h"
#include "uikit/TabBarController.h"
#include "uikit/Window.h"

namespace {

const char* const kLost = R"({"rcd":"U0000","rmg":"请先登录"})";
const char* const kPhone = "请输入手机号码";
const char* const kPassword = "请输入登录密码";

std::string loginAnswer(const std::string& token) { return okJson(R"("token":")" + token + R"(","userId":"1001")"); }

std::string detailJson(const std::string& userFlg) {
    return okJson(R"("id":1001,"account":"50000.00","balance":"46000.00","lowestAccount":"100","timeLimit":30,)"
                  R"("baseApr":"10.00","awardApr":"2.00","showBorrowStatus":"募集中","userAbleMoney":"50000.00",)"
                  R"("userHongbaoItem":[{"id":1,"money":"10"}],"userFlg":)" +
                  userFlg);
}

std::string token(TestHost& host) { return host.defaults().string(SessionKey::Token); }

std::shared_ptr<TabBarController> tabs(TestHost& host) {
    return std::dynamic_pointer_cast<TabBarController>(host.window()->rootViewController());
}

// The login pages up: presented ones and ones on a tab's stack.
int loginPages(TestHost& host) {
    int count = 0;
    auto root = host.window()->rootViewController();
    for (auto p = root->presentedViewController(); p; p = p->presentedViewController()) {
        auto nav = std::dynamic_pointer_cast<NavigationController>(p);
        if (nav && std::dynamic_pointer_cast<KODULoginViewController>(nav->viewControllers().front())) ++count;
    }
    if (auto t = tabs(host))
        for (auto& tab : t->viewControllers())
            if (auto nav = std::dynamic_pointer_cast<NavigationController>(tab))
                for (auto& page : nav->viewControllers())
                    if (std::dynamic_pointer_cast<KODULoginViewController>(page)) ++count;
    return count;
}

// A product's detail pushed on the home tab, as the home card does.
std::shared_ptr<KT_ProductDetailViewController> openDetail(TestHost& host) {
    auto detail = Nib::controller<KT_ProductDetailViewController>("KT_ProductDetailViewController");
    detail->idString = "1001";
    detail->nameString = "稳盈宝 第42期";
    detail->hidesBottomBarWhenPushed = true;
    auto home = std::dynamic_pointer_cast<NavigationController>(tabs(host)->viewControllers()[0]);
    home->pushViewController(detail, true);
    host.settle();
    return detail;
}

void typeMember(TestHost& host) {
    host.type(kPhone, "13800000000");
    host.type(kPassword, "abc12345");
}

std::string tokenOf(const FakeService::Request& r) { return r.queryField("token").value_or("(none)"); }

}  // namespace

// On a product's detail as a visitor: "请先登录", the login answer slow, back
// while it is out. The detail's visitor check ("token=(null)") answers "U0000"
// after the login succeeded: the new session stays, and the check goes again
// with its token.
TEST(SessionEnd, AVisitorsCheckAnsweredAfterALoginLeavesTheNewSession) {
    TestHost host;
    host.service().stub("GET", "/rest/userCenter", kLost);
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson("0"));
    auto detail = openDetail(host);
    host.tap("请先登录");
    ASSERT_TRUE(host.top<KODULoginViewController>()) << host.screen();

    host.service().hang("POST", "/rest/login");
    host.service().hang("GET", "/rest/userCenter");
    typeMember(host);
    host.tap("登录");
    ASSERT_EQ(host.service().heldCount(), 1u);
    host.back();
    ASSERT_EQ(host.top(), detail) << host.screen();
    ASSERT_EQ(host.service().heldCount(), 2u);
    EXPECT_EQ(tokenOf(host.service().held()[1]), "(null)");

    ASSERT_TRUE(host.service().releaseOldest(FakeService::json(loginAnswer("T-NEW"))));
    host.settle();
    ASSERT_EQ(token(host), "T-NEW");
    ASSERT_TRUE(host.service().releaseOldest(FakeService::json(kLost)));
    host.settle();

    EXPECT_EQ(token(host), "T-NEW") << "the visitor's answer ended the new session\n" << host.screen();
    EXPECT_EQ(loginPages(host), 0) << host.screen();
    ASSERT_EQ(host.service().heldCount(), 1u) << "the check was not asked again";
    EXPECT_EQ(tokenOf(host.service().held()[0]), "T-NEW");
    host.service().release(FakeService::json(okJson(R"("realStatus":1)")));
    host.settle();
    EXPECT_EQ(detail->realStatu, "1");
    host.service().clearStubs();  // nothing held from here on: time may move
    host.service().stub("GET", "/rest/userCenter", okJson(R"("realStatus":1)"));
    host.advance(0.5);  // the login page's hand-off finds it gone
    EXPECT_EQ(host.top(), detail);
    EXPECT_EQ(token(host), "T-NEW");
}

// A check of the member who was logged out by a "tc" push answers "U0000"
// after the member logged in again from the push's alert: the new session stays.
TEST(SessionEnd, AnOlderSessionsAnswerAfterALogoutAndANewLoginLeavesTheNewSession) {
    TestHost::Options options;
    options.token = "T-OLD";
    TestHost host(options);
    host.service().stub("GET", "/rest/userCenter", okJson());
    host.service().stub("POST", "/rest/login", loginAnswer("T-NEW"));
    host.service().hang("GET", "/rest/userCenter");
    host.tab("更多");
    ASSERT_EQ(host.service().heldCount(), 1u);
    EXPECT_EQ(tokenOf(host.service().held()[0]), "T-OLD");

    host.push(Value::object({{"aps", Value::object({{"alert", "您的账号在别处登录"}})}, {"test", "tc"}}));
    EXPECT_EQ(token(host), "");
    host.answer("查看");
    ASSERT_TRUE(host.top<KODULoginViewController>()) << host.screen();
    typeMember(host);
    host.tap("登录");
    ASSERT_EQ(token(host), "T-NEW");

    ASSERT_TRUE(host.service().releaseOldest(FakeService::json(kLost)));
    host.settle();
    EXPECT_EQ(token(host), "T-NEW") << "the old session's answer ended the new one\n" << host.screen();
    EXPECT_EQ(loginPages(host), 1) << host.screen();  // the one the member logged in with
    host.service().release(FakeService::json(okJson()));
    host.settle();
    host.service().clearStubs();  // nothing held from here on: time may move
    host.service().stub("GET", "/rest/userCenter", okJson());
    host.advance(0.5);
    EXPECT_EQ(loginPages(host), 0) << host.screen();
    EXPECT_EQ(token(host), "T-NEW");
    // The more page's check, asked again under the new session, says it holds.
    EXPECT_TRUE(host.showing("退出登录")) << host.screen();
}

// A session end on the detail: the member's balance and red packets go at once,
// also while the detail is asked for again and when that fails; the button asks
// for the login.
TEST(SessionEnd, TheDetailKeepsNothingOfTheMemberWhoLeft) {
    TestHost::Options options;
    options.token = "T";
    TestHost host(options);
    host.service().stub("GET", "/rest/userCenter", okJson(R"("realStatus":1)"));
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson("1"));
    auto detail = openDetail(host);
    ASSERT_TRUE(detail->detail);
    ASSERT_EQ(detail->buttonTitle(), "立即投资");

    host.service().stubPrefix("GET", "/rest/borrow/", R"({"error":"down"})", 500);
    host.push(Value::object({{"aps", Value::object({{"alert", "您的账号在别处登录"}})}, {"test", "tc"}}));
    EXPECT_EQ(token(host), "");
    EXPECT_EQ(host.top(), detail);
    ASSERT_TRUE(detail->detail) << "the project's own figures stay";
    EXPECT_EQ(detail->detail->balance.stringValue(), "46000.00");
    EXPECT_TRUE(detail->detail->userAbleMoney.isNil());
    EXPECT_TRUE(detail->detail->userHongbaoItem.isNil());
    EXPECT_TRUE(detail->detail->userFlg.isNil());
    EXPECT_FALSE(detail->realStatu);
    EXPECT_EQ(detail->buttonTitle(), "请先登录");
}

// After a logout on the more tab (the member had logged in through the login
// page, whose hand-off makes a new four-tab root), closing the login page and
// tapping "我的钱袋" gives the login page at once, over the more tab.
TEST(SessionEnd, ThePurseTabsFirstTapAfterASessionEndGivesTheLoginPage) {
    TestHost host;
    host.service().stub("GET", "/rest/userCenter", kLost);
    host.service().stub("GET", "/rest/logout", okJson());
    host.service().stub("POST", "/rest/login", loginAnswer("T"));
    host.tab("我的钱袋");
    typeMember(host);
    host.service().stub("GET", "/rest/userCenter", okJson(R"("realStatus":1,"username":"13800000000")"));
    host.tap("登录");
    host.advance(0.5);
    auto root = tabs(host);
    ASSERT_NE(root, host.app()->tabBarController);
    ASSERT_EQ(root->selectedIndex(), 2);

    host.tab("更多");
    host.tap("退出登录");
    host.answer("确定");
    host.service().stub("GET", "/rest/userCenter", kLost);
    EXPECT_EQ(token(host), "");
    ASSERT_EQ(loginPages(host), 1) << host.screen();
    host.back();
    ASSERT_EQ(loginPages(host), 0) << host.screen();
    ASSERT_EQ(root->selectedIndex(), 3);

    host.tab("我的钱袋");
    EXPECT_EQ(loginPages(host), 1) << "the first tap did not give the login page\n" << host.screen();
    EXPECT_EQ(root->selectedIndex(), 3) << host.screen();
}

// A session end on the purse tab (a logout from the settings, "U0000" to the
// purse's check): the login page is on top, and the home page's pop-up notice
// waits until it is closed.
TEST(SessionEnd, TheHomePagesNoticeWaitsUntilTheLoginPageIsClosed) {
    for (bool logout : {true, false}) {
        SCOPED_TRACE(logout ? "a logout from the settings" : "U0000 to the purse's check");
        TestHost::Options options;
        options.token = "T";
        options.launch = false;
        TestHost host(options);
        host.service().stub("GET", "/rest/userCenter", okJson(R"("realStatus":1)"));
        host.service().stub("GET", "/rest/logout", okJson());
        host.service().stub("GET", "/rest/user", okJson());
        host.service().stub("GET", "/rest/scrollpic",
                            okJson(R"("imageUrl":"/upload/n1.png","typeTarget":"http://h/activity/detail?id=3")"));
        host.launch();
        auto noticeUp = [&] {
            for (auto& v : host.window()->subviews())
                if (std::dynamic_pointer_cast<KT_BackImageHomeView>(v)) return true;
            return false;
        };
        ASSERT_TRUE(noticeUp());
        host.tap("关闭");
        if (logout) {
            host.tab("我的钱袋");
            host.tap("Set_up.png");
            host.tap("退出登录");
            host.answer("确定");
        } else {
            host.service().stub("GET", "/rest/userCenter", kLost);
            host.tab("我的钱袋");
        }
        EXPECT_EQ(token(host), "");
        ASSERT_EQ(loginPages(host), 1) << host.screen();
        EXPECT_FALSE(noticeUp()) << "the notice is over the login page\n" << host.screen();
        EXPECT_TRUE(host.top<KODULoginViewController>()) << host.screen();

        host.service().stub("GET", "/rest/userCenter", kLost);
        host.back();
        EXPECT_EQ(loginPages(host), 0);
        EXPECT_EQ(tabs(host)->selectedIndex(), 0);
        EXPECT_TRUE(noticeUp()) << "the notice did not come once the login page closed\n" << host.screen();
    }
}

// A notice already up when a session ends goes, so that the login page is on
// top; it comes again when the home page next appears.
TEST(SessionEnd, ANoticeUpWhenTheSessionEndsMakesWayForTheLoginPage) {
    TestHost::Options options;
    options.token = "T";
    options.launch = false;
    TestHost host(options);
    host.service().stub("GET", "/rest/userCenter", okJson());
    host.service().stub("GET", "/rest/scrollpic",
                        okJson(R"("imageUrl":"/upload/n1.png","typeTarget":"http://h/activity/detail?id=3")"));
    host.launch();
    auto noticeUp = [&] {
        for (auto& v : host.window()->subviews())
            if (std::dynamic_pointer_cast<KT_BackImageHomeView>(v)) return true;
        return false;
    };
    ASSERT_TRUE(noticeUp()) << host.screen();
    // The home page's index says the session is lost (under the notice, no finger reaches the list).
    host.service().stub("GET", "/rest/index", kLost);
    auto home = std::dynamic_pointer_cast<NavigationController>(tabs(host)->viewControllers()[0])->viewControllers().front();
    std::dynamic_pointer_cast<KT_HomePageViewController>(home)->loadNewData();
    host.settle();
    EXPECT_EQ(token(host), "");
    EXPECT_FALSE(noticeUp()) << host.screen();
    EXPECT_TRUE(host.top<KODULoginViewController>()) << host.screen();
    host.back();
    EXPECT_TRUE(noticeUp()) << host.screen();
}

// The more page's check of a member who is then logged out by a "tc" push
// answers "R0001" late: the page does not take the visitor for a member; the
// invitation asks for the login and opens nothing.
TEST(SessionEnd, TheMorePagesRowsAskAVisitorToLogInWhateverALateCheckSays) {
    TestHost::Options options;
    options.token = "T-OLD";
    TestHost host(options);
    host.service().hang("GET", "/rest/userCenter");
    host.tab("更多");
    ASSERT_EQ(host.service().heldCount(), 1u);
    host.push(Value::object({{"aps", Value::object({{"alert", "您的账号在别处登录"}})}, {"test", "tc"}}));
    host.answer("查看");
    host.back();  // the login page closed: a visitor on the more page
    ASSERT_EQ(token(host), "");
    ASSERT_TRUE(host.service().releaseOldest(FakeService::json(okJson())));
    host.service().release(FakeService::json(kLost));
    host.settle();
    host.service().clearStubs();
    host.service().stub("GET", "/rest/userCenter", kLost);

    EXPECT_FALSE(host.showing("退出登录")) << host.screen();
    host.tap("邀请好友");
    ASSERT_TRUE(host.alert()) << host.screen();
    EXPECT_EQ(host.alert()->message(), "登录账户后邀请好友");
    EXPECT_FALSE(host.top<KT_YaoqingFriendController>());
    EXPECT_EQ(host.service().count("/rest/friendsList"), 0u);
}

namespace {
Value logoutPush() { return Value::object({{"aps", Value::object({{"alert", "您的账号在别处登录"}})}, {"test", "tc"}}); }

// The views laid on the window over its root (not the views of the root and of
// the pages it presents).
std::vector<std::shared_ptr<View>> covers(TestHost& host) {
    std::vector<std::shared_ptr<View>> out;
    std::set<View*> pages;
    for (auto p = host.window()->rootViewController(); p; p = p->presentedViewController())
        if (p->isViewLoaded()) pages.insert(p->view().get());
    for (auto& v : host.window()->subviews())
        if (!pages.count(v.get()) && !v->hidden()) out.push_back(v);
    return out;
}

bool noticeUp(TestHost& host) {
    for (auto& v : host.window()->subviews())
        if (std::dynamic_pointer_cast<KT_BackImageHomeView>(v)) return true;
    return false;
}
}  // namespace

// The detail stays when the session ends; what it opened for the member goes:
// "项目信息", "项目材料公示" with its photo browser, "投资记录" (the member's
// own phone among the investors), whether the end is a "tc" push or "U0000" to
// the investors' pull. The detail shows again, as a visitor's.
TEST(SessionEnd, TheDetailsSubPagesAndTheirViewersGoWithTheSession) {
    struct Case {
        const char* row;
        bool lostOnPull;  // "U0000" to the investors' pull; else a "tc" push
    };
    const Case cases[] = {{"项目基本信息", false}, {"项目材料公示", false}, {"投资记录", false}, {"投资记录", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + (c.lostOnPull ? ", U0000 to a pull" : ", a tc push"));
        TestHost::Options options;
        options.token = "T";
        TestHost host(options);
        if (host.showing("关闭")) host.tap("关闭");
        host.service().stubPrefix("GET", "/rest/", okJson());
        host.service().stub("GET", "/rest/userCenter", okJson(R"("realStatus":1)"));
        host.service().stubPrefix("GET", "/rest/borrow/",
                                  okJson(R"("id":1001,"userFlg":1,"showBorrowStatus":"募集中",)"
                                         R"("borImage":[{"name":"材料1","url":"/upload/a.png"}])"));
        host.service().stubPrefix("GET", "/rest/borrowTenderList/",
                                  okJson(R"("borrowTenderItemList":[{"username":"138****0000","account":"500.00"}])"));
        auto detail = openDetail(host);
        host.tap(c.row);
        auto sub = host.top();
        ASSERT_NE(sub, detail) << host.screen();
        if (std::string(c.row) == "项目材料公示") {
            host.tap("KT_ItemMaterialpublicityCell");
            bool browser = false;
            for (auto& v : covers(host)) browser |= (bool)std::dynamic_pointer_cast<PhotoBrowser>(v);
            ASSERT_TRUE(browser) << host.screen();
        }

        if (c.lostOnPull) {
            host.service().stubPrefix("GET", "/rest/borrowTenderList/", kLost);
            host.pull();
        } else {
            host.push(logoutPush(), ApplicationState::Inactive);
            host.settle();
        }
        EXPECT_EQ(token(host), "");
        auto home = std::dynamic_pointer_cast<NavigationController>(tabs(host)->viewControllers()[0]);
        EXPECT_EQ(home->topViewController(), detail) << "a page opened for the member stays\n" << host.screen();
        EXPECT_TRUE(covers(host).empty()) << "a viewer of the member's stays on the window\n" << host.screen();
        EXPECT_EQ(loginPages(host), 1) << host.screen();
        EXPECT_EQ(detail->buttonTitle(), "请先登录");
    }
}

// The newcomer's real-name guide, laid over the whole window, goes with the
// session: the next member's home is not covered by it.
TEST(SessionEnd, TheNewcomersGuideGoesWithTheSession) {
    TestHost::Options options;
    options.token = "T";
    TestHost host(options);
    if (host.showing("关闭")) host.tap("关闭");
    host.service().stub("GET", "/rest/userCenter", okJson(R"("realStatus":1)"));
    host.service().stub("GET", "/rest/user", okJson(R"("bankStatus":1)"));
    host.tab("我的钱袋");
    host.defaults().setObject("1", SessionKey::RealName);
    auto purse = std::dynamic_pointer_cast<NavigationController>(tabs(host)->viewControllers()[2]);
    purse->pushViewController(make<KT_AccountCenterViewController>(), true);
    host.settle();
    ASSERT_TRUE(host.window()->viewWithTag(KT_AccountCenterViewController::kGuideTag)) << host.screen();

    host.push(logoutPush(), ApplicationState::Inactive);
    host.settle();
    EXPECT_FALSE(host.window()->viewWithTag(KT_AccountCenterViewController::kGuideTag)) << host.screen();
    EXPECT_TRUE(covers(host).empty()) << host.screen();
}

// A login left while its answer is slow: the home page's notice comes up, then
// the login succeeds and puts up a new root. The notice goes with the old root
// (nothing lies over the new one, and no tap reaches a root no longer shown);
// it comes again on the new root's home page, and its tap opens there.
TEST(SessionEnd, TheHomeNoticeGoesWithTheRootItWasLaidOver) {
    TestHost::Options options;
    options.launch = false;
    TestHost host(options);
    host.service().stub("GET", "/rest/userCenter", kLost);
    host.service().stub("GET", "/rest/scrollpic",
                        okJson(R"("imageUrl":"/upload/n1.png","typeTarget":"http://h/activity/detail?id=3")"));
    host.launch();
    ASSERT_TRUE(noticeUp(host));
    host.tap("关闭");
    auto oldRoot = tabs(host);

    host.tab("我的钱袋");
    ASSERT_EQ(loginPages(host), 1);
    typeMember(host);
    host.service().hang("POST", "/rest/login");
    host.tap("登录");
    host.back();
    ASSERT_EQ(loginPages(host), 0);
    ASSERT_TRUE(noticeUp(host)) << host.screen();

    host.service().stub("GET", "/rest/userCenter", okJson(R"("realStatus":1,"username":"13800000000")"));
    ASSERT_TRUE(host.service().releaseOldest(FakeService::json(loginAnswer("T-NEW"))));
    host.settle();
    host.service().clearStubs();
    host.service().stubPrefix("GET", "/rest/", okJson(R"("realStatus":1,"username":"13800000000")"));
    host.service().stub("GET", "/rest/scrollpic",
                        okJson(R"("imageUrl":"/upload/n1.png","typeTarget":"http://h/activity/detail?id=3")"));
    host.advance(0.6);  // the hand-off: a new root on the purse tab
    host.settle();
    auto newRoot = tabs(host);
    ASSERT_NE(newRoot, oldRoot);
    EXPECT_EQ(newRoot->selectedIndex(), 2);
    EXPECT_FALSE(noticeUp(host)) << "the notice lies over the new root\n" << host.screen();
    EXPECT_TRUE(covers(host).empty()) << host.screen();

    // The new root's home page shows it again; its tap opens the activity there.
    host.tab("首页");
    ASSERT_TRUE(noticeUp(host)) << host.screen();
    auto home = std::dynamic_pointer_cast<NavigationController>(newRoot->viewControllers()[0]);
    for (auto& v : host.window()->subviews())
        if (auto notice = std::dynamic_pointer_cast<KT_BackImageHomeView>(v)) host.driver().tapView(notice->ImageButton);
    host.settle();
    EXPECT_EQ(home->viewControllers().size(), 2u) << host.screen();
    EXPECT_EQ(host.top(), home->topViewController());
}
