// The more page: the login probe, the menu and where each row leads, the
// invitation gate, the hotline, and logout (confirmed first, always possible).
#include <gtest/gtest.h>

#include "TestHost.h"
#include "account/KODULoginViewController.h"
#include "app/AppDelegate.h"
#include "app/KT_MyTabBarController.h"
#include "components/IconFont.h"
#include "components/StatusOverlay.h"
#include "content/AboutUsController.h"
#include "content/HelpCenterController.h"
#include "content/HotActiveViewController.h"
#include "content/KT_MoreCell.h"
#include "content/KT_MorePageViewController.h"
#include "content/WebNoticeController.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "net/SessionKeys.h"
#include "rewards/KT_YaoqingFriendController.h"
#include "account/KT_AccountCenterViewController.h"
#include "uikit/Application.h"
#include "uikit/NavigationController.h"

namespace {

const char* const kToken = "T0KEN-abc123";
const char* const kRefused = R"({"rcd":"U0000","rmg":"登录已失效"})";

// The app on the more tab, the probe answered as given.
struct More {
    explicit More(const std::string& probe = okJson(), bool loggedIn = true) {
        host.service().stub("GET", "/rest/userCenter", probe);
        host.service().stub("GET", "/rest/logout", okJson());
        if (loggedIn) host.logIn(kToken);
        host.tab(3L);
    }
    std::shared_ptr<KT_MorePageViewController> page() const {
        auto nav = std::dynamic_pointer_cast<NavigationController>(host.app()->tabBarController->viewControllers()[3]);
        return std::dynamic_pointer_cast<KT_MorePageViewController>(nav->viewControllers().front());
    }
    bool logoutShows() const { return host.showing("退出登录"); }
    std::string select() { return host.defaults().string(SessionKey::Select); }
    TestHost host;
};

}  // namespace

