// The older top-up page and the bank-card kit payment page: the load and its
// alerts, the top-up query, the kit order and its signature, the kit's results,
// and the page without a signing key.
#include <gtest/gtest.h>

#include "PayTestSupport.h"
#include "TestHost.h"
#include "components/StatusOverlay.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "net/SessionKeys.h"
#include "services/CardPayKit.h"
#include "uikit/NavigationController.h"
#include "wallet/AddBankCardViewController.h"
#include "wallet/CardPayUtil.h"
#include "wallet/CardPayViewController.h"
#include "wallet/MyTopUpViewController.h"
#include "wallet/VoucherRecordViewController.h"

using namespace paytest;

namespace {

// The signing key the kit page reads from the "cardpay.key" setting; several tests check that it
// never appears in the host's log.
const char* const kKey = "TESTKEY0123456789abcdefghijkl";

// The kit order the service answers a top-up with ("reqData"), nineteen texts.
std::string kitOrder(const std::string& riskItem = R"(\"user_info_dt_register\":\"20250101000000\",\"user_info_id_no\":\"110101199001011234\",\"user_info_full_name\":\"王小明\")") {
    // Nineteen string fields, as the service sends them. risk_item holds a whole JSON object as a
    // string, so riskItem must come with its quotes already escaped. The order's own id_no differs
    // from the risk record's user_info_id_no, which lets a test tell which of the two the page
    // sends on.
    return R"({"acct_name":"王小明","app_request":"3","bg_color":"ff5001","busi_partner":"101001","card_no":"6217000010001234567",)"
           R"("dt_order":"20260301120000","id_no":"999999999999999999","info_order":"账户充值","money_order":"100.00",)"
           R"("name_goods":"账户充值","no_order":"LL10012026","notify_url":"https://pay.example/notify",)"
           R"("oid_partner":"201408071000001539","risk_item":"{)" + riskItem + R"(}","sign":"service-sign","sign_type":"MD5",)"
           R"("url_return":"","user_id":"1001","valid_order":"30"})";
}

// Wraps an order in an accepted answer under "reqData"; passing another order text lets a test
// feed broken or partial orders to the page.
std::string kitAnswer(const std::string& order = kitOrder()) { return R"({"rcd":"R0001","rmg":"成功","reqData":)" + order + "}"; }

class OlderTopUp : public ::testing::Test {
protected:
    // Logs in, stubs both loads the page makes each time it shows, and pushes the page over root,
    // so that leaving the page lands on root; recharge lets a test change the first load's answer.
    void open(const std::string& recharge = rechargeTo()) {
        host.logIn();
        host.service().stub("GET", "/rest/rechargeTo", recharge);
        host.service().stub("GET", "/rest/rechargeList", okJson(R"("userRechargesList":[])"));
        page = make<MyTopUpViewController>();
        nav = stackWith(host, page, root);
    }
    // Fields are found by their placeholder texts, so these strings must match the page's
    // placeholders exactly.
    void fill(const std::string& amount = "100", const std::string& password = "123456") {
        host.type("请输入充值金额", amount);
        host.type("请输入交易密码", password);
    }
    // Counts the controllers on the stack; a pushed payment page would raise it above two (root
    // and the page).
    size_t stackSize() const { return nav->viewControllers().size(); }

    TestHost host;
    // The page under the top-up page; a test that expects the member to be taken out of the page
    // checks that host.top() is root.
    std::shared_ptr<ViewController> root = make<ViewController>();
    std::shared_ptr<MyTopUpViewController> page;
    std::shared_ptr<NavigationController> nav;
};

}  // namespace

// ---- the page

TEST_F(OlderTopUp, WithoutAStoredUserIdNothingIsSentAndNoFormShows) {
    // No host.logIn() here, so no user id is stored and the page must neither send the load nor
    // build its form.
    page = make<MyTopUpViewController>();
    nav = stackWith(host, page, root);
    EXPECT_EQ(host.service().count("/rest/rechargeTo"), 0u);
    EXPECT_FALSE(host.showing("前往充值"));
    EXPECT_EQ(page->title(), "我的充值");
}

