// The older withdrawal page: the card check and the figures, where the alerts
// lead, the amount check, the application, and the pull-down.
#include <gtest/gtest.h>

#include "PayTestSupport.h"
#include "TestHost.h"
#include "account/NameCheckViewController.h"
#include "account/RealNameViewController.h"
#include "components/RefreshControl.h"
#include "foundation/RunLoop.h"
#include "net/SessionKeys.h"
#include "uikit/Application.h"
#include "uikit/NavigationController.h"
#include "wallet/AddBankCardViewController.h"
#include "wallet/MyWithdrawDepositCell.h"
#include "wallet/MyWithdrawDepositViewController.h"
#include "wallet/WithdrawDepositVoucherViewController.h"

using namespace paytest;

namespace {

// Card-check answer with status 1. It is the one form of that answer the tests treat as a bound
// card; a null status, a 0, or no status key leads to the add-card page instead.
const char* const kBankTo = R"({"rcd":"R0001","status":1})";

// Builds the figures answer: 5000.00 available, 4800.00 withdrawable, 3 free withdrawals with 1
// used, and a 19-digit card. With an empty extra, the object closes right after cardNo. Otherwise
// a comma and the extra keys are appended after the defaults, so a case can repeat a default key.
std::string figures(const std::string& extra = "") {
    return R"({"rcd":"R0001","ableMoney":"5000.00","cashMoney":"4800.00","cashChargeTimes":3,"userCashChargeTimes":1,)"
           R"("bankName":"中国建设银行","realname":"王小明","cardNo":"6217000010001234567")" +
           (extra.empty() ? "" : "," + extra) + "}";
}

class OlderWithdrawal : public ::testing::Test {
protected:
    // Both answers are stubbed before the page exists, because pushing it through stackWith starts
    // the card check, which the figures request follows. Passing false for logIn leaves no session
    // and no stored user id.
    void open(const std::string& bankTo = kBankTo, const std::string& cashTo = figures(), bool logIn = true) {
        if (logIn) host.logIn();
        host.service().stub("GET", "/rest/bankTo", bankTo);
        host.service().stub("GET", "/rest/cashTo", cashTo);
        page = make<MyWithdrawDepositViewController>();
        nav = stackWith(host, page, root);
    }
    // Reads the cell at this row of section 0. Row 0 is read from its balance label, every other
    // row from its limit label. A missing cell, or one of another class, yields the marker text,
    // so a failed lookup shows up in the assertion instead of as a null dereference.
    std::string value(long row) {
        auto cell = std::dynamic_pointer_cast<MyWithdrawDepositCell>(page->tableView()->cellForRowAtIndexPath(IndexPath::forRow(row, 0)));
        if (!cell) return "<no row>";
        return (row == 0 ? cell->balanceLabel() : cell->limitLabel())->text();
    }
    // The page's top cell carries the bank, holder-name and card-tail labels and the amount and
    // password fields.
    std::shared_ptr<ApplyWithdrawCell> application() { return page->topCell; }
    // What the field of that placeholder shows.
    std::string typed(const std::string& placeholder) {
        // Finds the field through the driver by its placeholder; the marker text tells a missing
        // field apart from an empty one.
        auto field = host.driver().findField(placeholder);
        return field ? field->text() : "<no field>";
    }

    TestHost host;
    // The page is pushed on top of this root, so leaving the page shows up as the root being on
    // top again.
    std::shared_ptr<ViewController> root = make<ViewController>();
    std::shared_ptr<MyWithdrawDepositViewController> page;
    std::shared_ptr<NavigationController> nav;
};

}  // namespace

