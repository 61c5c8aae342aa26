// The top-up and withdrawal page: its two loads, the two modes, both
// submissions, and what it puts on the shared navigation bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PayTestSupport.h"
#include "TestHost.h"
#include "foundation/Format.h"
#include "account/KT_ForgotPasswordViewController.h"
#include "components/StatusOverlay.h"
#include "foundation/RunLoop.h"
#include "uikit/ImageView.h"
#include "uikit/NavigationController.h"
#include "wallet/KT_AddbankViewController.h"
#include "wallet/KT_ChongzhiAndTixianController.h"
#include "wallet/KT_TixianRecordController.h"
#include "wallet/KT_WebPayController.h"

using namespace paytest;

namespace {

class TopUp : public ::testing::Test {
protected:
    // Logs in, stubs the two loads and shows the page above a root page.
    void open(const std::string& recharge = rechargeTo(), const std::string& cash = cashTo(), int rechargeStatus = 200) {
        prepare(recharge, cash, rechargeStatus);
        show();
    }
    void prepare(const std::string& recharge = rechargeTo(), const std::string& cash = cashTo(), int rechargeStatus = 200) {
        host.logIn();
        host.service().stub("GET", "/rest/rechargeTo", recharge, rechargeStatus);
        host.service().stub("GET", "/rest/cashTo", cash);
        host.service().stub("GET", "/rest/rechargeList", okJson(R"("userRechargesList":[])"));
        host.service().stub("GET", "/rest/cashList", okJson(R"("userCashList":[])"));
    }
    void show() {
        page = make<KT_ChongzhiAndTixianController>();
        nav = stackWith(host, page, root);
    }
    // What the field of that placeholder shows.
    std::string typed(const std::string& placeholder) {
        auto field = host.driver().findField(placeholder);
        return field ? field->text() : "<no field>";
    }
    // The figure shown under the balance's title.
    std::string balanceShown() {
        auto title = host.driver().find("可用余额(元)");
        if (!title || !title->superview()) return "<no balance>";
        const auto& row = title->superview()->subviews();
        auto it = std::find(row.begin(), row.end(), title);
        if (it == row.end() || ++it == row.end()) return "<no balance>";
        auto figure = std::dynamic_pointer_cast<Label>(*it);
        return figure ? figure->text() : "<no balance>";
    }
    void fill(const std::string& amount, const std::string& password) {
        page->tf->setText(amount);
        page->atf->setText(password);
    }
    std::shared_ptr<NavigationBar> bar() { return nav->navigationBar(); }
    bool segmentOnBar() { return page->segmented->superview() == bar() && !page->segmented->hidden(); }
    bool feeBlockShown() { return page->view()->viewWithTag(KT_ChongzhiAndTixianController::kFeeTextTag) != nullptr; }
    // A tap made before the bound card arrived: it says so and asks for the card
    // again, which now comes.
    void expectTheTapAsksForTheCard(const std::function<void()>& tap) {
        const size_t loads = host.service().count("/rest/rechargeTo");
        host.service().stub("GET", "/rest/rechargeTo", rechargeTo());
        tap();
        ASSERT_TRUE(host.alert());
        EXPECT_EQ(host.alert()->title(), "提示");
        EXPECT_EQ(host.alert()->message(), "获取数据失败,请检查您的网络");
        host.answer("确定");
        host.settle();
        EXPECT_EQ(host.service().count("/rest/rechargeTo"), loads + 1);
        EXPECT_EQ(host.service().count("/rest/rechargeSave"), 0u);
    }

    TestHost host;
    std::shared_ptr<ViewController> root = make<ViewController>();
    std::shared_ptr<NavigationController> nav;
    std::shared_ptr<KT_ChongzhiAndTixianController> page;
};

}  // namespace

// ---- the card-and-balance load

enum class Then { Stays, Binding, Leaves };

struct LoadCase {
    const char* name;
    std::string answer;
    int status;               // HTTP status
    const char* alert;        // "" for none
    const char* balance;      // what the balance shows afterwards
    Then then;                // after the alert's button
};