TEST_F(OlderTopUp, ShowsTheHolderAndTheWholeCardAndBuildsTheFormOnce) {
    open();
    EXPECT_EQ(page->userNameLabel->text(), "王小明");
    EXPECT_EQ(page->bankIDLabel->text(), "6217000010001234567");
    EXPECT_TRUE(host.showing("注: 为了您的资金安全和权益,开户名必须和实名认证一致."));
    // An amount is typed first so that the empty field checked after returning shows the form was
    // rebuilt or reset, not merely left untouched.
    host.type("请输入充值金额", "100");

    // Back from the record list: loaded again, one form, its fields empty.
    host.tap("充值记录");
    ASSERT_TRUE(host.top<VoucherRecordViewController>());
    host.back();
    // Two loads: one for the first showing and one on return from the record list, so the page
    // loads on every showing.
    EXPECT_EQ(host.service().count("/rest/rechargeTo"), 2u);
    // Exactly one button and one amount field after the second load, so reloading does not stack a
    // second form on the first.
    EXPECT_EQ(host.driver().findAll("前往充值").size(), 1u);
    EXPECT_EQ(host.driver().findAll("请输入充值金额").size(), 1u);
    EXPECT_EQ(page->topGroupView->textField->text(), "");
}

// Opened over a stack of the app (an opaque bar) or in a stack of its own (a
// see-through one), the form starts at the foot of the bar: neither under it nor
// a bar's height below it.
TEST_F(OlderTopUp, TheFormStartsAtTheFootOfTheBarOfEitherKind) {
    host.logIn();
    host.service().stub("GET", "/rest/rechargeTo", rechargeTo());
    // Each pass builds a fresh stack, so the bar kind is the only thing that changes between the
    // two passes.
    for (bool seeThrough : {true, false}) {
        SCOPED_TRACE(seeThrough ? "see-through bar" : "opaque bar");
        page = make<MyTopUpViewController>();
        nav = make<NavigationController>();
        nav->navigationBar()->translucent = seeThrough;
        nav->setViewControllers({root}, false);
        host.showPage(nav, false);
        // Pushed animated and then settled, so the frames are read after the transition and layout
        // have finished.
        nav->pushViewController(page, true);
        host.settle();
        ASSERT_EQ(page->userNameLabel->text(), "王小明");
        // Both frames are compared in root coordinates; the label's container must start exactly
        // where the bar ends.
        EXPECT_EQ(page->userNameLabel->superview()->frameInRoot().minY(), nav->navigationBar()->frameInRoot().maxY());
        // Popping leaves root on top before the next pass shows a new stack.
        nav->popViewControllerAnimated(false);
        host.settle();
    }
}

struct LoadAlertCase {
    const char* name;
    std::string answer;
    const char* message;
    // When true, confirming the alert opens the add-card page and stores "1" under the Bank key;
    // when false, it leaves for root and stores nothing.
    bool toAddCard;  // else the page is left
};

class OlderTopUpLoadAlerts : public OlderTopUp, public ::testing::WithParamInterface<LoadAlertCase> {};

TEST_P(OlderTopUpLoadAlerts, LeadToTheAddCardPageOrOutOfThePage) {
    const auto& c = GetParam();
    open(c.answer);
    auto alert = host.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), c.message);
    host.answer("确定");
    if (c.toAddCard) {
        EXPECT_TRUE(host.top<AddBankCardViewController>());
        // The Bank key is what the add-card flow is given; the refused case checks that it stays
        // unset.
        EXPECT_EQ(host.defaults().string(SessionKey::Bank), "1");
    } else {
        EXPECT_EQ(host.top(), root);
        EXPECT_FALSE(host.defaults().has(SessionKey::Bank));
    }
}

// The three accepted answers without a usable status (0, null or absent) share one fixed text.
// "M00010" shows the service's own rmg but still leads to adding a card, while the other refusal
// shows its rmg and leaves the page.
INSTANTIATE_TEST_SUITE_P(
    Answers, OlderTopUpLoadAlerts,
    ::testing::Values(LoadAlertCase{"statusZero", R"({"rcd":"R0001","status":0})", "没有绑定银行卡,请先绑定银行卡.", true},
                      LoadAlertCase{"statusNull", R"({"rcd":"R0001","status":null})", "没有绑定银行卡,请先绑定银行卡.", true},
                      LoadAlertCase{"statusMissing", R"({"rcd":"R0001"})", "没有绑定银行卡,请先绑定银行卡.", true},
                      LoadAlertCase{"noUsableCard", R"({"rcd":"M00010","rmg":"请先绑定银行卡"})", "请先绑定银行卡", true},
                      LoadAlertCase{"refused", R"({"rcd":"M0099","rmg":"系统维护中"})", "系统维护中", false}),
    [](const auto& info) { return info.param.name; });

