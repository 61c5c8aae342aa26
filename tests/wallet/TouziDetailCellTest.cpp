// The shared record row: what each kind of record writes, and reuse across kinds.
#include <gtest/gtest.h>

#include "WalletTestSupport.h"
#include "content/WebDetailController.h"
#include "rewards/CashBonusDetailCell.h"
#include "ui/AdaptiveClass.h"
#include "uikit/Nib.h"
#include "uikit/Screen.h"
#include "ui/KT_TouziDetailCell.h"
#include "wallet/MoneyRecordCell.h"

namespace {

// Parses a JSON literal into a Value. Every record below is built from such text, so keys that are
// missing, null or of another type can be tried directly.
Value json(const char* text) { return Value::parse(text); }

// Each test gets a freshly loaded cell. Only tests that call several setters on one cell see state
// carried from one row to the next.
class TouziDetailCell : public ::testing::Test {
protected:
    void SetUp() override {
        // The width is fixed before the nib loads, so anything the load or AdaptiveClass derives
        // from the screen width sees 375 in every test.
        Screen::setWidth(375);
        cell = Nib::load<KT_TouziDetailCell>("KT_TouziDetailCell");
    }
    // Held for the whole test, so millisecond timestamps that fall on a UTC midnight render at
    // 08:00, eight hours ahead.
    PinnedTimeZone zone{"Asia/Shanghai"};
    std::shared_ptr<KT_TouziDetailCell> cell;
};

}  // namespace

// Checks the state straight from the nib, before any setter runs. Later tests compare against
// these sizes and greys to see that a setter kept or restored them.
TEST_F(TouziDetailCell, LoadsWithItsFontsAndGreys) {
    EXPECT_EQ(cell->nameLabel->font(), AdaptiveClass::syFontSize(16));
    EXPECT_EQ(cell->timeLabel->font(), AdaptiveClass::syFontSize(15));
    EXPECT_EQ(cell->shouyiLabel->font(), AdaptiveClass::syFontSize(16));
    EXPECT_EQ(cell->addLabel->font(), AdaptiveClass::syFontSize(15));
    EXPECT_EQ(cell->timeLabel->textColor(), Color::rgb(102, 102, 102));
    EXPECT_EQ(cell->addLabel->textColor(), Color::rgb(102, 102, 102));
    EXPECT_TRUE(cell->IconImage);
}

// createDate is a number of milliseconds. The numeric interest gets a plus sign and no padding, so
// 12.5 gives +12.5.
TEST_F(TouziDetailCell, Investment) {
    cell->setRecord(InvestRecord::initWithDictionary(
        json(R"({"borrowName":"车贷1号","tenderAccount":"1000.00","createDate":1765497600000,"interest":12.5})")));
    EXPECT_EQ(cell->nameLabel->text(), "车贷1号");
    EXPECT_EQ(cell->shouyiLabel->text(), "1000.00");
    EXPECT_EQ(cell->timeLabel->text(), "2025-12-12 08:00");
    EXPECT_EQ(cell->addLabel->text(), "+12.5");
    EXPECT_EQ(cell->addLabel->textColor(), Color::rgb(102, 102, 102));  // keeps the loaded grey
    EXPECT_EQ(cell->record.borrowName.stringValue(), "车贷1号");

    // The record lacks every other key. A missing interest reads as 0, giving +0, while a missing
    // tenderAccount passes through as the text (null).
    cell->setRecord(InvestRecord::initWithDictionary(json(R"({"borrowName":"车贷2号"})")));
    EXPECT_EQ(cell->addLabel->text(), "+0");
    EXPECT_EQ(cell->shouyiLabel->text(), "(null)");
    EXPECT_EQ(cell->timeLabel->text(), "");  // no time sent: no 1970 date
}

// One top-up row: the item's JSON and the wording addLabel must then show.
struct TopUpCase {
    const char* item;
    const char* state;
};

class TopUpState : public TouziDetailCell, public ::testing::WithParamInterface<TopUpCase> {};

TEST_P(TopUpState, ShowsTheStateOfTheTopUp) {
    cell->setRecordModel(VoucherRecordModel::initWithDictionary(json(GetParam().item)));
    EXPECT_EQ(cell->addLabel->text(), GetParam().state);
}

// Status 1 counts as success whether sent as a number or a string. Any other present value,
// including empty and non-numeric strings, reads as under review. Only a missing or null status
// gives the failure wording.
INSTANTIATE_TEST_SUITE_P(States, TopUpState,
                         ::testing::Values(TopUpCase{R"({"status":1})", "充值成功"}, TopUpCase{R"({"status":"1"})", "充值成功"},
                                           TopUpCase{R"({"status":0})", "审核中"}, TopUpCase{R"({"status":2})", "审核中"},
                                           TopUpCase{R"({"status":""})", "审核中"}, TopUpCase{R"({"status":"abc"})", "审核中"},
                                           TopUpCase{R"({})", "充值失败"}, TopUpCase{R"({"status":null})", "充值失败"}));

