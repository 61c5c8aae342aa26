// Signing a bank-card kit order on the device. The expected signatures were
// computed once outside the program (openssl dgst -md5, openssl dgst -sha256
// -hmac KEY) over the texts written beside them.
#include <gtest/gtest.h>

#include <string>

#include "wallet/CardPayUtil.h"

namespace {

const char* const kKey = "TESTKEY0123456789abcdefghijkl";  // 29 characters, as the merchant's

// The kit order of a top-up as the payment page builds it (seventeen entries).
Value order(const std::string& signType) {
    return Value::object({
        {"sign_type", signType},
        {"sign", "service-sign"},
        {"busi_partner", "101001"},
        {"dt_order", "20260301120000"},
        {"money_order", "100.00"},
        {"notify_url", "https://pay.example/notify"},
        {"no_order", "LL10012026"},
        {"name_goods", "账户充值"},
        {"info_order", "账户充值"},
        {"valid_order", "30"},
        {"risk_item", "20250101000000"},
        {"user_id", "1001"},
        {"id_no", "110101199001011234"},
        {"acct_name", "王小明"},
        {"flag_modify", "0"},
        {"card_no", "6217000010001234567"},
        {"oid_partner", "201408071000001539"},
    });
}

// The pairs signed for that order, in the order they are signed.
std::string pairs(const std::string& signType) {
    return "busi_partner=101001&dt_order=20260301120000&info_order=账户充值&money_order=100.00&name_goods=账户充值"
           "&no_order=LL10012026&notify_url=https://pay.example/notify&oid_partner=201408071000001539"
           "&risk_item=20250101000000&sign_type=" +
           signType + "&valid_order=30";
}

}  // namespace

TEST(CardPayUtil, SignsTheElevenFieldsInCharacterOrderByTheOrdersOwnMethod) {
    CardPayUtil util;
    EXPECT_EQ(util.signedText(order("MD5")), pairs("MD5"));  // "no_order" before "notify_url": "_" sorts first

    // MD5 over pairs + "&key=" + key.
    Value md5 = CardPayUtil().signedOrderDic(order("MD5"), kKey);
    EXPECT_EQ(md5["sign"], Value("f84eca7cffbd67c478f2485f5e67e372"));
    // HMAC-SHA256 over the pairs alone, the key only as the HMAC key.
    Value hmac = CardPayUtil().signedOrderDic(order("HMAC"), kKey);
    EXPECT_EQ(hmac["sign"], Value("d445617a087d7bf1272df24d34b8c7e43845bbe6ae4280616169a9a642874b24"));

    // Everything else of the order is handed on as it was.
    Value expected = order("MD5");
    expected.set("sign", "f84eca7cffbd67c478f2485f5e67e372");
    EXPECT_EQ(md5, expected);
    EXPECT_EQ(md5.size(), 17u);
}

TEST(CardPayUtil, EmptyAndMissingFieldsLeaveNoTrace) {
    struct Case {
        Value order;
        const char* text;  // signed with "&key=" + key
        const char* md5;
    };
    const Case cases[] = {
        {Value::object({{"busi_partner", "101001"}, {"money_order", "100.00"}, {"sign_type", "MD5"}, {"dt_order", ""},
                        {"risk_item", Value::null()}}),
         "busi_partner=101001&money_order=100.00&sign_type=MD5", "e837da607ee0aade6852a32536322f5d"},
        {Value::object({{"sign_type", "MD5"}, {"busi_partner", ""}, {"valid_order", ""}}), "sign_type=MD5",
         "8a700dc8674eab407677c9216d67ec87"},
        // true and false are signed as the platform prints them, "1" and "0"; a number as its text.
        {Value::object({{"busi_partner", true}, {"valid_order", false}, {"money_order", 30}, {"sign_type", "MD5"}}),
         "busi_partner=1&money_order=30&sign_type=MD5&valid_order=0", "10cfcf5d8a9562fcd316e058897a514a"},
    };
    for (const auto& c : cases) {
        CardPayUtil util;
        EXPECT_EQ(util.signedText(c.order), c.text);
        EXPECT_EQ(util.signedOrderDic(c.order, kKey)["sign"], Value(c.md5)) << c.text;
    }
}

TEST(CardPayUtil, UnsignedEntriesDoNotChangeTheSignature) {
    Value changed = order("MD5");
    for (const char* key : {"user_id", "id_no", "acct_name", "flag_modify", "card_no", "sign"}) changed.set(key, "other");
    EXPECT_EQ(CardPayUtil().signedOrderDic(changed, kKey)["sign"], Value("f84eca7cffbd67c478f2485f5e67e372"));
}

TEST(CardPayUtil, AnUnknownMethodHandsTheOrderOnWithoutAnySign) {
    for (Value type : {Value("md5"), Value("RSA"), Value(""), Value(), Value(5)}) {
        Value o = order("MD5");
        if (type.isAbsent()) o.remove("sign_type");
        else o.set("sign_type", type);
        CardPayUtil util;
        EXPECT_FALSE(util.partnerSignOrder(o)) << type.describe();
        Value signedOrder = util.signedOrderDic(o, kKey);
        EXPECT_FALSE(signedOrder.has("sign")) << type.describe();
        EXPECT_EQ(signedOrder["no_order"], Value("LL10012026"));
    }
}

TEST(CardPayUtil, DigestsCoverTheWholeTextAndAreLowerCaseHex) {
    // A value holding a zero byte is signed whole, not cut at it.
    const std::string withNul("10\0" "1", 4);
    Value md5 = Value::object({{"busi_partner", withNul}, {"sign_type", "MD5"}});
    EXPECT_EQ(CardPayUtil().signedOrderDic(md5, kKey)["sign"], Value("b16def4be80ffb2f23d121fd9d2e3959"));
    Value hmac = Value::object({{"busi_partner", withNul}, {"sign_type", "HMAC"}});
    EXPECT_EQ(CardPayUtil().signedOrderDic(hmac, kKey)["sign"],
              Value("fc4b0c28034a139875803da5aa0ac88a725b84006b9477ccc467bdfde1342e97"));

    for (const auto& [type, digits] : {std::pair{"MD5", 32u}, std::pair{"HMAC", 64u}}) {
        const std::string sign = CardPayUtil().signedOrderDic(order(type), kKey)["sign"].stringValue();
        EXPECT_EQ(sign.size(), digits);
        EXPECT_EQ(sign.find_first_not_of("0123456789abcdef"), std::string::npos) << sign;
    }
}

TEST(CardPayUtil, SignsOnlyTheKeysItIsToldWhenGivenAList) {
    CardPayUtil util;
    util.signKeyArray = std::vector<std::string>{"sign_type", "busi_partner", "user_id"};
    EXPECT_EQ(util.signedText(order("MD5")), "busi_partner=101001&sign_type=MD5&user_id=1001");
}

TEST(CardPayUtil, TextHelpers) {
    EXPECT_EQ(CardPayUtil::cardPayURLEncodedString("a b&c=d/é!*'();:@+$,?%#[]~-._"),
              "a%20b%26c%3Dd%2F%C3%A9%21%2A%27%28%29%3B%3A%40%2B%24%2C%3F%25%23%5B%5D~-._");
    EXPECT_EQ(CardPayUtil::cardPayURLDecodedString("a%20b%26c%3Dd%2F%C3%A9+"), "a b&c=d/é+");
    EXPECT_EQ(CardPayUtil::jsonStringOfObj(Value::object({{"a", 1}, {"b", "x"}})), R"({"a":1,"b":"x"})");
}
