// The loads of the account pages, for the table of every live page's loads.
// Account settings and the transaction-password recovery load what a control
// needs; the other account pages only submit, and their rows fail the
// submission itself: told, never a success, and "U0000" ends the session.
#include <gtest/gtest.h>

#include "../HostilePages.h"
#include "../HostileService.h"
#include "../PageLoads.h"
#include "DemoState.h"
#include "TestHost.h"
#include "account/KT_RealNameController.h"
#include "uikit/NavigationController.h"

namespace loads {

std::vector<Row> accountRows() {
    return {
        // Login, registration and login-password recovery (a visitor's pages).
        {.page = "Login",
         .load = "/login",
         .controls = {{.tap = "登录",
                       .outcome = Outcome::ActsFromPage,
                       .form = {{"请输入手机号码", "13800000000"}, {"请输入登录密码", "abc12345"}}}},
         .sentOnOpening = false},
        {.page = "RegisterSms",
         .load = "/sendPCode",
         .controls = {{.tap = "发送短信验证码",
                       .outcome = Outcome::ActsFromPage,
                       .form = {{"请输入手机号码", "13912345678"}}}},
         .sentOnOpening = false},
        {.page = "Register",
         .load = "/reg",
         .controls = {{.tap = "确定",
                       .outcome = Outcome::ActsFromPage,
                       .form = {{"请输入手机号码", "13912345678"},
                                {"请输入短信验证码", "123456"},
                                {"请输入登录密码", "pass1234"},
                                {"请重复输入登录密码", "pass1234"}}}},
         .sentOnOpening = false},
        {.page = "ForgetLoginPasswordSms",
         .load = "/sendPCodeb",
         .controls = {{.tap = "获取验证码", .outcome = Outcome::ActsFromPage, .form = {{"请输入手机号码", "13800000000"}}}},
         .sentOnOpening = false},
        {.page = "ForgetLoginPassword",
         .load = "/checklogp",
         .controls = {{.tap = "确认",
                       .outcome = Outcome::ActsFromPage,
                       .form = {{"请输入手机号码", "13800000000"}, {"请输入短信验证码", "123456"}}}},
         .sentOnOpening = false},

        // Account settings: which page the binding row opens is the user record's to say.
        {.page = "AccountCenter",
         .load = "/user",
         .controls = {{.tap = "绑定认证", .outcome = Outcome::ToldAndAskedAgain, .actsAfter = "/bankTo"}}},
        {.page = "ChangeLoginPassword",
         .load = "/userLoginPwdUpdate",
         .controls = {{.tap = "确认",
                       .outcome = Outcome::ActsFromPage,
                       .form = {{"请输入原登录密码", "abc12345"},
                                {"请输入8~20位新登录密码", "abc123456"},
                                {"请再次输入新登录密码", "abc123456"}}}},
         .sentOnOpening = false},
        {.page = "ChangeTransactionPassword",
         .load = "/userSafePwdUpdate",
         .controls = {{.tap = "确认",
                       .outcome = Outcome::ActsFromPage,
                       .form = {{"请输入原交易密码", "123456"},
                                {"请输入8~20位新交易密码", "pay12345"},
                                {"请再次输入新交易密码", "pay12345"}}}},
         .sentOnOpening = false},

        // Transaction-password recovery: the code goes to the number the user centre names.
        {.page = "ForgotTransactionPasswordSms",
         .load = "/userCenter",
         .controls = {{.tap = "获取验证码", .outcome = Outcome::ToldAndAskedAgain, .actsAfter = "/sendPCodeb"}}},
        {.page = "ForgotTransactionPasswordSms",
         .load = "/sendPCodeb",
         .controls = {{.tap = "获取验证码", .outcome = Outcome::ActsFromPage}},
         .sentOnOpening = false},
        // The same page, for its reset form: the user centre it loads as it opens.
        {.page = "ForgotTransactionPassword", .load = "/userCenter"},
        {.page = "ForgotTransactionPassword",
         .load = "/lostSafePwd",
         .controls = {{.tap = "确认",
                       .outcome = Outcome::ActsFromPage,
                       .form = {{"请输入身份证后8位数", "01011234"},
                                {"请输入短信验证码", "123456"},
                                {"请输入新的交易密码", "pay12345"}}}},
         .sentOnOpening = false},

        // Real-name verification.
        {.page = "RealName",
         .load = "/userReal",
         .controls = {{.tap = "完成",
                       .outcome = Outcome::ActsFromPage,
                       .form = {{"你的真实姓名", "王小明"},
                                {"你的真实身份证号码", "110101199001011234"},
                                {"8~20个字符", "Pay-pass99"}}}},
         .sentOnOpening = false},

        // The older verification status (the runner opens it): its button is what the status says.
        {.page = "Older_NameCheckViewController", .load = "/userReal/1001"},
    };
}

}  // namespace loads

// Verification's back button pressed just after a success, before the page's own
// pop: the road goes on on the page that opened verification (the binding page),
// whatever `Flagstr` says, and the pop that follows takes nothing more away.
TEST(AccountLoads, RealNameBackJustAfterVerificationKeepsThePageUnderIt) {
    for (const char* flag : {"bank", "chongzhi", ""}) {
        SCOPED_TRACE(std::string("Flagstr \"") + flag + "\"");
        TestHost host(TestHost::Options::unlaunched());
        hostile::HostileService service(host, false);
        {
            // The newcomer: a verified member's verification is refused.
            DemoState& state = service.demo().state();
            std::lock_guard<std::recursive_mutex> lock(state.mu);
            host.logIn(state.openSession(DemoState::kNewcomerPhone), state.userByPhone(DemoState::kNewcomerPhone)->userId);
        }
        host.launch();
        if (host.showing("关闭")) host.tap("关闭");
        auto root = make<hostile::OpenerPage>();
        host.showPage(root);
        auto nav = root->navigationController();
        auto settings = make<hostile::OpenerPage>();
        auto binding = make<hostile::OpenerPage>();
        nav->pushViewController(settings, false);
        nav->pushViewController(binding, false);
        auto page = make<KT_RealNameController>();
        page->setFlagstr(flag);
        nav->pushViewController(page, true);
        host.settle();

        host.type("你的真实姓名", "李新");
        host.type("你的真实身份证号码", "110101199203041238");
        host.type("8~20个字符", "Pay-pass99");
        host.tap("完成");
        ASSERT_TRUE(host.alert()) << host.screen();
        ASSERT_EQ(host.alert()->message(), "实名认证成功");
        host.answer("确定");
        host.back();
        EXPECT_EQ(host.top(), binding) << host.screen();
        host.advance(1.0);
        EXPECT_EQ(host.top(), binding) << "the page under verification was taken away\n" << host.screen();
        EXPECT_EQ(nav->viewControllers().size(), 3u);
    }
}
