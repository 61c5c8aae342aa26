// The demo service's project endpoints (detail, investors, repayment plan,
// investing, automatic investment), called as the app calls them, and one
// investment with a red packet made through the pages on the demo service.
#include <gtest/gtest.h>
#include "SourcePaths.h"

#include <map>
#include <mutex>
#include <string>

#include "DemoService.h"
#include "DemoRoutes.h"
#include "DemoState.h"
#include "DetailTestSupport.h"
#include "foundation/Settings.h"
#include "invest/KT_ProductDetailTopCell.h"
#include "invest/KT_ProductDetailViewController.h"
#include "invest/KT_RedMoneyCell.h"
#include "invest/KT_RedMoneyViewController.h"
#include "invest/KT_SubscribeViewController.h"
#include "uikit/Nib.h"

using namespace detailtest;

namespace {

// The demo routes with the invest endpoints registered. invest() sends the investment form with
// the fields the app posts.
struct InvestDemo : DemoRoutes {
    InvestDemo() : DemoRoutes(registerInvestEndpoints) {}
    // packets is a comma-joined list of packet ids. The empty default means no packet, and the
    // project defaults to 1001.
    Value invest(const std::string& money, const std::string& password, const std::string& packets = "",
                 const std::string& id = "1001") {
        return call("POST", "/investDo/" + id,
                    {{"tenderMoney", money}, {"safepwd", password}, {"clientType", "2"}, {"hongbaoArray", packets}});
    }
};

}  // namespace

TEST(DemoInvestDetail, DetailTellsTheSessionBalanceAndOfferedRedPackets) {
    InvestDemo d;
    // The token "(null)" gives a call with no session. The answer then marks the user as absent
    // (userFlg 0) and leaves out the balance.
    Value out = d.callWithToken("GET", "/borrow/1001", "(null)");
    EXPECT_EQ(out["rcd"].stringValue(), "R0001");
    EXPECT_EQ(out["userFlg"].intValue(), 0);
    EXPECT_FALSE(out.has("userAbleMoney"));
    EXPECT_EQ(out["showBorrowStatus"].stringValue(), "募集中");
    EXPECT_EQ(out["borImage"][0]["url"].stringValue(), "/upload/borrow/1001/1.png");

    // call() uses the demo user's session: userFlg 1 and a balance of 50000.00.
    Value in = d.call("GET", "/borrow/1001");
    EXPECT_EQ(in["userFlg"].intValue(), 1);
    EXPECT_EQ(in["userAbleMoney"].stringValue(), "50000.00");
    EXPECT_FALSE(in["awardScale"].isNil());
    // Every packet on offer has an id, non-negative days left, and the unused status 0.
    for (const auto& h : in["userHongbaoItem"].elements()) {
        EXPECT_FALSE(h["id"].stringValue().empty());
        EXPECT_GE(h["overDays"].intValue(), 0);
        EXPECT_EQ(h["status"].intValue(), 0);
    }
    // An unknown project is answered with M0002, not an empty detail.
    EXPECT_EQ(d.call("GET", "/borrow/9999")["rcd"].stringValue(), "M0002");
}

TEST(DemoInvestDetail, InvestorListAnswersTheAppsOwnFormPageByPage) {
    InvestDemo d;
    // The paging parameters follow the id inside the path, joined by &. The service must read that
    // form.
    Value first = d.call("GET", "/borrowTenderList/1002&pageNumber=1&pageSize=10&orderBy=&orderSort=");
    EXPECT_EQ(first["rcd"].stringValue(), "R0001");
    // A full first page of 10 and an empty second page mean project 1002 has exactly 10 tenders.
    ASSERT_EQ(first["borrowTenderItemList"].size(), 10u);
    Value second = d.call("GET", "/borrowTenderList/1002&pageNumber=2&pageSize=10&orderBy=&orderSort=");
    EXPECT_EQ(second["borrowTenderItemList"].size(), 0u);
    double sum = 0;
    for (const auto& t : first["borrowTenderItemList"].elements()) sum += t["account"].doubleValue();
    EXPECT_DOUBLE_EQ(sum, 21000);  // the amount raised so far
}