class TopUpLoad : public TopUp, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(TopUpLoad, AnswersShowTheBalanceOrLeadOn) {
    const auto& c = GetParam();
    open(c.answer, cashTo(), c.status);
    EXPECT_EQ(page->moneyLabel->text(), c.balance);
    if (std::string(c.alert).empty()) {
        EXPECT_FALSE(host.alert()) << host.screen();
        EXPECT_EQ(page->submitButton->currentTitle(), "确认充值");
        return;
    }
    ASSERT_TRUE(host.alert()) << host.screen();
    EXPECT_EQ(host.alert()->title(), "提示");
    EXPECT_EQ(host.alert()->message(), c.alert);
    EXPECT_EQ(host.alert()->buttonTitles(), std::vector<std::string>{"确定"});
    EXPECT_EQ(page->submitButton->currentTitle(), "");  // nothing rendered
    host.answer("确定");
    switch (c.then) {
    case Then::Stays:
        EXPECT_EQ(host.top(), page);
        break;
    case Then::Binding: {
        auto binding = host.top<KT_AddbankViewController>();
        ASSERT_TRUE(binding) << host.screen();
        EXPECT_EQ(binding->chongzhi, "1");
        EXPECT_FALSE(page->segmented->superview());
        // Its back button leads to the root, past this page.
        host.back();
        EXPECT_EQ(host.top(), root);
        break;
    }
    case Then::Leaves:
        EXPECT_EQ(host.top(), root);
        EXPECT_FALSE(page->segmented->superview());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, TopUpLoad,
    ::testing::Values(
        LoadCase{"cents", rechargeTo("99.6"), 200, "", "99.60", Then::Stays},
        LoadCase{"zero", rechargeTo("0"), 200, "", "0.00", Then::Stays},
        LoadCase{"text", rechargeTo("\"1200.5\""), 200, "", "1200.50", Then::Stays},
        // Amounts that are not exact in binary (0.29 * 100 is 28.999...): read by their decimals, not cut.
        LoadCase{"inexact", rechargeTo("0.29"), 200, "", "0.29", Then::Stays},
        LoadCase{"inexactText", rechargeTo("\"4.35\""), 200, "", "4.35", Then::Stays},
        LoadCase{"null", rechargeTo("null"), 200, "", "0.00", Then::Stays},
        LoadCase{"noCard", R"({"rcd":"R0001","status":0,"ableMoney":5})", 200, "没有绑定银行卡,请先绑定银行卡.", "", Then::Binding},
        LoadCase{"noStatus", R"({"rcd":"R0001","ableMoney":5})", 200, "没有绑定银行卡,请先绑定银行卡.", "", Then::Binding},
        LoadCase{"nullStatus", R"({"rcd":"R0001","status":null})", 200, "没有绑定银行卡,请先绑定银行卡.", "", Then::Binding},
        LoadCase{"noBankCard", R"({"rcd":"M00010","rmg":"请先绑定银行卡"})", 200, "请先绑定银行卡", "", Then::Binding},
        LoadCase{"refused", R"({"rcd":"E0009","rmg":"系统维护中"})", 200, "系统维护中", "", Then::Leaves},
        LoadCase{"noMessage", R"({"rcd":"E0009"})", 200, "(null)", "", Then::Leaves},
        LoadCase{"transport", R"({"error":"down"})", 503, "获取数据失败,请检查您的网络", "", Then::Stays},
        LoadCase{"notJson", "<html>", 200, "获取数据失败,请检查您的网络", "", Then::Stays}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- modes

TEST_F(TopUp, ModesDrawTheirBankLineButtonAndFeeText) {
    open();
    EXPECT_EQ(page->str, "充值记录");
    EXPECT_EQ(page->bLabel->text(), "支持方式: 中国建设银行 (尾号 4567)");
    EXPECT_EQ(page->tf->placeholder(), "请输入充值金额");
    EXPECT_EQ(page->recordButton()->currentTitle(), "充值记录");
    EXPECT_FALSE(feeBlockShown());
    EXPECT_TRUE(segmentOnBar());

    fill("100", "123456");
    host.tap("提现");
    EXPECT_EQ(page->str, "提现记录");
    EXPECT_EQ(page->tf->text(), "");
    EXPECT_EQ(page->atf->text(), "");
    EXPECT_EQ(page->bLabel->text(), "提现至: 中国建设银行 (尾号 4567)");
    EXPECT_EQ(page->tf->placeholder(), "请输入转出金额");
    EXPECT_EQ(page->submitButton->currentTitle(), "确认提现");
    EXPECT_EQ(page->recordButton()->currentTitle(), "提现记录");
    ASSERT_TRUE(feeBlockShown());
    EXPECT_EQ(page->bbbLabel->text(), "每月前3笔提现免手续费,超过每笔收2.00元手续费,本月您已累计提现 1 笔");
    EXPECT_TRUE(page->view()->viewWithTag(KT_ChongzhiAndTixianController::kFeeIconTag));

    // One record button and one fee block, however often the modes switch.
    host.tap("充值");
    host.tap("提现");
    size_t buttons = 0;
    for (auto& v : bar()->subviews()) buttons += v->tag() == KT_ChongzhiAndTixianController::kRecordButtonTag;
    EXPECT_EQ(buttons, 1u);
    size_t fees = 0;
    for (auto& v : page->view()->subviews()) fees += v->tag() == KT_ChongzhiAndTixianController::kFeeTextTag;
    EXPECT_EQ(fees, 1u);

    host.tap("充值");
    EXPECT_FALSE(feeBlockShown());
    EXPECT_EQ(page->submitButton->currentTitle(), "确认充值");
    EXPECT_EQ(page->bLabel->text(), "支持方式: 中国建设银行 (尾号 4567)");
}

struct TailCase {
    const char* cardNo;  // JSON, "" for a missing key
    const char* line;
};

class TopUpTail : public TopUp, public ::testing::WithParamInterface<TailCase> {};

TEST_P(TopUpTail, BankLinesShowWhatThereIsOfTheCardNumber) {
    const auto& c = GetParam();
    const std::string member = std::string(c.cardNo).empty() ? "" : std::string(R"("cardNo":)") + c.cardNo;
    open(R"({"rcd":"R0001","status":1,"ableMoney":1,"bankName":"中国银行")" + (member.empty() ? "" : "," + member) + "}",
         R"({"rcd":"R0001","bankName":"中国银行")" + (member.empty() ? "" : "," + member) + "}");
    EXPECT_EQ(page->bLabel->text(), std::string("支持方式: 中国银行 (尾号 ") + c.line + ")");
    host.tap("提现");
    EXPECT_EQ(page->bLabel->text(), std::string("提现至: 中国银行 (尾号 ") + c.line + ")");
    // The terms' missing values print as "(null)".
    EXPECT_EQ(page->bbbLabel->text(), "每月前(null)笔提现免手续费,超过每笔收(null)元手续费,本月您已累计提现 (null) 笔");
}

INSTANTIATE_TEST_SUITE_P(Cards, TopUpTail,
                         ::testing::Values(TailCase{R"("6217000010001234567")", "4567"}, TailCase{R"("12")", "12"},
                                           TailCase{R"("")", ""}, TailCase{"", ""}, TailCase{"null", ""},
                                           TailCase{"62170000100012345", "2345"}));

TEST_F(TopUp, TermsArrivingAfterTheWithdrawalModeFillItsTextsAndKeepTheTyping) {
    prepare();
    host.service().hang("GET", "/rest/cashTo");
    page = make<KT_ChongzhiAndTixianController>();
    nav = make<NavigationController>();
    nav->setViewControllers({root}, false);
    host.showPage(nav, false);
    nav->pushViewController(page, true);
    // The card came: the top-up is drawn, its records on the bar; the terms are still out.
    ASSERT_TRUE(RunLoop::main().runUntil(
        [&] { return host.service().hanging() == 1u && host.showing("确认充值") && host.showing("充值记录"); }));
    host.tap("提现", {.settle = false});
    // No card to name and no fee to state before the terms came.
    ASSERT_TRUE(host.showing("确认提现")) << host.screen();
    EXPECT_EQ(host.screen().find("提现至"), std::string::npos) << host.screen();
    EXPECT_EQ(host.screen().find("手续费"), std::string::npos) << host.screen();
    host.type("请输入转出金额", "50", {.settle = false});
    host.type("请输入交易密码", "123456", {.settle = false});
    host.service().release(FakeService::json(cashTo()));
    host.settle();
    EXPECT_TRUE(host.showing("提现至: 中国建设银行 (尾号 4567)")) << host.screen();
    EXPECT_TRUE(host.showing("每月前3笔提现免手续费,超过每笔收2.00元手续费,本月您已累计提现 1 笔")) << host.screen();
    EXPECT_EQ(typed("请输入转出金额"), "50");
}

TEST_F(TopUp, NothingIsOrderedOrWithdrawnFromDataThatNeverCame) {
    // The card load failed and the terms were refused: the page holds neither.
    open(R"({"error":"down"})", R"({"rcd":"E0001","rmg":"稍后再试"})", 503);
    host.answer("确定");
    // Nothing rendered: the button has no title and no order to make.
    EXPECT_EQ(page->submitButton->currentTitle(), "");
    // Without its terms the withdrawal names no card and no fee.
    host.tap("提现");
    EXPECT_EQ(page->bLabel->text(), "");
    EXPECT_EQ(page->bbbLabel->text(), "");
    EXPECT_FALSE(host.showing("(null)")) << host.screen();
    // Nor is it sent: the tap tells the refusal's reason and asks for the terms
    // again, which now come.
    host.service().stub("GET", "/rest/cashTo", cashTo());
    host.service().stub("GET", "/rest/cashSave", okJson(R"("rmg":"提现申请成功")"));
    const size_t termLoads = host.service().count("/rest/cashTo");
    fill("100", "123456");
    host.tap("确认提现");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->title(), "提示");
    EXPECT_EQ(host.alert()->message(), "稍后再试");
    host.answer("确定");
    host.settle();
    EXPECT_EQ(host.service().count("/rest/cashTo"), termLoads + 1);
    EXPECT_EQ(host.service().count("/rest/cashSave"), 0u);
    EXPECT_EQ(page->bLabel->text(), "提现至: 中国建设银行 (尾号 4567)");
    EXPECT_EQ(page->tf->text(), "100");  // what was typed stays
    // The terms came: the withdrawal goes. No balance was ever shown, so none is estimated.
    host.tap("确认提现");
    EXPECT_EQ(host.service().count("/rest/cashSave"), 1u);
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "提现申请成功");
    host.answer("确定");
    EXPECT_EQ(page->moneyLabel->text(), "");
    // The top-up needs the bound card: the tap says so and asks for it again.
    host.tap("充值");
    EXPECT_EQ(page->bLabel->text(), "");  // no card line without the card
    fill("100", "123456");
    expectTheTapAsksForTheCard([&] { host.tap("确认充值"); });
    EXPECT_TRUE(page->dic.isObject());
    // The card has arrived: the next tap orders.
    host.service().stub("POST", "/rest/rechargeSave", R"({"rcd":"M0001","rmg":"交易密码错误"})");
    fill("100", "123456");
    host.tap("确认充值");
    EXPECT_EQ(host.service().count("/rest/rechargeSave"), 1u);
}

TEST_F(TopUp, AWithdrawalAcceptedBeforeTheBalanceCameEstimatesNoBalance) {
    prepare();
    host.service().hang("GET", "/rest/rechargeTo");
    host.service().stub("GET", "/rest/cashSave", okJson(R"("rmg":"提现申请成功")"));
    page = make<KT_ChongzhiAndTixianController>();
    nav = make<NavigationController>();
    nav->setViewControllers({root}, false);
    host.showPage(nav, false);
    nav->pushViewController(page, true);
    // The card and the balance are still out; the terms come and name the card of the withdrawal.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u && host.top() == page; }));
    host.tap("提现", {.settle = false});
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.showing("提现至: 中国建设银行 (尾号 4567)"); })) << host.screen();
    host.type("请输入转出金额", "600", {.settle = false});
    host.type("请输入交易密码", "123456", {.settle = false});
    host.tap("确认提现", {.settle = false});
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.alert() != nullptr; }));
    EXPECT_EQ(host.alert()->message(), "提现申请成功");
    host.alert()->dismissWithClickedButtonIndex(0, false);  // (answered without settling: the card is still out)
    EXPECT_EQ(host.service().count("/rest/cashSave"), 1u);
    EXPECT_EQ(balanceShown(), "");  // not "-600.00"
    // The service's figure comes, to the card asked for again after the answer.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().heldCount() == 2u; }));
    host.service().release(FakeService::json(rechargeTo("\"0.00\"")));
    host.settle();
    EXPECT_EQ(balanceShown(), "0.00");
}

