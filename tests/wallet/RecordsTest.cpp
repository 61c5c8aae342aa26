// The wallet and reward records: filled by key name from a service dictionary.
#include <gtest/gtest.h>

#include "foundation/Format.h"
#include "ui/KT_FriendList.h"
#include "ui/KT_HongBaoAward.h"
#include "ui/InvestRecord.h"
#include "ui/KT_HuiKuan.h"
#include "ui/MoneyRecord.h"
#include "ui/VoucherRecordModel.h"
#include "ui/WithdrawDepositVoucherModel.h"

namespace {
// Parses a JSON text into a Value, so each case below reads as the service's own answer.
Value json(const char* text) { return Value::parse(text); }
}  // namespace

// Both texts carry the same eight keys; the second adds id, userId and a null "x", and the loop
// checks that these extra keys change none of the filled fields.
TEST(WalletRecords, ExactKeysFillEveryFieldAndExtraKeysAreDropped) {
    const char* exact = R"({"borrowName":"车贷1号","tenderAccount":"1000.00","borrowAccount":50000,"apr":"9.6",
        "createDate":1765497600000,"borrowStatusShow":"还款中","borrowStatus":3,"interest":"12.5"})";
    const char* extra = R"({"id":77,"userId":"1001","borrowName":"车贷1号","tenderAccount":"1000.00","borrowAccount":50000,
        "apr":"9.6","createDate":1765497600000,"borrowStatusShow":"还款中","borrowStatus":3,"interest":"12.5","x":null})";
    for (const char* text : {exact, extra}) {
        auto r = InvestRecord::initWithDictionary(json(text));
        EXPECT_EQ(r.borrowName.stringValue(), "车贷1号");
        // Printed with "%@", a field keeps the form it arrived in: the text "1000.00" keeps its
        // trailing zeros, while the number 50000 prints as "50000" with no decimals.
        EXPECT_EQ(format("%@", r.tenderAccount), "1000.00");
        EXPECT_EQ(format("%@", r.borrowAccount), "50000");
        EXPECT_EQ(r.apr.stringValue(), "9.6");
        // On InvestRecord, createDate is a plain double, and hasCreateDate records that the key
        // was present.
        EXPECT_EQ(r.createDate, 1765497600000.0);
        EXPECT_TRUE(r.hasCreateDate);
        EXPECT_EQ(r.borrowStatusShow.stringValue(), "还款中");
        EXPECT_EQ(r.borrowStatus.intValue(), 3);
        EXPECT_EQ(format("%@", r.interest), "12.5");
    }
}

TEST(WalletRecords, NumbersAndTextsReadAlike) {
    // A value field keeps a number and prints it as its text form would.
    auto asNumber = VoucherRecordModel::initWithDictionary(json(R"({"money":100,"status":1,"createDate":1765497600000})"));
    // Holds the same three values as asNumber, but each is given as text.
    auto asText = VoucherRecordModel::initWithDictionary(json(R"({"money":"100","status":"1","createDate":"1765497600000"})"));
    // The number stays a number here, so the next check shows that printing hides the difference
    // between the two forms.
    EXPECT_TRUE(asNumber.money.isNumber());
    EXPECT_EQ(format("%@", asNumber.money), format("%@", asText.money));
    EXPECT_EQ(asNumber.status.intValue(), asText.status.intValue());
    EXPECT_EQ(asNumber.createDate, asText.createDate);

    // createDate is a number field in three records: a text of digits reads the same.
    EXPECT_EQ(InvestRecord::initWithDictionary(json(R"({"createDate":"1765497600000"})")).createDate, 1765497600000.0);
    // Compares the text-of-digits form against the numeric form instead of a literal, so the check
    // holds whatever double MoneyRecord stores.
    EXPECT_EQ(MoneyRecord::initWithDictionary(json(R"({"createDate":"1765497600000"})")).createDate,
              MoneyRecord::initWithDictionary(json(R"({"createDate":1765497600000})")).createDate);

    // The withdrawal's status is its one number field.
    for (const char* text : {R"({"status":"2"})", R"({"status":2})"})
        EXPECT_EQ(WithdrawDepositVoucherModel::initWithDictionary(json(text)).status, 2);
}

TEST(WalletRecords, NullAndMissingLeaveFieldsEmpty) {
    // Both keys are present but null, and each one must end up absent rather than holding a null
    // value.
    auto money = MoneyRecord::initWithDictionary(json(R"({"sign":null,"money":null})"));
    EXPECT_TRUE(money.sign.isAbsent());
    EXPECT_EQ(money.sign.intValue(), 0);
    EXPECT_EQ(format("%@", money.money), "(null)");  // empty, not "<null>"

    // Since createDate is 0.0 here, only hasCreateDate tells a null key apart from a real zero.
    auto topUp = VoucherRecordModel::initWithDictionary(json(R"({"status":null,"createDate":null})"));
    EXPECT_TRUE(topUp.status.isAbsent());
    EXPECT_EQ(topUp.createDate, 0.0);
    EXPECT_FALSE(topUp.hasCreateDate);

    // A null under a number field reads as 0, like an absent key.
    EXPECT_EQ(WithdrawDepositVoucherModel::initWithDictionary(json(R"({"status":null})")).status, 0);

    // An empty dictionary, and an element that is no dictionary at all.
    for (const Value& item : {Value::object(), Value(5), Value("text"), Value::null()}) {
        // The items are an empty object, a number, a string and null; each one must leave every
        // field absent and the numeric status at 0, without failing.
        auto r = WithdrawDepositVoucherModel::initWithDictionary(item);
        EXPECT_TRUE(r.bankName.isAbsent() && r.cardNo.isAbsent() && r.createDate.isAbsent() && r.money.isAbsent());
        EXPECT_EQ(r.status, 0);
        auto h = KT_HuiKuan::initWithDictionary(item);
        EXPECT_TRUE(h.waitTotal.isAbsent() && h.repaymentStatus.isAbsent() && h.repaymentDate.isAbsent());
        auto i = InvestRecord::initWithDictionary(item);
        EXPECT_EQ(i.createDate, 0.0);
        EXPECT_TRUE(i.interest.isAbsent());
    }
}

TEST(RewardRecords, FillByKeyNameLikeTheWalletRecords) {
    auto award = KT_HongBaoAward::initWithDictionary(
        json(R"({"id":3,"createDate":"1765929600000","money":8,"type":1,"typeShow":"邀请奖励","remark":"<p>奖励</p>"})"));
    EXPECT_EQ(format("%@", award.money), "8");
    // On this record, createDate is a Value rather than a double: the digit text "1765929600000"
    // reads back as the number 1765929600000.0 through doubleValue.
    EXPECT_EQ(award.createDate.doubleValue(), 1765929600000.0);
    EXPECT_EQ(award.type.intValue(), 1);
    EXPECT_EQ(award.typeShow.stringValue(), "邀请奖励");
    EXPECT_EQ(award.remark.stringValue(), "<p>奖励</p>");

    // The null uadSumMoney, the missing createDate and the extra userId must leave only username
    // filled among the fields checked.
    auto friendRow = KT_FriendList::initWithDictionary(json(R"({"username":"139****8888","uadSumMoney":null,"userId":9})"));
    EXPECT_EQ(friendRow.username.stringValue(), "139****8888");
    EXPECT_TRUE(friendRow.uadSumMoney.isAbsent());
    EXPECT_TRUE(friendRow.createDate.isAbsent());
    EXPECT_TRUE(KT_HongBaoAward::initWithDictionary(Value::object()).remark.isAbsent());
}
