// The transaction-password pages: change, recovery, and the older change,
// recovery and set pages.
#include <gtest/gtest.h>

#include "AccountTestSupport.h"
#include "account/ChangeSafePasswordViewController.h"
#include "account/ForgetSafePasswordViewController.h"
#include "account/KT_ChangeJIaoyiPasswordController.h"
#include "account/KT_ForgotPasswordViewController.h"
#include "account/SafePasswordViewController.h"
#include "components/StatusOverlay.h"
#include "net/SessionKeys.h"

namespace {
const char* const kUserCenter = R"({"rcd":"R0001","rmg":"成功","username":"13800000000","realStatus":1})";

// One row of the change-page table: the three values to type, and the alert message expected when
// the page refuses locally; empty values are left untyped.
struct ChangeCase {
    const char* name;
    const char* current;
    const char* fresh;
    const char* again;
    const char* refusal;  // "" when the request goes
};

// Types only the values whose first character is not the terminator, so an empty string leaves
// that row exactly as the page built it rather than typing nothing into it.
void typeChange(TestHost& host, const ChangeCase& c) {
    if (*c.current) host.type("请输入原交易密码", c.current);
    if (*c.fresh) host.type("请输入8~20位新交易密码", c.fresh);
    if (*c.again) host.type("请再次输入新交易密码", c.again);
}
}  // namespace

// The table's order shows the order of the checks. Emptiness comes first: an empty current or new
// password is refused even when the other rows match. Mismatch comes before length: "abc" against
// "abd" gets the mismatch message, not the length one. The new password must be 8 to 20
// characters, both ends included, so 7 and 21 are refused and 8 and 20 go. The current password
// has no length check: a single "1" is sent.
TEST(ChangeTransactionPassword, LocalChecksInTheirOrder) {
    const ChangeCase cases[] = {
        {"all empty", "", "", "", "请填写完整的信息"},
        {"current empty", "", "abcdefgh", "abcdefgh", "请填写完整的信息"},
        {"new empty", "123456", "", "abcdefgh", "请填写完整的信息"},
        {"short and differing", "123456", "abc", "abd", "新密码两次输入不一致"},
        {"seven", "123456", "abcdefg", "abcdefg", "新密码字符长度8-20之间"},
        {"twenty-one", "123456", "abcdefghijklmnopqrstu", "abcdefghijklmnopqrstu", "新密码字符长度8-20之间"},
        {"eight, one-character current", "1", "abcdefgh", "abcdefgh", ""},
        {"twenty", "123456", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        host.logIn();
        // The service refuses every change, so any request that does go ends in a known alert, and
        // the test can count exactly how many went.
        host.service().stub("GET", "/rest/userSafePwdUpdate", R"({"rcd":"M0009","rmg":"原交易密码错误"})");
        auto page = make<KT_ChangeJIaoyiPasswordController>();
        pushOverOpener(host, page);
        typeChange(host, c);
        host.tap("确认");
        // A local refusal shows the fail title with a single button, and the service is never
        // asked.
        if (*c.refusal) {
            EXPECT_EQ(alertTitle(host), "提示失败");
            EXPECT_EQ(alertMessage(host), c.refusal);
            EXPECT_EQ(host.alert()->buttonTitles(), std::vector<std::string>{"确定"});
            EXPECT_EQ(host.service().count("/rest/userSafePwdUpdate"), 0u);
        } else {
            // A request that went gets exactly one call, and the service's own message is shown
            // under the plain title; the submitting overlay is gone once the answer has come.
            EXPECT_EQ(host.service().count("/rest/userSafePwdUpdate"), 1u);
            EXPECT_EQ(alertTitle(host), "提示");
            EXPECT_EQ(alertMessage(host), "原交易密码错误");
            EXPECT_EQ(host.alert()->buttonTitles(), std::vector<std::string>{"确定"});
            EXPECT_FALSE(StatusOverlay::isVisible());
        }
        // Guarded so that a case whose alert failed to appear still reaches the checks on the rows
        // and the stack below.
        if (host.alert()) host.answer("确定");
        EXPECT_EQ(page->twoView->textField->text(), c.fresh);  // rows keep what was typed
        // Neither kind of refusal leaves the page: it stays on top, ready for another try.
        EXPECT_EQ(host.top(), page);
    }
}

// Characters that matter in a query string (&, =, +, space, %) reach the service decoded exactly
// as typed. The fields come in a fixed order: old password, new password, then the session token.
TEST(ChangeTransactionPassword, PasswordsReachTheServiceAsTypedInAGet) {
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/userSafePwdUpdate", okJson());
    pushOverOpener(host, make<KT_ChangeJIaoyiPasswordController>());
    // The first member is the case name, so here "1&2=3" is the current password and the new one
    // is typed twice.
    typeChange(host, {"", "1&2=3", "p+ss word%&", "p+ss word%&", ""});
    host.tap("确认");
    auto sent = host.service().lastRequest("/rest/userSafePwdUpdate");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "GET");
    std::vector<std::pair<std::string, std::string>> expected = {
        {"oldPassword", "1&2=3"}, {"newPassword", "p+ss word%&"}, {"token", "T0KEN-abc123"}};
    EXPECT_EQ(sent->queryFields, expected);
}

