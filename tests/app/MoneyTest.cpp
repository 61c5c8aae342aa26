// Money in one place: how a figure is read, shown and compared at the edges (a
// third decimal, binary-inexact cents, the largest amounts, past whole cents,
// below zero, not a number), and the investment confirmation and the top-up
// page showing and comparing a balance by those rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "TestHost.h"
#include "foundation/Value.h"
#include "invest/InvestDetail.h"
#include "invest/KT_SubscribeViewController.h"
#include "ui/Money.h"
#include "uikit/NavigationController.h"
#include "uikit/Nib.h"
#include "wallet/KT_ChongzhiAndTixianController.h"

namespace {

Money::Amount sent(const std::string& json) { return Money::Amount::sent(Value::parse(R"({"v":)" + json + "}")["v"]); }

// ---- one figure as the service sends it

struct SentCase {
    const char* json;     // the figure in the answer
    const char* balance;  // shown as a balance (rounded down)
    const char* rounded;  // shown as any other amount (to the nearest cent)
    bool whole;           // within whole cents
};

void PrintTo(const SentCase& c, std::ostream* os) { *os << c.json; }

class SentFigure : public ::testing::TestWithParam<SentCase> {};

TEST_P(SentFigure, IsShownByItsDecimalsOrAsItCame) {
    const SentCase& c = GetParam();
    const Money::Amount a = sent(c.json);
    EXPECT_EQ(Money::balanceText(a), c.balance);
    EXPECT_EQ(Money::roundedText(a), c.rounded);
    EXPECT_EQ(a.whole(), c.whole);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, SentFigure,
    ::testing::Values(
        // A third decimal: a balance never shows the cent it does not have.
        SentCase{R"("50000.009")", "50000.00", "50000.01", true}, SentCase{"50000.009", "50000.00", "50000.01", true},
        SentCase{R"("99.995")", "99.99", "100.00", true},
        // 1.005 is 1.00499999… in binary: the sent decimals decide, not the binary.
        SentCase{"1.005", "1.00", "1.01", true},
        // 0.29 × 100 is 28.999… in binary: read by its decimals it is 29 cents.
        SentCase{"0.29", "0.29", "0.29", true}, SentCase{R"("4.35")", "4.35", "4.35", true},
        SentCase{"1e8", "100000000.00", "100000000.00", true}, SentCase{R"("99999999.99")", "99999999.99", "99999999.99", true},
        // The last whole cent (2^53 of them) and the first figure past it.
        SentCase{R"("90071992547409.92")", "90071992547409.92", "90071992547409.92", true},
        SentCase{R"("90071992547409.93")", "90071992547409.93", "90071992547409.93", false},
        // Past whole cents: as sent, never another number (a cent count would wrap to a negative).
        SentCase{R"("100000000000000000.00")", "100000000000000000.00", "100000000000000000.00", false},
        SentCase{"100000000000000000", "100000000000000000", "100000000000000000", false},
        SentCase{R"("-1e17")", "-1e17", "-1e17", false},
        // A JSON real keeps no text: the number it is, with its cents.
        SentCase{"1e17", "100000000000000000.00", "100000000000000000.00", false},
        SentCase{"-1e17", "-100000000000000000.00", "-100000000000000000.00", false},
        SentCase{R"("1e999")", "1e999", "1e999", false},
        // Below zero: rounded down is further from zero; a half goes away from zero.
        SentCase{R"("-0.005")", "-0.01", "-0.01", true}, SentCase{R"("-12.341")", "-12.35", "-12.34", true},
        SentCase{R"("-0.0000001")", "-0.01", "0.00", true},
        // Not a number: zero, as the platform reads it; a text's leading number counts.
        SentCase{R"("not a number")", "0.00", "0.00", true}, SentCase{R"("")", "0.00", "0.00", true},
        SentCase{"null", "0.00", "0.00", true}, SentCase{"true", "0.00", "0.00", true},
        SentCase{"[1]", "0.00", "0.00", true}, SentCase{R"(" 12abc")", "12.00", "12.00", true},
        SentCase{R"("1.5e2")", "150.00", "150.00", true}));

// ---- what the member typed, against a balance or a limit

struct CompareCase {
    const char* typed;
    const char* limit;  // as the service sends it
    bool exceeds;
};

void PrintTo(const CompareCase& c, std::ostream* os) { *os << '"' << c.typed << "\" against " << c.limit; }

class TypedAgainstLimit : public ::testing::TestWithParam<CompareCase> {};

TEST_P(TypedAgainstLimit, ExceedsOnlyWhatIsMoreThanTheLimitRoundedDown) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(Money::exceeds(Money::Amount::typed(c.typed), sent(c.limit)), c.exceeds);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, TypedAgainstLimit,
    ::testing::Values(
        // A limit with a fraction of a cent is the cent below it.
        CompareCase{"100.00", R"("99.995")", true}, CompareCase{"100", "99.995", true},
        CompareCase{"99.99", R"("99.995")", false}, CompareCase{"50000.01", R"("50000.009")", true},
        CompareCase{"50000", R"("50000.009")", false},
        // The amount typed is read as typed: 0.29 is 29 cents, equal to a balance of 0.29.
        CompareCase{"0.29", "0.29", false}, CompareCase{"1.15", "1.15", false}, CompareCase{"1.16", "1.15", true},
        // A third decimal typed counts to the nearest cent.
        CompareCase{"100.004", R"("100.00")", false}, CompareCase{"100.005", R"("100.00")", true},
        CompareCase{"99999999.99", R"("99999999.99")", false}, CompareCase{"100000000", R"("99999999.99")", true},
        // Past whole cents: compared as the numbers they are.
        CompareCase{"5000", R"("100000000000000000.00")", false}, CompareCase{"5000", "1e17", false},
        CompareCase{"1e18", R"("100000000000000000.00")", true}, CompareCase{"1e17", "1e17", false},
        CompareCase{"5000", R"("-100000000000000000.00")", true}, CompareCase{"5000", R"("1e999")", false},
        CompareCase{"1e999", R"("5000")", true},
        // Below zero and not a number (the limit reads as zero).
        CompareCase{"-5", R"("0")", false}, CompareCase{"0.01", R"("-0.001")", true},
        CompareCase{"5000", R"("not a number")", true}, CompareCase{"abc", R"("0")", false},
        CompareCase{"", R"("0.00")", false}));