TEST_F(TopUp, TheUntitledButtonBeforeTheCardArrivesSaysSoAndLoadsItAgain) {
    open(R"({"error":"down"})", cashTo(), 503);
    host.answer("确定");
    ASSERT_EQ(page->submitButton->currentTitle(), "");
    expectTheTapAsksForTheCard([&] { host.driver().tapView(page->submitButton); });
    // The card has arrived: the page is drawn and the button is the top-up's.
    EXPECT_EQ(page->submitButton->currentTitle(), "确认充值");
    host.tap("确认充值");
    EXPECT_FALSE(host.alert() && host.alert()->message() == "获取数据失败,请检查您的网络");
}

// ---- top-up submission

struct EmptyCase {
    const char* amount;
    const char* password;
};

class TopUpIncomplete : public TopUp, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(TopUpIncomplete, EitherModeRefusesAnEmptyFieldLocally) {
    open();
    for (const char* segment : {"充值", "提现"}) {
        SCOPED_TRACE(segment);
        host.tap(segment);
        fill(GetParam().amount, GetParam().password);
        host.tap(std::string(segment) == "充值" ? "确认充值" : "确认提现");
        ASSERT_TRUE(host.alert());
        EXPECT_EQ(host.alert()->title(), "提示失败");
        EXPECT_EQ(host.alert()->message(), "请输入完整的信息");
        host.answer("确定");
    }
    EXPECT_EQ(host.service().count("/rest/rechargeSave"), 0u);
    EXPECT_EQ(host.service().count("/rest/cashSave"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Fields, TopUpIncomplete,
                         ::testing::Values(EmptyCase{"", "123456"}, EmptyCase{"100", ""}, EmptyCase{"", ""}));

TEST_F(TopUp, AnAcceptedTopUpSendsTheCardFormAndOpensThePaymentPage) {
    open();
    host.service().stub("POST", "/rest/rechargeSave", orderAnswer(host));
    host.service().stub("POST", "/gateway/pay", R"({"retCode":"1001","retMsg":"稍后再试"})");
    fill(" ", "123456");  // blanks count as typed: the service judges the amount
    host.tap("确认充值");
    auto sent = host.service().lastRequest("/rest/rechargeSave");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->formFields, (FakeService::Fields{{"cardNo", "6217000010001234567"},
                                                     {"idNo", "110101199001011234"},
                                                     {"realName", "王小明"},
                                                     {"registerTime", "1735660800000"},
                                                     {"safepwd", "123456"},
                                                     {"token", "T0KEN-abc123"},
                                                     {"userAccountRecharge.money", " "}}));
    auto payment = host.top<KT_WebPayController>();
    ASSERT_TRUE(payment) << host.screen();
    ASSERT_TRUE(payment->webPayModel);
    EXPECT_EQ(payment->webPayModel->member_id.stringValue(), "M100000178");
    EXPECT_EQ(payment->dic["postUrl"].stringValue(), host.service().baseUrl() + "/gateway/pay");
    EXPECT_FALSE(StatusOverlay::isVisible());
    // The typed fields stay on the page beneath.
    EXPECT_EQ(page->tf->text(), " ");
    EXPECT_EQ(page->atf->text(), "123456");
    // Secrets of the form never reach the log.
    for (const char* secret : {"123456", "110101199001011234", "6217000010001234567", "T0KEN-abc123"})
        EXPECT_FALSE(host.logContains(secret)) << secret;
}

// "R0001" without an order to pay is no order made: told as the failure it is,
// and no payment page opens (nor does anything go to a gateway).
TEST_F(TopUp, AnAcceptedTopUpWithoutItsOrderFormIsAFailureAndOpensNoPaymentPage) {
    const std::string address = host.service().baseUrl() + "/gateway/pay";
    for (const std::string& answer :
         {std::string(R"({"rcd":"R0001","rmg":"成功"})"),
          R"({"rcd":"R0001","rmg":"成功","reqData":{"version":"4.0.0.0"},"postUrl":")" + address + "\"}",
          R"({"rcd":"R0001","rmg":"成功","reqData":)" + reqData() + "}",
          R"({"rcd":"R0001","rmg":"成功","reqData":)" + reqData() + R"(,"postUrl":"ftp://pay.example/order"})"}) {
        SCOPED_TRACE(answer);
        open();
        host.service().stub("POST", "/rest/rechargeSave", answer);
        fill("100", "123456");
        host.tap("确认充值");
        EXPECT_EQ(host.service().count("/rest/rechargeSave"), 1u);
        ASSERT_TRUE(host.alert());
        EXPECT_EQ(host.alert()->title(), "提示");
        EXPECT_EQ(host.alert()->message(), KT_WebPayController::kFailureText);
        EXPECT_EQ(host.top(), page);
        EXPECT_FALSE(host.top<KT_WebPayController>());
        EXPECT_EQ(host.service().count("/gateway/pay"), 0u);
        host.answer("确定");
        host.service().clearRequests();
    }
}

TEST_F(TopUp, ARefusedTopUpSaysSoWithReturnAndClearsTheFields) {
    open();
    host.service().stub("POST", "/rest/rechargeSave", R"({"rcd":"M0005","rmg":"交易密码错误"})");
    fill("100", "654321");
    host.tap("确认充值");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->title(), "提示");
    EXPECT_EQ(host.alert()->message(), "交易密码错误");
    EXPECT_EQ(host.alert()->buttonTitles(), std::vector<std::string>{"返回"});
    host.answer("返回");
    EXPECT_EQ(host.top(), page);
    EXPECT_EQ(page->tf->text(), "");
    EXPECT_EQ(page->atf->text(), "");
}

