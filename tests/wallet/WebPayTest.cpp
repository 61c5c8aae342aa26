// The payment page and the web payment kit: the whole top-up road from the
// order to the result, what the gateway receives, and every way the payment can
// end early.
#include <gtest/gtest.h>

#include <optional>

#include "PayTestSupport.h"
#include "TestHost.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "net/NetWorkingEngine.h"
#include "services/WebPayKit.h"
#include "uikit/NavigationController.h"
#include "wallet/KT_ChongzhiAndTixianController.h"
#include "wallet/KT_WebPayController.h"
#include "wallet/KT_WebPayModel.h"

using namespace paytest;

namespace {

const FakeService::Fields kGatewayForm = {
    {"back_url", "https://pay.example/notify"},
    {"data_content", R"({"trans_id":"CZ1","txn_amt":"10000"})"},
    {"data_type", "json"},
    {"input_charset", "1"},
    {"language", "1"},
    {"member_id", "M100000178"},
    {"terminal_id", "T10086"},
    {"txn_sub_type", "09"},
    {"txn_type", "03"},
    {"version", "4.0.0.0"},
};

// Opens the payment page straight from an order answer, with root and caller beneath it, so a test
// can tell where each ending lands: root after a told result, caller after Back.
class WebPay : public ::testing::Test {
protected:
    // The payment page for an order answer, above a root page and a caller page.
    void open(const std::string& answer) {
        host.logIn();
        page = KT_WebPayController::pageForAnswer(Value::parse(answer));
        nav = make<NavigationController>();
        nav->setViewControllers({root, caller}, false);
        host.showPage(nav, false);
        // Only this push is animated; the two pages beneath are set without a transition, and
        // settle then lets the page's opening work (the gateway form, the kit or an alert) run
        // before the test looks.
        nav->pushViewController(page, true);
        host.settle();
    }
    // Looked up afresh on each call from the top of the screen, so it is null whenever no kit is
    // presented, which the refusal and missing-order tests expect.
    std::shared_ptr<WebPayKit> kit() { return host.top<WebPayKit>(); }

    TestHost host;
    // Root and caller stay the same objects across repeated open() calls in one test, while nav
    // and page are replaced each time.
    std::shared_ptr<ViewController> root = make<ViewController>();
    std::shared_ptr<ViewController> caller = make<ViewController>();
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<KT_WebPayController> page;
};

}  // namespace

TEST(WebPayRoad, ATopUpGoesFromTheOrderThroughTheGatewayToTheKitAndBackToTheRoot) {
    TestHost host;
    host.logIn();
    // The two GET stubs feed the top-up screen; rechargeSave returns the order, and the gateway
    // returns the trade number that must reach the kit unchanged.
    host.service().stub("GET", "/rest/rechargeTo", rechargeTo());
    host.service().stub("GET", "/rest/cashTo", cashTo());
    host.service().stub("POST", "/rest/rechargeSave", orderAnswer(host));
    host.service().stub("POST", "/gateway/pay", R"({"retCode":"0000","retMsg":"交易成功","tradeNo":"GW2026000123"})");
    auto root = make<ViewController>();
    auto topUp = make<KT_ChongzhiAndTixianController>();
    auto nav = stackWith(host, topUp, root);

    host.type("请输入充值金额", "100");
    host.type("请输入交易密码", "123456");
    host.tap("确认充值");
    // One confirmation sends exactly one order.
    ASSERT_EQ(host.service().count("/rest/rechargeSave"), 1u);

    // The gateway gets the ten fields of the service's form, as issued, and no session token.
    auto form = host.service().lastRequest("/gateway/pay");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->method, "POST");
    EXPECT_EQ(form->formFields, kGatewayForm);
    // The session token must not reach the gateway, neither in the form nor in the query.
    EXPECT_FALSE(form->formField("token"));
    EXPECT_FALSE(form->queryField("token"));

    // The trade token and the business flag go to the kit, presented from the payment page.
    auto payment = std::dynamic_pointer_cast<KT_WebPayController>(nav->topViewController());
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->navigationItem().title, "支付页面");
    auto kit = host.top<WebPayKit>();
    ASSERT_TRUE(kit) << host.screen();
    // The kit's trade token is the gateway's tradeNo as it came.
    EXPECT_EQ(kit->tradeToken(), "GW2026000123");
    EXPECT_EQ(kit->businessFlag(), "true");
    EXPECT_TRUE(kit->lastTransitionAnimated());

    // The person pays; the kit reports once and closes itself.
    host.tap("确认支付");
    EXPECT_TRUE(kit->reported());
    EXPECT_FALSE(kit->presentingViewController());
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->title(), "提示");
    EXPECT_EQ(host.alert()->message(), "支付结果:支付成功");
    EXPECT_EQ(host.alert()->buttonTitles(), std::vector<std::string>{"确定"});
    // Once the kit has reported, a second finish is refused and returns false, so a result is told
    // once only.
    EXPECT_FALSE(kit->finish(WebPayKit::Outcome::Failure));
    host.answer("确定");
    // Answering the alert pops everything above root; the top-up screen's segmented control is
    // also taken off its superview.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(host.top(), root);
    EXPECT_FALSE(topUp->segmented->superview());
}

