// The demo service's record lists and avatar upload, called through the router.
#include <gtest/gtest.h>
#include "SourcePaths.h"

#include <map>
#include <string>

#include "DemoRoutes.h"
#include "DemoState.h"

namespace {

struct WalletDemo {
    WalletDemo() {
        state.dataDir = LC_DEMO_DATA_DIR;
        state.seed();
        registerWalletEndpoints(router);
        token = state.openSession(DemoState::kDemoPhone);
        user = state.userByPhone(DemoState::kDemoPhone);
    }
    Value call(const std::string& method, const std::string& path, std::map<std::string, std::string> query,
               std::vector<DemoRequest::Part> parts = {}) {
        DemoRequest req;
        req.method = method;
        req.path = path;
        req.query = std::move(query);
        req.parts = std::move(parts);
        const DemoHandler* handler = router.find(method, path);
        EXPECT_TRUE(handler) << method << " " << path;
        if (!handler) return Value();
        return Value::parse((*handler)(req, state).body);
    }
    DemoState state;
    DemoRouter router;
    std::string token;
    DemoUser* user = nullptr;
};

}  // namespace

TEST(DemoWallet, ListsPageNewestFirstWithMoneyAsTexts) {
    WalletDemo d;
    d.user->funds.clear();
    for (int i = 1; i <= 12; ++i)
        d.user->funds.push_back(Value::object({{"typeShow", "记录" + std::to_string(i)}, {"money", 5.5 * i}, {"sign", 1}}));
    Value first = d.call("GET", "/accountDetailList",
                         {{"token", d.token}, {"type", ""}, {"pager.pageNumber", "1"}, {"pager.pageSize", "10"}});
    ASSERT_EQ(first["userAccDetailList"].size(), 10u);
    EXPECT_EQ(first["userAccDetailList"][0]["typeShow"].stringValue(), "记录12");
    EXPECT_EQ(first["userAccDetailList"][0]["money"], Value("66.00"));
    EXPECT_EQ(first["userAccDetailList"][0]["sign"], Value(1));
    Value second = d.call("GET", "/accountDetailList", {{"token", d.token}, {"pager.pageNumber", "2"}, {"pager.pageSize", "10"}});
    ASSERT_EQ(second["userAccDetailList"].size(), 2u);
    EXPECT_EQ(second["userAccDetailList"][1]["typeShow"].stringValue(), "记录1");

    // The other lists name their paging without "pager.".
    Value topUps = d.call("GET", "/rechargeList", {{"token", d.token}, {"type", "1"}, {"pageNumber", "1"}, {"pageSize", "10"}});
    EXPECT_EQ(topUps["userRechargesList"].size(), d.user->recharges.size());
    Value cash = d.call("GET", "/cashList", {{"token", d.token}, {"pageNumber", "3"}, {"pageSize", "10"}});
    EXPECT_TRUE(cash["userCashList"].isArray());
    EXPECT_EQ(cash["userCashList"].size(), 0u);
    Value mine = d.call("GET", "/tzjl", {{"token", d.token}, {"status", ""}, {"pager.pageNumber", "1"}, {"pager.pageSize", "10"}});
    EXPECT_EQ(mine["userTenderList"].size(), d.user->investments.size());

    // Without a session: "U0000".
    EXPECT_EQ(d.call("GET", "/tzjl", {{"token", "(null)"}})["rcd"].stringValue(), "U0000");
}

TEST(DemoWallet, RepaymentsByStatus) {
    WalletDemo d;
    Value pending = d.call("GET", "/hkmx", {{"token", d.token}, {"status", "0"}, {"pager.pageNumber", "1"}, {"pager.pageSize", "400"}});
    Value received = d.call("GET", "/hkmx", {{"token", d.token}, {"status", "1"}, {"pager.pageNumber", "1"}, {"pager.pageSize", "400"}});
    ASSERT_GT(pending["userRepaymentList"].size(), 0u);
    ASSERT_GT(received["userRepaymentList"].size(), 0u);
    for (auto& r : pending["userRepaymentList"].elements()) EXPECT_EQ(r["repaymentStatus"].intValue(), 0);
    for (auto& r : received["userRepaymentList"].elements()) EXPECT_NE(r["repaymentStatus"].intValue(), 0);
    EXPECT_EQ(pending["userRepaymentList"].size() + received["userRepaymentList"].size(), d.user->repayments.size());
}