TEST(DemoInvestDetail, RepaymentPlanAddsUpToItsTotals) {
    InvestDemo d;
    Value plan = d.call("GET", "/repaymentInfo/1001");
    ASSERT_GT(plan["repaymentDetailList"].size(), 0u);
    double capital = 0, interest = 0;
    for (const auto& r : plan["repaymentDetailList"].elements()) {
        capital += r["capital"].doubleValue();
        interest += r["interest"].doubleValue();
    }
    // The rows are summed in doubles, so the totals are compared within 0.001.
    EXPECT_NEAR(capital, plan["capital"].doubleValue(), 0.001);
    EXPECT_NEAR(interest, plan["interest"].doubleValue(), 0.001);
}

TEST(DemoInvestDetail, InvestmentIsCheckedThenMovesMoneyAndIsRecorded) {
    InvestDemo d;
    struct Case {
        std::string money, password, packets, code;
    };
    const Case refusals[] = {
        {"1000", "000000", "", "M0005"},         // wrong transaction password
        {"12abc", "123456", "", "M0006"},        // not an amount
        {"50", "123456", "", "M0007"},           // below the minimum
        {"46000.01", "123456", "", "M0008"},     // above what is still open
        {"1000", "123456", "1", "M0010"},        // a 20 red packet on 1000 at 1 %: over the limit
        {"2000", "123456", "1,1", "M0009"},      // the same packet twice
        {"2000", "123456", "3", "M0009"},        // an expired packet
    };
    // Each refusal is checked on its own, and none of them moves money. 5000000 cents is 50000.00.
    for (const auto& c : refusals) EXPECT_EQ(d.invest(c.money, c.password, c.packets)["rcd"].stringValue(), c.code) << c.money;
    EXPECT_EQ(d.user().balance, 5000000);

    const size_t investments = d.user().investments.size();
    EXPECT_EQ(d.invest("2000", "123456", "1")["rcd"].stringValue(), "R0001");
    // 2000 paid with a 20 packet costs 1980: 5000000 - 200000 + 2000 = 4802000 cents.
    EXPECT_EQ(d.user().balance, 4802000);  // the red packet paid 20
    ASSERT_EQ(d.user().investments.size(), investments + 1);
    EXPECT_EQ(d.user().investments.back()["tenderAccount"].stringValue(), "2000.00");
    EXPECT_EQ(d.user().funds.back()["typeShow"].stringValue(), "投资");
    Value detail = d.call("GET", "/borrow/1001");
    // The open amount drops by the invested 2000: 46000 - 2000 = 44000.
    EXPECT_EQ(detail["balance"].stringValue(), "44000.00");
    for (const auto& h : detail["userHongbaoItem"].elements()) EXPECT_NE(h["id"].stringValue(), "1");  // spent
    Value investors = d.call("GET", "/borrowTenderList/1001&pageNumber=1&pageSize=10&orderBy=&orderSort=");
    // The new tender is last in the project's investor list.
    EXPECT_EQ(investors["borrowTenderItemList"].elements().back()["account"].stringValue(), "2000.00");
    // The packet is spent: it pays for nothing more.
    const DemoMoney::Cents spentOnce = d.user().balance;
    // Reusing packet 1 is refused with M0009. No money moves and no investment is recorded.
    EXPECT_EQ(d.invest("2000", "123456", "1")["rcd"].stringValue(), "M0009");
    EXPECT_EQ(d.user().balance, spentOnce);
    EXPECT_EQ(d.user().investments.size(), investments + 1);

    EXPECT_EQ(d.invest("100", "123456", "", "1001")["rcd"].stringValue(), "R0001");
    // A balance of 1000 cents (10.00) is below the 100 asked for, which gives M0011.
    d.user().balance = 1000;
    EXPECT_EQ(d.invest("100", "123456")["rcd"].stringValue(), "M0011");
    // Without a session the answer is U0000, before any other field is checked.
    EXPECT_EQ(d.callWithToken("POST", "/investDo/1001", "(null)", {{"tenderMoney", "100"}})["rcd"].stringValue(), "U0000");
}

