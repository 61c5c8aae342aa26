// Registration and the SMS-code countdown it shares with the other code pages.
#include <gtest/gtest.h>

#include "AccountTestSupport.h"
#include "account/KODULoginViewController.h"
#include "account/RegisterViewController.h"
#include "app/AppDelegate.h"
#include "app/KT_MyTabBarController.h"
#include "components/StatusOverlay.h"
#include "net/SessionKeys.h"
#include "services/AdIdentifier.h"
#include "ui/Session.h"

namespace {
// Placeholder texts by which the four form fields are found.
const char* const kPhone = "请输入手机号码";
const char* const kCode = "请输入短信验证码";
const char* const kPassword = "请输入登录密码";
const char* const kAgain = "请重复输入登录密码";

// Registration as the login page opens it: pushed onto the login page's stack.
std::shared_ptr<RegisterViewController> openRegistration(TestHost& host) {
    host.tab("我的钱袋");
    host.tap("立即注册");
    return host.top<RegisterViewController>();
}

// Blank arguments skip their field, so a case can leave any of the four rows empty.
void fill(TestHost& host, const std::string& phone, const std::string& code, const std::string& password,
          const std::string& again) {
    if (!phone.empty()) host.type(kPhone, phone);
    if (!code.empty()) host.type(kCode, code);
    if (!password.empty()) host.type(kPassword, password);
    if (!again.empty()) host.type(kAgain, again);
}
}  // namespace

// Prefixes 130, 138, 150, 155, 159, 170, 179, 180 and 189 pass, while 140, 154, 160, 199 and 120
// fail. So do 10 or 12 digits, a leading or trailing space, a letter, the empty string and
// full-width digits.
TEST(RegisterPhoneRule, ElevenDigitsOfTheKnownPrefixesOnly) {
    for (const char* ok : {"13012345678", "13812345678", "15012345678", "15512345678", "15912345678", "17012345678",
                           "17912345678", "18012345678", "18912345678"})
        EXPECT_TRUE(RegisterViewController::isValidateMobile(ok)) << ok;
    for (const char* bad : {"14012345678", "15412345678", "16012345678", "19912345678", "12012345678", "1381234567",
                            "138123456789", " 13812345678", "13812345678 ", "1381234567a", "", "２３８１２３４５６７８"})
        EXPECT_FALSE(RegisterViewController::isValidateMobile(bad)) << bad;
}

// The phone rule is checked before any request: a refused number gets a two-button alert and
// nothing is sent.
TEST(RegisterCode, ARuleBreakingNumberIsRefusedLocallyAndAGoodOneIsSent) {
    TestHost host;
    host.logIn();
    host.service().stub("POST", "/rest/sendPCode", okJson());
    auto page = make<RegisterViewController>();
    pushOverOpener(host, page);

    host.type(kPhone, "15412345678");
    host.tap("发送短信验证码");
    EXPECT_EQ(alertTitle(host), "获取失败");
    EXPECT_EQ(alertMessage(host), "请输入正确的手机号码");
    EXPECT_EQ(host.alert()->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    EXPECT_EQ(host.service().count("/rest/sendPCode"), 0u);
    host.answer("确定");

    // The old number is cleared so that typing replaces it instead of appending to it.
    host.driver().clear("15412345678");
    host.type(kPhone, "15512345678");
    host.tap("发送短信验证码");
    auto sent = host.service().lastRequest("/rest/sendPCode");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->formField("phoneReg"), "15512345678");
    EXPECT_EQ(sent->formField("token"), "T0KEN-abc123");  // the wrapper adds it to this one
    // The sent notice is padded with newlines and spaces and shown on black at 0.2 alpha.
    EXPECT_EQ(StatusOverlay::text(), "\n  验证码已发出  \n");
    EXPECT_EQ(StatusOverlay::backgroundColor(), (Color{0, 0, 0, 0.2}));
}