TEST_F(OlderTopUp, AFailedLoadIsToldAndTheBackButtonForgetsTheBankKey) {
    host.logIn();
    // An answer that is not JSON takes the same path as a failed transport, and shows the network
    // message.
    host.service().stub("GET", "/rest/rechargeTo", "not json");
    page = make<MyTopUpViewController>();
    nav = stackWith(host, page, root);
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "获取数据失败,请检查您的网络");
    host.answer("确定");
    EXPECT_EQ(host.top(), page);  // no delegate: the page stays

    // The key is set by hand, so the test can show that the back button clears it even though the
    // load never stored it.
    host.defaults().setObject("1", SessionKey::Bank);
    host.back();
    EXPECT_EQ(host.top(), root);
    EXPECT_FALSE(host.defaults().has(SessionKey::Bank));
}

TEST_F(OlderTopUp, TheTopUpQueryCarriesEveryValueEncodedAndNoSecretReachesTheLog) {
    open();
    host.service().stub("GET", "/rest/rechargeSave", R"({"rcd":"M0005","rmg":"交易密码错误"})");
    // Both values hold '&', '=', '+' and a space. The expected fields are compared after decoding,
    // so any value sent unencoded would split into extra fields or change, and the comparison
    // would fail.
    fill("100&safepwd=1", "pa ss&x=+1");
    host.tap("前往充值");
    auto sent = host.service().lastRequest("/rest/rechargeSave");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->method, "GET");
    FakeService::Fields expected = {{"userAccountRecharge.money", "100&safepwd=1"},
                                    {"realName", "王小明"},
                                    {"idNo", "110101199001011234"},
                                    {"cardNo", "6217000010001234567"},
                                    {"safepwd", "pa ss&x=+1"},
                                    {"registerTime", "1735660800000"},
                                    {"token", "T0KEN-abc123"}};
    EXPECT_EQ(sent->queryFields, expected);
    // Neither the trade password nor the id number may be written to the log, even though both go
    // out in the query.
    EXPECT_FALSE(host.logContains("pa ss"));
    EXPECT_FALSE(host.logContains("110101199001011234"));

    // A refusal: its message with "返回", both fields emptied, and the button leads out.
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "交易密码错误");
    // After a refusal, both the amount and the password fields are emptied, so a retry starts from
    // empty fields.
    EXPECT_EQ(page->topGroupView->textField->text(), "");
    EXPECT_EQ(page->bottomGroupView->textField->text(), "");
    host.answer("返回");
    EXPECT_EQ(host.top(), root);
}

TEST_F(OlderTopUp, OneTopUpPerShowingEvenAfterATransportFailure) {
    open();
    // The request is held open until release(), so taps made while it is pending can be counted.
    host.service().hang("GET", "/rest/rechargeSave");
    fill();
    // Not settling keeps the request pending, so the overlay can be read while it is still up.
    host.tap("前往充值", {.settle = false});
    EXPECT_EQ(StatusOverlay::text(), "正在提交中,请稍候");
    host.tap("前往充值", {.settle = false});
    // Waits until exactly one request is held, so the third tap falls after the request is truly
    // in flight.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u; }));
    host.tap("前往充值", {.settle = false});
    // The released request ends as a transport failure, which is why the network-failure message
    // follows.
    host.service().release();
    host.settle();
    EXPECT_EQ(host.service().count("/rest/rechargeSave"), 1u);
    EXPECT_FALSE(StatusOverlay::isVisible());
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "获取数据失败,请检查您的网络");
    host.answer("确定");
    EXPECT_EQ(host.top(), page);
    // A tap after the failure, on the same showing, sends nothing; the count stays at one until
    // the page is shown again.
    host.tap("前往充值");
    EXPECT_EQ(host.service().count("/rest/rechargeSave"), 1u);

    // Shown again: the button works again.
    host.tap("充值记录");
    host.back();
    // Clearing the stubs drops the hang; the loads are stubbed again because a new showing reloads
    // the page.
    host.service().clearStubs();
    host.service().stub("GET", "/rest/rechargeTo", rechargeTo());
    host.service().stub("GET", "/rest/rechargeList", okJson(R"("userRechargesList":[])"));
    host.service().stub("GET", "/rest/rechargeSave", R"({"rcd":"M0005","rmg":"交易密码错误"})");
    fill();
    host.tap("前往充值");
    EXPECT_EQ(host.service().count("/rest/rechargeSave"), 2u);
}