// An outcome and the text expected after "支付结果:" in the alert.
struct OutcomeCase {
    WebPayKit::Outcome outcome;
    const char* text;
};

class WebPayOutcome : public WebPay, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(WebPayOutcome, EveryResultIsShownAsItCameAndEndsAtTheRoot) {
    host.service().stub("POST", "/gateway/pay", R"({"retCode":"0000","tradeNo":"T1"})");
    open(orderAnswer(host));
    ASSERT_TRUE(kit());
    // Finishes the kit directly instead of through its buttons, so each outcome's text is checked
    // apart from how it is reached.
    kit()->finish(GetParam().outcome);
    host.settle();
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), std::string("支付结果:") + GetParam().text);
    host.answer("确定");
    EXPECT_EQ(host.top(), root);
}

// Unknown is left out here because its text is built from the page's unknown pair (next test).
INSTANTIATE_TEST_SUITE_P(Results, WebPayOutcome,
                         ::testing::Values(OutcomeCase{WebPayKit::Outcome::Success, "支付成功"},
                                           OutcomeCase{WebPayKit::Outcome::Failure, "支付失败"},
                                           OutcomeCase{WebPayKit::Outcome::Cancel, "支付已取消"}));

TEST_F(WebPay, AnOutcomeTheKitCannotTellIsToldAsNotKnownWhereTheOpenerSays) {
    host.service().stub("POST", "/gateway/pay", R"({"retCode":"0000","tradeNo":"T1"})");
    open(orderAnswer(host));
    // The first entry names what is not known and the second where to look: {"绑卡","在账户设置中查看"}
    // gives "网络异常,绑卡结果未知,请稍后在账户设置中查看".
    page->unknown = {"绑卡", "在账户设置中查看"};
    kit()->finish(WebPayKit::Outcome::Unknown);
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "网络异常,绑卡结果未知,请稍后在账户设置中查看");
    host.answer("确定");
    EXPECT_EQ(host.top(), root);
}

