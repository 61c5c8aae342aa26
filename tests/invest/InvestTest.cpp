// Investing: the confirmation's figures, the red-packet choice and its limit,
// the short-balance offer, the investment request and its answers, and the
// guard against a second investment while one is on its way.
#include <gtest/gtest.h>

#include "DetailTestSupport.h"
#include "components/StatusOverlay.h"
#include "foundation/RunLoop.h"
#include "invest/KT_ProductDetailViewController.h"
#include "invest/KT_RedMoneyCell.h"
#include "invest/KT_RedMoneyViewController.h"
#include "invest/KT_SubscribeViewController.h"
#include "net/NetWorkingEngine.h"
#include "net/SessionKeys.h"
#include "uikit/Nib.h"
#include "wallet/KT_ChongzhiAndTixianController.h"

using namespace detailtest;

namespace {

std::string packet(const std::string& id, const std::string& money, const std::string& more = "") {
    std::string json = "{";
    if (!id.empty()) json += R"("id":)" + id + ",";
    json += R"("money":)" + money + R"(,"sourceString":"注册红包","isPc":1,"isApp":1,"limitStart":30,"limitEnd":360,)"
            R"("endTime":1769817600000,"overDays":10)";
    if (!more.empty()) json += "," + more;
    return json + "}";
}

// The detail's member of the packets on offer.
std::string offering(const std::string& packets) { return R"("userHongbaoItem":[)" + packets + "]"; }

class Investing : public ::testing::Test {
protected:
    void SetUp() override { host.logIn(); }

    void open(const std::string& members) {
        page = Nib::controller<KT_SubscribeViewController>("KT_SubscribeViewController");
        page->detail = InvestDetail::initWithDictionary(Value::parse("{" + members + "}"));
        page->projectName = "新手专享标 第1期";
        nav = pushOnPlainStack(host, page);
    }
    // A detail with the balance, the red-packet share and the red packets given.
    void openWith(const std::string& balance, const std::string& packets, const std::string& scale = "\"1\"") {
        open(R"("id":1001,"lowestAccount":"100","balance":"46000.00","awardScale":)" + scale + R"(,"userAbleMoney":)" + balance +
             R"(,"userHongbaoItem":[)" + packets + "]");
    }
    void typeAmount(const std::string& amount) {
        host.driver().clear("请输入投资金额");
        if (!amount.empty()) host.type("请输入投资金额", amount);
        host.driver().endEditing();
    }
    std::shared_ptr<KT_RedMoneyViewController> openChoice() {
        host.tap("使用红包");
        auto choice = host.top<KT_RedMoneyViewController>();
        EXPECT_TRUE(choice);
        return choice;
    }
    std::shared_ptr<KT_RedMoneyCell> packetRow(const std::shared_ptr<KT_RedMoneyViewController>& choice, long row) {
        return std::dynamic_pointer_cast<KT_RedMoneyCell>(choice->tableView->cellForRowAtIndexPath(IndexPath{0, row}));
    }
    void mark(const std::shared_ptr<KT_RedMoneyViewController>& choice, long row) {
        auto cell = packetRow(choice, row);
        ASSERT_TRUE(cell);
        host.driver().tapView(cell->clickButton);
    }
    std::vector<std::string> marked(const std::shared_ptr<KT_RedMoneyViewController>& choice) {
        std::vector<std::string> out;
        for (auto& h : *choice->sumHongbaoArray)
            if (h->dianji) out.push_back(h->ID.stringValue());
        return out;
    }
    void pay(const std::string& password = "pw-9876") {
        host.type("请输入交易密码", password);
        host.tap("确认支付");
    }

    TestHost host;
    std::shared_ptr<KT_SubscribeViewController> page;
    std::shared_ptr<NavigationController> nav;
};

}  // namespace