TEST(MoneyAmount, TypedTextIsReadWithItsOwnDecimals) {
    struct Case {
        const char* text;
        long long rounded, floor;
        bool whole;
    };
    for (const Case& c : {Case{"0.29", 29, 29, true}, Case{"1.005", 101, 100, true}, Case{"12abc", 1200, 1200, true},
                          Case{"  7.5", 750, 750, true}, Case{".5", 50, 50, true}, Case{"5.", 500, 500, true},
                          Case{"-5", -500, -500, true}, Case{"abc", 0, 0, true}, Case{"", 0, 0, true},
                          Case{"1e17", 0, 0, false}, Case{"1e999", 0, 0, false}}) {
        SCOPED_TRACE(c.text);
        const Money::Amount a = Money::Amount::typed(c.text);
        EXPECT_EQ(a.whole(), c.whole);
        EXPECT_EQ(a.roundedCents(), c.rounded);
        EXPECT_EQ(a.floorCents(), c.floor);
    }
    EXPECT_EQ(Money::Amount::typed("1e17").yuan(), 1e17);
    EXPECT_EQ(Money::Amount::typed("1e17").text(), "1e17");
    EXPECT_TRUE(std::isinf(Money::Amount::typed("1e999").yuan()));
}

TEST(MoneyAmount, FiguresWorkedOutHereAddAndShareByTheirDecimals) {
    // 0.1 + 0.2 is 0.30000000000000004 in binary, 0.7 + 0.1 is 0.7999999999999999.
    EXPECT_EQ(Money::balanceText(Money::Amount::of(0.1) + Money::Amount::of(0.2)), "0.30");
    EXPECT_EQ(Money::balanceText(Money::Amount::of(0.7) + Money::Amount::of(0.1)), "0.80");
    EXPECT_EQ(Money::balanceText(Money::Amount::of(0.1 + 0.2)), "0.30");
    // The red-packet limit: 999 × 1.5 % is 14.985, never rounded up; 70 × 1 % is 0.70 exactly.
    const Money::Amount limit = Money::Amount::typed("999").percentOf(sent(R"("1.5")"));
    EXPECT_EQ(Money::balanceText(limit), "14.98");
    EXPECT_DOUBLE_EQ(limit.yuan(), 14.985);
    EXPECT_FALSE(Money::exceeds(Money::Amount::of(14.98), Money::Amount::of(limit.yuan())));
    EXPECT_TRUE(Money::exceeds(Money::Amount::of(14.99), Money::Amount::of(limit.yuan())));
    EXPECT_EQ(Money::balanceText(Money::Amount::typed("70").percentOf(sent("1"))), "0.70");
    EXPECT_EQ(Money::balanceText(Money::Amount::typed("100").percentOf(sent("7"))), "7.00");
    // What is left after a withdrawal, rounded down; and below zero.
    EXPECT_EQ(Money::balanceText(Money::Amount::typed("50000.00") - Money::Amount::typed("0.005")), "49999.99");
    EXPECT_EQ(Money::roundedText(Money::Amount::typed("5") - Money::Amount::of(20)), "-15.00");
    // Past whole cents a sum is the number it is, with its cents.
    const Money::Amount big = sent(R"("100000000000000000.00")") + Money::Amount::typed("5000");
    EXPECT_FALSE(big.whole());
    EXPECT_EQ(Money::balanceText(big), "100000000000004992.00");  // the double nearest 1e17 + 5000
}