TEST(ChangeTransactionPassword, SuccessPopsHalfASecondAfterTheAlertsButton) {
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/userSafePwdUpdate", okJson());
    auto opener = make<OpenerPage>();
    auto page = make<KT_ChangeJIaoyiPasswordController>();
    pushOverOpener(host, page, opener);
    EXPECT_EQ(page->title(), "修改交易密码");
    typeChange(host, {"", "123456", "pay12345", "pay12345", ""});
    host.tap("确认");
    EXPECT_EQ(alertMessage(host), "交易密码修改成功");
    host.advance(2);
    EXPECT_EQ(host.top(), page);
    host.answer("确定");
    host.advance(0.4);
    EXPECT_EQ(host.top(), page);
    host.advance(0.1);
    EXPECT_EQ(host.top(), opener);
}

TEST(ChangeTransactionPassword, BackWhileInFlightLeavesAtOnceAndTheAnswerStillShows) {
    TestHost host;
    host.logIn();
    auto opener = make<OpenerPage>();
    auto page = make<KT_ChangeJIaoyiPasswordController>();
    pushOverOpener(host, page, opener);
    typeChange(host, {"", "123456", "pay12345", "pay12345", ""});
    host.service().hang("GET", "/rest/userSafePwdUpdate");
    // Not settling keeps the request held, so the overlay's text can be read while the request is
    // in flight; waitUntilHeld then confirms the one request reached the service.
    host.tap("确认", {.settle = false});
    EXPECT_EQ(StatusOverlay::text(), "正在提交数据,请稍等");
    ASSERT_TRUE(waitUntilHeld(host, 1));
    host.tap("确认", {.settle = false});  // ignored while in flight
    host.tap("return.png", {.settle = false});  // the back button
    // Leaving hides the overlay and pops at once, without waiting for the answer.
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_EQ(host.top(), opener);
    // The late answer is still handled after the page is gone: its success alert appears, and the
    // count of 1 shows the second tap never sent.
    host.service().release(FakeService::json(okJson()));
    host.settle();
    EXPECT_EQ(host.service().count("/rest/userSafePwdUpdate"), 1u);
    EXPECT_EQ(alertMessage(host), "交易密码修改成功");
    host.answer("确定");
    // Half a second is the delay the success test measured, so the delayed pop has had its chance
    // to run.
    host.advance(0.5);
    EXPECT_EQ(host.top(), opener);  // the late pop finds the page off the stack
}

TEST(ChangeTransactionPassword, ATransportFailureIsToldAndTheLinkOpensRecovery) {
    TestHost host;
    host.logIn();
    // A 500 with a plain-text body stands for a transport failure, as opposed to a refusal in
    // JSON.
    host.service().stubRaw("GET", "/rest/userSafePwdUpdate", 500, "text/plain", "down");
    // The recovery page opened by the link at the end asks for the user center as it appears, so
    // this stub gives it an answer.
    host.service().stub("GET", "/rest/userCenter", kUserCenter);
    auto page = make<KT_ChangeJIaoyiPasswordController>();
    pushOverOpener(host, page);
    typeChange(host, {"", "123456", "pay12345", "pay12345", ""});
    host.tap("确认");
    // Told: the form stands as newly opened, typed again it sends again.
    expectToldThenSentAgain(host, "/rest/userSafePwdUpdate", "网络异常,交易密码修改结果未知,请稍后使用新交易密码,如提示错误请用原交易密码",
                            R"({"rcd":"M0009","rmg":"原交易密码错误"})", "原交易密码错误",
                            [&] { typeChange(host, {"", "123456", "pay12345", "pay12345", ""}); });
    // Dismisses the alert still open after the helper, so the link below can be tapped.
    host.answer("确定");
    host.tap("忘记交易密码");
    EXPECT_TRUE(host.top<KT_ForgotPasswordViewController>());
}