TEST(MorePage, IsTheFourthTabsRootWithItsOwnBar) {
    More m;
    auto page = m.page();
    ASSERT_TRUE(page) << m.host.screen();
    EXPECT_EQ(page->nibName(), "KT_MorePageViewController");
    EXPECT_EQ(page->navigationItem().title, "更多");
    auto bar = page->navigationController()->navigationBar();
    EXPECT_EQ(bar->backgroundImage->name(), "Top_Article.png");
    EXPECT_EQ(bar->titleColor, Color::white());
    EXPECT_EQ(bar->titleFont, Font::system(17));
    // The base's default bar buttons are replaced by empty ones.
    ASSERT_TRUE(page->navigationItem().leftBarButtonItem);
    EXPECT_EQ(page->navigationItem().leftBarButtonItem->customView->frame(), Rect(0, 0, 0, 0));
    EXPECT_EQ(page->navigationItem().rightBarButtonItem->customView->frame(), Rect(0, 0, 0, 0));
    EXPECT_EQ(page->tableView->backgroundColor(), Color::rgb(245, 245, 245));
    EXPECT_TRUE(page->tableView->isRegistered("quitcell"));

    struct Expect { long section, row; const char* text; const char* picture; const char* icon; Color colour; };
    const Expect rows[] = {
        {0, 0, "活动中心", "remen.png", "", {}},
        {0, 1, "消息公告", "", "fa-bullhorn", Color::rgb(255, 127, 0)},
        {1, 0, "邀请好友", "", "fa-share-square", Color::rgb(81, 159, 233)},
        {1, 1, "关于我们", "", "fa-user", Color::rgb(34, 209, 221)},
        {1, 2, "帮助中心", "", "fa-question-circle", Color::rgb(76, 227, 170)},
        {1, 3, "客服电话", "dianhua.png", "", {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        auto cell = std::dynamic_pointer_cast<KT_MoreCell>(page->tableView->cellForRowAtIndexPath(IndexPath::forRow(r.row, r.section)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->nameLabel->text(), r.text);
        auto image = cell->iconImage->image();
        ASSERT_TRUE(image);
        if (*r.picture) {
            EXPECT_EQ(image->name(), r.picture);
        } else {
            EXPECT_EQ(IconFont::iconName(image), r.icon);
            EXPECT_NE(image->name().find(r.colour.describe()), std::string::npos) << image->name();
        }
    }
}

TEST(MorePage, AFreshPageShowsNoLogoutUntilTheProbeSaysLoggedIn) {
    // A token is stored, but the first probe answers neither "R0001" nor "U0000".
    More m(R"({"rcd":"E9999","rmg":"系统繁忙"})");
    auto probe = m.host.service().lastRequest("/rest/userCenter");
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->queryField("token"), kToken);
    EXPECT_FALSE(m.page()->isLogin);
    EXPECT_FALSE(m.logoutShows()) << m.host.screen();

    m.host.service().stub("GET", "/rest/userCenter", okJson());
    m.host.tab(0L);
    m.host.tab(3L);
    EXPECT_TRUE(m.logoutShows()) << m.host.screen();
    EXPECT_EQ(m.select(), "0");  // a "R0001" stores nothing
}

// What each probe answer does to a page that believed the user logged in.
TEST(MorePage, EachProbeAnswer) {
    struct Case { const char* name; std::string body; int status; bool loggedIn; const char* select; };
    const Case cases[] = {
        {"logged in", okJson(), 200, true, "0"},
        {"session refused", kRefused, 200, false, "3"},
        {"other code", R"({"rcd":"E9999","rmg":"系统繁忙"})", 200, true, "0"},
        {"transport failure", "down", 500, true, "0"},
        {"not JSON", "<html>", 200, true, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        More m;  // first shown: logged in
        ASSERT_TRUE(m.logoutShows());
        m.host.tab(0L);
        m.host.defaults().setObject("0", SessionKey::Select);
        // Only the more page's probe meets the answer: "U0000" to the home page's would end the session there.
        m.host.service().stubRaw("GET", "/rest/userCenter", c.status, "application/json", c.body);
        size_t before = m.host.service().count("/rest/userCenter");
        m.host.tab(3L);  // shown again: probes again
        EXPECT_EQ(m.host.service().count("/rest/userCenter"), before + 1);
        EXPECT_EQ(m.page()->isLogin, c.loggedIn);
        EXPECT_EQ(m.logoutShows(), c.loggedIn);
        EXPECT_EQ(m.select(), c.select);
        EXPECT_FALSE(m.host.alert());  // no "rmg" is ever shown here
        // A lost session ends: the token goes and the login page is presented over the page.
        EXPECT_EQ(m.host.defaults().has(SessionKey::Token), c.loggedIn);
        EXPECT_EQ((bool)m.host.top<KODULoginViewController>(), !c.loggedIn) << m.host.screen();
    }
}

TEST(MorePage, RowsOpenTheirPagesWithTheTabBarHidden) {
    struct Case { const char* row; std::function<bool(const std::shared_ptr<ViewController>&)> is; };
    const Case cases[] = {
        {"活动中心", [](auto& p) { return (bool)std::dynamic_pointer_cast<HotActiveViewController>(p); }},
        {"消息公告", [](auto& p) { return (bool)std::dynamic_pointer_cast<WebNoticeController>(p); }},
        {"关于我们", [](auto& p) { return (bool)std::dynamic_pointer_cast<AboutUsController>(p); }},
        {"帮助中心", [](auto& p) { return (bool)std::dynamic_pointer_cast<HelpCenterController>(p); }},
        {"邀请好友", [](auto& p) { return p && p->nibName() == "KT_YaoqingFriendController" &&
                                          std::dynamic_pointer_cast<KT_YaoqingFriendController>(p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        More m;
        m.host.service().stubPrefix("GET", "/rest/", okJson());
        m.host.service().stub("GET", "/rest/userCenter", okJson());
        m.host.tap(c.row);
        auto top = m.host.top();
        EXPECT_TRUE(c.is(top)) << m.host.screen();
        EXPECT_TRUE(top->hidesBottomBarWhenPushed);
        EXPECT_FALSE(m.page()->tableView->indexPathForSelectedRow());  // deselected
        m.host.back();
        EXPECT_EQ(m.host.top(), m.page());
    }
}

TEST(MorePage, InvitingNeedsAProbeThatSaidLoggedIn) {
    // Logged out on the device: the probe is refused.
    More m(kRefused, false);
    m.host.tap("邀请好友");
    auto alert = m.host.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "登录账户后邀请好友");
    EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"确定"});
    m.host.answer("确定");
    EXPECT_EQ(m.host.top(), m.page());  // nothing opened

    // A token is stored but no probe has said "R0001" (it failed, or answered
    // another code): the member is not told to log in, but that the data did not
    // come (the network) or the service's reason, and the probe is asked again;
    // once it says "R0001" the tap invites.
    struct Probe {
        std::string answer;
        const char* told;
    };
    for (const Probe& probe : {Probe{"down", "获取数据失败,请检查您的网络"},
                               Probe{R"({"rcd":"E9999","rmg":"系统繁忙"})", "系统繁忙"}}) {
        SCOPED_TRACE(probe.answer);
        More failing(probe.answer, true);
        failing.host.service().stubPrefix("GET", "/rest/", okJson());
        failing.host.service().stub("GET", "/rest/userCenter", probe.answer);
        const size_t probes = failing.host.service().count("/rest/userCenter");
        failing.host.tap("邀请好友");
        ASSERT_TRUE(failing.host.alert());
        EXPECT_EQ(failing.host.alert()->message(), probe.told);
        EXPECT_EQ(Application::shared().alerts().size(), 1u);
        EXPECT_EQ(failing.host.service().count("/rest/userCenter"), probes + 1);
        failing.host.answer("确定");
        EXPECT_EQ(failing.host.top(), failing.page());  // nothing opened

        failing.host.service().stub("GET", "/rest/userCenter", okJson());
        failing.host.tap("邀请好友");
        failing.host.answer("确定");
        EXPECT_TRUE(failing.page()->isLogin);
        failing.host.tap("邀请好友");
        EXPECT_TRUE(failing.host.top<KT_YaoqingFriendController>()) << failing.host.screen();
    }
}

// A tap while the probe is out is no failure: it waits for the probe (one probe)
// and then invites, or tells how the probe ended, once.
TEST(MorePage, InvitingWhileTheProbeIsOutWaitsForIt) {
    struct Case {
        FakeService::Answer probe;
        const char* told;  // nothing: the invitation opens
    };
    const Case cases[] = {
        {FakeService::json(okJson()), nullptr},
        {FakeService::json("{}", 500), "获取数据失败,请检查您的网络"},
        {FakeService::json(R"({"rcd":"E9999","rmg":"系统繁忙"})"), "系统繁忙"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probe.body);
        More m("down", true);
        m.host.service().stubPrefix("GET", "/rest/", okJson());
        m.host.tab(1L);
        // Back on the more tab, its probe held (selected as the tab bar does, without settling).
        m.host.service().hang("GET", "/rest/userCenter");
        m.host.app()->tabBarController->setSelectedIndex(3);
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return m.host.service().hanging() == 1u; }));
        const size_t probes = m.host.service().count("/rest/userCenter");
        m.host.tap("邀请好友", {.settle = false});
        EXPECT_FALSE(m.host.alert()) << m.host.screen();
        EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Spinner);
        m.host.service().release(c.probe);
        m.host.settle();
        EXPECT_EQ(m.host.service().count("/rest/userCenter"), probes);
        if (!c.told) {
            EXPECT_FALSE(m.host.alert()) << m.host.screen();
            EXPECT_TRUE(m.host.top<KT_YaoqingFriendController>()) << m.host.screen();
            continue;
        }
        ASSERT_TRUE(m.host.alert()) << m.host.screen();
        EXPECT_EQ(m.host.alert()->message(), c.told);
        EXPECT_EQ(Application::shared().alerts().size(), 1u);
        EXPECT_EQ(m.host.top(), m.page());
    }
}