TEST_F(TopUp, OneSubmissionPerTapWhileInFlightAndAFailedTransportIsTold) {
    open();
    for (const char* segment : {"充值", "提现"}) {
        SCOPED_TRACE(segment);
        const bool topUp = std::string(segment) == "充值";
        const char* path = topUp ? "/rest/rechargeSave" : "/rest/cashSave";
        const char* button = topUp ? "确认充值" : "确认提现";
        host.tap(segment);
        host.type(topUp ? "请输入充值金额" : "请输入转出金额", "100");
        host.type("请输入交易密码", "123456");
        host.service().hang(topUp ? "POST" : "GET", path);
        host.tap(button, {.settle = false});
        if (topUp) {
            EXPECT_EQ(StatusOverlay::text(), "正在提交中,请稍候");
        }
        host.tap(button, {.settle = false});
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u; }));
        host.tap(button, {.settle = false});
        host.service().release(FakeService::json("{}", 502));
        host.settle();
        EXPECT_EQ(host.service().count(path), 1u);
        EXPECT_FALSE(StatusOverlay::isVisible());
        ASSERT_TRUE(host.alert());
        // An order not yet paid does no harm made again; a withdrawal may have been taken.
        EXPECT_EQ(host.alert()->message(), topUp ? "获取数据失败,请检查您的网络" : "网络异常,提现结果未知,请稍后在提现记录中查看");
        host.answer("确定");
        // An order stays on its page; a withdrawal's page was made anew where it
        // stood, on its segment, its figures asked for as it opened.
        EXPECT_EQ(host.top() == page, topUp);
        page = host.top<KT_ChongzhiAndTixianController>();
        ASSERT_TRUE(page);
        // Told: the next tap submits again. What was typed stays for the order.
        EXPECT_EQ(page->tf->text(), topUp ? "100" : "");
        if (!topUp) {
            host.type("请输入转出金额", "100");
            host.type("请输入交易密码", "123456");
        }
        host.service().clearStubs();
        prepare();
        host.service().stub(topUp ? "POST" : "GET", path, R"({"rcd":"M0005","rmg":"交易密码错误"})");
        host.tap(button);
        EXPECT_EQ(host.service().count(path), 2u);
        ASSERT_TRUE(host.alert());
        EXPECT_EQ(host.alert()->message(), topUp ? "交易密码错误" : "交易密码错误!");
        host.answer(topUp ? "返回" : "确定");
    }
}