TEST(RegisterCode, ARefusedOrFailedRequestStartsNoCountdown) {
    TestHost host;
    auto page = make<RegisterViewController>();
    pushOverOpener(host, page);
    host.type(kPhone, "13812345678");
    host.service().stub("POST", "/rest/sendPCode", R"({"rcd":"M0003","rmg":"该手机号已注册"})");
    host.tap("发送短信验证码");
    EXPECT_EQ(alertMessage(host), "该手机号已注册");
    EXPECT_EQ(host.alert()->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    // A service refusal and a 500 response both end in alerts. Neither starts the timer, so two
    // seconds later the count is still 60 and the original button title remains.
    host.answer("取消");
    // A failed transport is told, as every submission's is.
    host.service().stubRaw("POST", "/rest/sendPCode", 500, "text/plain", "down");
    host.tap("发送短信验证码");
    EXPECT_EQ(alertMessage(host), "获取数据失败,请检查您的网络");
    host.answer("确定");
    host.advance(2);
    EXPECT_FALSE(page->timer());
    EXPECT_EQ(page->number(), 60);
    EXPECT_TRUE(host.showing("发送短信验证码"));
}

// Confirmation sets the count to 60, and the button keeps its place until the first tick at 1 s.
// At that tick the label takes the button's frame showing 59S, and the button collapses and stops
// taking touches.
TEST(SmsCountdown, RunsFrom59To1ThenTheButtonComesBackAsResend) {
    TestHost host;
    host.service().stub("POST", "/rest/sendPCode", okJson());
    auto page = make<RegisterViewController>();
    pushOverOpener(host, page);
    auto button = page->smsCountdown()->button();
    auto label = page->smsCountdown()->label();
    const Rect place = page->bottomView->bounds();
    EXPECT_TRUE(label->frame().isEmpty());

    host.type(kPhone, "13812345678");
    host.tap("发送短信验证码");
    EXPECT_EQ(page->number(), 60);
    host.advance(0.99);
    EXPECT_EQ(button->frame(), place);  // still there until the first tick
    EXPECT_TRUE(label->frame().isEmpty());

    host.advance(0.01);
    EXPECT_EQ(label->text(), "59S");
    EXPECT_EQ(label->frame(), place);
    EXPECT_EQ(label->layer().cornerRadius, 4);
    EXPECT_TRUE(label->clipsToBounds());
    EXPECT_TRUE(button->frame().isEmpty());
    EXPECT_FALSE(button->userInteractionEnabled());
    EXPECT_EQ(page->number(), 59);

    // 58 more seconds make 59 ticks, so the label shows 1S.
    host.advance(58);
    EXPECT_EQ(label->text(), "1S");
    host.advance(1);  // the sixtieth tick: never "0S"
    EXPECT_TRUE(label->frame().isEmpty());
    EXPECT_EQ(button->frame(), place);
    EXPECT_TRUE(button->userInteractionEnabled());
    EXPECT_EQ(button->currentTitle(), "重新发送");
    // At the sixtieth tick the count returns to 60 and the timer is dropped, so a later send
    // starts afresh.
    EXPECT_EQ(page->number(), 60);
    EXPECT_FALSE(page->timer());

    // A later confirmation counts from 60 again.
    host.tap("重新发送");
    host.advance(1);
    EXPECT_EQ(label->text(), "59S");
}

TEST(SmsCountdown, ASecondConfirmationRestartsTheOneCountdown) {
    TestHost host;
    host.service().stub("POST", "/rest/sendPCode", okJson());
    auto page = make<RegisterViewController>();
    pushOverOpener(host, page);
    auto label = page->smsCountdown()->label();
    host.type(kPhone, "13812345678");
    host.tap("发送短信验证码");
    // The first timer is kept so the test can check that the second send invalidates it.
    auto first = page->timer();
    host.advance(0.5);
    host.tap("发送短信验证码");  // before the first tick the button still takes touches
    EXPECT_EQ(host.service().count("/rest/sendPCode"), 2u);
    EXPECT_FALSE(first->isValid());
    host.advance(0.5);
    EXPECT_TRUE(label->text().empty());  // the first timer's tick never comes
    host.advance(0.5);
    // The second send came at 0.5 s, so its first tick is at 1.5 s and shows 59S. At 11.5 s it has
    // ticked 11 times.
    EXPECT_EQ(label->text(), "59S");
    host.advance(10);
    EXPECT_EQ(label->text(), "49S");  // one step a second, not two
    // At 60.5 s the second timer reaches its sixtieth tick, so the button is back as resend.
    host.advance(49);
    EXPECT_EQ(page->smsCountdown()->button()->currentTitle(), "重新发送");
    // Five more seconds confirm that the timer is gone and the count has been reset.
    host.advance(5);
    EXPECT_FALSE(page->timer());
    EXPECT_EQ(page->number(), 60);
}

// The page and its timer are held only weakly outside the block. After back and one more second
// both must be freed, so the running countdown keeps neither alive.
TEST(SmsCountdown, StopsWhenItsPageGoes) {
    TestHost host;
    host.service().stub("POST", "/rest/sendPCode", okJson());
    std::weak_ptr<RegisterViewController> weak;
    std::weak_ptr<Timer> timer;
    {
        auto page = make<RegisterViewController>();
        weak = page;
        pushOverOpener(host, page);
        host.type(kPhone, "13812345678");
        host.tap("发送短信验证码");
        host.advance(3);
        timer = page->timer();
        host.back();
    }
    host.advance(1);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(timer.expired());
}

TEST(RegisterChecks, MismatchClearsBothPasswordRowsAndMissingInputKeepsEverything) {
    struct Case {
        const char* phone;
        const char* code;
        const char* password;
        const char* again;
        const char* message;
    };
    // Password mismatch is checked before completeness, so one filled password row already counts
    // as a mismatch. A mismatch clears both password rows, while blanks keep all four.
    const Case cases[] = {
        {"13812345678", "123456", "abc", "abd", "两次输入密码不一致"},
        {"13812345678", "123456", "abc", "", "两次输入密码不一致"},   // one row filled: the mismatch, not the blanks
        {"13812345678", "123456", "", "", "信息请填写完整"},
        {"", "123456", "abc", "abc", "信息请填写完整"},
        {"13812345678", "", "abc", "abc", "信息请填写完整"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.password) + "/" + c.again + "/" + c.phone + "/" + c.code);
        TestHost host;
        auto page = make<RegisterViewController>();
        pushOverOpener(host, page);
        fill(host, c.phone, c.code, c.password, c.again);
        host.tap("确定");
        EXPECT_EQ(alertTitle(host), "提示");
        EXPECT_EQ(alertMessage(host), c.message);
        EXPECT_EQ(host.alert()->buttonTitles(), std::vector<std::string>{"确定"});
        EXPECT_EQ(host.service().count("/rest/reg"), 0u);
        EXPECT_FALSE(StatusOverlay::isVisible());
        // The message picks the expectation: cleared password rows for a mismatch, the typed text
        // otherwise.
        bool mismatch = std::string(c.message) == "两次输入密码不一致";
        EXPECT_EQ(page->thirdView->textField->text(), mismatch ? "" : c.password);
        EXPECT_EQ(page->UserView->textField->text(), mismatch ? "" : c.again);
        EXPECT_EQ(page->topView->textField->text(), c.phone);
        EXPECT_EQ(page->midelView->textField->text(), c.code);
    }
}