TEST_F(Investing, FiguresComeFromTheDetailAndTheBalanceIsNeverRoundedUp) {
    open(R"("id":1001,"balance":"46000.00","userAbleMoney":"99.999","awardScale":"1")");
    EXPECT_EQ(page->title(), "投资确认页");
    EXPECT_EQ(page->subScribeSectionLabel->text(), "0");  // no minimum sent
    EXPECT_EQ(page->shengYuKeGouLabel->text(), "46000.00");
    EXPECT_EQ(page->AbleMoneyLabel->text(), "  *账户余额99.99元  ");
    EXPECT_EQ(page->residueMoney2Label->text(), "0.00");
    EXPECT_EQ(page->moneyNumLabel->text(), "0.00");
}

TEST_F(Investing, MissingOrNullBalanceReadsAsNone) {
    for (const char* balance : {"", R"("userAbleMoney":null,)"}) {
        open(std::string(balance) + R"("id":1001,"lowestAccount":100)");
        EXPECT_EQ(page->AbleMoneyLabel->text(), "  *账户余额0元  ");
        EXPECT_EQ(page->subScribeSectionLabel->text(), "100");
        typeAmount("1");
        host.tap("确认支付");
        ASSERT_TRUE(host.alert());
        EXPECT_EQ(host.alert()->message(), "您账户余额不足,请充值.");
        host.answer("取消");
    }
}

TEST_F(Investing, RedPacketsRunOutOfValidityAreNotOffered) {
    openWith("\"5000\"", packet("1", "5", R"("overDays":-1)") + "," + packet("2", "5", R"("overDays":-3)") + "," +
                             packet("3", "5", R"("overDays":0)") + "," + packet("4", "5", R"("overDays":null)") + R"(,"x",)" +
                             packet("5", "5", R"("overDays":-2)"));
    std::vector<std::string> offered;
    for (auto& h : *page->hongbaoArray) offered.push_back(h->ID.stringValue());
    EXPECT_EQ(offered, (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(page->dataArray.size(), 2u);
}

TEST_F(Investing, LimitIsTheAmountTimesTheShareWithItsDecimals) {
    openWith("\"5000\"", packet("11", "5"));
    typeAmount("1000");
    EXPECT_EQ(page->zuiDuoKeYongFixLabel->text(), "  *最多使用10.00元  ");
    EXPECT_EQ(page->residueMoney2Label->text(), "1000.00");

    openWith("\"5000\"", packet("11", "5"), "1.5");
    typeAmount("999");
    // 14.985: a limit is never rounded up.
    EXPECT_EQ(page->zuiDuoKeYongFixLabel->text(), "  *最多使用14.98元  ");
    auto choice = openChoice();
    EXPECT_DOUBLE_EQ(choice->freeMoney, 999 * 1.5 / 100);
    EXPECT_EQ(choice->sumHongbaoArray, page->hongbaoArray);  // the very same list
    EXPECT_EQ(choice->title(), "选择红包");
}

TEST_F(Investing, ChoiceStaysWithinTheLimitAndGoingOverClearsIt) {
    openWith("\"5000\"", packet("11", "5") + "," + packet("12", "5") + "," + packet("13", "1"));
    typeAmount("1000");
    auto choice = openChoice();
    mark(choice, 0);
    mark(choice, 1);
    EXPECT_FALSE(host.alert());  // 10 is not above 10
    EXPECT_EQ(marked(choice), (std::vector<std::string>{"11", "12"}));
    EXPECT_EQ(packetRow(choice, 0)->clickButton->currentBackgroundImage()->name(), "Select.png");

    mark(choice, 2);
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "已超出红包使用限额");
    host.answer("确定");
    EXPECT_TRUE(marked(choice).empty());
    EXPECT_EQ(choice->sumRedMoney, 0);
    EXPECT_TRUE(choice->ableRedMoneyArray.empty());
    EXPECT_EQ(packetRow(choice, 0)->clickButton->currentBackgroundImage()->name(), "Unselected.png");

    // Unmarking lowers the sum; a tap on the row marks as the button does.
    host.driver().tapRow(0);
    host.driver().tapRow(2);
    mark(choice, 0);
    EXPECT_EQ(marked(choice), (std::vector<std::string>{"13"}));
    EXPECT_DOUBLE_EQ(choice->sumRedMoney, 1);
}

TEST_F(Investing, WithNoAmountAnyPacketIsOverTheLimit) {
    openWith("\"5000\"", packet("11", "0.5"));
    auto choice = openChoice();
    EXPECT_EQ(choice->freeMoney, 0);
    mark(choice, 0);
    ASSERT_TRUE(host.alert());
    host.answer("确定");
    EXPECT_TRUE(marked(choice).empty());
}

TEST_F(Investing, ChoosingTwiceSendsOnlyTheSecondChoiceJoinedByCommas) {
    const std::string packets = packet("11", "5") + "," + packet("\"12\"", "5") + "," + packet("13", "1");
    openWith("\"5000\"", packets);
    host.service().stubPrefix("POST", "/rest/investDo/", okJson());
    // Back from the choice the detail is asked for again: the same packets on offer.
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson("1", "\"募集中\"", offering(packets)));
    typeAmount("1000");
    auto first = openChoice();
    mark(first, 0);
    host.back();
    EXPECT_EQ(page->hongbaoIdArray, (std::vector<std::string>{"11"}));
    EXPECT_EQ(page->moneyNumLabel->text(), "5.00");
    EXPECT_EQ(page->residueMoney2Label->text(), "995.00");

    auto second = openChoice();
    EXPECT_TRUE(marked(second).empty());  // every visit starts unmarked
    mark(second, 2);
    mark(second, 1);
    ASSERT_TRUE(host.swipeBack());  // the swipe hands the choice back too
    EXPECT_EQ(page->hongbaoIdArray, (std::vector<std::string>{"13", "12"}));
    EXPECT_EQ(page->moneyNumLabel->text(), "6.00");

    pay();
    auto sent = host.service().lastRequest("/rest/investDo/1001");
    ASSERT_TRUE(sent);
    const FakeService::Fields expected = {{"clientType", "2"}, {"hongbaoArray", "13,12"}, {"safepwd", "pw-9876"},
                                          {"tenderMoney", "1000"}, {"token", "T0KEN-abc123"}};
    EXPECT_EQ(sent->formFields, expected);
    EXPECT_FALSE(host.logContains("pw-9876"));
}

