// The project records read from the service's dictionaries: every key goes to
// its field as sent, a JSON null or a missing key leaves the field absent, other
// keys and answers that are no dictionary at all are ignored.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "invest/HomePageSecondModel.h"
#include "invest/Hongbao.h"
#include "invest/Invest.h"
#include "invest/Repayment.h"

namespace {

struct Key {
    const char* key;
    Value (*field)(const Value& dictionary);  // the field of the record made of `dictionary`
};

template <class Record, Value Record::*member>
Value field(const Value& dictionary) {
    return Record(dictionary).*member;
}

// Each key alone with a text, a number and a null; then all keys at once beside
// unknown ones; then a dictionary that is an array.
void expectReadAsSent(const char* record, const std::vector<Key>& keys) {
    SCOPED_TRACE(record);
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(k.field(Value::parse(std::string(R"({")") + k.key + R"(":"7.50","other":"x"})")).toJson(), R"("7.50")");
        EXPECT_EQ(k.field(Value::parse(std::string(R"({")") + k.key + R"(":30})")).toJson(), "30");
        EXPECT_TRUE(k.field(Value::parse(std::string(R"({")") + k.key + R"(":null})")).isNil());
        EXPECT_TRUE(k.field(Value::parse(R"({"unknown":1})")).isNil());
        EXPECT_TRUE(k.field(Value::parse(std::string(R"([")") + k.key + R"(",1])")).isNil());
    }
    std::string all = R"({"extra":"ignored")";
    for (size_t i = 0; i < keys.size(); ++i) all += std::string(",\"") + keys[i].key + "\":" + std::to_string(i);
    const Value dictionary = Value::parse(all + "}");
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i].field(dictionary).toJson(), std::to_string(i)) << keys[i].key;
}

}  // namespace

TEST(InvestRecords, EveryKeyGoesToItsFieldAsSent) {
    expectReadAsSent("Repayment", {
        {"orderNum", field<Repayment, &Repayment::orderNum>},
        {"repaymentDateInt", field<Repayment, &Repayment::repaymentDateInt>},
        {"account", field<Repayment, &Repayment::account>},
        {"capital", field<Repayment, &Repayment::capital>},
        {"interest", field<Repayment, &Repayment::interest>},
    });
    expectReadAsSent("HomePageSecondModel", {
        {"name", field<HomePageSecondModel, &HomePageSecondModel::name>},
        {"baseApr", field<HomePageSecondModel, &HomePageSecondModel::baseApr>},
        {"awardApr", field<HomePageSecondModel, &HomePageSecondModel::awardApr>},
        {"timeLimit", field<HomePageSecondModel, &HomePageSecondModel::timeLimit>},
        {"account", field<HomePageSecondModel, &HomePageSecondModel::account>},
        {"schedule", field<HomePageSecondModel, &HomePageSecondModel::schedule>},
        {"lowestAccount", field<HomePageSecondModel, &HomePageSecondModel::lowestAccount>},
        {"verifyTime", field<HomePageSecondModel, &HomePageSecondModel::verifyTime>},
        {"showBorrowStatus", field<HomePageSecondModel, &HomePageSecondModel::showBorrowStatus>},
        {"businessType", field<HomePageSecondModel, &HomePageSecondModel::businessType>},
    });
    expectReadAsSent("Hongbao", {
        {"id", field<Hongbao, &Hongbao::ID>},
        {"hbNo", field<Hongbao, &Hongbao::hbNo>},
        {"money", field<Hongbao, &Hongbao::money>},
        {"overDays", field<Hongbao, &Hongbao::overDays>},
        {"source", field<Hongbao, &Hongbao::source>},
        {"sourceString", field<Hongbao, &Hongbao::sourceString>},
        {"startTime", field<Hongbao, &Hongbao::startTime>},
        {"endTime", field<Hongbao, &Hongbao::endTime>},
        {"status", field<Hongbao, &Hongbao::status>},
        {"userId", field<Hongbao, &Hongbao::userId>},
        {"isPc", field<Hongbao, &Hongbao::isPc>},
        {"isApp", field<Hongbao, &Hongbao::isApp>},
        {"limitStart", field<Hongbao, &Hongbao::limitStart>},
        {"limitEnd", field<Hongbao, &Hongbao::limitEnd>},
    });
    expectReadAsSent("Invest", {
        {"username", field<Invest, &Invest::username>},
        {"money", field<Invest, &Invest::money>},
        {"account", field<Invest, &Invest::account>},
        {"status", field<Invest, &Invest::status>},
        {"autoTenderStatus", field<Invest, &Invest::autoTenderStatus>},
    });
}

// An investment's time is a number or a numeric text; anything else leaves it absent.
TEST(InvestRecords, AnInvestmentsTimeIsANumberOrANumericText) {
    struct Case {
        const char* json;
        std::optional<double> time;
    };
    const std::vector<Case> cases = {
        {R"({"createDate":1763769600000})", 1763769600000.0},
        {R"({"createDate":"1763769600000"})", 1763769600000.0},
        {R"({"createDate":""})", std::nullopt},
        {R"({"createDate":null})", std::nullopt},
        {R"({"createDate":[1]})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Invest(Value::parse(c.json)).createDate, c.time) << c.json;
}