// The first three characters are kept, four stars follow, and everything from the eighth character
// on is shown. For "13912345678" that gives 139 + **** + 5678. A seven-character name leaves
// nothing after the stars. Six or fewer characters are shown unmasked. A numeric username is
// treated like a string. Empty, null or absent leaves the label blank, with no prefix either.
TEST(TransactionRecovery, ThePhoneLineMasksAnyLength) {
    struct Case { const char* name; const char* members; const char* line; };
    const Case cases[] = {
        {"eleven digits", R"("username":"13800000000")", "你绑定的手机号码: 138****0000"},
        {"as a number", R"("username":13912345678)", "你绑定的手机号码: 139****5678"},
        {"seven", R"("username":"1234567")", "你绑定的手机号码: 123****"},
        {"six", R"("username":"123456")", "你绑定的手机号码: 123456"},
        {"empty", R"("username":"")", ""},
        {"null", R"("username":null)", ""},
        {"missing", R"("realStatus":1)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        host.logIn();
        host.service().stub("GET", "/rest/userCenter", okJson(c.members));
        auto page = make<KT_ForgotPasswordViewController>();
        pushOverOpener(host, page);
        EXPECT_EQ(page->oneLabel->text(), c.line);
        // In every case, even with no username, the page keeps the answer as a JSON object.
        EXPECT_TRUE(page->dic.isObject());
    }
}

// Each time the page appears again it asks the user center once more. A refusal raises no alert
// and keeps both the label and the stored record. A transport failure keeps the label. Only a
// success replaces the number.
TEST(TransactionRecovery, EachAppearanceAsksAgainAndARefusalChangesNothing) {
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/userCenter", kUserCenter);
    auto page = make<KT_ForgotPasswordViewController>();
    auto nav = pushOverOpener(host, page);
    EXPECT_EQ(page->oneLabel->text(), "你绑定的手机号码: 138****0000");
    // Pushing another page and going back makes the recovery page appear again without being
    // rebuilt.
    auto appearAgain = [&] {
        nav->pushViewController(make<OpenerPage>(), true);
        host.settle();
        host.back();
    };
    // Taken before the refusal is stubbed, so the check below proves exactly one request per
    // appearance.
    size_t asked = host.service().count("/rest/userCenter");
    host.service().stub("GET", "/rest/userCenter", R"({"rcd":"E0009","rmg":"服务维护中"})");
    appearAgain();
    EXPECT_FALSE(host.alert());
    EXPECT_EQ(host.service().count("/rest/userCenter"), asked + 1);
    EXPECT_EQ(page->oneLabel->text(), "你绑定的手机号码: 138****0000");
    EXPECT_EQ(page->dic["username"].stringValue(), "13800000000");
    host.service().stubRaw("GET", "/rest/userCenter", 500, "text/plain", "down");
    appearAgain();
    EXPECT_EQ(page->oneLabel->text(), "你绑定的手机号码: 138****0000");
    host.service().stub("GET", "/rest/userCenter", okJson(R"("username":"13912345678")"));
    appearAgain();
    EXPECT_EQ(page->oneLabel->text(), "你绑定的手机号码: 139****5678");
}

TEST(TransactionRecovery, BeforeTheNumberIsKnownTheCodeButtonSaysSoAndAsksAgain) {
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/userCenter", R"({"rcd":"E0001","rmg":"系统繁忙"})");
    host.service().stub("POST", "/rest/sendPCodeb", okJson());
    auto page = make<KT_ForgotPasswordViewController>();
    pushOverOpener(host, page);
    // The first load was refused, so no number is known and the label stays blank.
    EXPECT_EQ(page->oneLabel->text(), "");
    const size_t loads = host.service().count("/rest/userCenter");
    // Stubbed before the tap, so the reload that follows the alert gets the number.
    host.service().stub("GET", "/rest/userCenter", kUserCenter);
    host.tap("获取验证码");
    EXPECT_EQ(host.service().count("/rest/sendPCodeb"), 0u);
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->title(), "提示");
    EXPECT_EQ(host.alert()->message(), "系统繁忙");  // the refusal's reason, not the network
    // No number means no countdown is started.
    EXPECT_FALSE(page->timer());
    host.answer("确定");
    host.settle();
    // Answering the alert makes the page reload the user center once, still on the same visit.
    EXPECT_EQ(host.service().count("/rest/userCenter"), loads + 1);
    // The same visit: the number is known now and the code goes.
    host.tap("获取验证码");
    EXPECT_EQ(host.service().count("/rest/sendPCodeb"), 1u);
}