// ---- withdrawal submission

TEST_F(TopUp, AnAcceptedWithdrawalLowersTheShownBalanceByItsCents) {
    struct Case {
        const char* balance;
        const char* amount;
        const char* after;
    };
    // The last rows are not exact in binary: cut instead of rounded, they lose a cent.
    for (const Case& c : {Case{"\"500.00\"", "100.9", "399.10"}, Case{"4.35", "1", "3.35"}, Case{"10", "0.29", "9.71"},
                          Case{"\"1.15\"", "1.15", "0.00"}}) {
        SCOPED_TRACE(c.amount);
        open(rechargeTo(c.balance));
        host.service().stub("GET", "/rest/cashSave", R"({"rcd":"R0001","rmg":"提现申请成功"})");
        // The balance asked for again after the answer comes when the test lets it.
        host.service().hang("GET", "/rest/rechargeTo");
        host.tap("提现");
        fill(c.amount, "123456");
        host.tap("确认提现");
        ASSERT_TRUE(host.alert());
        EXPECT_EQ(host.alert()->title(), "提示");
        EXPECT_EQ(host.alert()->message(), "提现申请成功");
        host.answer("确定");
        EXPECT_EQ(page->moneyLabel->text(), c.after);
        EXPECT_EQ(page->tf->text(), "");
        EXPECT_EQ(page->atf->text(), "");
        // The service's figure replaces the estimate.
        host.service().release(FakeService::json(rechargeTo("\"7.00\"")));
        host.settle();
        EXPECT_EQ(page->moneyLabel->text(), "7.00");
        host.back();
    }
}

