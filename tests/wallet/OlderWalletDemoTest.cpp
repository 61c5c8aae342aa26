// The demo service's answers to the older wallet pages' requests, beside the
// live forms of the same paths, and the older pages driven against it.
#include <gtest/gtest.h>
#include "SourcePaths.h"

#include <ctime>
#include <map>
#include <mutex>

#include "DemoService.h"
#include "DemoRoutes.h"
#include "DemoState.h"
#include "PayTestSupport.h"
#include "TestHost.h"
#include "foundation/Settings.h"
#include "services/CardPayKit.h"
#include "uikit/NavigationController.h"
#include "wallet/CardPayViewController.h"
#include "wallet/MyTopUpViewController.h"
#include "wallet/MyWithdrawDepositViewController.h"

namespace {

// The wallet's endpoints, with the gateway at an address nothing listens on.
struct WalletDemo : DemoRoutes {
    WalletDemo() : DemoRoutes(registerWalletEndpoints, "http://127.0.0.1:9") {}
};

}  // namespace

// The older GET form of the top-up path answers a kit order, while the POST form answers a gateway
// form.
TEST(DemoOlderWallet, TheOlderTopUpAnswersAKitOrderAndTheLiveOneAGatewayForm) {
    WalletDemo d;
    const DemoMoney::Cents before = d.user().balance;
    Value order = d.call("GET", "/rechargeSave",
                         {{"userAccountRecharge.money", "100"}, {"safepwd", "123456"}, {"cardNo", d.user().cardNo},
                          {"realName", d.user().realName}, {"idNo", d.user().idCard}, {"registerTime", "1735660800000"}});
    ASSERT_EQ(order["rcd"].stringValue(), "R0001") << order.toJson();
    const Value& kit = order["reqData"];
    EXPECT_EQ(kit.size(), 19u);
    // Each of the nineteen fields must be a string, including the amount and the risk record.
    for (const auto& [key, value] : kit.members()) EXPECT_TRUE(value.isString()) << key;
    EXPECT_EQ(kit["money_order"], Value("100.00"));
    EXPECT_EQ(kit["sign_type"], Value("MD5"));
    EXPECT_EQ(kit["card_no"], Value(d.user().cardNo));
    const Value risk = Value::parse(kit["risk_item"].stringValue());
    EXPECT_EQ(risk.size(), 7u);
    EXPECT_EQ(risk["user_info_id_no"], Value(d.user().idCard));
    // The registration's time in Beijing time (the sample's member registered at 09:00 UTC).
    const std::time_t registered = static_cast<std::time_t>(d.user().extra["registerTime"].doubleValue() / 1000) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&registered, &tm);
    char compact[16];
    std::strftime(compact, sizeof compact, "%Y%m%d%H%M%S", &tm);
    EXPECT_EQ(risk["user_info_dt_register"], Value(std::string(compact)));
    // Characters from index 8 on are hour, minute and second: the sample member's 09:00 UTC
    // becomes 17:00:00.
    EXPECT_EQ(std::string(compact).substr(8), "170000");
    EXPECT_EQ(d.user().balance, before);  // the kit does not report to the service

    // The same query with a wrong trade password is refused.
    EXPECT_EQ(d.call("GET", "/rechargeSave", {{"userAccountRecharge.money", "100"}, {"safepwd", "1"}, {"cardNo", d.user().cardNo}})["rcd"],
              Value("M0005"));
    Value live = d.call("POST", "/rechargeSave", {{"userAccountRecharge.money", "100"}, {"safepwd", "123456"}, {"cardNo", d.user().cardNo}});
    // The live answer's reqData has ten fields, and it adds a postUrl to send them to.
    EXPECT_EQ(live["reqData"].size(), 10u);
    EXPECT_TRUE(live.has("postUrl"));
}

TEST(DemoOlderWallet, TheAmountCheckAndTheOlderFigures) {
    WalletDemo d;
    // 50000 cents is 500.00, so 100 passes, 500.01 is one cent over the balance, and "abc" is
    // refused as no amount.
    d.user().balance = 50000;
    EXPECT_EQ(d.call("GET", "/cashChange", {{"cashMoney", "100"}})["rcd"], Value("R0001"));
    EXPECT_EQ(d.call("GET", "/cashChange", {{"cashMoney", "500.01"}})["rcd"], Value("M0012"));
    EXPECT_EQ(d.call("GET", "/cashChange", {{"cashMoney", "abc"}})["rcd"], Value("M0031"));

    Value terms = d.call("GET", "/cashTo", {});
    // Both figures are the balance formatted from cents with two decimals.
    EXPECT_EQ(terms["ableMoney"], Value("500.00"));
    EXPECT_EQ(terms["cashMoney"], Value("500.00"));
    EXPECT_EQ(terms["realname"], Value(d.user().realName));
    EXPECT_TRUE(terms.has("feeFixed"));  // the live page's terms are all still there
    EXPECT_TRUE(terms.has("cashChargeTimes"));
}

TEST(DemoOlderWallet, TopUpsWithoutPagingComeAllAtOnce) {
    WalletDemo d;
    d.user().recharges.clear();
    // Twelve top-ups of 10 each: without paging all twelve come back, summed to "120.00"; with
    // pageSize 10, only ten come back.
    for (int i = 0; i < 12; ++i) d.user().recharges.push_back(Value::object({{"status", 1}, {"money", 10}, {"type", 1}}));
    EXPECT_EQ(d.call("GET", "/rechargeList", {{"type", "1"}})["userRechargesList"].size(), 12u);
    EXPECT_EQ(d.call("GET", "/rechargeList", {{"type", "1"}})["rechargeMoneySum"], Value("120.00"));
    EXPECT_EQ(d.call("GET", "/rechargeList", {{"type", "1"}, {"pageNumber", "1"}, {"pageSize", "10"}})["userRechargesList"].size(), 10u);
    // The older paths with their pager fields, including empty type and pageSize values, are still
    // answered.
    EXPECT_EQ(d.call("GET", "/cashList", {{"pager.pageNumber", "1"}})["rcd"], Value("R0001"));
    EXPECT_EQ(d.call("GET", "/hkmx", {{"type", ""}, {"pager.pageNumber", "1"}, {"pageSize", ""}, {"orderBy", "asc"}})["rcd"],
              Value("R0001"));
}