// A refused send shows the service's message with two buttons and starts no countdown; the button
// stays. A successful send posts the number from the user-center record, shows a short notice, and
// swaps the button for a countdown label in the same rectangle.
TEST(TransactionRecovery, TheCodeGoesToTheAccountsNumberAndCountsDownInPlace) {
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/userCenter", kUserCenter);
    host.service().stub("POST", "/rest/sendPCodeb", R"({"rcd":"M0006","rmg":"发送过于频繁"})");
    auto page = make<KT_ForgotPasswordViewController>();
    pushOverOpener(host, page);
    host.tap("获取验证码");
    EXPECT_EQ(alertMessage(host), "发送过于频繁");
    EXPECT_EQ(host.alert()->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    host.answer("确定");
    host.advance(1);
    EXPECT_FALSE(page->timer());
    EXPECT_TRUE(host.showing("获取验证码"));

    host.service().stub("POST", "/rest/sendPCodeb", okJson());
    host.tap("获取验证码");
    auto sent = host.service().lastRequest("/rest/sendPCodeb");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->formField("phoneReg"), "13800000000");
    EXPECT_EQ(StatusOverlay::text(), "\n  验证码已发出  \n");
    auto button = page->view()->viewWithTag(KT_ForgotPasswordViewController::kCodeButtonTag);
    auto label = std::dynamic_pointer_cast<Label>(page->view()->viewWithTag(KT_ForgotPasswordViewController::kCountdownLabelTag));
    ASSERT_TRUE(button && label);
    const Rect place = button->frame();
    // The button sits 10 points right of the bottom row, 150 wide, with the row's y and height.
    // For example, a row ending at x 300 puts the button at x 310.
    EXPECT_EQ(place, Rect(page->bottomView->frame().maxX() + 10, page->bottomView->frame().y(), 150, page->bottomView->frame().height()));
    host.advance(1);
    EXPECT_EQ(label->text(), "59S");
    EXPECT_EQ(label->frame(), place);
    // The countdown hides the button by giving it an empty frame, and the label takes over its
    // place.
    EXPECT_TRUE(button->frame().isEmpty());
    // Sixty seconds in all: the label empties and the button returns with the resend title.
    host.advance(59);
    EXPECT_EQ(std::dynamic_pointer_cast<Button>(button)->currentTitle(), "重新发送");
    EXPECT_EQ(button->frame(), place);
    EXPECT_TRUE(label->frame().isEmpty());
    host.tap("重新发送");
    // Three sends: the refused one, the successful one, and the resend.
    EXPECT_EQ(host.service().count("/rest/sendPCodeb"), 3u);
}

