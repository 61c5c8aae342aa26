// Login-password recovery, the change-login-password page and its older form.
#include <gtest/gtest.h>

#include "AccountTestSupport.h"
#include "account/ForgetLoginPasswordViewController.h"
#include "account/KODULoginViewController.h"
#include "account/KT_ChangeLoginPasswordViewController.h"
#include "account/SetLoginPasswordViewController.h"
#include "components/StatusOverlay.h"
#include "net/SessionKeys.h"

namespace {
// Selects the purse tab and taps the forgot-password text there; yields null when the top page is
// not the recovery page.
std::shared_ptr<ForgetLoginPasswordViewController> openRecovery(TestHost& host) {
    host.tab("我的钱袋");
    host.tap("忘记密码");
    return host.top<ForgetLoginPasswordViewController>();
}
}  // namespace

// Empty rows are sent as they are, and the service's refusal text is shown in an alert.
TEST(LoginRecovery, SendsWhateverTheRowsHoldAndShowsTheServicesRefusal) {
    TestHost host;
    host.service().stub("POST", "/rest/sendPCodeb", R"({"rcd":"M0006","rmg":"该手机号未注册"})");
    host.service().stub("POST", "/rest/checklogp", R"({"rcd":"M0004","rmg":"短信验证码错误"})");
    auto page = openRecovery(host);
    ASSERT_TRUE(page) << host.screen();
    EXPECT_EQ(page->title(), "忘记密码");
    EXPECT_TRUE(page->hidesBottomBarWhenPushed);

    host.tap("获取验证码");  // empty row: sent as it is
    auto code = host.service().lastRequest("/rest/sendPCodeb");
    ASSERT_TRUE(code);
    EXPECT_EQ(code->formField("phoneReg"), "");
    EXPECT_EQ(alertMessage(host), "该手机号未注册");
    // A refusal alert offers two buttons, cancel first.
    EXPECT_EQ(host.alert()->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    host.answer("取消");

    host.tap("确认");
    auto check = host.service().lastRequest("/rest/checklogp");
    ASSERT_TRUE(check);
    // Exactly these two fields in this order; with no session no token field is added.
    std::vector<std::pair<std::string, std::string>> empty = {{"codeReg", ""}, {"phone", ""}};
    EXPECT_EQ(check->formFields, empty);  // no session: no token either
    EXPECT_EQ(alertMessage(host), "短信验证码错误");
    host.answer("确定");
    // After the refusal the recovery page is still on top.
    EXPECT_EQ(host.top(), page);
}

TEST(LoginRecovery, CountdownGoesOnThroughARefusalAndSuccessReturnsToLogin) {
    TestHost host;
    host.service().stub("POST", "/rest/sendPCodeb", okJson());
    auto page = openRecovery(host);
    ASSERT_TRUE(page);
    host.type("请输入手机号码", "13800000000");
    host.tap("获取验证码");
    EXPECT_EQ(StatusOverlay::text(), "\n  验证码已发出  \n");
    // With a code sent, a countdown starts on the send button.
    EXPECT_EQ(StatusOverlay::backgroundColor(), StatusOverlay::defaultBackgroundColor());  // this page leaves the look alone
    host.advance(1);
    // One second after sending, the countdown reads 59S.
    EXPECT_EQ(page->smsCountdown()->label()->text(), "59S");
    // The countdown label fills the middle view's bounds.
    EXPECT_EQ(page->smsCountdown()->label()->frame(), page->midelView->bounds());

    host.type("请输入短信验证码", "000000");
    host.service().stub("POST", "/rest/checklogp", R"({"rcd":"M0004","rmg":"短信验证码错误"})");
    host.tap("确认");
    host.answer("确定");
    // A refused check keeps both typed rows.
    EXPECT_EQ(page->topView->textField->text(), "13800000000");
    EXPECT_EQ(page->bottomView->textField->text(), "000000");
    // Five more seconds take the countdown from 59S to 54S, so the refusal did not stop it.
    host.advance(5);
    EXPECT_EQ(page->smsCountdown()->label()->text(), "54S");

    host.service().stub("POST", "/rest/checklogp", okJson());
    host.tap("确认");
    EXPECT_EQ(alertTitle(host), "提示");
    EXPECT_EQ(alertMessage(host), "临时密码已通过信息发送到您的手机\n请登录后修改密码");
    EXPECT_EQ(host.alert()->buttonTitles(), std::vector<std::string>{"确定"});
    host.answer("确定");
    EXPECT_TRUE(host.top<KODULoginViewController>());  // at once
    // The countdown is run to its end after the page has been left.
    host.advance(60);
}

TEST(LoginRecovery, ButtonReadsResendAfterACountdownAndSessionTokenGoesAlong) {
    TestHost host;
    // Logged in, both the code request and the check carry the session token in their form.
    host.logIn();
    host.service().stub("POST", "/rest/sendPCodeb", okJson());
    host.service().stub("POST", "/rest/checklogp", okJson());
    auto page = make<ForgetLoginPasswordViewController>();
    pushOverOpener(host, page);
    EXPECT_TRUE(host.showing("获取验证码"));
    host.tap("获取验证码");
    // After the full 60 seconds the button offers a resend.
    host.advance(60);
    EXPECT_TRUE(host.showing("重新发送"));
    EXPECT_EQ(host.service().lastRequest("/rest/sendPCodeb")->formField("token"), "T0KEN-abc123");
    host.tap("确认");
    EXPECT_EQ(host.service().lastRequest("/rest/checklogp")->formField("token"), "T0KEN-abc123");
}

TEST(LoginRecovery, TheRecoveryIgnoresTapsInFlightAndTellsATransportFailure) {
    TestHost host;
    auto page = make<ForgetLoginPasswordViewController>();
    pushOverOpener(host, page);
    host.service().hang("POST", "/rest/checklogp");
    // settle = false returns at once while the check is held by the service.
    host.tap("确认", {.settle = false});
    ASSERT_TRUE(waitUntilHeld(host, 1));
    // A second tap while the first request is out must send nothing.
    host.tap("确认", {.settle = false});
    RunLoop::main().runOnce(0.2);
    // After a short run of the loop there is still just one request.
    EXPECT_EQ(host.service().count("/rest/checklogp"), 1u);
    // A 502 means the request reached the service with an unknown result, so it is not resent.
    host.service().release(FakeService::Answer{502, "text/plain", "bad gateway", {}});
    host.settle();
    EXPECT_EQ(host.service().count("/rest/checklogp"), 1u);
    EXPECT_EQ(alertTitle(host), "提示");
    // It went out: the password may have been reset.
    EXPECT_EQ(alertMessage(host), "网络异常,找回登录密码结果未知,请稍后查看手机短信");
    host.answer("确定");
    // Told: the next tap asks again.
    host.service().stub("POST", "/rest/checklogp", R"({"rcd":"M0004","rmg":"短信验证码错误"})");
    // Once the member has been told, a new tap sends a fresh request.
    host.tap("确认");
    EXPECT_EQ(host.service().count("/rest/checklogp"), 2u);
    EXPECT_EQ(alertMessage(host), "短信验证码错误");
}

namespace {
struct ChangeCase {
    const char* name;
    const char* current;
    const char* fresh;
    const char* again;
    // The refusal shown locally, or empty when the form should reach the service.
    const char* refusal;  // "" when the request goes
};

std::shared_ptr<KT_ChangeLoginPasswordViewController> openChange(TestHost& host) {
    auto page = make<KT_ChangeLoginPasswordViewController>();
    pushOverOpener(host, page);
    return page;
}

void typeChange(TestHost& host, const ChangeCase& c) {
    // An empty entry leaves its field untouched instead of typing an empty string.
    if (*c.current) host.type("请输入原登录密码", c.current);
    if (*c.fresh) host.type("请输入8~20位新登录密码", c.fresh);
    if (*c.again) host.type("请再次输入新登录密码", c.again);
}
}  // namespace

TEST(ChangeLoginPassword, LocalChecksInTheirOrder) {
    // The local checks run in order: all three fields filled, then the two new entries equal, then
    // a length of 8 to 20. "differ and short" shows the match check coming before length. Eight
    // Chinese characters pass although they take 24 bytes in UTF-8, so length counts characters.
    // The current password has no length check, as the one-letter "o" shows.
    const ChangeCase cases[] = {
        {"all empty", "", "", "", "请填写完整的信息"},
        {"repeat empty", "old", "abcdefgh", "", "请填写完整的信息"},
        {"differ and short", "old", "abc", "abd", "新密码两次输入不一致"},
        {"seven", "old", "abcdefg", "abcdefg", "新密码字符长度8-20之间"},
        {"twenty-one", "old", "abcdefghijklmnopqrstu", "abcdefghijklmnopqrstu", "新密码字符长度8-20之间"},
        {"eight", "o", "abcdefgh", "abcdefgh", ""},
        {"twenty", "old", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst", ""},
        {"eight Chinese", "old", "一二三四五六七八", "一二三四五六七八", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        host.logIn();
        // Forms that pass the local checks get this refusal, so every case ends on an alert.
        host.service().stub("GET", "/rest/userLoginPwdUpdate", R"({"rcd":"M0007","rmg":"原登录密码错误"})");
        auto page = openChange(host);
        typeChange(host, c);
        host.tap("确认");
        if (*c.refusal) {
            // A local refusal has a different title from the service's refusal below.
            EXPECT_EQ(alertTitle(host), "提示失败");
            EXPECT_EQ(alertMessage(host), c.refusal);
            EXPECT_EQ(host.alert()->buttonTitles(), std::vector<std::string>{"确定"});
            EXPECT_EQ(host.service().count("/rest/userLoginPwdUpdate"), 0u);
        } else {
            EXPECT_EQ(host.service().count("/rest/userLoginPwdUpdate"), 1u);
            EXPECT_EQ(alertTitle(host), "提示");
            EXPECT_EQ(alertMessage(host), "原登录密码错误");
            EXPECT_EQ(host.alert()->buttonTitles(), std::vector<std::string>{"确定"});
            host.answer("确定");
            EXPECT_EQ(page->oneView->textField->text(), c.current);  // kept as typed
        }
    }
}

TEST(ChangeLoginPassword, PasswordsReachTheServiceAsTypedInAGet) {
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/userLoginPwdUpdate", okJson());
    openChange(host);
    // Characters such as &, =, +, spaces, # and % must arrive unchanged.
    typeChange(host, {"", "a&b=c+d", "n3w pass#1%", "n3w pass#1%", ""});
    host.tap("确认");
    auto sent = host.service().lastRequest("/rest/userLoginPwdUpdate");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "GET");
    std::vector<std::pair<std::string, std::string>> expected = {
        {"oldPassword", "a&b=c+d"}, {"newPassword", "n3w pass#1%"}, {"token", "T0KEN-abc123"}};
    // The query holds the old password, the new one and the token, in that order, and the new
    // password never reaches the log.
    EXPECT_EQ(sent->queryFields, expected);
    EXPECT_FALSE(host.logContains("n3w pass"));
}

TEST(ChangeLoginPassword, SuccessPopsHalfASecondAfterTheAlertAndKeepsTheSession) {
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/userLoginPwdUpdate", okJson());
    auto opener = make<OpenerPage>();
    auto page = make<KT_ChangeLoginPasswordViewController>();
    pushOverOpener(host, page, opener);
    typeChange(host, {"", "abc12345", "newpass88", "newpass88", ""});
    host.tap("确认");
    EXPECT_EQ(alertMessage(host), "登录密码修改成功");
    EXPECT_FALSE(StatusOverlay::isVisible());
    // Three seconds with the alert still up leave the page in place.
    host.advance(3);
    EXPECT_EQ(host.top(), page);  // the answer alone does not leave
    host.answer("确定");
    EXPECT_EQ(host.top(), page);
    // Half a second after the alert is answered the page pops back to the opener, and the session
    // is kept.
    host.advance(0.5);
    EXPECT_EQ(host.top(), opener);
    EXPECT_EQ(host.defaults().string(SessionKey::Token), "T0KEN-abc123");
}

TEST(ChangeLoginPassword, InFlightTapsAreIgnoredAndATransportFailureIsTold) {
    TestHost host;
    host.logIn();
    openChange(host);
    typeChange(host, {"", "abc12345", "newpass88", "newpass88", ""});
    host.service().hang("GET", "/rest/userLoginPwdUpdate");
    host.tap("确认", {.settle = false});
    // While the request is held, the submitting overlay is up.
    EXPECT_EQ(StatusOverlay::text(), "正在提交数据,请稍等");
    ASSERT_TRUE(waitUntilHeld(host, 1));
    host.tap("确认", {.settle = false});
    RunLoop::main().runOnce(0.2);
    EXPECT_EQ(host.service().count("/rest/userLoginPwdUpdate"), 1u);
    // A 500 after the request went out leaves the result unknown.
    host.service().release(FakeService::Answer{500, "text/plain", "down", {}});
    host.settle();
    EXPECT_EQ(host.service().count("/rest/userLoginPwdUpdate"), 1u);
    // Told: the form stands as newly opened, typed again it sends again.
    expectToldThenSentAgain(host, "/rest/userLoginPwdUpdate", "网络异常,登录密码修改结果未知,请稍后用新密码登录查看",
                            R"({"rcd":"M0009","rmg":"原登录密码错误"})", "原登录密码错误",
                            [&] { typeChange(host, {"", "abc12345", "newpass88", "newpass88", ""}); });

    // Back dismisses the overlay and pops.
    host.answer("确定");
    // The overlay is shown again by hand so that back can be seen to clear it.
    StatusOverlay::showInfoWithStatus("正在提交数据,请稍等");
    host.back();
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_TRUE(host.top<OpenerPage>());
}

TEST(OlderLoginPassword, ChecksOnlyTheCurrentPasswordAndTheMatch) {
    TestHost host;
    host.logIn();
    auto page = make<SetLoginPasswordViewController>();
    pushOverOpener(host, page);
    EXPECT_EQ(page->title(), "登录密码");
    // With only the new password typed, the page answers with a short error and sends nothing.
    host.type("请输入新登录密码", "abc");
    host.tap("修改");
    EXPECT_EQ(alertMessage(host), "信息有误");
    host.answer("确定");

    host.type("请输入原登录密码", "abc12345");
    // When the two new entries differ, both are cleared while the current password is kept.
    host.type("请重复新登录密码", "abd");
    host.tap("修改");
    EXPECT_EQ(alertTitle(host), "提示");
    EXPECT_EQ(alertMessage(host), "两次输入密码不一致");
    host.answer("确定");
    EXPECT_EQ(page->twoView->textField->text(), "");
    EXPECT_EQ(page->threeView->textField->text(), "");
    EXPECT_EQ(page->oneView->textField->text(), "abc12345");
    EXPECT_EQ(host.service().count("/rest/userLoginPwdUpdate"), 0u);
}

TEST(OlderLoginPassword, SendsAnyLengthAsAFormAndShowsRefusalsWithTwoButtons) {
    struct Case { const char* fresh; const char* answer; const char* message; std::vector<std::string> buttons; };
    const std::vector<std::string> twoButtons{"取消", "确定"};
    // Any new-password length is sent: empty, one character or forty. Service refusals get two
    // buttons; an unreadable body gets a single button.
    const Case cases[] = {
        {"", R"({"rcd":"M0008","rmg":"新密码不能为空"})", "新密码不能为空", twoButtons},
        {"x", R"({"rcd":"M0007","rmg":"原登录密码错误"})", "原登录密码错误", twoButtons},
        // A body that is not JSON says nothing of what the service did.
        {"0123456789012345678901234567890123456789", "<html>", "网络异常,登录密码修改结果未知,请稍后用新密码登录查看", {"确定"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fresh);
        TestHost host;
        host.logIn();
        // The answers come with a text/html content type and status 200, so the JSON bodies are
        // read whatever the content type says.
        host.service().stubRaw("POST", "/rest/userLoginPwdUpdate", 200, "text/html", c.answer);
        auto page = make<SetLoginPasswordViewController>();
        pushOverOpener(host, page);
        host.type("请输入原登录密码", "abc12345");
        if (*c.fresh) {
            host.type("请输入新登录密码", c.fresh);
            host.type("请重复新登录密码", c.fresh);
        }
        host.tap("修改");
        auto sent = host.service().lastRequest("/rest/userLoginPwdUpdate");
        ASSERT_TRUE(sent);
        std::vector<std::pair<std::string, std::string>> expected = {
            {"newPassword", c.fresh}, {"oldPassword", "abc12345"}, {"token", "T0KEN-abc123"}};
        // The form order is new password, old password, then token.
        EXPECT_EQ(sent->formFields, expected);
        EXPECT_EQ(alertMessage(host), c.message);
        EXPECT_EQ(host.alert()->buttonTitles(), c.buttons);
        EXPECT_FALSE(StatusOverlay::isVisible());
    }
}

TEST(OlderLoginPassword, SuccessReturnsToTheRootOfTheStack) {
    TestHost host;
    host.logIn();
    host.service().stub("POST", "/rest/userLoginPwdUpdate", okJson());
    auto opener = make<OpenerPage>();
    // The stack is the opener, then a second opener page, then the form, so a return to the root
    // can be told apart from a single pop.
    auto nav = pushOverOpener(host, make<OpenerPage>(), opener);
    auto page = make<SetLoginPasswordViewController>();
    nav->pushViewController(page, true);
    host.settle();
    host.type("请输入原登录密码", "abc12345");
    host.type("请输入新登录密码", "newpass1");
    host.type("请重复新登录密码", "newpass1");
    host.tap("修改");
    EXPECT_EQ(alertMessage(host), "登录密码修改成功");
    host.answer("确定");
    // Success pops straight to the root opener, leaving one controller on the stack.
    EXPECT_EQ(host.top(), opener);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}