// Row 2 shows cashChargeTimes minus userCashChargeTimes: 3 - 1 = 2. The holder-name label opens a
// parenthesis that the card-tail label closes, and the tail is the last four digits of
// 6217000010001234567.
TEST_F(OlderWithdrawal, ShowsTheFiguresAndTheReceivingCard) {
    open();
    EXPECT_EQ(page->title(), "我要提现");
    EXPECT_TRUE(host.showing("可用余额"));
    EXPECT_TRUE(host.showing("本月可免费提现次数"));
    EXPECT_EQ(value(0), "￥5000.00");
    EXPECT_EQ(value(1), "￥4800.00");
    EXPECT_EQ(value(2), "2");
    ASSERT_TRUE(application());
    EXPECT_EQ(application()->bankLabel->text(), "提现至: 中国建设银行");
    EXPECT_EQ(application()->nameLabel->text(), "(开户名:王小明");
    EXPECT_EQ(application()->NumLabel->text(), "尾号:4567)");
    // The user id is not sent for the figures.
    EXPECT_EQ(host.service().lastRequest("/rest/cashTo")->query, "token=T0KEN-abc123");
}

// The stack is built by hand, and the loop runs only until the figures request is held, so the
// rows are read while that answer is still out. Releasing and settling at the end lets the held
// request finish inside the test.
TEST_F(OlderWithdrawal, UntilTheFiguresArriveTheRowsShowOnlyTheirTitles) {
    host.logIn();
    host.service().stub("GET", "/rest/bankTo", kBankTo);
    host.service().hang("GET", "/rest/cashTo");
    page = make<MyWithdrawDepositViewController>();
    nav = make<NavigationController>();
    nav->setViewControllers({root}, false);
    host.showPage(nav, false);
    nav->pushViewController(page, true);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u; }));
    EXPECT_TRUE(host.showing("可提现额度"));
    EXPECT_EQ(value(0), "");
    EXPECT_EQ(value(1), "");
    EXPECT_EQ(value(2), "");
    EXPECT_EQ(application()->bankLabel->text(), "");
    EXPECT_EQ(application()->NumLabel->text(), "");
    host.service().release();
    host.settle();
}

// Each case gets its own host and page. Worked: 3 - 5 = -2; a null cashChargeTimes counts as 0 and
// the string "1" as 1, giving -1; the string "4" minus the default 1 gives 3; leaving both counts
// out keeps 3 - 1 = 2. The tail is the last four characters, or the whole number when it is
// shorter. It is empty for an empty or null card, and a numeric card is read as digits, so
// 62170000123 gives 0123.
TEST(OlderWithdrawalRows, FreeWithdrawalsAndCardTailsFromLooseValues) {
    struct Case {
        std::string extra;
        const char* free;
        const char* tail;
    };
    const Case cases[] = {
        {R"("cashChargeTimes":3,"userCashChargeTimes":5)", "-2", "尾号:4567)"},
        {R"("cashChargeTimes":null,"userCashChargeTimes":"1","cardNo":"12")", "-1", "尾号:12)"},
        {R"("cashChargeTimes":"4","cardNo":"")", "3", "尾号:)"},
        {R"("cardNo":null)", "2", "尾号:)"},
        {R"("cardNo":62170000123)", "2", "尾号:0123)"},
    };
    for (const auto& c : cases) {
        TestHost one;
        one.logIn();
        // A later key replaces the earlier one in the answer.
        one.service().stub("GET", "/rest/bankTo", kBankTo);
        one.service().stub("GET", "/rest/cashTo", figures(c.extra));
        auto p = make<MyWithdrawDepositViewController>();
        stackWith(one, p);
        // Row 2 is the free-withdrawals row, and its count sits in the limit label.
        auto cell = std::dynamic_pointer_cast<MyWithdrawDepositCell>(p->tableView()->cellForRowAtIndexPath(IndexPath::forRow(2, 0)));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->limitLabel()->text(), c.free) << c.extra;
        ASSERT_TRUE(p->topCell);
        EXPECT_EQ(p->topCell->NumLabel->text(), c.tail) << c.extra;
    }
}

