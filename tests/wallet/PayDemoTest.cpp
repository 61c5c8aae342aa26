// The demo service's wallet endpoints and its gateway: called as the app calls
// them, and the whole road (top-up, withdrawal, binding) driven through the
// pages against the running demo service.
#include <gtest/gtest.h>
#include "SourcePaths.h"
#include <httplib.h>

#include <map>
#include <mutex>

#include "DemoService.h"
#include "DemoRoutes.h"
#include "DemoState.h"
#include "TestHost.h"
#include "foundation/Settings.h"
#include "services/WebPayKit.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "app/AppDelegate.h"
#include "app/KT_MyTabBarController.h"
#include "wallet/KT_AddbankViewController.h"
#include "wallet/KT_ChongzhiAndTixianController.h"
#include "wallet/KT_MyBankViewController.h"

namespace {

// The wallet's endpoints and the gateway's, at an address nothing listens on.
struct PayDemo : DemoRoutes {
    // Registers the wallet endpoints with the base address that order answers build their gateway
    // postUrl from. Nothing listens at that address, and these tests reach the routes only through
    // this object.
    PayDemo() : DemoRoutes(registerWalletEndpoints, "http://127.0.0.1:9") {}
    // The gateway form of an order answer, as the app would post it.
    static Fields form(const Value& order) {
        Fields out;
        for (const auto& [k, v] : order["reqData"].members()) out[k] = v.stringValue();
        return out;
    }
    // Posts the form without a session token. The last argument is the address the call arrives
    // at, which matters because the same route reached under /rest/ is refused.
    Value pay(const Fields& form) { return callWithoutToken("POST", "/gateway/pay", form, "/gateway/pay"); }
    // The payer confirms on the payment screen.
    Value confirm(const std::string& tradeNo) {
        // Confirms by trade number alone, also without a token.
        return callWithoutToken("POST", "/gateway/confirm", {{"tradeNo", tradeNo}}, "/gateway/confirm");
    }
};

}  // namespace

TEST(DemoWalletPay, ATopUpOrderIsSettledOnceByTheGatewayAndCreditsTheBalance) {
    PayDemo d;
    // Worked: 100.5 becomes 10050 cents. The balance gains them only after confirmation, and the
    // recharge record shows them as 100.50.
    const DemoMoney::Cents before = d.user().balance;
    const size_t funds = d.user().funds.size();
    Value order = d.call("POST", "/rechargeSave",
                         {{"userAccountRecharge.money", "100.5"}, {"safepwd", "123456"}, {"cardNo", d.user().cardNo}});
    ASSERT_EQ(order["rcd"].stringValue(), "R0001") << order.toJson();
    EXPECT_EQ(order["postUrl"].stringValue(), "http://127.0.0.1:9/gateway/pay");
    auto form = PayDemo::form(order);
    EXPECT_EQ(form.size(), 10u);
    EXPECT_EQ(d.user().balance, before);  // nothing moves before the gateway settles

    // A session token (or any other extra field) is not part of a gateway form.
    auto withToken = form;
    withToken["token"] = d.token;
    EXPECT_EQ(d.pay(withToken)["retCode"].stringValue(), "1001");
    auto other = form;
    // A data_content that belongs to another trans_id is refused with 1003.
    other["data_content"] = R"({"trans_id":"CZnope","txn_amt":"10050"})";
    EXPECT_EQ(d.pay(other)["retCode"].stringValue(), "1003");
    auto more = form;
    Value content = Value::parse(form["data_content"]);
    // Raising txn_amt to 99999 in the order's own content is refused with 1005.
    content.set("txn_amt", "99999");
    more["data_content"] = content.toJson();
    EXPECT_EQ(d.pay(more)["retCode"].stringValue(), "1005");
    // Only at the gateway's own address.
    EXPECT_NE(d.callWithoutToken("POST", "/gateway/pay", form, "/rest/gateway/pay")["rcd"].stringValue(), "R0001");

    // The gateway takes the order and answers its trade number; nothing is paid
    // until the payer confirms on the payment screen.
    Value taken = d.pay(form);
    ASSERT_EQ(taken["retCode"].stringValue(), "0000") << taken.toJson();
    EXPECT_FALSE(taken["tradeNo"].stringValue().empty());
    // Posting the same form again answers the same trade number rather than opening a second
    // order.
    EXPECT_EQ(d.pay(form)["tradeNo"], taken["tradeNo"]);
    EXPECT_EQ(d.user().balance, before);
    EXPECT_EQ(d.user().funds.size(), funds);
    // An unknown or empty trade number is refused with 1003 and moves nothing.
    EXPECT_EQ(d.confirm("GWnope")["retCode"].stringValue(), "1003");
    EXPECT_EQ(d.confirm("")["retCode"].stringValue(), "1003");
    EXPECT_EQ(d.user().balance, before);

    Value paid = d.confirm(taken["tradeNo"].stringValue());
    ASSERT_EQ(paid["retCode"].stringValue(), "0000") << paid.toJson();
    EXPECT_EQ(paid["tradeNo"], taken["tradeNo"]);
    EXPECT_EQ(d.user().balance, before + 10050);
    EXPECT_EQ(d.user().recharges.back()["money"].stringValue(), "100.50");
    EXPECT_EQ(d.user().recharges.back()["tradeNo"], paid["tradeNo"]);
    ASSERT_EQ(d.user().funds.size(), funds + 1);
    EXPECT_EQ(d.user().funds.back()["typeShow"].stringValue(), "充值");
    // Settled once: neither the form nor the confirmation pays it again.
    EXPECT_EQ(d.pay(form)["retCode"].stringValue(), "1004");
    EXPECT_EQ(d.confirm(taken["tradeNo"].stringValue())["retCode"].stringValue(), "1004");
    EXPECT_EQ(d.user().balance, before + 10050);
    EXPECT_EQ(d.user().funds.size(), funds + 1);
}