// "确认支付" confirms the order at the gateway. Only a confirmation that never
// went out is a failure; one whose answer never came (or came unreadable) may
// have taken the money: told as not known, with the records to look in.
TEST_F(WebPay, TheGatewaysConfirmationDecidesAndALostOneIsNotKnown) {
    // The same pattern with "充值" and "在充值记录中查看", which this test expects when the opener sets no
    // unknown pair.
    const std::string notKnown = "网络异常,充值结果未知,请稍后在充值记录中查看";
    struct Case {
        const char* name;
        std::optional<FakeService::Answer> answer;  // none: no gateway there at all
        std::string told;
    };
    const Case cases[] = {
        {"paid", FakeService::json(R"({"retCode":"0000"})"), "支付结果:支付成功"},
        {"declined", FakeService::json(R"({"retCode":"1001","retMsg":"余额不足"})"), "支付结果:支付失败"},
        {"answer lost", FakeService::droppedAnswer(), notKnown},
        {"error status", FakeService::json("{}", 502), notKnown},
        {"not JSON", FakeService::json("<html>"), notKnown},
        {"gateway unreachable", std::nullopt, "支付结果:支付失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Re-stubbed on every round because the fixture's host is reused by the loop.
        host.service().stub("POST", "/gateway/pay", R"({"retCode":"0000","tradeNo":"T1"})");
        if (c.answer) {
            // Points the kit's confirmation at the fake service, under /gw.
            Settings::set("webpay.gateway", host.service().baseUrl() + "/gw");
            host.service().stubAnswer("POST", "/gw/confirm", *c.answer);
        } else {
            // Port 1 on loopback, where nothing is listening, so the confirmation never goes out
            // and is told as a plain failure.
            Settings::set("webpay.gateway", "http://127.0.0.1:1/gw");
        }
        open(orderAnswer(host));
        host.tap("确认支付");
        // Only counted when there is a gateway to count at.
        if (c.answer) {
            EXPECT_EQ(host.service().count("/gw/confirm"), 1u);
        }
        ASSERT_TRUE(host.alert()) << host.screen();
        EXPECT_EQ(host.alert()->title(), "提示");
        EXPECT_EQ(host.alert()->message(), c.told);
        host.answer("确定");
        EXPECT_EQ(host.top(), root);
        // Clears the log so the next round's count starts from zero.
        host.service().clearRequests();
    }
}

// While the confirmation is with the gateway the money may be taken already: a
// tap on "取消支付" then changes nothing (no "支付已取消" for a payment that
// settles), a second "确认支付" sends nothing, and the gateway's answer is told.
TEST_F(WebPay, ACancelWhileTheGatewayConfirmsIsIgnoredAndItsAnswerIsTold) {
    host.service().stub("POST", "/gateway/pay", R"({"retCode":"0000","tradeNo":"T1"})");
    Settings::set("webpay.gateway", host.service().baseUrl() + "/gw");
    host.service().hang("POST", "/gw/confirm");
    open(orderAnswer(host));
    const auto paying = kit();
    ASSERT_TRUE(paying);
    host.tap("确认支付");
    // Waits until the request is really held; without this the taps below could land before the
    // confirmation was sent.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().heldCount() == 1; }));
    host.tap("取消支付");
    host.tap("确认支付");
    // Neither tap made the kit report, and no alert or dismissal happened while the gateway held
    // the request.
    EXPECT_FALSE(paying->reported());
    EXPECT_FALSE(host.alert()) << host.screen();
    EXPECT_EQ(host.top<WebPayKit>(), paying) << "the kit's screen stays while the gateway settles";

    host.service().release(FakeService::json(R"({"retCode":"0000"})"));
    host.settle();
    EXPECT_TRUE(paying->reported());
    ASSERT_TRUE(host.alert()) << host.screen();
    EXPECT_EQ(host.alert()->message(), "支付结果:支付成功");
    // Still one: the second "确认支付" sent nothing.
    EXPECT_EQ(host.service().count("/gw/confirm"), 1u);
    host.answer("确定");
    EXPECT_EQ(host.top(), root);
}

TEST_F(WebPay, TheKitsPayButtonFollowsTheDeclineSetting) {
    // With this setting the kit's pay button reports failure without asking any gateway.
    Settings::set("webpay.outcome", "failure");
    host.service().stub("POST", "/gateway/pay", R"({"retCode":"0000","tradeNo":"T1"})");
    open(orderAnswer(host));
    host.tap("确认支付");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "支付结果:支付失败");
    host.answer("确定");
    // The setting still holds on the second opening, yet "取消支付" reports a cancel regardless.
    open(orderAnswer(host));
    host.tap("取消支付");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "支付结果:支付已取消");
}

// ---- the gateway refuses

struct GatewayCase {
    const char* name;
    int status;
    std::string contentType;
    std::string body;
    const char* message;  // "" for the transport failure
};

// Each case gives the gateway's raw status, content type and body, and the text the alert must
// show.
class WebPayRefusal : public WebPay, public ::testing::WithParamInterface<GatewayCase> {};