TEST(OlderWithdrawalCard, ACardThatIsNotBoundLeadsToTheAddCardPage) {
    // Three answers without status 1, namely null, 0 and a missing key; each one counts as no
    // bound card.
    for (const char* answer : {R"({"rcd":"R0001","status":null})", R"({"rcd":"R0001","status":0})", R"({"rcd":"R0001"})"}) {
        TestHost one;
        one.logIn();
        one.service().stub("GET", "/rest/bankTo", answer);
        auto p = make<MyWithdrawDepositViewController>();
        stackWith(one, p);
        // No figures are asked for when the card check finds no card.
        EXPECT_EQ(one.service().count("/rest/cashTo"), 0u);
        ASSERT_TRUE(one.alert()) << answer;
        EXPECT_EQ(one.alert()->message(), "您未绑定银行卡,请绑定银行卡");
        one.answer("确定");
        EXPECT_TRUE(one.top<AddBankCardViewController>());
        // Confirming the alert leaves "1" stored under the bank session key, as well as opening
        // the add-card page.
        EXPECT_EQ(one.defaults().string(SessionKey::Bank), "1");
    }
}

// There is no logIn here, so there is no session and no stored user id. The card check still goes
// out, but the figures request does not, and no alert is raised.
TEST_F(OlderWithdrawal, ABoundCardWithoutAStoredUserIdLoadsNoFigures) {
    host.service().stub("GET", "/rest/bankTo", kBankTo);
    page = make<MyWithdrawDepositViewController>();
    nav = stackWith(host, page, root);
    EXPECT_EQ(host.service().count("/rest/bankTo"), 1u);
    EXPECT_EQ(host.service().count("/rest/cashTo"), 0u);
    EXPECT_FALSE(host.alert());
    EXPECT_EQ(value(0), "");
    // A pull-down runs the whole load again and ends although no figures follow.
    ASSERT_TRUE(host.pull());
    // The pull sent the card check a second time.
    EXPECT_EQ(host.service().count("/rest/bankTo"), 2u);
    EXPECT_FALSE(page->refreshHeader()->isRefreshing());
    // Without the figures (and without a session) nothing is applied for: no "token=(null)".
    host.service().stub("GET", "/rest/cashChange", okJson());
    host.type("请输入提现金额", "100");
    host.type("请输入交易密码", "123456");
    host.tap("申请提现");
    // With neither figures nor a session, typing both fields and tapping sends no application.
    EXPECT_EQ(host.service().count("/rest/cashSave"), 0u);
}

// One user-real answer, paired with whether it should lead to the status page rather than the
// real-name form.
struct RealNameCase {
    const char* answer;
    bool statusPage;
};

class OlderWithdrawalRealName : public OlderWithdrawal, public ::testing::WithParamInterface<RealNameCase> {};

TEST_P(OlderWithdrawalRealName, MissingVerificationLeadsToTheRealNamePageTheServiceNames) {
    // Stubbed by prefix, so the answer matches whatever user id follows the path; the test then
    // checks that the request went to 1001.
    host.service().stubPrefix("GET", "/rest/userReal/", GetParam().answer);
    // A card-check refusal with this code makes the page show its rmg text. Once that is
    // confirmed, the page queries the user-real endpoint.
    open(R"({"rcd":"M0008_11","rmg":"请先进行实名认证"})");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "请先进行实名认证");
    host.answer("确定");
    auto sent = host.service().lastRequest("/rest/userReal/1001");
    ASSERT_TRUE(sent);
    // The bank key is set to "1" on this path, just as on the unbound-card path.
    EXPECT_EQ(host.defaults().string(SessionKey::Bank), "1");
    if (GetParam().statusPage) EXPECT_TRUE(host.top<NameCheckViewController>());
    else EXPECT_TRUE(host.top<RealNameViewController>());
}

// Only sceneStatus 4 with realStatus 0 expects the status page. A realStatus of 1, another
// sceneStatus, or an answer without these keys expects the real-name form.
INSTANTIATE_TEST_SUITE_P(Answers, OlderWithdrawalRealName,
                         ::testing::Values(RealNameCase{R"({"sceneStatus":4,"realStatus":0})", true},
                                           RealNameCase{R"({"sceneStatus":4,"realStatus":1})", false},
                                           RealNameCase{R"({"sceneStatus":3,"realStatus":0})", false},
                                           RealNameCase{R"({"rcd":"M0001"})", false}));