TEST_F(Investing, LeavingWithNothingMarkedClearsTheEarlierChoice) {
    openWith("\"5000\"", packet("11", "5"));
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson("1", "\"募集中\"", offering(packet("11", "5"))));
    typeAmount("1000");
    mark(openChoice(), 0);
    host.back();
    ASSERT_EQ(page->hongbaoIdArray.size(), 1u);
    openChoice();
    host.back();
    EXPECT_TRUE(page->hongbaoIdArray.empty());
    EXPECT_EQ(page->tureRedMoney, 0);
}

TEST_F(Investing, RedPacketRowsTellTermsValidityAndWhereTheyMayBeSpent) {
    PinnedTimeZone zone("Asia/Shanghai");
    openWith("\"5000\"", packet("1", "20") + "," + packet("2", "50", R"("isPc":0,"limitStart":90,"limitEnd":720)") + "," +
                             packet("3", "8", R"("isApp":0)") + "," + packet("", "9", R"("sourceString":"活动红包")"));
    typeAmount("100000");
    auto choice = openChoice();
    auto row = [&](long r) { return packetRow(choice, r); };
    EXPECT_EQ(row(0)->moneyLabel->text(), "20");
    EXPECT_EQ(row(0)->overDayLabel->text(), "项目期限: 30-360天");
    EXPECT_EQ(row(0)->xiangmuLAbvel->text(), "有效期至: 2026-01-31");
    EXPECT_EQ(row(0)->renZhengShengJiFixLabel->text(), "注册红包 - 通用");
    EXPECT_EQ(row(1)->renZhengShengJiFixLabel->text(), "注册红包 - 移动端");
    EXPECT_EQ(row(1)->overDayLabel->text(), "项目期限: 90-720天");
    EXPECT_EQ(row(2)->renZhengShengJiFixLabel->text(), "注册红包 - 不可用");

    // "不可用" can still be marked (the service decides); a packet without an id cannot.
    mark(choice, 2);
    EXPECT_EQ(marked(choice), (std::vector<std::string>{"3"}));
    EXPECT_FALSE(row(3)->clickButton->enabled());
    host.driver().tapRow(3);
    EXPECT_EQ(marked(choice), (std::vector<std::string>{"3"}));
}