// The phone rule guards only the code request, so the form is submitted with a 140 number as
// typed.
TEST(RegisterSubmit, SendsTheEightFieldsAsTypedEvenWithARuleBreakingNumber) {
    TestHost host;
    host.logIn();  // a stored session token still does not go with the form
    host.service().hang("POST", "/rest/reg");
    auto page = make<RegisterViewController>();
    pushOverOpener(host, page);
    fill(host, "14000000000", "654321", "x", "x");
    host.tap("确定", {.settle = false});
    // While the request is held, a spinner overlay shows the registering text.
    EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Spinner);
    EXPECT_EQ(StatusOverlay::text(), "用户正在注册");
    ASSERT_TRUE(waitUntilHeld(host, 1));
    auto sent = host.service().requests("POST", "/rest/reg").at(0);
    EXPECT_EQ(sent.formField("user.phone"), "14000000000");
    EXPECT_EQ(sent.formField("user.password"), "x");
    EXPECT_EQ(sent.formField("codeReg"), "654321");
    // way 3, appType 0 and an empty device token and place name, together with phone, password,
    // code and idfa, make eight fields, with no token among them.
    EXPECT_EQ(sent.formField("way"), "3");
    EXPECT_EQ(sent.formField("appType"), "0");
    EXPECT_EQ(sent.formField("deviceToken"), "");
    EXPECT_EQ(sent.formField("placeName"), "");
    EXPECT_FALSE(sent.formField("token"));
    auto idfa = sent.formField("idfa").value_or("");
    EXPECT_TRUE(AdIdentifier::isIdentifier(idfa)) << idfa;
    EXPECT_EQ(idfa, AdIdentifier::shared().advertisingIdentifier());
    EXPECT_EQ(sent.formFields.size(), 8u);
    // The SMS code is a secret like the password: the request line logs it redacted.
    for (const auto& line : host.log()) EXPECT_EQ(line.find("654321"), std::string::npos) << line;
    EXPECT_TRUE(host.logContains("codeReg")) << "the request is logged";

    // A second tap while the first is in flight sends nothing.
    host.tap("确定", {.settle = false});
    // runOnce gives a duplicate 0.2 s to go out before the count is taken.
    RunLoop::main().runOnce(0.2);
    EXPECT_EQ(host.service().count("/rest/reg"), 1u);
    host.service().release(FakeService::json(R"({"rcd":"M0004","rmg":"短信验证码错误"})"));
    host.settle();
    EXPECT_EQ(alertMessage(host), "短信验证码错误");
    EXPECT_EQ(host.alert()->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    EXPECT_FALSE(StatusOverlay::isVisible());
    // The earlier login's token stays as it was, so a refusal writes no session.
    EXPECT_EQ(host.defaults().string(SessionKey::Token), "T0KEN-abc123");  // nothing written
    host.answer("确定");
    // The password field keeps its text after the refusal.
    EXPECT_EQ(fieldText(host, kPassword), "x");
}