// Top-up rows show name and money as sent. A missing money shows (null) rather than an empty
// string.
TEST_F(TouziDetailCell, TopUpRowTexts) {
    cell->setRecordModel(VoucherRecordModel::initWithDictionary(
        json(R"({"name":"网银充值","money":"60000.00","createDate":0,"status":1})")));
    EXPECT_EQ(cell->nameLabel->text(), "网银充值");
    EXPECT_EQ(cell->shouyiLabel->text(), "60000.00");
    EXPECT_EQ(cell->timeLabel->text(), "1970-01-01 08:00");  // 0 is a time: the epoch in the device's zone
    cell->setRecordModel(VoucherRecordModel::initWithDictionary(json(R"({"name":"网银充值"})")));
    EXPECT_EQ(cell->shouyiLabel->text(), "(null)");
}

// createDate here is a string of milliseconds and is read like a number. Status 3 picks the fourth
// wording in the table below.
TEST_F(TouziDetailCell, WithdrawalTitleAndStates) {
    cell->setVoucherModel(WithdrawDepositVoucherModel::initWithDictionary(
        json(R"({"bankName":"中国建设银行","cardNo":"6217000010001234567","money":"500.00","createDate":"1766793600000","status":3})")));
    EXPECT_EQ(cell->nameLabel->text(), "中国建设银行(尾号4567)");
    EXPECT_EQ(cell->shouyiLabel->text(), "500.00");
    EXPECT_EQ(cell->timeLabel->text(), "2025-12-27 08:00");
    EXPECT_EQ(cell->addLabel->text(), "用户取消");

    // The status value is the index into this array, so the five known states are 0 to 4 in this
    // order.
    const char* states[] = {"审核中", "提现成功", "提现失败", "用户取消", "处理中"};
    for (int status = 0; status < 5; ++status) {
        // Built with Value::object from an int, so the status arrives as a number rather than as
        // parsed text.
        cell->setVoucherModel(WithdrawDepositVoucherModel::initWithDictionary(Value::object({{"status", status}})));
        EXPECT_EQ(cell->addLabel->text(), states[status]);
    }
    // A state the client does not know shows the service's wording, never the last row's state.
    cell->setVoucherModel(WithdrawDepositVoucherModel::initWithDictionary(json(R"({"status":7,"statusShow":"已退回"})")));
    EXPECT_EQ(cell->addLabel->text(), "已退回");
    // An unknown status with no statusShow leaves addLabel empty.
    cell->setVoucherModel(WithdrawDepositVoucherModel::initWithDictionary(json(R"({"status":9})")));
    EXPECT_EQ(cell->addLabel->text(), "");
}

// The tail is the last four characters of cardNo, or all of it when shorter. So 12 stays 12, and
// an empty or null number leaves nothing. The numeric 62170000123 is turned into text first and
// gives 0123. A missing bankName shows (null).
TEST_F(TouziDetailCell, CardTailOfShortAndMissingNumbers) {
    struct Case { const char* item; const char* title; } cases[] = {
        {R"({"bankName":"工商银行","cardNo":"12"})", "工商银行(尾号12)"},
        {R"({"bankName":"工商银行","cardNo":""})", "工商银行(尾号)"},
        {R"({"bankName":"工商银行","cardNo":null})", "工商银行(尾号)"},
        {R"({"bankName":"工商银行","cardNo":62170000123})", "工商银行(尾号0123)"},
        {R"({"cardNo":"6217000010001234567"})", "(null)(尾号4567)"},
    };
    for (auto& c : cases) {
        cell->setVoucherModel(WithdrawDepositVoucherModel::initWithDictionary(json(c.item)));
        // Streaming the item makes a failure name the failing case.
        EXPECT_EQ(cell->nameLabel->text(), c.title) << c.item;
    }
}