TEST_F(Investing, WithoutRedPacketsTheChoiceShowsItsNoticeAndHandsBackNothing) {
    open(R"("id":1001,"userAbleMoney":"5000","awardScale":"1")");
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson());
    typeAmount("1000");
    auto choice = openChoice();
    ASSERT_TRUE(choice->reminderView);
    EXPECT_EQ(choice->reminderView->contentString(), "暂时没有红包.");
    host.back();
    EXPECT_EQ(page->tureRedMoney, 0);
    EXPECT_TRUE(page->hongbaoIdArray.empty());
}

TEST_F(Investing, AmountAboveTheBalanceByACentOffersTheTopUp) {
    openWith("\"1000.00\"", "");
    host.service().stubPrefix("POST", "/rest/investDo/", R"({"rcd":"M0007","rmg":"投资金额不能低于起投金额"})");
    typeAmount("1000.01");
    pay();
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->title(), "提示");
    EXPECT_EQ(host.alert()->message(), "您账户余额不足,请充值.");
    EXPECT_EQ(host.alert()->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    host.answer("取消");
    EXPECT_EQ(host.top(), page);
    EXPECT_EQ(host.service().count("/rest/investDo/1001"), 0u);

    // Equal to the balance: sent (and refused here by the service, whose message shows).
    typeAmount("1000");
    host.tap("确认支付");
    EXPECT_EQ(host.service().count("/rest/investDo/1001"), 1u);
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "投资金额不能低于起投金额");
    host.answer("确定");
    EXPECT_EQ(host.top(), page);
    EXPECT_EQ(page->subscribeMoneyLabel->text(), "1000");
}