TEST(RegisterSubmit, SuccessLogsInAndShowsThePurseTabOfAFreshRoot) {
    TestHost host;
    // A stored TimeFlag must be removed on success.
    host.defaults().setObject("down", SessionKey::TimeFlag);
    host.service().stub("POST", "/rest/reg", okJson(R"("token":"T0KEN-new-user","userId":1002)"));
    auto launchRoot = host.app()->tabBarController;
    auto page = openRegistration(host);
    ASSERT_TRUE(page) << host.screen();
    fill(host, "13812345678", "123456", "abc12345", "abc12345");
    host.tap("确定");
    EXPECT_EQ(host.defaults().string(SessionKey::Token), "T0KEN-new-user");
    EXPECT_EQ(host.defaults().string(SessionKey::UserId), "1002");
    EXPECT_FALSE(host.defaults().has(SessionKey::TimeFlag));
    // Success replaces the window's root with a new tab controller on index 2 instead of popping
    // back.
    auto root = std::dynamic_pointer_cast<KT_MyTabBarController>(host.window()->rootViewController());
    ASSERT_TRUE(root);
    EXPECT_NE(root, launchRoot);
    EXPECT_EQ(root->selectedIndex(), 2);
    EXPECT_FALSE(root->presentedViewController());  // login and registration left with the old root
    EXPECT_FALSE(host.alert());
    EXPECT_NE(StatusOverlay::text(), "用户正在注册");  // the purse may show its own notice
    // The password never reaches the log.
    EXPECT_FALSE(host.logContains("abc12345"));
}