// ---- the kit payment page

// The kit's screen tapped with its answer lost: how the payment stands is not
// known, and the member is told where to look, never "支付失败".
TEST_F(OlderTopUp, APaymentTheKitCannotTellTheEndOfIsToldAsNotKnown) {
    open();
    Settings::set("cardpay.key", kKey);
    // This setting makes the kit's confirm end with an outcome the kit cannot name; the page must
    // then say the result is not known.
    Settings::set("cardpay.outcome", "unknown");
    host.service().stub("GET", "/rest/rechargeSave", kitAnswer());
    fill();
    host.tap("前往充值");
    ASSERT_TRUE(host.top<CardPayKit>()) << host.screen();
    host.tap("确认支付");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "网络异常,充值结果未知,请稍后在充值记录中查看");
    host.answer("确认");
    EXPECT_EQ(host.top(), page);
}

// "R0001" without an order is no order: told, and no payment page opens.
TEST_F(OlderTopUp, AnAcceptedTopUpWithoutAnOrderOpensNoPaymentPage) {
    open();
    Settings::set("cardpay.key", kKey);
    // Accepted, but without a "reqData" order to pay.
    host.service().stub("GET", "/rest/rechargeSave", R"({"rcd":"R0001","rmg":"成功"})");
    fill();
    host.tap("前往充值");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->title(), "提示");
    EXPECT_EQ(host.alert()->message(), "支付异常");
    EXPECT_EQ(host.top(), page);
    // Root and the top-up page only: no payment page was pushed.
    EXPECT_EQ(stackSize(), 2u);
}

TEST_F(OlderTopUp, AnAcceptedTopUpIsSignedPaidWithTheKitAndEndsBackOnTheTopUpPage) {
    open();
    Settings::set("cardpay.key", kKey);
    host.service().stub("GET", "/rest/rechargeSave", kitAnswer());
    fill();
    host.tap("前往充值");

    auto kit = host.top<CardPayKit>();
    ASSERT_TRUE(kit) << host.screen();
    EXPECT_EQ(CardPayKit::payState(), 1);
    const Value& order = kit->order();
    EXPECT_EQ(order.size(), 17u);
    EXPECT_EQ(order["flag_modify"], Value("0"));
    // The kit gets the risk record's registration time in risk_item, not the record itself.
    EXPECT_EQ(order["risk_item"], Value("20250101000000"));      // the risk record's registration time
    EXPECT_EQ(order["id_no"], Value("110101199001011234"));      // the risk record's, not the order's own
    EXPECT_EQ(order["card_no"], Value("6217000010001234567"));
    EXPECT_FALSE(order.has("app_request"));
    EXPECT_FALSE(order.has("url_return"));
    // The signature replaces the service's: the device's own, over the signed fields.
    Value unsigned_ = order;
    unsigned_.set("sign", "service-sign");
    EXPECT_EQ(order["sign"], CardPayUtil().signedOrderDic(unsigned_, kKey)["sign"]);
    EXPECT_EQ(order["sign"], Value("f84eca7cffbd67c478f2485f5e67e372"));
    EXPECT_FALSE(host.logContains(kKey));

    // Ends the kit from the test with its success code, as its own screen would.
    kit->finish(CardPayKit::kSuccess, Value::object({{"result_pay", "SUCCESS"}}));
    host.settle();
    auto alert = host.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "结果");
    EXPECT_EQ(alert->message(), "支付成功");
    host.answer("确认");
    // Confirming the result drops the payment page and goes back to the top-up page beneath it.
    EXPECT_EQ(host.top(), page);
    EXPECT_FALSE(host.alert());
}