TEST_F(Investing, TheWholeAmountIsComparedWithTheBalanceByTheCent) {
    struct Case {
        const char* balance;
        const char* amount;
        bool packet;  // a red packet of 5.00 chosen first
        bool sent;
        const char* shown;
    };
    // 0.29, 1.15 and 4.35 are not exact in binary (0.29 * 100 is 28.999...): a balance
    // cut to cents without a tolerance loses a cent and refuses its own amount.
    const std::vector<Case> cases = {
        {"0.29", "0.29", false, true, "  *账户余额0.29元  "},
        {"\"4.35\"", "4.35", false, true, "  *账户余额4.35元  "},
        {"1.15", "1.15", false, true, "  *账户余额1.15元  "},
        {"1.15", "1.16", false, false, "  *账户余额1.15元  "},
        // Red packets do not lower the amount compared with the balance.
        {"\"999.00\"", "1000", true, false, "  *账户余额999.00元  "},
        {"\"1000.00\"", "1000", true, true, "  *账户余额1000.00元  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.balance) + " / " + c.amount);
        host.service().clearRequests();
        openWith(c.balance, packet("11", "5"));
        host.service().stubPrefix("POST", "/rest/investDo/", R"({"rcd":"M0007","rmg":"投资金额不能低于起投金额"})");
        // Back from the choice the balance is asked for again: the same one.
        host.service().stubPrefix("GET", "/rest/borrow/",
                                  detailJson("1", "\"募集中\"",
                                             std::string(R"("userAbleMoney":)") + c.balance + "," + offering(packet("11", "5"))));
        EXPECT_EQ(page->AbleMoneyLabel->text(), c.shown);
        typeAmount(c.amount);
        if (c.packet) {
            auto choice = openChoice();
            mark(choice, 0);
            host.back();
            ASSERT_EQ(page->tureRedMoney, 5);
        }
        pay();
        ASSERT_TRUE(host.alert());
        EXPECT_EQ(host.alert()->message(), c.sent ? "投资金额不能低于起投金额" : "您账户余额不足,请充值.");
        EXPECT_EQ(host.service().count("/rest/investDo/1001"), c.sent ? 1u : 0u);
        host.answer(c.sent ? "确定" : "取消");
    }
}

TEST_F(Investing, BackFromTheTopUpPageTheNewBalanceIsShown) {
    openWith("\"100.00\"", "");
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson("1", "\"募集中\"", R"("userAbleMoney":"3000.50")"));
    // The top-up page loads the card and the withdrawal terms as it shows.
    host.service().stub("GET", "/rest/rechargeTo", okJson(R"("status":1,"ableMoney":"100.00")"));
    host.service().stub("GET", "/rest/cashTo", okJson());
    typeAmount("2000");
    host.tap("确认支付");
    host.answer("确定");
    ASSERT_TRUE(host.top<KT_ChongzhiAndTixianController>());
    host.back();
    ASSERT_EQ(host.top(), page);
    auto reload = host.service().lastRequest("/rest/borrow/1001");
    ASSERT_TRUE(reload);
    EXPECT_EQ(reload->queryField("token"), "T0KEN-abc123");
    EXPECT_EQ(page->AbleMoneyLabel->text(), "  *账户余额3000.50元  ");

    host.service().stubPrefix("POST", "/rest/investDo/", okJson());
    pay();
    EXPECT_EQ(host.service().count("/rest/investDo/1001"), 1u);
}

// Shown again, the page compares the amount with the balance it asked for again:
// until that balance has come, paying is told and the balance asked for again.
TEST_F(Investing, BackFromAnotherPageNothingIsPaidBeforeTheNewBalanceCame) {
    openWith("\"5000\"", "");
    host.service().stubPrefix("POST", "/rest/investDo/", okJson());
    host.service().stubRaw("GET", "/rest/borrow/1001", 500, "text/plain", "down");
    typeAmount("1000");
    openChoice();
    host.back();
    ASSERT_EQ(host.top(), page);
    EXPECT_EQ(host.service().count("/rest/borrow/1001"), 1u);
    EXPECT_FALSE(host.alert());

    pay();
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "获取数据失败,请检查您的网络");
    host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/borrow/1001"), 2u);
    // A refusal says nothing, and is no balance either.
    host.service().stub("GET", "/rest/borrow/1001", R"({"rcd":"M0002","rmg":"项目不存在"})");
    host.tap("确认支付");
    host.answer("确定");
    EXPECT_FALSE(host.alert());
    host.tap("确认支付");
    host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/investDo/1001"), 0u);

    host.service().stub("GET", "/rest/borrow/1001", detailJson("1", "\"募集中\"", R"("userAbleMoney":"800.00")"));
    host.tap("确认支付");
    host.answer("确定");
    EXPECT_EQ(page->AbleMoneyLabel->text(), "  *账户余额800.00元  ");
    host.tap("确认支付");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "您账户余额不足,请充值.");  // 1000 against the new 800
    EXPECT_EQ(host.service().count("/rest/investDo/1001"), 0u);
}

TEST_F(Investing, EmptyAmountIsSentAsTyped) {
    openWith("\"0\"", "");
    host.service().stubPrefix("POST", "/rest/investDo/", R"({"rcd":"M0006","rmg":"请输入正确的投资金额"})");
    pay();
    auto sent = host.service().lastRequest("/rest/investDo/1001");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->formField("tenderMoney"), "");
    EXPECT_EQ(sent->formField("hongbaoArray"), "");
}