TEST(DemoOlderWallet, TheOlderBindingAnswersAKitOrderForTheVerificationDebit) {
    WalletDemo d;
    std::map<std::string, std::string> form = {{"btype", "0"},
                                               {"cashBank.cardNo", "6222000011112222333"},
                                               {"cashBank.bankName", "招商银行"},
                                               {"cashBank.branch", "海淀支行"},
                                               {"cashBank.bankId", "4"},
                                               {"realName", d.user().realName},
                                               {"idNo", d.user().idCard},
                                               {"registerTime", "1735660800000"},
                                               {"cardNo", "6222000011112222333"}};
    // A form with btype answers a kit order for a 0.01 verification debit instead of starting a
    // live binding.
    Value order = d.call("POST", "/bankSignSave", form);
    ASSERT_EQ(order["rcd"].stringValue(), "R0001") << order.toJson();
    EXPECT_EQ(order["reqData"]["money_order"], Value("0.01"));
    EXPECT_EQ(order["reqData"]["card_no"], Value("6222000011112222333"));
    EXPECT_FALSE(d.user().extra["bankSigning"].isObject());  // nothing pending on the live side

    // With an empty branch the form is refused; changing the name while the branch is still empty
    // gives the name's refusal instead, so the name is checked before the branch.
    form["cashBank.branch"] = "";
    EXPECT_EQ(d.call("POST", "/bankSignSave", form)["rcd"], Value("M0035"));
    form["realName"] = "李雷";
    EXPECT_EQ(d.call("POST", "/bankSignSave", form)["rcd"], Value("M0030"));
    // The live form is the live handler's.
    EXPECT_EQ(d.call("POST", "/bankSignSave", {{"realName", d.user().realName}, {"idNo", d.user().idCard}, {"bankId", "99"}})["rcd"],
              Value("M0033"));
}

// ---- the older pages on the running demo service

namespace {

class OlderOnDemo : public ::testing::Test {
protected:
    void SetUp() override {
        DemoService::Options o;
        // Silences the demo service's log during tests.
        o.log = [](const std::string&) {};
        demo = std::make_unique<DemoService>(o);
        ASSERT_TRUE(demo->start());
        Settings::set("service.base", demo->serviceBase());
        Settings::set("picture.base", demo->pictureBase());
        std::string userId;
        {
            // The state is shared with the running service, so the session is opened and the user
            // is read under its mutex.
            std::lock_guard<std::recursive_mutex> lock(demo->state().mu);
            token = demo->state().openSession(DemoState::kDemoPhone);
            userId = demo->state().userByPhone(DemoState::kDemoPhone)->userId;
        }
        host.logIn(token, userId);
    }
    void TearDown() override { demo->stop(); }
    DemoMoney::Cents balance() {
        // The balance is read under the same lock that the service uses.
        std::lock_guard<std::recursive_mutex> lock(demo->state().mu);
        return demo->state().userByPhone(DemoState::kDemoPhone)->balance;
    }

    TestHost host;
    std::string token;
    std::unique_ptr<DemoService> demo;
};

}  // namespace

TEST_F(OlderOnDemo, ATopUpThroughTheKitEndsInItsResult) {
    Settings::set("cardpay.key", "TESTKEY0123456789abcdefghijkl");
    auto page = make<MyTopUpViewController>();
    paytest::stackWith(host, page);
    EXPECT_EQ(page->userNameLabel->text(), "王小明") << host.screen();
    host.type("请输入充值金额", "100");
    host.type("请输入交易密码", DemoState::kDemoPayPassword);
    host.tap("前往充值");
    auto kit = host.top<CardPayKit>();
    ASSERT_TRUE(kit) << host.screen();
    EXPECT_EQ(kit->order()["money_order"], Value("100.00"));
    // An MD5 sign written in hex is 32 characters long.
    EXPECT_EQ(kit->order()["sign"].stringValue().size(), 32u);
    host.tap("确认支付");
    ASSERT_TRUE(host.alert()) << host.screen();
    EXPECT_EQ(host.alert()->message(), "支付成功");
    host.answer("确认");
    EXPECT_EQ(host.top(), page);
}

TEST_F(OlderOnDemo, AWithdrawalThroughTheOlderPageMovesTheMoney) {
    const DemoMoney::Cents before = balance();
    auto page = make<MyWithdrawDepositViewController>();
    paytest::stackWith(host, page);
    // dic holds the loaded withdrawal terms; the form is only built after they arrive.
    ASSERT_TRUE(page->dic.isObject()) << host.screen();
    ASSERT_TRUE(page->topCell);
    EXPECT_EQ(page->topCell->nameLabel->text(), "(开户名:王小明");
    host.type("请输入提现金额", "10");
    host.type("请输入交易密码", DemoState::kDemoPayPassword);
    // Typing the amount runs the amount check at once, and no alert means the check passed.
    EXPECT_FALSE(host.alert());  // the amount passed the check
    host.tap("申请提现");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "提现申请成功!");
    // Withdrawing 10 takes 1000 cents from the balance.
    EXPECT_EQ(balance(), before - 1000);
}