// The ID tail, the code and the new password must all be present. The new password must be 8 to 20
// characters. The tail and the code are not checked further: a three-digit tail and the code "1&2"
// both go. When sent, the fields arrive as a GET query in this order: new password, code, tail,
// token.
TEST(TransactionRecovery, ResetChecksAndItsGet) {
    struct Case { const char* name; const char* tail; const char* code; const char* fresh; const char* refusal; };
    const Case cases[] = {
        {"all empty", "", "", "", "请填写完整的信息"},
        {"no code", "01011234", "", "pay12345", "请填写完整的信息"},
        {"seven", "01011234", "123456", "pay1234", "新密码字符长度8-20之间"},
        {"twenty-one", "01011234", "123456", "abcdefghijklmnopqrstu", "新密码字符长度8-20之间"},
        {"three-digit tail", "234", "123456", "pay12345", ""},
        {"twenty", "01011234", "1&2", "abcdefghijklmnopqrst", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        host.logIn();
        host.service().stub("GET", "/rest/userCenter", kUserCenter);
        host.service().stub("GET", "/rest/lostSafePwd", R"({"rcd":"M0010","rmg":"身份证信息有误"})");
        auto page = make<KT_ForgotPasswordViewController>();
        pushOverOpener(host, page);
        if (*c.tail) host.type("请输入身份证后8位数", c.tail);
        if (*c.code) host.type("请输入短信验证码", c.code);
        if (*c.fresh) host.type("请输入新的交易密码", c.fresh);
        host.tap("确认");
        if (*c.refusal) {
            EXPECT_EQ(alertTitle(host), "提示失败");
            EXPECT_EQ(alertMessage(host), c.refusal);
            EXPECT_EQ(host.service().count("/rest/lostSafePwd"), 0u);
        } else {
            auto sent = host.service().lastRequest("/rest/lostSafePwd");
            ASSERT_TRUE(sent);
            EXPECT_EQ(sent->method, "GET");
            std::vector<std::pair<std::string, std::string>> expected = {
                {"newPassword", c.fresh}, {"codeReq", c.code}, {"cardId", c.tail}, {"token", "T0KEN-abc123"}};
            EXPECT_EQ(sent->queryFields, expected);
            EXPECT_EQ(alertMessage(host), "身份证信息有误");
            EXPECT_EQ(host.alert()->buttonTitles(), std::vector<std::string>{"确定"});
            // The new password is not written to the host's log.
            EXPECT_FALSE(host.logContains(c.fresh));
        }
        host.answer("确定");
        // Checked for every case: whether the reset was refused locally or by the service, the
        // tail row keeps what was typed, including nothing.
        EXPECT_EQ(page->topView->textField->text(), c.tail);
    }
}

// Opened from the change page's link. Success pops at once, with no delay, straight back to the
// change page that opened it.
TEST(TransactionRecovery, SuccessPopsAtOnceBackToTheOpener) {
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/userCenter", kUserCenter);
    host.service().stub("GET", "/rest/lostSafePwd", okJson());
    auto change = make<KT_ChangeJIaoyiPasswordController>();
    pushOverOpener(host, change);
    host.tap("忘记交易密码");
    auto page = host.top<KT_ForgotPasswordViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "找回交易密码");
    host.type("请输入身份证后8位数", "01011234");
    host.type("请输入短信验证码", "123456");
    host.type("请输入新的交易密码", "pay12345");
    host.tap("确认");
    EXPECT_EQ(alertTitle(host), "提示");
    EXPECT_EQ(alertMessage(host), "交易密码已修改成功");
    host.answer("确定");
    EXPECT_EQ(host.top(), change);
}

TEST(TransactionRecovery, InFlightTapsAreIgnoredAndATransportFailureIsTold) {
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/userCenter", kUserCenter);
    auto page = make<KT_ForgotPasswordViewController>();
    pushOverOpener(host, page);
    host.type("请输入身份证后8位数", "01011234");
    host.type("请输入短信验证码", "123456");
    host.type("请输入新的交易密码", "pay12345");
    host.service().hang("GET", "/rest/lostSafePwd");
    host.tap("确认", {.settle = false});
    EXPECT_EQ(StatusOverlay::text(), "正在提交数据,请稍等");
    ASSERT_TRUE(waitUntilHeld(host, 1));
    host.tap("确认", {.settle = false});
    // Gives a second send, if the ignored tap had made one, time to reach the service before the
    // count is taken.
    RunLoop::main().runOnce(0.2);
    EXPECT_EQ(host.service().count("/rest/lostSafePwd"), 1u);
    // A 504 with plain text is a transport failure; the count stays 1 because the page does not
    // retry on its own.
    host.service().release(FakeService::Answer{504, "text/plain", "timeout", {}});
    host.settle();
    EXPECT_EQ(host.service().count("/rest/lostSafePwd"), 1u);
    // Told: the form stands as newly opened, typed again it sends again.
    expectToldThenSentAgain(host, "/rest/lostSafePwd", "网络异常,找回交易密码结果未知,请稍后使用新交易密码,如提示错误请重新获取验证码找回",
                            R"({"rcd":"M0004","rmg":"短信验证码错误"})", "短信验证码错误", [&] {
                                host.type("请输入身份证后8位数", "01011234");
                                host.type("请输入短信验证码", "123456");
                                host.type("请输入新的交易密码", "pay12345");
                            });
}