// After every answer to a withdrawal (accepted, refused, lost) the balance and
// the terms are asked for again: the month's count and the fee shown are the
// service's, not the ones the page opened with.
TEST_F(TopUp, TheWithdrawalTermsAreAskedForAgainAfterEveryAnswer) {
    auto terms = [](int done, const char* fee) {
        return format(R"({"rcd":"R0001","cashChargeTimes":3,"feeFixed":"%@","userCashChargeTimes":%@,)"
                      R"("cardNo":"621700*********4567","bankName":"中国建设银行"})",
                      fee, std::to_string(done));
    };
    open(rechargeTo("\"500.00\""), terms(1, "2.00"));
    host.tap("提现");
    EXPECT_EQ(page->bbbLabel->text(), "每月前3笔提现免手续费,超过每笔收2.00元手续费,本月您已累计提现 1 笔");
    struct Step {
        const char* what;
        FakeService::Answer answer;
        const char* told;
        int done;
        const char* fee;
        const char* balance;
    };
    const Step steps[] = {
        {"accepted", FakeService::json(R"({"rcd":"R0001","rmg":"提现申请成功"})"), "提现申请成功", 2, "2.00", "\"400.00\""},
        {"refused", FakeService::json(R"({"rcd":"M0005","rmg":"交易密码错误"})"), "交易密码错误!", 3, "2.00", "\"300.00\""},
        {"lost", FakeService::droppedAnswer(), "网络异常,提现结果未知,请稍后在提现记录中查看", 4, "3.00", "\"200.00\""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        host.service().stubAnswer("GET", "/rest/cashSave", step.answer);
        host.service().stub("GET", "/rest/cashTo", terms(step.done, step.fee));
        host.service().stub("GET", "/rest/rechargeTo", rechargeTo(step.balance));
        fill("100", "123456");
        host.tap("确认提现");
        ASSERT_TRUE(host.alert());
        EXPECT_EQ(host.alert()->message(), step.told);
        host.answer("确定");
        // Lost: the page made anew stands in its place.
        page = host.top<KT_ChongzhiAndTixianController>();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->bbbLabel->text(), format("每月前3笔提现免手续费,超过每笔收%@元手续费,本月您已累计提现 %@ 笔", step.fee,
                                                 std::to_string(step.done)));
        EXPECT_EQ(balanceShown(), Value::parse(std::string("[") + step.balance + "]")[0].stringValue());
        EXPECT_EQ(page->str, KT_ChongzhiAndTixianController::kWithdrawalMode);
    }
    EXPECT_EQ(host.service().count("/rest/cashSave"), 3u);
}