// A red packet is spent only within its term range and before its end: the demo user's packet 1
// serves 30-360 days, packet 2 90-720 days; an expired one is neither offered, listed as unused
// nor spent, and counts as expired.
TEST(DemoInvestDetail, RedPacketsKeepTheirTermRangeAndEnd) {
    struct Case {
        const char* project;  // its term
        const char* packet;
        bool expired;  // the packet's "endTime" a minute ago
        bool spent;
    };
    const Case cases[] = {
        {"1001", "2", false, false},  // 30 days, packet of 90-720
        {"1015", "2", false, true},   // 90 days: the range's first day
        {"1012", "2", false, true},   // 720 days: its last day
        {"1012", "1", false, false},  // 720 days, packet of 30-360
        {"1001", "1", false, true},   // 30 days, packet of 30-360
        {"1001", "1", true, false},   // the same, expired
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.project) + " packet " + c.packet + (c.expired ? " expired" : ""));
        // Each case gets its own demo, so a packet spent in one case does not carry into the next.
        InvestDemo d;
        // Adds the content endpoints, which serve /hbList, used below.
        registerContentEndpoints(d.router);
        // Packet number n sits at index n - 1, as the next line asserts. packet is a reference
        // into the user's state, so the status changes made by later calls show through it.
        Value& packet = d.user().hongbao[std::stoi(c.packet) - 1];
        ASSERT_EQ(packet["hbNo"].stringValue(), c.packet);
        // endTime is in milliseconds: now minus 60 * 1000 is one minute ago.
        if (c.expired) packet.set("endTime", static_cast<long long>(d.state.now() - 60 * 1000));

        bool offered = false, unused = false, expired = false;
        const Value detail = d.call("GET", std::string("/borrow/") + c.project);
        for (const auto& h : detail["userHongbaoItem"].elements()) offered |= h["id"].stringValue() == c.packet;
        // A packet is offered exactly when it can be spent on this project.
        EXPECT_EQ(offered, c.spent);
        const Value unusedList = d.call("GET", "/hbList", {{"status", "0"}});
        for (const auto& h : unusedList["userHongbaoItem"].elements()) unused |= h["hbNo"].stringValue() == c.packet;
        const Value expiredList = d.call("GET", "/hbList", {{"status", "2"}});
        for (const auto& h : expiredList["userHongbaoItem"].elements())
            expired |= h["hbNo"].stringValue() == c.packet && h["status"].intValue() == 2;
        EXPECT_EQ(unused, !c.expired);
        EXPECT_EQ(expired, c.expired);

        const DemoMoney::Cents balance = d.user().balance;
        EXPECT_EQ(d.invest("5000", "123456", c.packet, c.project)["rcd"].stringValue(), c.spent ? "R0001" : "M0009");
        EXPECT_EQ(packet["status"].intValue(), c.spent ? 1 : 0);
        // When the packet is spent, the user pays 5000 (500000 cents) less the packet's value in
        // cents.
        EXPECT_EQ(d.user().balance, c.spent ? balance - 500000 + DemoMoney::of(packet["money"]) : balance);

        d.state.passTime();  // the days' work stores an expired packet as expired
        // Only the day's processing stores status 2. Before it, an expired packet still reads 0
        // unless it was spent.
        EXPECT_EQ(packet["status"].intValue(), c.spent ? 1 : c.expired ? 2 : 0);
    }
}