// The older change page posts form fields and checks only that the two new passwords match. There
// is no emptiness or length check, and the original password is not compared.
TEST(OlderTransactionChange, ComparesOnlyTheNewPasswords) {
    TestHost host;
    host.logIn();
    host.service().stub("POST", "/rest/userSafePwdUpdate", R"({"rcd":"M0009","rmg":"原交易密码错误"})");
    auto page = make<ChangeSafePasswordViewController>();
    pushOverOpener(host, page);
    EXPECT_EQ(page->title(), "修改交易密码");

    host.tap("修改");  // all empty: two empty new passwords are equal
    auto sent = host.service().lastRequest("/rest/userSafePwdUpdate");
    ASSERT_TRUE(sent);
    std::vector<std::pair<std::string, std::string>> empty = {{"newPassword", ""}, {"oldPassword", ""}, {"token", "T0KEN-abc123"}};
    // Form fields come in the order new password, old password, token.
    EXPECT_EQ(sent->formFields, empty);
    EXPECT_EQ(alertMessage(host), "原交易密码错误");
    EXPECT_EQ(host.alert()->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    EXPECT_FALSE(StatusOverlay::isVisible());
    host.answer("取消");

    host.type("请输入原始密码", "123456");
    host.type("请输入交易密码", "pay12345");
    host.type("请重复交易密码", "pay12346");
    host.tap("修改");
    EXPECT_EQ(alertMessage(host), "两次输入密码不一致");
    host.answer("确定");
    // A mismatch clears both new-password rows but keeps the original password.
    EXPECT_EQ(page->twoView->textField->text(), "");
    EXPECT_EQ(page->threeView->textField->text(), "");
    EXPECT_EQ(page->oneView->textField->text(), "123456");
    EXPECT_EQ(host.service().count("/rest/userSafePwdUpdate"), 1u);

    // One-character passwords pass, since no length is checked.
    host.type("请输入交易密码", "p");
    host.type("请重复交易密码", "p");
    host.service().hang("POST", "/rest/userSafePwdUpdate");
    host.tap("修改", {.settle = false});
    EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Spinner);
    EXPECT_EQ(StatusOverlay::text(), "数据正在提交,请稍后");
    ASSERT_TRUE(waitUntilHeld(host, 1));
    host.tap("angle_left.png", {.settle = false});  // the back button
    EXPECT_TRUE(StatusOverlay::isVisible());  // the spinner waits for its answer
    host.service().release(FakeService::json(okJson()));
    host.settle();
    EXPECT_FALSE(StatusOverlay::isVisible());
    // The answer that came after going back is still the one for the held request carrying "p".
    EXPECT_EQ(host.service().lastRequest("/rest/userSafePwdUpdate")->formField("newPassword"), "p");
}

TEST(OlderTransactionChange, SuccessPopsAtOnceAndTheLinkHandsOnThePhoneNumber) {
    TestHost host;
    host.logIn();
    host.service().stub("POST", "/rest/userSafePwdUpdate", okJson());
    auto opener = make<OpenerPage>();
    auto page = make<ChangeSafePasswordViewController>();
    // The number is handed over before the push; the recovery link passes it on and the next page
    // shows it.
    page->setPhoneNumber("13800000000");
    pushOverOpener(host, page, opener);
    host.tap("忘记交易密码?");
    auto recovery = host.top<ForgetSafePasswordViewController>();
    ASSERT_TRUE(recovery);
    EXPECT_TRUE(host.showing("当前手机: 13800000000"));
    host.back();
    host.tap("修改");
    EXPECT_EQ(alertMessage(host), "交易密码修改成功");
    host.answer("确定");
    // Success pops at once to the opener, with no delay.
    EXPECT_EQ(host.top(), opener);
}