TEST(MorePage, TheHotlineIsCalledAfterASheetAndAnAlert) {
    More m;
    m.host.tap("客服电话");
    auto sheet = Application::shared().topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "拨打客服热线?");
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"呼叫 400-800-1234", "取消"}));
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_NE(sheet, m.page()->actionSheet);  // the hotline sheet is not kept

    m.host.answer("取消");
    EXPECT_FALSE(m.host.alert());

    m.host.tap("客服电话");
    m.host.answer("呼叫 400-800-1234");
    auto alert = m.host.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), "400-800-1234");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "呼叫"}));
    m.host.answer("取消");
    EXPECT_TRUE(Application::shared().openedURLs().empty());

    m.host.tap("客服电话");
    m.host.answer("呼叫 400-800-1234");
    m.host.answer("呼叫");
    EXPECT_EQ(Application::shared().openedURLs(), std::vector<std::string>{"tel://4008001234"});
}

TEST(MorePage, TheHotlineIsASetting) {
    More m;
    Settings::set("service.hotline", "010-6000-7000");
    m.host.tap("客服电话");
    m.host.answer("呼叫 010-6000-7000");
    EXPECT_EQ(m.host.alert()->message(), "010-6000-7000");
    m.host.answer("呼叫");
    EXPECT_EQ(Application::shared().openedURLs(), std::vector<std::string>{"tel://01060007000"});
}