TEST(CardPayResult, OnlyTheKitsSuccessShowsSuccessAndAnEndNotToldIsNotKnown) {
    struct Case {
        long code;
        Value dic;
        const char* message;
    };
    const char* kNotKnown = "网络异常,充值结果未知,请稍后在充值记录中查看";
    // Code 0 is read from result_pay, which must match exactly ("success" in lower case does not).
    // Code 5 is not known, whatever ret_msg says. Code 4 shows ret_msg, or "支付异常" without it. Any
    // other code, such as 7 or -1, gives "支付异常" even with a SUCCESS result.
    const Case cases[] = {
        {0, Value::object({{"result_pay", "SUCCESS"}}), "支付成功"},
        {0, Value::object({{"result_pay", "PROCESSING"}}), "支付单处理中"},
        {0, Value::object({{"result_pay", "FAILURE"}}), "支付单失败"},
        {0, Value::object({{"result_pay", "REFUND"}}), "支付单已退款"},
        // A state the kit does not name: neither success nor failure.
        {0, Value::object(), kNotKnown},
        {0, Value::object({{"result_pay", "success"}}), kNotKnown},
        {0, Value::object({{"result_pay", Value::null()}}), kNotKnown},
        {5, Value::object({{"ret_msg", "网络异常,交易结果未知"}}), kNotKnown},
        {1, Value::object(), "支付失败"},
        {2, Value::object(), "支付取消"},
        {3, Value::object(), "sdk初始化异常"},
        {4, Value::object({{"ret_msg", "银行卡余额不足"}}), "银行卡余额不足"},
        {4, Value(), "支付异常"},
        {7, Value::object({{"result_pay", "SUCCESS"}}), "支付异常"},
        {-1, Value::object(), "支付异常"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CardPayViewController::messageForResult(c.code, c.dic), c.message) << c.code << " " << c.dic.toJson();
}

TEST(CardPayPage, TheKitGetsTheOrderOnceThePageIsOnScreenAndOnlyOnce) {
    TestHost host;
    host.logIn();
    Settings::set("cardpay.key", kKey);
    // The page parses and signs the order when it is built, and hands it to the kit only once it
    // is shown.
    auto page = CardPayViewController::pageForAnswer(Value::parse(kitAnswer()));
    host.settle();
    EXPECT_FALSE(page->sdk);  // set up, signed, not yet handed over
    EXPECT_EQ(page->signedOrder()["sign"], Value("f84eca7cffbd67c478f2485f5e67e372"));

    auto root = make<ViewController>();
    auto nav = stackWith(host, page, root);
    EXPECT_EQ(page->title(), "连连支付页面");
    auto kit = host.top<CardPayKit>();
    ASSERT_TRUE(kit);
    // sdk is the very kit on screen, which is also what the later check relies on to show that no
    // second kit was made.
    EXPECT_EQ(page->sdk, kit);
    host.tap("取消支付");
    EXPECT_EQ(host.top(), page);  // the kit closed itself; the page shows again
    EXPECT_FALSE(host.top<CardPayKit>());
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "支付取消");
    EXPECT_EQ(page->sdk, kit);  // no second kit
    // Once the kit has reported, a later finish is refused, so the page gets one result only.
    EXPECT_FALSE(kit->finish(CardPayKit::Outcome::Success));  // it reported once
    host.answer("确认");
    EXPECT_EQ(host.top(), root);
}

TEST(CardPayPage, WithoutASigningKeyNothingGoesToTheKitAndPaymentIsUnavailable) {
    // An empty key and a key never set must behave alike: nothing is signed and the kit never
    // opens.
    for (const char* key : std::initializer_list<const char*>{"", nullptr}) {
        TestHost host;
        host.logIn();
        if (key) Settings::set("cardpay.key", key);
        auto page = CardPayViewController::pageForAnswer(Value::parse(kitAnswer()));
        auto root = make<ViewController>();
        stackWith(host, page, root);
        EXPECT_FALSE(host.top<CardPayKit>());
        EXPECT_FALSE(page->sdk);
        // With no key, there is no signed order object at all, not even an unsigned one.
        EXPECT_FALSE(page->signedOrder().isObject());
        ASSERT_TRUE(host.alert());
        EXPECT_EQ(host.alert()->title(), "结果");
        EXPECT_EQ(host.alert()->message(), CardPayViewController::kUnavailableText);
        host.answer("确认");
        EXPECT_EQ(host.top(), root);
    }
}