TEST_F(Investing, OneInvestmentAtATimeAndATransportFailureIsTold) {
    openWith("\"5000\"", "");
    typeAmount("1000");
    host.type("请输入交易密码", "pw-9876");
    host.service().hang("POST", "/rest/investDo/1001");
    // Taps while the investment is out send nothing more.
    host.tap("确认支付", {.settle = false});
    host.tap("确认支付", {.settle = false});
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u; }));
    host.tap("确认支付", {.settle = false});
    // The balance, asked for again once the result is not known.
    host.service().stub("GET", "/rest/borrow/1001", okJson(R"("userAbleMoney":"4000")"));
    host.service().release();  // 503: no answer to read; the investment may have been taken
    host.settle();
    EXPECT_EQ(host.service().count("/rest/investDo/1001"), 1u);
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "网络异常,投资结果未知,请稍后在我的钱袋的投资金额中查看");
    host.answer("确定");

    // Told, the amount and the password went (the page made anew): a tap sends nothing until they are typed again.
    page = host.top<KT_SubscribeViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->subscribeMoneyLabel->text(), "");
    EXPECT_EQ(page->securePW->text(), "");
    host.tap("确认支付");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "请输入完整的信息");
    host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/investDo/1001"), 1u);
    // Typed again, the next tap invests again. A body that is not JSON has no message of its own.
    typeAmount("1000");
    host.type("请输入交易密码", "pw-9876");
    host.service().stubRaw("POST", "/rest/investDo/1001", 200, "text/html", "<html>oops</html>");
    host.tap("确认支付");
    EXPECT_EQ(host.service().count("/rest/investDo/1001"), 2u);
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "网络异常,投资结果未知,请稍后在我的钱袋的投资金额中查看");
}

// The service takes the investment and its answer is lost on the way (the
// connection closes before any byte of it): the client does not send it again,
// and the member is told the result is not known, neither failure nor success;
// the balance shown is asked for again.
TEST_F(Investing, AnInvestmentWhoseAnswerIsLostIsSentOnceAndToldAsNotKnown) {
    host.service().stub("GET", "/rest/userCenter", okJson(R"("realStatus":1)"));
    openWith("\"5000\"", "");
    // A connection to the service is kept from a load before the investment.
    NetWorkingEngine::make([](const Value&) {}, [](const NetError&) {})->getString(host.service().baseUrl() + "/rest/userCenter");
    host.settle();
    host.service().stubAnswer("POST", "/rest/investDo/1001", FakeService::droppedAnswer());
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson());
    typeAmount("2000");
    const size_t balances = host.service().count("/rest/borrow/1001");
    pay("123456");
    EXPECT_EQ(host.service().count("/rest/investDo/1001"), 1u);
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "网络异常,投资结果未知,请稍后在我的钱袋的投资金额中查看");
    EXPECT_EQ(host.service().count("/rest/borrow/1001"), balances + 1);
    host.answer("确定");
    EXPECT_FALSE(host.alert());
    // The page made anew stands where it stood.
    EXPECT_TRUE(host.top<KT_SubscribeViewController>()) << host.screen();
    EXPECT_NE(host.top(), page);
}

TEST_F(Investing, SuccessIsToldAndReturnsToTheDetail) {
    host.service().stub("GET", "/rest/userCenter", okJson(R"("realStatus":1)"));
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson());
    host.service().stubPrefix("POST", "/rest/investDo/", okJson());
    auto detail = Nib::controller<KT_ProductDetailViewController>("KT_ProductDetailViewController");
    detail->idString = "1001";
    detail->nameString = "新手专享标 第1期";
    pushOnPlainStack(host, detail);
    host.tap("立即投资");
    ASSERT_TRUE(host.top<KT_SubscribeViewController>());
    const size_t loads = host.service().count("/rest/borrow/1001");

    typeAmount("100");
    pay("123456");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "项目投资成功");
    host.answer("确定");
    EXPECT_EQ(host.top(), detail);
    EXPECT_GT(host.service().count("/rest/borrow/1001"), loads);  // the detail reloads itself
}