TEST(MorePage, LogoutAsksFirstAndCancellingKeepsEverything) {
    More m;
    m.host.tap("退出登录");
    // Nothing has gone to the service yet.
    EXPECT_EQ(m.host.service().count("/rest/logout"), 0u);
    auto sheet = Application::shared().topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "确定退出登录?");
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"确定", "取消"}));
    EXPECT_EQ(sheet, m.page()->actionSheet);

    m.host.answer("取消");
    EXPECT_EQ(m.host.service().count("/rest/logout"), 0u);
    EXPECT_EQ(m.host.defaults().string(SessionKey::Token), kToken);
    EXPECT_TRUE(m.logoutShows());
    EXPECT_EQ(m.select(), "0");

    // Sheets are told apart by identity: the hotline still leads to its alert.
    m.host.tap("客服电话");
    m.host.answer("呼叫 400-800-1234");
    ASSERT_TRUE(m.host.alert());
    EXPECT_EQ(m.host.alert()->message(), "400-800-1234");
    EXPECT_EQ(m.host.defaults().string(SessionKey::Token), kToken);
}

// Confirmed, the logout ends the session on the device whatever the service says.
TEST(MorePage, ConfirmedLogoutEndsTheSessionWhateverTheServiceAnswers) {
    struct Case { const char* name; std::string body; int status; };
    const Case cases[] = {
        {"success", okJson(), 200},
        {"session already over", kRefused, 200},
        {"service down", "down", 503},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        More m;
        m.host.service().stubRaw("GET", "/rest/logout", c.status, "application/json", c.body);
        auto page = m.page();
        m.host.tap("退出登录");
        auto button = page->quitButton;
        m.host.answer("确定");

        auto logout = m.host.service().lastRequest("/rest/logout");
        ASSERT_TRUE(logout);
        EXPECT_EQ(logout->queryField("token"), kToken);  // sent while the token was still there
        EXPECT_FALSE(m.host.defaults().has(SessionKey::Token));
        EXPECT_EQ(m.select(), "3");
        EXPECT_FALSE(page->isLogin);
        EXPECT_TRUE(button->hidden());
        EXPECT_EQ(StatusOverlay::text(), "\n  用户已退出登录  \n");
        EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Text);

        auto login = m.host.top<KODULoginViewController>();
        ASSERT_TRUE(login) << m.host.screen();
        auto nav = login->navigationController();
        ASSERT_TRUE(nav);
        EXPECT_EQ(nav->viewControllers().size(), 1u);
        EXPECT_TRUE(nav->presentingViewController());
        EXPECT_EQ(nav->modalTransitionStyle, ModalTransitionStyle::CoverVertical);
        EXPECT_TRUE(login->PushMessage.empty());
        EXPECT_TRUE(login->markString.empty());
        EXPECT_FALSE(m.host.logContains(kToken));
    }
}

