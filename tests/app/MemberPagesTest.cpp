// No member page without a member: a page that shows a member's data, opened
// with nobody logged in by a road that does not ask first (a push's "查看", the
// runner's `open`), is not shown and sends nothing: the login page comes
// instead, and once the member has logged in there the page opens, its loads
// going with the new session. Every such page of the runner's list and every
// push kind is tried; the pages open to visitors open at once.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "OpenablePages.h"
#include "TestHost.h"
#include "account/KODULoginViewController.h"
#include "net/SessionKeys.h"
#include "ui/Session.h"
#include "uikit/NavigationController.h"
#include "uikit/ViewController.h"
#include "wallet/KT_HuiKuanController.h"
#include "wallet/KT_TixianRecordController.h"

namespace {

const char* const kNewToken = "T-MEMBER";

// A host launched without a session; the home page's notice (if any) closed.
struct Visitor {
    TestHost host;
    size_t before = 0;
    Visitor() {
        if (host.showing("关闭")) host.tap("关闭");
        host.service().stub("POST", "/rest/login",
                            okJson(std::string(R"("token":")") + kNewToken + R"(","userId":"1001")"));
        before = host.service().requests().size();
    }
    // The requests since the page was opened that went as a visitor's: "token=(null)".
    std::vector<std::string> visitorsRequests() {
        std::vector<std::string> out;
        auto all = host.service().requests();
        for (size_t i = before; i < all.size(); ++i)
            if (all[i].queryField("token") == std::optional<std::string>("(null)")) out.push_back(all[i].path);
        return out;
    }
    std::vector<std::string> memberRequests() {
        std::vector<std::string> out;
        auto all = host.service().requests();
        for (size_t i = before; i < all.size(); ++i)
            if (all[i].queryField("token") == std::optional<std::string>(kNewToken)) out.push_back(all[i].path);
        return out;
    }
    void logInOnTheLoginPage() {
        host.type("请输入手机号码", "13800000000");
        host.type("请输入登录密码", "abc12345");
        host.tap("登录");
        host.advance(0.6);  // the login page's hand-off
        host.settle();
    }
};

Value pushPayload(const std::string& kind) {
    return Value::object({{"aps", Value::object({{"alert", "您有一笔充值已到账"}})}, {"test", kind}});
}

}  // namespace

// A push's "查看" with nobody logged in: the login page, no "(null)" load; after
// the login the push's page, loading with the member's token.
TEST(MemberPages, APushsPageWaitsForTheLogin) {
    struct Case {
        const char* kind;
        const char* title;  // the record lists'; "" the repayments'
        const char* load;
    };
    const Case cases[] = {
        {"yhcz", "充值记录", "/rest/rechargeList"},
        {"yhtx", "提现记录", "/rest/cashList"},
        {"hk", "", "/rest/hkmx"},
    };
    for (const Case& c : cases) {
        for (auto state : {ApplicationState::Active, ApplicationState::Inactive}) {
            SCOPED_TRACE(std::string(c.kind) + (state == ApplicationState::Active ? " active" : " inactive"));
            Visitor v;
            v.host.push(pushPayload(c.kind), state);
            if (state == ApplicationState::Active) v.host.answer("查看");
            ASSERT_TRUE(v.host.top<KODULoginViewController>()) << v.host.screen();
            EXPECT_FALSE(v.host.top<KT_TixianRecordController>() || v.host.top<KT_HuiKuanController>());
            EXPECT_EQ(v.host.service().count(c.load), 0u) << "the member's records were asked for without a member";
            EXPECT_TRUE(v.visitorsRequests().empty());

            v.logInOnTheLoginPage();
            auto top = v.host.top();
            ASSERT_TRUE(top && (std::dynamic_pointer_cast<KT_TixianRecordController>(top) ||
                                std::dynamic_pointer_cast<KT_HuiKuanController>(top)))
                << v.host.screen();
            if (*c.title) {
                EXPECT_EQ(top->title(), c.title);
            }
            EXPECT_FALSE(Session::loginPresented());
            ASSERT_GE(v.host.service().count(c.load), 1u);
            EXPECT_EQ(v.host.service().lastRequest(c.load)->queryField("token"), kNewToken);
            EXPECT_TRUE(v.visitorsRequests().empty());
        }
    }
}

// The login page closed without a login: the push's page never opens, also
// after a later login from elsewhere.
TEST(MemberPages, APushsPageIsDroppedWithTheLoginPageClosed) {
    Visitor v;
    v.host.push(pushPayload("yhcz"));
    v.host.answer("查看");
    ASSERT_TRUE(v.host.top<KODULoginViewController>());
    v.host.back();
    EXPECT_FALSE(Session::loginPresented());
    v.host.tab("我的钱袋");
    ASSERT_TRUE(v.host.top<KODULoginViewController>()) << v.host.screen();
    v.logInOnTheLoginPage();
    EXPECT_FALSE(v.host.top<KT_TixianRecordController>()) << v.host.screen();
    EXPECT_EQ(v.host.service().count("/rest/rechargeList"), 0u);
}

// The runner's `open` of every page of its list, with nobody logged in: a
// page that shows a member's data waits for the login, one open to visitors
// opens at once.
TEST(MemberPages, TheRunnersOpenOfAMembersPageWaitsForTheLogin) {
    std::map<std::string, PageFactory> pages;
    registerOpenablePages(pages);
    ASSERT_FALSE(pages.empty());
    int members = 0;
    for (auto& [name, factory] : pages) {
        SCOPED_TRACE(name);
        Visitor v;
        auto page = factory();
        ASSERT_TRUE(page);
        ASSERT_TRUE(openPage(page, [&] { return v.host.top(); }));
        v.host.settle();
        if (Session::openWithoutSession(*page)) {
            EXPECT_EQ(v.host.top(), page) << v.host.screen();
            continue;
        }
        ++members;
        ASSERT_TRUE(v.host.top<KODULoginViewController>()) << v.host.screen();
        EXPECT_FALSE(page->isViewLoaded()) << "the page was made up without a member";
        EXPECT_TRUE(v.visitorsRequests().empty());

        v.logInOnTheLoginPage();
        EXPECT_EQ(v.host.top(), page) << v.host.screen();
        EXPECT_FALSE(Session::loginPresented());
        for (auto& path : v.visitorsRequests()) ADD_FAILURE() << "sent as a visitor's: " << path;
    }
    EXPECT_GT(members, 10);
}