// Fund movements lay out their fields differently from the other kinds: createDate goes in
// shouyiLabel and timeLabel holds the balance caption. A sign of -1 shows the amount with a minus,
// in bold orange.
TEST_F(TouziDetailCell, FundMovementSignsColoursAndBalance) {
    cell->setMoneyRecord(MoneyRecord::initWithDictionary(
        json(R"({"typeShow":"投资","money":"50.00","sign":-1,"ableMoney":"1234.5","createDate":1764201600000})")));
    EXPECT_EQ(cell->nameLabel->text(), "投资");
    EXPECT_EQ(cell->shouyiLabel->text(), "2025-11-27 08:00");
    EXPECT_EQ(cell->timeLabel->text(), "余额:");
    EXPECT_EQ(cell->addLabel->text(), "-50.00");
    EXPECT_EQ(cell->addLabel->textColor(), Color::rgb(255, 127, 0));
    EXPECT_EQ(cell->addLabel->font(), AdaptiveClass::blodFontSize(15));
    // ableMoney 1234.5 is formatted to two decimals after a yuan sign and a space.
    EXPECT_EQ(cell->moneyLabel->text(), "\u00a5 1234.50");
    EXPECT_EQ(cell->moneyLabel->textColor(), Color::rgb(255, 127, 0));

    // A sign sent as the string 1 is read like the number 1, giving a plus sign in green. A
    // numeric ableMoney is formatted the same way as a string one.
    cell->setMoneyRecord(MoneyRecord::initWithDictionary(json(R"({"money":"50.00","sign":"1","ableMoney":12345678.91})")));
    EXPECT_EQ(cell->addLabel->text(), "+50.00");
    EXPECT_EQ(cell->addLabel->textColor(), Color::rgb(12, 112, 0));
    // Balances keep their cents however large (no single-precision rounding).
    EXPECT_EQ(cell->moneyLabel->text(), "\u00a5 12345678.91");

    // No direction: the amount alone in the row's grey, never the last row's sign or colour.
    cell->setMoneyRecord(MoneyRecord::initWithDictionary(json(R"({"money":"8.00","sign":0})")));
    EXPECT_EQ(cell->addLabel->text(), "8.00");
    EXPECT_EQ(cell->addLabel->textColor(), Color::rgb(102, 102, 102));
    // A missing ableMoney is shown as 0.00, not left blank.
    EXPECT_EQ(cell->moneyLabel->text(), "\u00a5 0.00");
}