TEST(MorePage, AfterLogoutTheLoginPagesBackButtonReturnsToALoggedOutPage) {
    More m;
    m.host.tap("退出登录");
    m.host.answer("确定");
    m.host.service().stub("GET", "/rest/userCenter", kRefused);
    m.host.back();  // the login page's own back button
    EXPECT_EQ(m.host.top(), m.page());
    EXPECT_FALSE(m.logoutShows());
    m.host.tap("邀请好友");
    EXPECT_EQ(m.host.alert()->message(), "登录账户后邀请好友");
}

TEST(MorePage, ALogoutLeavesThePurseTabAtItsRoot) {
    More m;
    m.host.service().stub("GET", "/rest/user", okJson(R"("bankStatus":1)"));
    // The member had left a page of the session open on the purse tab.
    m.host.tab("我的钱袋");
    auto purseNav = std::dynamic_pointer_cast<NavigationController>(m.host.app()->tabBarController->viewControllers()[2]);
    purseNav->pushViewController(make<KT_AccountCenterViewController>(), true);
    m.host.settle();
    m.host.tab(3L);
    m.host.tap("退出登录");
    m.host.answer("确定");
    EXPECT_EQ(purseNav->viewControllers().size(), 1u);
    m.host.service().stub("GET", "/rest/userCenter", kRefused);
    m.host.back();  // the login page's own back button
    const size_t userLoads = m.host.service().count("/rest/user");
    // The purse tab asks for a login; the old member's settings never show again.
    m.host.tab("我的钱袋");
    EXPECT_TRUE(m.host.top<KODULoginViewController>()) << m.host.screen();
    EXPECT_FALSE(m.host.showing("账户设置"));
    EXPECT_EQ(m.host.service().count("/rest/user"), userLoads);
    EXPECT_EQ(purseNav->viewControllers().size(), 1u);
}

// However the session ends ("U0000" to a list here), the more tab keeps what a
// visitor may read, closes what needs the session, and its root shows itself
// logged out.
TEST(MorePage, ASessionEndedElsewhereKeepsTheReadingAndShowsThePageLoggedOut) {
    struct Case { const char* row; bool stays; const char* list; };
    const Case cases[] = {
        {"消息公告", true, "/rest/articleList/app_site_notice"},
        {"邀请好友", false, "/rest/friendsList"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        More m;
        m.host.service().stubPrefix("GET", "/rest/", okJson());
        m.host.tap(c.row);
        auto opened = m.host.top();
        ASSERT_NE(opened, m.page());
        m.host.service().stub("GET", c.list, kRefused);
        m.host.service().stub("GET", "/rest/userCenter", kRefused);  // without a token, as the service says
        ASSERT_TRUE(m.host.pull());
        m.host.settle();

        EXPECT_FALSE(m.host.defaults().has(SessionKey::Token));
        EXPECT_FALSE(m.page()->isLogin);
        auto nav = m.page()->navigationController();
        EXPECT_EQ(nav->viewControllers().size(), c.stays ? 2u : 1u);
        ASSERT_TRUE(m.host.top<KODULoginViewController>()) << m.host.screen();

        // Closed without a login, the login page leaves the reading page, or the root logged out.
        m.host.back();
        EXPECT_EQ(m.host.top(), c.stays ? opened : m.page()) << m.host.screen();
        if (c.stays) m.host.back();
        EXPECT_FALSE(m.logoutShows()) << m.host.screen();
    }
}