// The older recovery page asks for a code by GET with only the token; no phone number is sent. A
// refusal gets two buttons and no overlay. The countdown lives inside the bottom row rather than
// next to it.
TEST(OlderTransactionRecovery, CodeUnderASpinnerThenACountdownInsideTheRow) {
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/sendPCodeUser", R"({"rcd":"M0011","rmg":"今日发送次数已用完"})");
    auto page = make<ForgetSafePasswordViewController>();
    page->setPhoneNumber("13800000000");
    pushOverOpener(host, page);
    EXPECT_EQ(page->title(), "忘记交易密码");
    host.tap("获取验证码");
    auto sent = host.service().lastRequest("/rest/sendPCodeUser");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "GET");
    std::vector<std::pair<std::string, std::string>> onlyToken = {{"token", "T0KEN-abc123"}};
    EXPECT_EQ(sent->queryFields, onlyToken);
    EXPECT_EQ(alertMessage(host), "今日发送次数已用完");
    EXPECT_EQ(host.alert()->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    EXPECT_FALSE(StatusOverlay::isVisible());
    host.answer("取消");

    host.service().stub("GET", "/rest/sendPCodeUser", okJson());
    host.tap("获取验证码");
    EXPECT_FALSE(StatusOverlay::isVisible());  // no notice on this page
    auto row = page->bottomView;
    auto button = std::dynamic_pointer_cast<Button>(row->viewWithTag(ForgetSafePasswordViewController::kCodeButtonTag));
    auto label = std::dynamic_pointer_cast<Label>(row->viewWithTag(ForgetSafePasswordViewController::kCountdownLabelTag));
    ASSERT_TRUE(button && label);
    // The button is inset from the row's right edge: x at width − 105, 100 wide, with 5 points
    // above and below. For a row 375 × 50 that is (270, 5, 100, 40).
    const Rect place(row->frame().width() - 105, 5, 100, row->frame().height() - 10);
    EXPECT_EQ(button->frame(), place);
    host.advance(1);
    EXPECT_EQ(label->text(), "59S");
    EXPECT_EQ(label->frame(), place);
    // The label's corner radius equals 100/30, about 3.33.
    EXPECT_DOUBLE_EQ(label->layer().cornerRadius, 100.0 / 30);
    EXPECT_TRUE(button->frame().isEmpty());
    host.advance(59);
    EXPECT_EQ(button->currentTitle(), "重新发送");
    EXPECT_EQ(button->frame(), place);
    // At sixty seconds the timer is released as well, not only the button restored.
    EXPECT_FALSE(page->timer());
}