TEST_P(WebPayRefusal, AnythingButATradeTokenShowsWhyAndLeavesThePageOpen) {
    const auto& c = GetParam();
    // stubRaw lets a case set a non-JSON content type or an error status.
    host.service().stubRaw("POST", "/gateway/pay", c.status, c.contentType, c.body);
    open(orderAnswer(host));
    EXPECT_FALSE(kit());
    ASSERT_TRUE(host.alert()) << host.screen();
    EXPECT_EQ(host.alert()->title(), "提示");
    EXPECT_EQ(host.alert()->message(), c.message);
    EXPECT_EQ(host.alert()->buttonTitles(), std::vector<std::string>{"确定"});
    host.answer("确定");
    // A refusal leaves the payment page on top; Back then goes to the caller.
    EXPECT_EQ(host.top(), page);
    host.back();
    EXPECT_EQ(host.top(), caller);
    // One gateway request only: a refusal is not retried.
    EXPECT_EQ(host.service().count("/gateway/pay"), 1u);
}

// A numeric retCode 0 does not count as "0000", so it fails even with a tradeNo; an array body is
// told like a transport failure; each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Answers, WebPayRefusal,
    ::testing::Values(GatewayCase{"refused", 200, "application/json", R"({"retCode":"1002","retMsg":"商户信息不正确"})", "商户信息不正确"},
                      GatewayCase{"noMessage", 200, "application/json", R"({"retCode":"1002"})", "创建订单号失败"},
                      // An answer that cannot be read is told as one that never came.
                      GatewayCase{"notJson", 200, "text/html", "<html>busy</html>", "获取数据失败,请检查您的网络"},
                      GatewayCase{"numericCode", 200, "application/json", R"({"retCode":0,"tradeNo":"T1"})", "创建订单号失败"},
                      GatewayCase{"noTradeNo", 200, "application/json", R"({"retCode":"0000"})", "创建订单号失败"},
                      GatewayCase{"nullTradeNo", 200, "application/json", R"({"retCode":"0000","tradeNo":null})", "创建订单号失败"},
                      GatewayCase{"array", 200, "application/json", R"(["0000"])", "获取数据失败,请检查您的网络"},
                      GatewayCase{"transport", 502, "application/json", "{}", "获取数据失败,请检查您的网络"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- nothing to pay

struct MissingCase {
    // The name is also the generated test name, so it must be a valid identifier.
    const char* name;
    std::string answer;  // "%GW%" stands for the fake gateway's address
    const char* message;
};

class WebPayMissing : public WebPay, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(WebPayMissing, AnOrderThatCannotBePaidEndsBeforeAnyRequest) {
    std::string answer = GetParam().answer;
    const std::string gw = host.service().baseUrl() + "/gateway/pay";
    // Replaces the first "%GW%" only; each case holds at most one.
    if (auto at = answer.find("%GW%"); at != std::string::npos) answer.replace(at, 4, gw);
    open(answer);
    EXPECT_EQ(host.service().count("/gateway/pay"), 0u);
    // rfind(prefix, 0) == 0 is a prefix test: every request sent must be under /rest/, so nothing
    // reached the gateway or elsewhere.
    for (const auto& r : host.service().requests()) EXPECT_EQ(r.path.rfind("/rest/", 0), 0u) << r.path;
    EXPECT_FALSE(kit());
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->title(), "提示");
    EXPECT_EQ(host.alert()->message(), GetParam().message);
    host.answer("确定");
    EXPECT_EQ(host.top(), page);
}

// The alert shows rmg when the order answer has one, else "创建订单号失败"; ftp, javascript and relative
// postUrl values are all refused before any request.
INSTANTIATE_TEST_SUITE_P(
    Orders, WebPayMissing,
    ::testing::Values(
        MissingCase{"noReqData", R"({"rcd":"R0001","rmg":"订单创建失败","postUrl":"%GW%"})", "订单创建失败"},
        MissingCase{"reqDataText", R"({"rcd":"R0001","reqData":"version=1","postUrl":"%GW%"})", "创建订单号失败"},
        MissingCase{"fieldMissing", R"({"rcd":"R0001","reqData":{"version":"1"},"postUrl":"%GW%"})", "创建订单号失败"},
        MissingCase{"noPostUrl", R"({"rcd":"R0001","reqData":)" + reqData() + "}", "创建订单号失败"},
        MissingCase{"postUrlNull", R"({"rcd":"R0001","reqData":)" + reqData() + R"(,"postUrl":null})", "创建订单号失败"},
        MissingCase{"ftp", R"({"rcd":"R0001","rmg":"网关地址无效","reqData":)" + reqData() + R"(,"postUrl":"ftp://pay.example/gw"})", "网关地址无效"},
        MissingCase{"script", R"({"rcd":"R0001","reqData":)" + reqData() + R"x(,"postUrl":"javascript:alert(1)"})x", "创建订单号失败"},
        MissingCase{"relative", R"({"rcd":"R0001","reqData":)" + reqData() + R"(,"postUrl":"/gateway/pay"})", "创建订单号失败"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WebPayModel, NumbersPassAsTheirTextAndAFormHasExactlyTenFields) {
    Value data = Value::parse(reqData());
    // The number 4 is sent as the text "4".
    data.set("version", 4);
    // A key outside the ten is dropped from the form.
    data.set("extra", "dropped");
    auto model = KT_WebPayModel::objectWithKeyValues(data);
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->complete());
    auto form = model->form();
    EXPECT_EQ(form.size(), 10u);
    EXPECT_EQ(form["version"], "4");
    EXPECT_FALSE(form.count("extra"));
    // A boolean in a form field makes the model incomplete; it is not passed as text.
    data.set("language", true);
    EXPECT_FALSE(KT_WebPayModel::objectWithKeyValues(data)->complete());
    // An array is no model at all: the factory returns null.
    EXPECT_FALSE(KT_WebPayModel::objectWithKeyValues(Value::array()));
}

// ---- the session token stays with the service

TEST(WebPayToken, TheWrapperAddsTheTokenOnlyToTheServicesOwnAddress) {
    TestHost host;
    host.logIn();
    host.service().stub("POST", "/rest/echo", "{}");
    host.service().stub("POST", "/restless/echo", "{}");
    host.service().stub("POST", "/gateway/pay", "{}");
    // Only the service's own base gets the token; a path that merely starts with "/rest", the
    // gateway on the same server, and the same port and path under the name localhost all get
    // none.
    struct Case {
        std::string url;
        bool token;
    } cases[] = {{host.serviceBase() + "/echo", true},
                 {host.service().baseUrl() + "/restless/echo", false},
                 {host.service().baseUrl() + "/gateway/pay", false},
                 {"http://localhost:" + std::to_string(host.service().port()) + "/rest/echo", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        host.service().clearRequests();
        // The callbacks do nothing; only the request the fake service records matters.
        NetWorkingEngine::make([](const Value&) {}, [](const NetError&) {})->postGetData(c.url, {{"a", "1"}});
        host.settle();
        auto requests = host.service().requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].formField("token").has_value(), c.token);
    }
}

TEST_F(WebPay, AGatewayAnswerAfterThePageWasLeftPresentsNothing) {
    host.logIn();
    host.service().hang("POST", "/gateway/pay");
    // The same as open() but without settle, so the gateway form is still held when the page is
    // left.
    page = KT_WebPayController::pageForAnswer(Value::parse(orderAnswer(host)));
    nav = make<NavigationController>();
    nav->setViewControllers({root, caller}, false);
    host.showPage(nav, false);
    nav->pushViewController(page, true);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u; }));
    EXPECT_EQ(host.service().count("/gateway/pay"), 1u);
    // settle is off so Back happens while the form request is held.
    host.tap("return.png", {.settle = false});  // its back button, while the form is out
    // A late answer carrying a valid trade token, released after the page was left.
    host.service().release(FakeService::json(R"({"retCode":"0000","tradeNo":"T1"})"));
    host.settle();
    // Back went to the caller, and the late token produced neither a kit nor an alert.
    EXPECT_EQ(host.top(), caller);
    EXPECT_FALSE(host.top<WebPayKit>());
    EXPECT_FALSE(host.alert());
    // The form went once, on opening.
    EXPECT_EQ(host.service().count("/gateway/pay"), 1u);
    // Loading again after the page was left sends no second form: the count stays at one.
    page->loadData();
    host.settle();
    EXPECT_EQ(host.service().count("/gateway/pay"), 1u);
}