struct RefusalCase {
    const char* name;
    const char* method;
    const char* path;
    std::map<std::string, std::string> fields;
    const char* rcd;
};

class DemoWalletRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(DemoWalletRefusal, MoneyRequestsAreCheckedByTheService) {
    PayDemo d;
    const auto& c = GetParam();
    auto fields = c.fields;
    if (fields.count("cardNo") && fields["cardNo"] == "*") fields["cardNo"] = d.user().cardNo;
    const DemoMoney::Cents before = d.user().balance;
    // Each refusal must carry the expected rcd and leave the balance untouched.
    EXPECT_EQ(d.call(c.method, c.path, fields)["rcd"].stringValue(), c.rcd);
    EXPECT_EQ(d.user().balance, before);
}

// Each case changes one thing from an accepted request: a wrong password, three decimals, an
// amount under 1, a card that is not the member's, 50000.01, a negative amount, another holder's
// name, an 8-digit card, or an unknown bank id. The last argument names each instance after its
// name field.
INSTANTIATE_TEST_SUITE_P(
    Requests, DemoWalletRefusal,
    ::testing::Values(
        RefusalCase{"topUpPassword", "POST", "/rechargeSave", {{"userAccountRecharge.money", "100"}, {"safepwd", "x"}, {"cardNo", "*"}}, "M0005"},
        RefusalCase{"topUpAmount", "POST", "/rechargeSave", {{"userAccountRecharge.money", "1.234"}, {"safepwd", "123456"}, {"cardNo", "*"}}, "M0021"},
        RefusalCase{"topUpSmall", "POST", "/rechargeSave", {{"userAccountRecharge.money", "0.99"}, {"safepwd", "123456"}, {"cardNo", "*"}}, "M0020"},
        RefusalCase{"topUpOtherCard", "POST", "/rechargeSave", {{"userAccountRecharge.money", "100"}, {"safepwd", "123456"}, {"cardNo", "1"}}, "M0023"},
        RefusalCase{"withdrawTooMuch", "GET", "/cashSave", {{"cashMoney", "50000.01"}, {"safepwd", "123456"}}, "M0012"},
        RefusalCase{"withdrawPassword", "GET", "/cashSave", {{"cashMoney", "10"}, {"safepwd", "12345"}}, "M0005"},
        RefusalCase{"withdrawNegative", "GET", "/cashSave", {{"cashMoney", "-10"}, {"safepwd", "123456"}}, "M0031"},
        RefusalCase{"bindOtherHolder", "POST", "/bankSignSave", {{"realName", "李雷"}, {"idNo", "110101199001011234"}, {"bankId", "1"},
            {"cashBank.cardNo", "6222020000000000018"}, {"cashBank.branch", "北京分行"}, {"safepwd", "pay12345"}}, "M0030"},
        RefusalCase{"bindShortCard", "POST", "/bankSignSave", {{"realName", "王小明"}, {"idNo", "110101199001011234"}, {"bankId", "1"},
            {"cashBank.cardNo", "62220200"}, {"cashBank.branch", "北京分行"}, {"safepwd", "pay12345"}}, "M0034"},
        RefusalCase{"bindUnknownBank", "POST", "/bankSignSave", {{"realName", "王小明"}, {"idNo", "110101199001011234"}, {"bankId", "99"},
            {"cashBank.cardNo", "6222020000000000018"}, {"cashBank.branch", "北京分行"}, {"safepwd", "pay12345"}}, "M0033"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DemoWalletPay, WithdrawalsBeyondTheFreeOnesAreChargedAndCountedInTheTerms) {
    PayDemo d;
    Value terms = d.call("GET", "/cashTo", {});
    ASSERT_EQ(terms["rcd"].stringValue(), "R0001");
    // Worked: with one withdrawal already counted, three more of 10 bring the count to 4 and lower
    // the balance by 3000 cents. The fourth carries a fee of 2.00, and the last fund entry has
    // sign -1.
    const int already = terms["userCashChargeTimes"].intValue();
    // The card number comes back masked: its first six and last four digits, with nine stars
    // between them.
    EXPECT_EQ(terms["cardNo"].stringValue(), "621700*********4567");
    const DemoMoney::Cents before = d.user().balance;
    for (int i = already; i < 4; ++i) ASSERT_EQ(d.call("GET", "/cashSave", {{"cashMoney", "10"}, {"safepwd", "123456"}})["rcd"].stringValue(), "R0001");
    EXPECT_EQ(d.call("GET", "/cashTo", {})["userCashChargeTimes"].intValue(), 4);
    EXPECT_EQ(d.user().cashes.back()["fee"].stringValue(), "2.00");
    EXPECT_EQ(d.user().balance, before - 1000 * (4 - already));
    EXPECT_EQ(d.user().funds.back()["sign"].intValue(), -1);
}

TEST(DemoWalletPay, ABindingSignsTheCardAndTheGatewayBindsItWithTheVerificationDebit) {
    PayDemo d;
    // Signed with the transaction password set (of the 8 to 20 characters the
    // form takes), which the signing keeps.
    d.user().payPassword = "pay12345";
    std::map<std::string, std::string> sign = {{"realName", "王小明"}, {"idNo", "110101199001011234"}, {"bankId", "1"},
                                               {"cashBank.cardNo", "6222020000000000018"}, {"cashBank.branch", "上海分行"},
                                               {"cashBank.bankName", "中国工商银行"}, {"safepwd", "pay12345"}};
    // The signing answers an order for the gateway. Until that order is paid, the card check shows
    // the new card with status 0.
    Value order = d.call("POST", "/bankSignSave", sign);
    ASSERT_EQ(order["rcd"].stringValue(), "R0001") << order.toJson();
    EXPECT_EQ(d.user().payPassword, "pay12345");
    Value pending = d.call("GET", "/bankTo", {});
    EXPECT_EQ(pending["status"].intValue(), 0);
    EXPECT_EQ(pending["cardNo"].stringValue(), "6222020000000000018");
    // While signing, the password must be the one set.
    sign["safepwd"] = "other123";
    EXPECT_EQ(d.call("POST", "/bankSignSave", sign)["rcd"].stringValue(), "M0005");

    const DemoMoney::Cents before = d.user().balance;
    // Paying alone binds nothing. Only the confirmation binds the card, takes the bank name and
    // branch from the signing, and adds 300 cents to the balance.
    Value taken = d.pay(PayDemo::form(order));
    ASSERT_EQ(taken["retCode"].stringValue(), "0000");
    EXPECT_EQ(d.call("GET", "/bankTo", {})["status"].intValue(), 0) << "bound before the payer confirmed";
    EXPECT_EQ(d.user().balance, before);
    ASSERT_EQ(d.confirm(taken["tradeNo"].stringValue())["retCode"].stringValue(), "0000");
    EXPECT_EQ(d.user().cardNo, "6222020000000000018");
    EXPECT_EQ(d.user().bankName, "中国工商银行");
    EXPECT_EQ(d.user().balance, before + 300);
    Value bound = d.call("GET", "/bankTo", {});
    EXPECT_EQ(bound["status"].intValue(), 1);
    EXPECT_EQ(bound["bankId"].stringValue(), "1");
    EXPECT_EQ(bound["branch"].stringValue(), "上海分行");
    EXPECT_EQ(d.call("GET", "/rechargeTo", {})["cardNo"].stringValue(), "6222020000000000018");

    // Without verification there is no card page, and no card means no top-up data.
    d.user().realStatus = 0;
    // With realStatus 0, the card check answers M0008_11, the code the older withdrawal page turns
    // into the real-name flow.
    EXPECT_EQ(d.call("GET", "/bankTo", {})["rcd"].stringValue(), "M0008_11");
    d.user().bankBound = false;
    EXPECT_EQ(d.call("GET", "/rechargeTo", {})["rcd"].stringValue(), "M00010");
}

// ---- the pages on the running demo service

namespace {

// Runs a real demo service for each test and points the app's service, picture and gateway
// settings at it. It then logs the host in with a session the service opened for the demo member
// and opens the purse tab.
class PayOnDemo : public ::testing::Test {
protected:
    void SetUp() override {
        DemoService::Options o;
        // Silences the service's log.
        o.log = [](const std::string&) {};
        demo = std::make_unique<DemoService>(o);
        ASSERT_TRUE(demo->start());
        Settings::set("service.base", demo->serviceBase());
        Settings::set("picture.base", demo->pictureBase());
        Settings::set("webpay.gateway", demo->baseUrl() + "/gateway");
        {
            // The service state is read and changed under its recursive mutex; here it opens the
            // session the host then logs in with.
            std::lock_guard<std::recursive_mutex> lock(demo->state().mu);
            token = demo->state().openSession(DemoState::kDemoPhone);
        }
        host.logIn(token);
        host.tab("我的钱袋");
        // The third tab's controller is the purse's navigation stack, which the tests use to push
        // pages and count them.
        nav = std::dynamic_pointer_cast<NavigationController>(host.app()->tabBarController->viewControllers()[2]);
    }
    void TearDown() override {
        // The host's requests end before the service goes.
        demo->stop();
    }
    template <typename F>
    auto withUser(F f) {
        std::lock_guard<std::recursive_mutex> lock(demo->state().mu);
        return f(*demo->state().userByPhone(DemoState::kDemoPhone));
    }
    // The kit's screen is up: pay, then confirm the result, back at the purse.
    void payAndReturn() {
        ASSERT_TRUE(host.top<WebPayKit>()) << host.screen();
        host.tap("确认支付");
        ASSERT_TRUE(host.alert()) << host.screen();
        EXPECT_EQ(host.alert()->message(), "支付结果:支付成功");
        host.answer("确定");
        // Being back at the purse means only the root page is left on the stack.
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }

    TestHost host;
    std::string token;
    std::unique_ptr<DemoService> demo;
    std::shared_ptr<NavigationController> nav;
};

}  // namespace

TEST_F(PayOnDemo, TopUpWithdrawAndBindThroughThePagesMoveTheMoneyEverywhere) {
    // Top-up of 100 through the gateway and the kit.
    host.tap("充值提现");
    auto topUp = host.top<KT_ChongzhiAndTixianController>();
    ASSERT_TRUE(topUp) << host.screen();
    EXPECT_EQ(topUp->moneyLabel->text(), "50000.00");
    host.type("请输入充值金额", "100");
    host.type("请输入交易密码", "123456");
    host.tap("确认充值");
    payAndReturn();
    // Worked from a 50000.00 balance (5000000 cents): the top-up of 100 gives 5010000, the 50.5
    // withdrawal gives 5004950, and the binding's 300 cents give 5005250.
    EXPECT_EQ(withUser([](DemoUser& u) { return u.balance; }), 5010000);
    EXPECT_EQ(withUser([](DemoUser& u) { return u.recharges.back()["money"].stringValue(); }), "100.00");
    EXPECT_TRUE(host.showing("50100.00元")) << host.screen();  // the purse loaded again

    // Investing sees the balance.
    httplib::Client client("127.0.0.1", demo->port());
    auto detail = client.Get("/rest/borrow/1001?token=" + token);
    ASSERT_TRUE(detail);
    EXPECT_EQ(Value::parse(detail->body)["userAbleMoney"].stringValue(), "50100.00");

    // A withdrawal of 50.5.
    host.tap("充值提现");
    host.tap("提现");
    host.type("请输入转出金额", "50.5");
    host.type("请输入交易密码", "123456");
    host.tap("确认提现");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "提现申请成功");
    host.answer("确定");
    EXPECT_EQ(host.top<KT_ChongzhiAndTixianController>()->moneyLabel->text(), "50049.50");
    EXPECT_EQ(withUser([](DemoUser& u) { return u.balance; }), 5004950);
    EXPECT_EQ(withUser([](DemoUser& u) { return u.cashes.back()["money"].stringValue(); }), "50.50");
    host.back();

    // Binding another card: the form comes filled with the bound one.
    auto binding = make<KT_AddbankViewController>();
    binding->hidesBottomBarWhenPushed = true;
    nav->pushViewController(binding, true);
    host.settle();
    EXPECT_EQ(binding->bankLabel->text(), "中国建设银行");
    // The binding form comes filled with the bound card's number, so it is cleared before the new
    // number is typed.
    host.driver().clear("6217000010001234567");
    host.type("请输入银行卡号", "6222020000000000018");
    // The form takes 8 to 20 characters, the demo member's password has 6: the
    // service says to change it first, and binds with the changed one.
    host.type("8~20个字符", "pay12345");
    host.tap("确认");
    ASSERT_TRUE(host.alert()) << host.screen();
    // The refusal text is matched as a substring of the alert message.
    EXPECT_NE(host.alert()->message().find("请先在账户设置的“修改交易密码”中用原交易密码改为8-20个字符,再绑卡"), std::string::npos)
        << host.alert()->message();
    host.answer("确定");
    // The refused binding leaves the demo password as it was.
    EXPECT_EQ(withUser([](DemoUser& u) { return u.payPassword; }), DemoState::kDemoPayPassword);
    withUser([](DemoUser& u) { return u.payPassword = "pay12345"; });  // as 修改交易密码 changes it
    host.tap("确认");
    payAndReturn();
    EXPECT_EQ(withUser([](DemoUser& u) { return u.cardNo; }), "6222020000000000018");
    EXPECT_EQ(withUser([](DemoUser& u) { return u.balance; }), 5005250);

    auto card = make<KT_MyBankViewController>();
    nav->pushViewController(card, true);
    host.settle();
    // Only the last four digits of the new card are shown.
    EXPECT_EQ(card->numberLabel->text(), "**** **** *** 0018");
    EXPECT_EQ(card->nameLabel->text(), "中国建设银行");
    EXPECT_EQ(card->userLabel->text(), "王小明");
}