TEST(MoneyAmount, NotANumberIsShownAsOneAndExceedsNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const Money::Amount notANumber = Money::Amount::of(nan);
    EXPECT_FALSE(notANumber.whole());
    EXPECT_EQ(Money::balanceText(notANumber), "nan");
    EXPECT_FALSE(Money::exceeds(notANumber, Money::Amount::typed("0")));
    EXPECT_FALSE(Money::exceeds(Money::Amount::typed("5000"), notANumber));
    EXPECT_EQ(Money::balanceText(Money::Amount::of(inf)), "inf");
    EXPECT_EQ(Money::balanceText(Money::Amount::of(-inf)), "-inf");
    EXPECT_TRUE(Money::exceeds(Money::Amount::of(inf), sent(R"("100000000000000000.00")")));
    EXPECT_FALSE(Money::exceeds(Money::Amount::typed("5000"), Money::Amount::of(inf)));
    // A real that is not finite (made here, never read from JSON) is shown as such too.
    EXPECT_EQ(Money::balanceText(Money::Amount::sent(Value(inf))), "inf");
}

// ---- the pages

struct PageCase {
    const char* balance;  // userAbleMoney / ableMoney as sent
    const char* shown;    // the balance's figure on both pages
    const char* within;   // an amount within it
    const char* above;    // an amount above it ("" for none)
    const char* after;    // the top-up page's estimate after withdrawing `within`
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.balance; }

class BalanceOnThePages : public ::testing::TestWithParam<PageCase> {
protected:
    void SetUp() override { host.logIn(); }

    std::shared_ptr<NavigationController> stack(const std::shared_ptr<ViewController>& page) {
        auto nav = make<NavigationController>();
        nav->setViewControllers({make<ViewController>()}, false);
        host.showPage(nav, false);
        nav->pushViewController(page, false);
        host.settle();
        return nav;
    }
    TestHost host;
};

TEST_P(BalanceOnThePages, TheConfirmationShowsTheFigureAndComparesTheAmountWithIt) {
    const PageCase& c = GetParam();
    auto page = Nib::controller<KT_SubscribeViewController>("KT_SubscribeViewController");
    page->detail = InvestDetail::initWithDictionary(Value::parse(
        std::string(R"({"id":1001,"lowestAccount":"100","balance":"46000.00","awardScale":"1","userAbleMoney":)") + c.balance + "}"));
    auto nav = stack(page);
    EXPECT_EQ(page->AbleMoneyLabel->text(), std::string("  *账户余额") + c.shown + "元  ");
    host.service().stubPrefix("POST", "/rest/investDo/", okJson());
    auto pay = [&](const std::string& amount) {
        host.driver().clear("请输入投资金额");
        host.type("请输入投资金额", amount);
        host.type("请输入交易密码", "pw-9876");
        host.tap("确认支付");
    };
    if (*c.above) {
        pay(c.above);
        ASSERT_TRUE(host.alert());
        EXPECT_EQ(host.alert()->message(), "您账户余额不足,请充值.");
        host.answer("取消");
        EXPECT_EQ(host.service().count("/rest/investDo/1001"), 0u);
    }
    pay(c.within);
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "项目投资成功");
    auto sent = host.service().lastRequest("/rest/investDo/1001");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->formField("tenderMoney"), c.within);
}

TEST_P(BalanceOnThePages, TheTopUpPageShowsTheSameFigure) {
    const PageCase& c = GetParam();
    host.service().stub("GET", "/rest/rechargeTo",
                        std::string(R"({"rcd":"R0001","status":1,"bankName":"中国建设银行","cardNo":"6217000010001234567","ableMoney":)") +
                            c.balance + "}");
    host.service().stub("GET", "/rest/cashTo", okJson(R"("cashChargeTimes":3,"feeFixed":"2.00","userCashChargeTimes":1)"));
    auto page = make<KT_ChongzhiAndTixianController>();
    auto nav = stack(page);
    EXPECT_FALSE(host.alert());
    EXPECT_EQ(page->moneyLabel->text(), c.shown);

    // Withdrawn, the estimate until the service's figure comes (held back here).
    host.service().stub("GET", "/rest/cashSave", R"({"rcd":"R0001","rmg":"提现申请成功"})");
    host.service().hang("GET", "/rest/rechargeTo");
    host.tap("提现");
    page->tf->setText(c.within);
    page->atf->setText("123456");
    host.tap("确认提现");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "提现申请成功");
    host.answer("确定");
    EXPECT_EQ(page->moneyLabel->text(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, BalanceOnThePages,
    ::testing::Values(
        // A third decimal: never the cent the member does not have, on either page.
        PageCase{R"("50000.009")", "50000.00", "50000", "50000.01", "0.00"},
        PageCase{"50000.009", "50000.00", "49999.5", "50000.01", "0.50"},
        PageCase{R"("99.995")", "99.99", "99.99", "100.00", "0.00"},
        // Past whole cents: the service's figure, an investment within it goes out, and a
        // withdrawal leaves it as it is until the service's next figure (no estimate).
        PageCase{R"("100000000000000000.00")", "100000000000000000.00", "5000", "1e18", "100000000000000000.00"},
        PageCase{"100000000000000000", "100000000000000000", "5000", "", "100000000000000000"},
        PageCase{"1e17", "100000000000000000.00", "5000", "", "100000000000000000.00"}));

}  // namespace