// A repayment with status 0 colours the total green. timeLabel joins the date, two spaces and
// (repaymentPeriods/periods), so 3 and 12 give (3/12).
TEST_F(TouziDetailCell, RepaymentColoursAndInstalment) {
    cell->setHuikuan(KT_HuiKuan::initWithDictionary(json(R"({"borrowName":"车贷1号","waitTotal":"1750.00","waitInterest":"80.00",
        "repaymentDate":1768089600000,"repaymentPeriods":3,"periods":"12","repaymentStatus":0})")));
    EXPECT_EQ(cell->nameLabel->text(), "车贷1号");
    EXPECT_EQ(cell->shouyiLabel->text(), "1750.00");
    EXPECT_EQ(cell->shouyiLabel->textColor(), Color::rgb(0, 162, 24));
    EXPECT_EQ(cell->timeLabel->text(), "2026-01-11  (3/12)");
    EXPECT_EQ(cell->addLabel->text(), "+80.00");

    // Status 1 sent as a string turns the total orange. With no date the line starts with the two
    // spaces, and each missing period count prints (null).
    cell->setHuikuan(KT_HuiKuan::initWithDictionary(json(R"({"waitTotal":"1750.00","repaymentStatus":"1"})")));
    EXPECT_EQ(cell->shouyiLabel->textColor(), Color::rgb(255, 127, 0));
    EXPECT_EQ(cell->timeLabel->text(), "  ((null)/(null))");
}

// A friend row puts a fixed caption in shouyiLabel and shows the award sum in orange, after a yuan
// sign with no space.
TEST_F(TouziDetailCell, FriendAndAward) {
    cell->setFriendList(KT_FriendList::initWithDictionary(json(R"({"username":"137****6666","createDate":1766188800000})")));
    EXPECT_EQ(cell->nameLabel->text(), "137****6666");
    EXPECT_EQ(cell->shouyiLabel->text(), "投资奖励");
    EXPECT_EQ(cell->timeLabel->text(), "2025-12-20 08:00");
    // With no uadSumMoney key the sum reads ¥0; a null value below does the same.
    EXPECT_EQ(cell->addLabel->text(), "\u00a50");
    EXPECT_EQ(cell->addLabel->textColor(), Color::rgb(255, 127, 0));
    cell->setFriendList(KT_FriendList::initWithDictionary(json(R"({"uadSumMoney":"8.80"})")));
    EXPECT_EQ(cell->addLabel->text(), "\u00a58.80");
    cell->setFriendList(KT_FriendList::initWithDictionary(json(R"({"uadSumMoney":null})")));
    EXPECT_EQ(cell->addLabel->text(), "\u00a50");

    // The remark is stripped of tags before it becomes the name. The money goes to shouyiLabel
    // with a plus, in orange, and typeShow sits in addLabel in the loaded grey.
    cell->setAward(KT_HongBaoAward::initWithDictionary(
        json(R"({"remark":"<p>好友<b>首次</b>投资奖励</p>","money":"8.80","typeShow":"邀请奖励","createDate":"1765929600000"})")));
    EXPECT_EQ(cell->nameLabel->text(), "好友首次投资奖励");
    EXPECT_EQ(cell->shouyiLabel->text(), "+8.80");
    EXPECT_EQ(cell->shouyiLabel->textColor(), Color::rgb(255, 127, 0));
    EXPECT_EQ(cell->timeLabel->text(), "2025-12-17 08:00");
    EXPECT_EQ(cell->addLabel->text(), "邀请奖励");
    EXPECT_EQ(cell->addLabel->textColor(), Color::rgb(102, 102, 102));
    // With no remark the name is empty rather than (null).
    cell->setAward(KT_HongBaoAward::initWithDictionary(json(R"({})")));
    EXPECT_EQ(cell->nameLabel->text(), "");
}

// Each setter must undo what other kinds set: the balance text, the orange bold amount and the
// stored model of the previous kind.
TEST_F(TouziDetailCell, ARowOfAnotherKindCarriesNothingOfTheLastOne) {
    cell->setMoneyRecord(MoneyRecord::initWithDictionary(json(R"({"typeShow":"充值","money":"5","sign":1,"ableMoney":"9"})")));
    cell->setRecord(InvestRecord::initWithDictionary(json(R"({"borrowName":"车贷"})")));
    EXPECT_EQ(cell->moneyLabel->text(), "");
    EXPECT_EQ(cell->addLabel->textColor(), Color::rgb(102, 102, 102));
    EXPECT_EQ(cell->addLabel->font(), AdaptiveClass::syFontSize(15));
    // The stored money record is cleared, not only its labels.
    EXPECT_TRUE(cell->MoneyRecord.typeShow.isAbsent());

    cell->setFriendList(KT_FriendList::initWithDictionary(json(R"({"username":"a"})")));
    cell->setHuikuan(KT_HuiKuan::initWithDictionary(json(R"({"borrowName":"b","repaymentStatus":1})")));
    // prepareForReuse runs between rows here. The top-up row that follows must still show black,
    // grey and an empty name, with the friend and repayment models cleared.
    cell->prepareForReuse();
    cell->setRecordModel(VoucherRecordModel::initWithDictionary(json(R"({"status":1})")));
    EXPECT_EQ(cell->shouyiLabel->textColor(), Color::black());
    EXPECT_EQ(cell->addLabel->textColor(), Color::rgb(102, 102, 102));
    EXPECT_EQ(cell->nameLabel->text(), "");
    EXPECT_TRUE(cell->friendList.username.isAbsent());
    EXPECT_TRUE(cell->huikuan.borrowName.isAbsent());
}

// Every tag stripper, one table: the copies must not drift apart.
TEST(TagStripping, EveryStripperRemovesTagsAlikeAndAlwaysEnds) {
    // Each span from a < to the next > is removed. A < with no later > stays, and so does
    // everything after it. A > outside any span stays. For <<>> the span is <<>, which leaves the
    // last >.
    struct Case { const char* in; const char* out; } cases[] = {
        {"a<br>b<i>c", "abc"},
        {"这是<b>加粗</b>的字", "这是加粗的字"},
        {"<p>一</p><p>二</p>", "一二"},
        {"before <i>x</i> after", "before x after"},
        {"投资<a href='x'>青禾一号</a>冻结", "投资青禾一号冻结"},
        {"x>y<b>z", "x>yz"},           // a ">" before the first "<" stays
        {"a > b", "a > b"},
        {"纯文本", "纯文本"},
        {"", ""},
        {"a<b", "a<b"},                 // an unclosed "<" stays and the stripping ends
        {"text <unclosed", "text <unclosed"},
        {"a > b <c", "a > b <c"},
        {"a<b<c>d", "ad"},
        {"<p>x</p><", "x<"},
        {"<<>>", ">"},
        {"<<a>>", ">"},
        {"x<>y", "xy"},
    };
    // Each stripper is a static function from string to string, paired with a name for failure
    // messages.
    const std::pair<const char*, std::string (*)(const std::string&)> strippers[] = {
        {"KT_TouziDetailCell", &KT_TouziDetailCell::handleStringWithString},
        {"MoneyRecordCell", &MoneyRecordCell::handleStringWithString},
        {"CashBonusDetailCell", &CashBonusDetailCell::handleStringWithString},
        {"WebDetailController", &WebDetailController::handleStringWithString},
    };
    // Every case runs against every stripper, so any one that differs fails with its name and the
    // input.
    for (const auto& [name, strip] : strippers)
        for (const auto& c : cases) EXPECT_EQ(strip(c.in), c.out) << name << ": " << c.in;
}