// A visitor registers and leaves the page while the answer is out; another
// member logs in and out meanwhile. The registration's answer belongs to the
// visitor's time before that session, not to the visitor's time after it: it
// starts no session and shows nothing.
TEST(RegisterSubmit, AnAnswerAfterAnotherSessionBeganAndEndedStartsNothing) {
    TestHost host;
    host.service().hang("POST", "/rest/reg");
    auto launchRoot = host.window()->rootViewController();
    auto page = make<RegisterViewController>();
    pushOverOpener(host, page);
    // The root is read again after the opener is shown, so the comparison is with the root in
    // place when the form was sent.
    launchRoot = host.window()->rootViewController();
    fill(host, "13912345678", "123456", "abc12345", "abc12345");
    host.tap("确定", {.settle = false});
    ASSERT_TRUE(waitUntilHeld(host, 1));
    host.back();
    // Another session starts and closes while the registration request is held.
    ASSERT_TRUE(Session::start(Value::parse(R"({"rcd":"R0001","token":"T0KEN-member","userId":"1001"})")));
    Session::close();
    host.settle();
    host.service().release(FakeService::json(okJson(R"("token":"T0KEN-new-user","userId":1002)")));
    host.settle();
    // No token remains, the root is unchanged and no alert is shown.
    EXPECT_FALSE(host.defaults().has(SessionKey::Token)) << host.defaults().string(SessionKey::Token);
    EXPECT_EQ(host.window()->rootViewController(), launchRoot);
    EXPECT_FALSE(host.alert()) << host.alert()->message();
}

TEST(RegisterSubmit, OddAnswersAreRefusalsAndATransportFailureIsTold) {
    struct Case { const char* name; int status; const char* type; const char* body; const char* message; };
    // A non-JSON body or an error status gives the unknown-outcome message. R0001 without a usable
    // token counts as a failure.
    const Case cases[] = {
        // A body that is not JSON, or an error status, says nothing of what the service did.
        {"not JSON", 200, "text/html", "<html>oops</html>", "网络异常,注册结果未知,请稍后用该手机号登录查看"},
        {"R0001 without token", 200, "application/json", R"({"rcd":"R0001","rmg":"注册成功","userId":"9"})", "注册失败,请稍后再试"},
        {"R0001 with null token", 200, "application/json", R"({"rcd":"R0001","rmg":"注册成功","token":null})", "注册失败,请稍后再试"},
        {"error status", 503, "text/plain", "busy", "网络异常,注册结果未知,请稍后用该手机号登录查看"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        host.service().stubRaw("POST", "/rest/reg", c.status, c.type, c.body);
        auto launchRoot = host.window()->rootViewController();
        auto page = make<RegisterViewController>();
        pushOverOpener(host, page);
        launchRoot = host.window()->rootViewController();
        fill(host, "13812345678", "123456", "abc12345", "abc12345");
        host.tap("确定");
        EXPECT_EQ(alertTitle(host), "提示");
        EXPECT_EQ(alertMessage(host), c.message);
        EXPECT_FALSE(host.defaults().has(SessionKey::Token));
        EXPECT_EQ(host.window()->rootViewController(), launchRoot);
        EXPECT_FALSE(StatusOverlay::isVisible());
        // After any of these answers the page is no longer marked as registering.
        EXPECT_FALSE(page->registering());
    }
}

// The login link returns to the login page beneath registration, and registering opens again. Back
// then dismisses the overlay shown meanwhile.
TEST(RegisterPage, LoginLinkAndBackReturnToTheLoginPage) {
    TestHost host;
    auto page = openRegistration(host);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), "注册");
    // The bottom row's text field takes no touches.
    EXPECT_FALSE(page->bottomView->textField->userInteractionEnabled());
    host.tap("登录");
    EXPECT_TRUE(host.top<KODULoginViewController>());
    host.tap("立即注册");
    StatusOverlay::showWithStatus("用户正在注册");
    host.back();
    EXPECT_TRUE(host.top<KODULoginViewController>());
    EXPECT_FALSE(StatusOverlay::isVisible());
}