// A refusal with any other code shows its rmg text, and confirming it pops the page back to the
// root.
TEST_F(OlderWithdrawal, OtherRefusalsLeaveThePage) {
    open(R"({"rcd":"M0099","rmg":"系统维护中"})");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "系统维护中");
    host.answer("确定");
    EXPECT_EQ(host.top(), root);
}

// A card check that failed is told, and no application goes out without the
// card and the figures: the tap is told and they are asked for again; once they
// came, the same tap applies.
TEST_F(OlderWithdrawal, AFailedCardCheckIsToldAndNothingIsAppliedWithoutIt) {
    host.logIn();
    // A 500 with a plain-text body counts as a failed card check and is reported with the network
    // message.
    host.service().stubRaw("GET", "/rest/bankTo", 500, "text/plain", "down");
    host.service().stub("GET", "/rest/cashTo", figures());
    host.service().stub("GET", "/rest/cashChange", okJson());
    host.service().stub("GET", "/rest/cashSave", okJson(R"("rmg":"提现申请成功")"));
    page = make<MyWithdrawDepositViewController>();
    nav = stackWith(host, page, root);
    ASSERT_TRUE(host.alert()) << host.screen();
    EXPECT_EQ(host.alert()->message(), "获取数据失败,请检查您的网络");
    host.answer("确定");
    EXPECT_EQ(value(0), "");
    // The pull repeats the failing check. The loop answers every alert it raises before the test
    // checks that the refresh has ended.
    ASSERT_TRUE(host.pull());
    while (host.alert()) host.answer("确定");
    EXPECT_FALSE(page->refreshHeader()->isRefreshing());

    host.type("请输入提现金额", "100");
    host.type("请输入交易密码", "123456");
    // The count is taken before the tap, so the single extra check the tap triggers can be
    // measured.
    const size_t checks = host.service().count("/rest/bankTo");
    host.tap("申请提现");
    ASSERT_TRUE(host.alert()) << host.screen();
    EXPECT_EQ(host.alert()->message(), "获取数据失败,请检查您的网络");
    // Only one alert is up, so the tap does not stack a second message.
    EXPECT_EQ(Application::shared().alerts().size(), 1u);
    host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/bankTo"), checks + 1);
    EXPECT_EQ(host.service().count("/rest/cashSave"), 0u);

    host.service().stub("GET", "/rest/bankTo", kBankTo);
    host.tap("申请提现");  // told once more, and asked again: this time they come
    while (host.alert()) host.answer("确定");
    EXPECT_EQ(value(0), "￥5000.00");
    // The tap that fetched the figures does not apply for anything. The amount and password are
    // typed again, and a fresh tap sends the single application.
    EXPECT_EQ(host.service().count("/rest/cashSave"), 0u);
    host.type("请输入提现金额", "100");
    host.type("请输入交易密码", "123456");
    host.tap("申请提现");
    EXPECT_EQ(host.service().count("/rest/cashSave"), 1u);
    ASSERT_TRUE(host.alert());
    // The page appends "!" to the service's rmg text.
    EXPECT_EQ(host.alert()->message(), "提现申请成功!");
}

// An application tapped while the figures are still out waits for them and then
// goes out once.
TEST_F(OlderWithdrawal, AnApplicationTappedWhileTheFiguresAreOutWaitsForThem) {
    host.logIn();
    host.service().stub("GET", "/rest/bankTo", kBankTo);
    host.service().hang("GET", "/rest/cashTo");
    host.service().stub("GET", "/rest/cashChange", okJson());
    host.service().stub("GET", "/rest/cashSave", okJson(R"("rmg":"提现申请成功")"));
    page = make<MyWithdrawDepositViewController>();
    nav = stackWith(host, page, root);
    // Exactly one request, the figures, is held once the page is up.
    ASSERT_EQ(host.service().heldCount(), 1u);
    host.type("请输入提现金额", "100");
    host.type("请输入交易密码", "123456");
    host.tap("申请提现");
    // While the figures are out, the tap is held back silently: no application goes out and no
    // alert appears.
    EXPECT_EQ(host.service().count("/rest/cashSave"), 0u);
    EXPECT_FALSE(host.alert()) << host.screen();
    // Releasing the figures lets the waiting application go out once the loop settles.
    host.service().release(FakeService::json(figures()));
    host.settle();
    EXPECT_EQ(host.service().count("/rest/cashSave"), 1u);
    // Not sent again for the tap; asked once more after the answer, for the terms as they now stand.
    EXPECT_EQ(host.service().count("/rest/cashTo"), 2u);
    ASSERT_TRUE(host.alert()) << host.screen();
    EXPECT_EQ(host.alert()->message(), "提现申请成功!");
}