TEST(CardPayPage, AnOrderWithMissingOrBrokenValuesStillGoesOutWhole) {
    TestHost host;
    host.logIn();
    Settings::set("cardpay.key", kKey);
    // "risk_item" that is no JSON object, and only a few fields at all.
    const std::string order = R"({"risk_item":"not json","money_order":100,"sign_type":"MD5","no_order":null,"oid_partner":"P1"})";
    auto page = CardPayViewController::pageForAnswer(Value::parse(kitAnswer(order)));
    ASSERT_TRUE(page->myTopUpModel);
    // The model keeps the raw risk_item text, but its risk record stays empty because the text
    // does not parse.
    EXPECT_EQ(page->myTopUpModel->risk_item(), "not json");
    EXPECT_EQ(page->myTopUpModel->userMessageModel.user_info_id_no, "");
    const Value& sent = page->signedOrder();
    // Seventeen fields even so: each one missing from the input goes out as "".
    EXPECT_EQ(sent.size(), 17u);
    EXPECT_EQ(sent["risk_item"], Value(""));
    EXPECT_EQ(sent["id_no"], Value(""));
    // A numeric amount goes out as text.
    EXPECT_EQ(sent["money_order"], Value("100"));
    // The signed text holds only the non-empty fields, in key order, joined by '&'.
    EXPECT_EQ(CardPayUtil().signedText(sent), "money_order=100&oid_partner=P1&sign_type=MD5");

    // The kit refuses an order without its number at once, with its own message.
    stackWith(host, page);
    host.settle();
    ASSERT_TRUE(host.alert()) << host.screen();
    // The null order number is refused by the kit itself, with the kit's own message rather than
    // the page's.
    EXPECT_EQ(host.alert()->message(), "商户请求参数校验错误");
}

TEST(CardPayPage, AnAnswerWithoutAnOrderPaysNothing) {
    TestHost host;
    Settings::set("cardpay.key", kKey);
    // "reqData" is a string, not an object, so no model is built.
    auto page = CardPayViewController::pageForAnswer(Value::parse(R"({"rcd":"R0001","reqData":"x"})"));
    EXPECT_FALSE(page->myTopUpModel);
    stackWith(host, page);
    EXPECT_FALSE(host.top<CardPayKit>());
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "支付异常");
}

TEST(CardPayModel, TheRiskRecordFollowsTheLastRiskItemSet) {
    auto model = MyTopUpModel::objectWithKeyValues(Value::parse(kitOrder()));
    ASSERT_TRUE(model);
    // The order's own id_no stays in the model, apart from the risk record.
    EXPECT_EQ(model->id_no, "999999999999999999");
    EXPECT_EQ(model->userMessageModel.user_info_id_no, "110101199001011234");
    EXPECT_EQ(model->userMessageModel.user_info_full_name, "王小明");
    // Setting a new risk item replaces the whole record: a field absent from the new text becomes
    // "" (dt_register), and the number 2009 is stored as the text "2009".
    model->setRisk_item(Value(R"({"user_info_id_no":"220","frms_ware_category":2009})"));
    EXPECT_EQ(model->userMessageModel.user_info_id_no, "220");
    EXPECT_EQ(model->userMessageModel.frms_ware_category, "2009");
    EXPECT_EQ(model->userMessageModel.user_info_dt_register, "");
    // A JSON array is not an order, so no model is built.
    EXPECT_FALSE(MyTopUpModel::objectWithKeyValues(Value::array()));
}

TEST(CardPayKitScreen, AKitThatCannotBeShownReportsThatItCouldNotStart) {
    // Records every paymentEnd call, so the test can check how many reports arrived and with which
    // code.
    struct Listener : CardPayKitDelegate {
        void paymentEnd(long code, const Value& dic) override {
            codes.push_back(code);
            last = dic;
        }
        std::vector<long> codes;
        Value last;
    };
    TestHost host;
    auto page = make<ViewController>();
    host.showPage(page, false);
    // The page is already presenting another controller, so the kit's screen cannot be put up over
    // it.
    page->presentViewController(make<ViewController>(), false);
    host.settle();
    auto listener = std::make_shared<Listener>();
    auto kit = make<CardPayKit>();
    kit->setDelegate(listener);
    // The first call is accepted even though showing will fail later; a second call on the same
    // kit is refused.
    EXPECT_TRUE(kit->presentPayment(page, Value::object({{"sign", "s"}, {"oid_partner", "P"}, {"no_order", "1"}, {"money_order", "1"}})));
    EXPECT_FALSE(kit->presentPayment(page, Value::object()));  // once
    host.settle();
    // The failure is reported once, after settling, as kInitFail.
    EXPECT_EQ(listener->codes, std::vector<long>{CardPayKit::kInitFail});
    // After that report, a later finish is refused, and the listener still holds one code.
    EXPECT_FALSE(kit->finish(CardPayKit::Outcome::Success));
    EXPECT_EQ(listener->codes.size(), 1u);
}