TEST(DemoInvestDetail, AutomaticInvestmentTakesTheLiveAndTheOlderForm) {
    InvestDemo d;
    Value before = d.call("GET", "/zdtzTo");
    EXPECT_EQ(before["autoTenderStatus"].intValue(), 0);
    EXPECT_EQ(before["ableMoney"].stringValue(), "50000.00");

    std::map<std::string, std::string> live = {{"userAuto.autoTenderStatus", "1"},
                                               {"userAuto.autoTenderBorrowType", "1,2"},
                                               {"userAuto.autoTenderMoneyTop", "5000"},
                                               {"user.payPassword", "000000"}};
    // A wrong pay password is refused (M0005) before the amount is checked.
    EXPECT_EQ(d.call("POST", "/zdtzSave", live)["rcd"].stringValue(), "M0005");
    live["user.payPassword"] = "123456";
    live["userAuto.autoTenderMoneyTop"] = "60000";
    // A maximum of 60000 is above the 50000 available, which gives M0013.
    EXPECT_EQ(d.call("POST", "/zdtzSave", live)["rcd"].stringValue(), "M0013");
    live["userAuto.autoTenderMoneyTop"] = "";
    // An empty maximum is not an amount: M0006.
    EXPECT_EQ(d.call("POST", "/zdtzSave", live)["rcd"].stringValue(), "M0006");
    live["userAuto.autoTenderMoneyTop"] = "5000";
    EXPECT_EQ(d.call("POST", "/zdtzSave", live)["rcd"].stringValue(), "R0001");
    Value after = d.call("GET", "/zdtzTo");
    EXPECT_EQ(after["autoTenderStatus"].intValue(), 1);
    // The saved maximum is returned with two decimals.
    EXPECT_EQ(after["autoTenderMoneyTop"].stringValue(), "5000.00");

    // The older page: rule "0" bids the whole balance, so no maximum is needed.
    std::map<std::string, std::string> older = {
        {"userAuto.autoTenderStatus", "1"},     {"userAuto.autoTenderRule", "0"},       {"userAuto.autoTenderMoneyTop", "0"},
        {"userAuto.autoTenderMoneyLeave", "200"}, {"userAuto.autoTenderRateBegin", "8"}, {"userAuto.autoTenderRateEnd", ""},
        {"userAuto.autoTenderRewardBegin", "0"}, {"userAuto.autoTenderRewardEnd", "100"}, {"userAuto.autoTenderLimitBegin", "0"},
        {"userAuto.autoTenderLimitEnd", "3"},   {"userAuto.tenderAutoWayOne", "1"},     {"userAuto.tenderAutoWayTwo", "0"},
        {"userAuto.tenderAutoWayThree", "1"},   {"user.payPassword", "123456"}};
    EXPECT_EQ(d.call("POST", "/zdtzSave", older)["rcd"].stringValue(), "R0001");
    Value saved = d.call("GET", "/zdtzTo");
    EXPECT_EQ(saved["autoTenderRule"].stringValue(), "0");
    // The older form's fields come back as sent: "200", not "200.00".
    EXPECT_EQ(saved["autoTenderMoneyLeave"].stringValue(), "200");
    EXPECT_EQ(saved["tenderAutoWayTwo"].stringValue(), "0");
}

// Through the pages: the detail, the confirmation with a red packet, the success,
// and the balance that dropped.
TEST(DemoInvestDetail, InvestingWithARedPacketThroughThePages) {
    // Unlike the other tests, this host launches the app.
    TestHost host;
    DemoService demo(DemoService::Options{});
    ASSERT_TRUE(demo.start());
    // Points the app at the running demo service for both requests and pictures.
    Settings::set("service.base", demo.serviceBase());
    Settings::set("picture.base", demo.pictureBase());
    std::string token;
    {
        // The demo state is shared with the running service, so the session is opened under its
        // mutex.
        std::lock_guard<std::recursive_mutex> lock(demo.state().mu);
        token = demo.state().openSession(DemoState::kDemoPhone);
    }
    host.logIn(token);

    auto detail = Nib::controller<KT_ProductDetailViewController>("KT_ProductDetailViewController");
    detail->idString = "1001";
    detail->nameString = "新手专享标 第1期";
    pushOnPlainStack(host, detail);
    host.tap("立即投资");
    auto confirm = host.top<KT_SubscribeViewController>();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->AbleMoneyLabel->text(), "  *账户余额50000.00元  ");

    host.type("请输入投资金额", "2000");
    host.driver().endEditing();
    host.tap("使用红包");
    auto choice = host.top<KT_RedMoneyViewController>();
    ASSERT_TRUE(choice);
    host.tap("注册红包 - 通用");  // the 20 red packet
    host.back();
    // The 20 packet, shown with two decimals, is the red money applied.
    EXPECT_EQ(confirm->moneyNumLabel->text(), "20.00");
    host.type("请输入交易密码", DemoState::kDemoPayPassword);
    host.tap("确认支付");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "项目投资成功");
    host.answer("确定");
    // Answering the success alert returns to the detail page.
    ASSERT_EQ(host.top(), detail);
    // The same arithmetic as the route test: 50000 - 2000 + 20 = 48020.00.
    EXPECT_EQ(detail->detail->userAbleMoney.stringValue(), "48020.00");
    auto top = std::dynamic_pointer_cast<KT_ProductDetailTopCell>(detail->tableView->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_TRUE(top);
    // The detail's top cell shows the remaining open amount, 46000 - 2000 = 44000.00.
    EXPECT_EQ(top->residueLabel->text(), "44000.00");
    demo.stop();
}