// The older reset sends whatever is in the rows, even when all are empty, as form fields in the
// order code, login password, token. A refusal shows two buttons. Success shows no alert and
// pushes the set page.
TEST(OlderTransactionRecovery, ResetIsSentUncheckedAndSuccessOpensTheSetPage) {
    TestHost host;
    host.logIn();
    host.service().stub("POST", "/rest/lostSafePwd", R"({"rcd":"M0007","rmg":"登录密码错误"})");
    auto page = make<ForgetSafePasswordViewController>();
    pushOverOpener(host, page);
    EXPECT_TRUE(host.showing("当前手机: "));  // nothing handed over, nothing shown
    host.tap("重置交易密码");
    auto sent = host.service().lastRequest("/rest/lostSafePwd");
    ASSERT_TRUE(sent);
    std::vector<std::pair<std::string, std::string>> empty = {{"codeReq", ""}, {"oldPassword", ""}, {"token", "T0KEN-abc123"}};
    EXPECT_EQ(sent->formFields, empty);
    EXPECT_EQ(alertMessage(host), "登录密码错误");
    EXPECT_EQ(host.alert()->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    host.answer("确定");

    host.service().stub("POST", "/rest/lostSafePwd", okJson());
    host.type("请输入登录密码", "abc12345");
    host.type("请输入短信验证码", "123456");
    host.tap("重置交易密码");
    EXPECT_FALSE(host.alert());
    ASSERT_TRUE(host.top<SafePasswordViewController>());
    host.back();  // "bank" missing: one page back
    EXPECT_EQ(host.top(), page);
    // Going back from the set page finds the login password still typed, and it was never logged.
    EXPECT_EQ(page->topView->textField->text(), "abc12345");
    EXPECT_FALSE(host.logContains("abc12345"));
}

// Match is checked before length. Two empty rows match, then fail the minimum of 8 under the fail
// title. "abc" against "abd" fails the match under the plain title. There is no maximum: forty
// characters succeed.
TEST(OlderSetTransactionPassword, ChecksMatchThenLength) {
    struct Case { const char* name; const char* first; const char* second; const char* title; const char* message; };
    const Case cases[] = {
        {"both empty", "", "", "设置失败", "设置密码不少为8位字符"},
        {"short and differing", "abc", "abd", "提示", "两次输入密码不一致"},
        {"seven", "abcdefg", "abcdefg", "设置失败", "设置密码不少为8位字符"},
        {"eight", "abcdefgh", "abcdefgh", "提示", "交易密码设置成功"},
        {"forty", "0123456789012345678901234567890123456789", "0123456789012345678901234567890123456789", "提示",
         "交易密码设置成功"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        host.logIn();
        host.service().stub("POST", "/rest/userSafePwdUpdate", okJson());
        auto page = make<SafePasswordViewController>();
        pushOverOpener(host, page);
        EXPECT_EQ(page->title(), "交易密码");
        if (*c.first) host.type("请输入交易密码", c.first);
        if (*c.second) host.type("请重复交易密码", c.second);
        host.tap("设置");
        EXPECT_EQ(alertTitle(host), c.title);
        EXPECT_EQ(alertMessage(host), c.message);
        // Only the success message implies a request; every other case must leave the service
        // unasked.
        bool sent = std::string(c.message) == "交易密码设置成功";
        EXPECT_EQ(host.service().count("/rest/userSafePwdUpdate"), sent ? 1u : 0u);
        if (sent) {
            // The set page sends only the repeated password and the token, with no old password.
            std::vector<std::pair<std::string, std::string>> fields = {{"newPassword", c.second}, {"token", "T0KEN-abc123"}};
            EXPECT_EQ(host.service().lastRequest("/rest/userSafePwdUpdate")->formFields, fields);
        }
        if (std::string(c.message) == "两次输入密码不一致") {
            // A mismatch clears both rows.
            EXPECT_EQ(page->oneView->textField->text(), "");
            EXPECT_EQ(page->twoView->textField->text(), "");
        }
    }
}

// Three scenes. Logged in with the bank flag "1", success returns past the page below to the root
// and leaves the flag as it was. Going back with the flag set also returns to the root and removes
// the flag. A service refusal keeps the page and what was typed.
TEST(OlderSetTransactionPassword, SuccessAndTheBankFlagDecideHowFarItReturns) {
    {
        TestHost host;
        host.logIn();
        host.defaults().setObject("1", SessionKey::Bank);
        host.service().stub("POST", "/rest/userSafePwdUpdate", okJson());
        auto root = make<OpenerPage>();
        // The stack is root, then the opener page pushed over it, then the set page, so reaching
        // the root takes two pops.
        auto nav = pushOverOpener(host, make<OpenerPage>(), root);
        nav->pushViewController(make<SafePasswordViewController>(), true);
        host.settle();
        host.type("请输入交易密码", "pay12345");
        host.type("请重复交易密码", "pay12345");
        host.tap("设置");
        host.answer("确定");
        EXPECT_EQ(host.top(), root);
        EXPECT_EQ(host.defaults().string(SessionKey::Bank), "1");  // success leaves it alone
    }
    {
        // This block never logs in; going back alone must both skip to the root and remove the
        // bank flag.
        TestHost host;
        host.defaults().setObject("1", SessionKey::Bank);
        auto root = make<OpenerPage>();
        auto nav = pushOverOpener(host, make<OpenerPage>(), root);
        nav->pushViewController(make<SafePasswordViewController>(), true);
        host.settle();
        host.back();
        EXPECT_EQ(host.top(), root);
        EXPECT_FALSE(host.defaults().has(SessionKey::Bank));
    }
    {
        TestHost host;
        host.logIn();
        host.service().stub("POST", "/rest/userSafePwdUpdate", R"({"rcd":"M0009","rmg":"请输入原交易密码"})");
        auto page = make<SafePasswordViewController>();
        pushOverOpener(host, page);
        host.type("请输入交易密码", "pay12345");
        host.type("请重复交易密码", "pay12345");
        host.tap("设置");
        EXPECT_EQ(alertMessage(host), "请输入原交易密码");
        // A service refusal offers two buttons; cancelling keeps the typed password and the page
        // on top.
        EXPECT_EQ(host.alert()->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
        host.answer("取消");
        EXPECT_EQ(page->oneView->textField->text(), "pay12345");
        EXPECT_EQ(host.top(), page);
    }
}