// In each round, a refusal shows its rmg and an unparsable body shows the network message. Either
// way the refresh ends and the balance loaded by open stays at 5000.00.
TEST_F(OlderWithdrawal, AFailedOrRefusedFiguresLoadIsToldAndKeepsTheFigures) {
    open();
    for (auto [answer, message] : {std::pair{R"({"rcd":"M0002","rmg":"查询失败"})", "查询失败"},
                                   std::pair{"not json", "获取数据失败,请检查您的网络"}}) {
        host.service().stub("GET", "/rest/cashTo", answer);
        ASSERT_TRUE(host.pull());
        ASSERT_TRUE(host.alert());
        EXPECT_EQ(host.alert()->message(), message);
        host.answer("确定");
        EXPECT_FALSE(page->refreshHeader()->isRefreshing());
        EXPECT_EQ(value(0), "￥5000.00");
    }
}

TEST_F(OlderWithdrawal, TheAmountIsCheckedByTheServiceWhenItsEditingEnds) {
    open();
    host.service().stub("GET", "/rest/cashChange", R"({"rcd":"M0012","rmg":"可提现余额不足"})");
    // Focusing and then leaving the empty amount field sends no check.
    host.driver().tapView(application()->topView->textField);
    host.driver().endEditing();
    EXPECT_EQ(host.service().count("/rest/cashChange"), 0u);  // empty: nothing sent

    host.type("请输入提现金额", "9000&x=1");
    host.type("请输入交易密码", "123456");  // the amount field stops editing
    auto sent = host.service().lastRequest("/rest/cashChange");
    ASSERT_TRUE(sent);
    // The value arrives whole and no x field appears, so the ampersand was encoded into cashMoney
    // rather than starting a second query field.
    EXPECT_EQ(sent->queryField("cashMoney"), "9000&x=1");
    EXPECT_FALSE(sent->queryField("x"));
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "可提现余额不足");
    host.answer("确定");
    EXPECT_EQ(application()->topView->textField->text(), "9000&x=1");  // may still be applied for

    // With an accepting answer, ending the edit a second time sends the second check and raises no
    // alert.
    host.service().stub("GET", "/rest/cashChange", okJson());
    host.driver().tapView(application()->topView->textField);
    host.driver().endEditing();
    EXPECT_EQ(host.service().count("/rest/cashChange"), 2u);
    EXPECT_FALSE(host.alert());
}