TEST(DemoWallet, AvatarUploadKeepsThePictureAndAnswersItsAddress) {
    WalletDemo d;
    const std::string jpeg = std::string("\xff\xd8\xff\xe0", 4) + "jpeg-bytes";
    Value answer = d.call("POST", "/upHeadImg", {{"token", d.token}}, {{"imgFile", "userAvatar", "image/jpeg", jpeg}});
    EXPECT_EQ(answer["rcd"].stringValue(), "R0001");
    const std::string url = answer["url"].stringValue();
    EXPECT_EQ(url.rfind("/upload/avatar/", 0), 0u) << url;
    EXPECT_EQ(d.user->avatar, url);
    EXPECT_NE(d.call("POST", "/upHeadImg", {{"token", d.token}}, {{"imgFile", "userAvatar", "image/jpeg", jpeg}})["url"], Value(url));

    EXPECT_EQ(d.call("POST", "/upHeadImg", {{"token", "nope"}}, {{"imgFile", "userAvatar", "image/jpeg", jpeg}})["rcd"].stringValue(), "U0000");
    EXPECT_NE(d.call("POST", "/upHeadImg", {{"token", d.token}})["rcd"].stringValue(), "R0001");
    EXPECT_NE(d.call("POST", "/upHeadImg", {{"token", d.token}}, {{"imgFile", "a.txt", "text/plain", "hello"}})["rcd"].stringValue(), "R0001");
}