TEST_F(TopUp, ARefusedWithdrawalSaysSoAndClearsTheFields) {
    open();
    host.service().stub("GET", "/rest/cashSave", R"({"rcd":"M0012","rmg":"可提现余额不足"})");
    host.tap("提现");
    fill("600", "123456");
    host.tap("确认提现");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "可提现余额不足!");
    host.answer("确定");
    EXPECT_EQ(page->moneyLabel->text(), "500.00");
    EXPECT_EQ(page->tf->text(), "");
}

TEST_F(TopUp, WithdrawalValuesAreEncodedInTheQuery) {
    open();
    host.service().stub("GET", "/rest/cashSave", R"({"rcd":"M0031","rmg":"请输入正确的提现金额"})");
    host.tap("提现");
    fill("1&cashMoney=9000", "p&w=+1 %");
    host.tap("确认提现");
    auto sent = host.service().lastRequest("/rest/cashSave");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryFields, (FakeService::Fields{{"cashMoney", "1&cashMoney=9000"},
                                                      {"safepwd", "p&w=+1 %"},
                                                      {"token", "T0KEN-abc123"}}));
    EXPECT_FALSE(host.logContains("p&w=+1 %"));
    EXPECT_FALSE(host.logContains("p%26w"));
}

// ---- the navigation bar and the pages opened from here