TEST_F(OlderWithdrawal, TheApplicationIsSentOnceWithItsValuesEncodedAndEmptiesTheFields) {
    open();
    // The application is held, so the extra taps land while it is still out.
    host.service().hang("GET", "/rest/cashSave");
    host.service().stub("GET", "/rest/cashChange", okJson());
    host.type("请输入提现金额", "100");
    host.type("请输入交易密码", "pa ss&+1");
    // Taps while the application is out send nothing more.
    host.tap("申请提现", {.settle = false});
    host.tap("申请提现", {.settle = false});
    // Waits until the first application is actually held before making the third tap.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u; }));
    host.tap("申请提现", {.settle = false});
    EXPECT_EQ(host.service().count("/rest/cashSave"), 1u);
    auto sent = host.service().lastRequest("/rest/cashSave");
    ASSERT_TRUE(sent);
    // The request carries exactly these three fields. The password's space, ampersand and plus
    // come back as typed, and the log must not contain it.
    FakeService::Fields expected = {{"cashMoney", "100"}, {"safepwd", "pa ss&+1"}, {"token", "T0KEN-abc123"}};
    EXPECT_EQ(sent->queryFields, expected);
    EXPECT_FALSE(host.logContains("pa ss"));

    // The refusal's rmg is shown with "!" appended, both fields are emptied, and the balance still
    // reads 5000.00.
    host.service().release(FakeService::json(R"({"rcd":"M0005","rmg":"交易密码错误"})"));
    host.settle();
    EXPECT_EQ(host.service().count("/rest/cashSave"), 1u);
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "交易密码错误!");
    host.answer("确定");
    EXPECT_EQ(typed("请输入提现金额"), "");
    EXPECT_EQ(typed("请输入交易密码"), "");
    EXPECT_EQ(host.service().count("/rest/cashTo"), 2u);  // the figures, as the service has them now
    EXPECT_EQ(value(0), "￥5000.00");

    // Answered: the next tap applies again.
    host.service().stub("GET", "/rest/cashSave", okJson(R"("rmg":"提现申请成功")"));
    host.type("请输入提现金额", "200");
    host.type("请输入交易密码", "123456");
    host.tap("申请提现");
    EXPECT_EQ(host.service().count("/rest/cashSave"), 2u);
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "提现申请成功!");
}

TEST_F(OlderWithdrawal, EmptyFieldsAreSentAsTheyAreAndALostAnswerEmptiesThem) {
    open();
    host.service().stub("GET", "/rest/cashSave", okJson(R"("rmg":"提现申请成功")"));
    // With nothing typed, the application still goes out, and both fields are sent as empty
    // strings.
    host.tap("申请提现");
    auto sent = host.service().lastRequest("/rest/cashSave");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->queryField("cashMoney"), "");
    EXPECT_EQ(sent->queryField("safepwd"), "");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "提现申请成功!");
    host.answer("确定");

    // An unparsable answer to the application is treated as a lost answer, and its alert says the
    // result is unknown.
    host.service().stub("GET", "/rest/cashSave", "not json");
    host.service().stub("GET", "/rest/cashChange", okJson());
    host.type("请输入提现金额", "100");
    host.type("请输入交易密码", "123456");
    host.tap("申请提现");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "网络异常,提现结果未知,请稍后在提现记录中查看");
    host.answer("确定");
    // The service may have taken it: the page is made anew, nothing typed sends
    // it a second time, and nothing is sent until the amount and the password
    // are typed again.
    page = host.top<MyWithdrawDepositViewController>();
    ASSERT_TRUE(page) << host.screen();
    EXPECT_EQ(application()->topView->textField->text(), "");
    EXPECT_EQ(application()->bottomView->textField->text(), "");
    host.tap("申请提现");
    ASSERT_TRUE(host.alert());
    // On the new page, a tap with empty fields is refused locally with a single alert and sends
    // nothing, so the count stays at 2.
    EXPECT_EQ(host.alert()->message(), "请输入完整的信息");
    EXPECT_EQ(Application::shared().alerts().size(), 1u);
    host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/cashSave"), 2u);
    host.type("请输入提现金额", "100");
    // The amount check raises nothing here because cashChange is stubbed to accept.
    EXPECT_FALSE(host.alert());
    host.type("请输入交易密码", "123456");
    host.tap("申请提现");
    EXPECT_EQ(host.service().count("/rest/cashSave"), 3u);
}

TEST_F(OlderWithdrawal, BackForgetsTheBankKeyAndTheBarOpensTheRecords) {
    open();
    host.service().stub("GET", "/rest/cashList", okJson(R"("userCashList":[])"));
    // The bar button opens the withdrawal records page, whose list is stubbed empty.
    host.tap("提现记录");
    EXPECT_TRUE(host.top<WithdrawDepositVoucherViewController>());
    host.back();
    // The bank key is stored just before leaving the page, so its removal can only come from going
    // back.
    host.defaults().setObject("1", SessionKey::Bank);
    host.back();
    EXPECT_EQ(host.top(), root);
    EXPECT_FALSE(host.defaults().has(SessionKey::Bank));
}