// Everything the member has is theirs to move: a withdrawal, an investment or an
// automatic-investment maximum of the whole balance passes, and one cent more is
// refused with nothing moved, also where the frozen money would cover it (frozen
// money is not the member's to move). (A balance with cents: the comparison is in cents.)
TEST(DemoWallet, TheWholeBalanceMayBeMovedAndNotACentMore) {
    struct Row {
        const char* name;
        const char* method;
        const char* path;
        const char* amountField;
        std::map<std::string, std::string> fields;
        const char* refusal;
        bool spends;  // the balance is empty after the whole of it
    };
    const Row rows[] = {
        {"withdrawal", "GET", "/cashSave", "cashMoney", {{"safepwd", DemoState::kDemoPayPassword}}, "M0012", true},
        {"older withdrawal's check", "GET", "/cashChange", "cashMoney", {}, "M0012", false},
        {"investment", "POST", "/investDo/1001", "tenderMoney", {{"safepwd", DemoState::kDemoPayPassword}, {"hongbaoArray", ""}}, "M0011",
         true},
        {"automatic investment's maximum", "POST", "/zdtzSave", "userAuto.autoTenderMoneyTop",
         {{"user.payPassword", DemoState::kDemoPayPassword}, {"userAuto.autoTenderStatus", "1"}}, "M0013", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WalletDemo d;
        registerInvestEndpoints(d.router);
        d.user->balance = 123456;
        d.user->frozen = 500000;
        auto send = [&](const char* amount) {
            auto fields = row.fields;
            fields["token"] = d.token;
            fields[row.amountField] = amount;
            return d.call(row.method, row.path, fields);
        };
        const Value over = send("1234.57");
        EXPECT_EQ(over["rcd"].stringValue(), row.refusal) << over.toJson();
        EXPECT_EQ(d.user->balance, 123456);
        const Value whole = send("1234.56");
        EXPECT_EQ(whole["rcd"].stringValue(), "R0001") << whole.toJson();
        EXPECT_EQ(d.user->balance, row.spends ? 0 : 123456);
        EXPECT_EQ(d.user->frozen, 500000);
        if (row.spends) {
            EXPECT_EQ(send("100")["rcd"].stringValue(), row.refusal) << "nothing left";
        }
    }
}

// No movement takes a member's money past the range the demo holds: a top-up, its
// settlement at the gateway, an investment and an instalment that would are
// refused (the instalment stays to come), and nothing of them moves.
TEST(DemoWallet, NoMovementTakesMoneyPastTheRange) {
    using DemoMoney::kMaxCents;
    DemoRoutes d(registerWalletEndpoints, "http://127.0.0.1:9");
    registerInvestEndpoints(d.router);
    DemoUser& user = d.user();
    const std::string pay = DemoState::kDemoPayPassword;
    auto topUp = [&] {
        return d.call("POST", "/rechargeSave", {{"userAccountRecharge.money", "100"}, {"safepwd", pay}, {"cardNo", user.cardNo}});
    };
    // All the member's money at the top of the range, the balance `balance` of it.
    auto atTheTop = [&](DemoMoney::Cents balance) {
        user.balance = balance;
        user.frozen = 0;
        user.collectMoney = kMaxCents - balance;
    };

    // An order issued in the range, settled once the balance would pass it.
    const Value order = topUp();
    ASSERT_EQ(order["rcd"].stringValue(), "R0001") << order.toJson();
    std::map<std::string, std::string> form;
    for (const auto& [k, v] : order["reqData"].members()) form[k] = v.stringValue();
    const std::string tradeNo = d.callWithoutToken("POST", "/gateway/pay", form, "/gateway/pay")["tradeNo"].stringValue();
    ASSERT_FALSE(tradeNo.empty());
    atTheTop(1000000);
    const size_t funds = user.funds.size(), recharges = user.recharges.size();
    EXPECT_EQ(d.callWithoutToken("POST", "/gateway/confirm", {{"tradeNo", tradeNo}}, "/gateway/confirm")["retCode"].stringValue(), "1006");
    EXPECT_EQ(topUp()["rcd"].stringValue(), "M0024");
    const Value invested = d.call("POST", "/investDo/1001", {{"tenderMoney", "1000"}, {"safepwd", pay}, {"hongbaoArray", ""}});
    EXPECT_EQ(invested["rcd"].stringValue(), "M0015") << invested.toJson();
    EXPECT_EQ(user.balance, 1000000);
    EXPECT_EQ(user.collectMoney, kMaxCents - 1000000);
    EXPECT_EQ(user.funds.size(), funds);
    EXPECT_EQ(user.recharges.size(), recharges);
    EXPECT_FALSE(user.extra["payOrders"].members().front().second["paid"].boolValue()) << "the order stays open";

    // An instalment due whose money would take the interest received past the range.
    user.earned = kMaxCents;
    user.repayments.push_back(Value::object({{"repaymentDate", static_cast<long long>(d.state.now() - 1000)},
                                             {"borrowName", "x"},
                                             {"repaymentPeriods", 1},
                                             {"waitTotal", "100.00"},
                                             {"waitInterest", "1.00"},
                                             {"repaymentStatus", 0}}));
    d.state.passTime();
    EXPECT_EQ(user.repayments.back()["repaymentStatus"].intValue(), 0) << "still to come";
    EXPECT_EQ(user.balance, 1000000);
    EXPECT_EQ(user.earned, kMaxCents);

    // Within the range again, the order is settled.
    user.collectMoney = 0;
    EXPECT_EQ(d.callWithoutToken("POST", "/gateway/confirm", {{"tradeNo", tradeNo}}, "/gateway/confirm")["retCode"].stringValue(), "0000");
    EXPECT_EQ(user.balance, 1010000);
}

// The older top-up's order is held to the live one's bounds: the same amounts
// are refused with the same answers (past five million yuan, past what the
// member's money may reach), and the same ones go through.
TEST(DemoWallet, TheOlderTopUpIsCappedAsTheLiveOne) {
    struct Case {
        const char* amount;
        const char* rcd;
    };
    const Case cases[] = {
        {"9999999999999.99", "M0022"}, {"5000000.01", "M0022"}, {"0.99", "M0020"}, {"lots", "M0021"},
        {"5000000.00", "R0001"},       {"100", "R0001"},
    };
    for (const char* method : {"GET", "POST"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(method) + " " + c.amount);
            WalletDemo d;
            const Value answer = d.call(method, "/rechargeSave",
                                        {{"token", d.token}, {"userAccountRecharge.money", c.amount}, {"cardNo", d.user->cardNo},
                                         {"safepwd", DemoState::kDemoPayPassword}});
            EXPECT_EQ(answer["rcd"].stringValue(), c.rcd) << answer.toJson();
        }
        // A member whose money would pass the demo's range after it.
        WalletDemo d;
        d.user->balance = DemoMoney::kMaxCents - 50;
        d.user->collectMoney = 0;
        const Value answer = d.call(method, "/rechargeSave",
                                    {{"token", d.token}, {"userAccountRecharge.money", "1"}, {"cardNo", d.user->cardNo},
                                     {"safepwd", DemoState::kDemoPayPassword}});
        EXPECT_EQ(answer["rcd"].stringValue(), "M0024") << method;
    }
}