TEST_F(TopUp, BarFurnitureLeavesWithThePageWhicheverWayItIsLeft) {
    open();
    ASSERT_TRUE(page->recordButton());
    EXPECT_TRUE(segmentOnBar());
    ASSERT_TRUE(host.swipeBack());
    EXPECT_EQ(host.top(), root);
    EXPECT_FALSE(page->segmented->superview());
    for (auto& v : bar()->subviews()) EXPECT_NE(v->tag(), KT_ChongzhiAndTixianController::kRecordButtonTag);
    EXPECT_EQ(bar()->backgroundImage->name(), "Top_Article.png");

    auto again = make<KT_ChongzhiAndTixianController>();
    nav->pushViewController(again, true);
    host.settle();
    EXPECT_EQ(again->segmented->superview(), bar());
    host.back();
    EXPECT_EQ(host.top(), root);
    EXPECT_FALSE(again->segmented->superview());
    EXPECT_FALSE(again->recordButton());
}

TEST_F(TopUp, RecordAndRecoveryPagesOpenAboveAndTheModeSurvivesTheirReturn) {
    open();
    host.tap("提现");
    host.tap("提现记录");
    auto list = host.top<KT_TixianRecordController>();
    ASSERT_TRUE(list) << host.screen();
    EXPECT_EQ(list->title(), "提现记录");
    EXPECT_EQ(list->nibName(), "KT_TixianRecordController");
    EXPECT_FALSE(page->segmented->superview());
    EXPECT_FALSE(page->recordButton());

    size_t loads = host.service().count("/rest/rechargeTo");
    nav->popViewControllerAnimated(true);
    host.settle();
    EXPECT_EQ(host.service().count("/rest/rechargeTo"), loads + 1);
    EXPECT_TRUE(segmentOnBar());
    EXPECT_EQ(page->str, "提现记录");
    EXPECT_EQ(page->submitButton->currentTitle(), "确认提现");

    host.tap("充值");
    host.tap("充值记录");
    ASSERT_TRUE(host.top<KT_TixianRecordController>());
    EXPECT_EQ(host.top()->title(), "充值记录");
    nav->popViewControllerAnimated(true);
    host.settle();

    host.tap("忘记");
    EXPECT_TRUE(host.top<KT_ForgotPasswordViewController>()) << host.screen();
    EXPECT_FALSE(page->segmented->superview());
}

TEST_F(TopUp, TwoNoCardAnswersLeadToOneBindingPage) {
    open(R"({"rcd":"R0001","status":0})");
    ASSERT_TRUE(host.alert());
    // A quick return (a page pushed and popped meanwhile) loads again: a second alert.
    nav->pushViewController(make<ViewController>(), false);
    nav->popViewControllerAnimated(false);
    host.settle();
    host.answer("确定");
    ASSERT_TRUE(host.top<KT_AddbankViewController>()) << host.screen();
    ASSERT_TRUE(host.alert());
    host.answer("确定");
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    EXPECT_TRUE(host.top<KT_AddbankViewController>());
}
