// The demo's money: one reader for every amount, whole cents within the range,
// and figures sent and saved as they are held.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "DemoMoney.h"
#include "foundation/Value.h"

using DemoMoney::Cents;
using DemoMoney::Read;

namespace {
const char* nameOf(Read r) {
    switch (r) {
        case Read::Amount: return "an amount";
        case Read::NoAmount: return "no amount";
        case Read::Fraction: return "a fraction of a cent";
        case Read::PastRange: return "past the range";
    }
    return "?";
}
}  // namespace

// What a member types and a record holds are read alike: "12." and " 100" are
// the amounts they say wherever they come, and nothing is rounded into cents.
TEST(DemoMoney, OneReaderForEveryAmount) {
    struct Row {
        const char* text;
        Read read;
        Cents cents;
    };
    const Row rows[] = {
        {"12", Read::Amount, 1200},
        {"12.", Read::Amount, 1200},
        {" 100", Read::Amount, 10000},
        {"100 \t", Read::Amount, 10000},
        {".5", Read::Amount, 50},
        {"12.5", Read::Amount, 1250},
        {"12.50", Read::Amount, 1250},
        {"12.500", Read::Amount, 1250},
        {"0012.05", Read::Amount, 1205},
        {"0", Read::Amount, 0},
        {"9999999999999.99", Read::Amount, DemoMoney::kMaxCents},
        {"12.505", Read::Fraction, 0},
        {"0.005", Read::Fraction, 0},
        {"50000.009", Read::Fraction, 0},
        {"10000000000000", Read::PastRange, 0},
        {"9999999999999.999", Read::Fraction, 0},
        {"123456789012345678901234567890", Read::PastRange, 0},
        {"", Read::NoAmount, 0},
        {" ", Read::NoAmount, 0},
        {".", Read::NoAmount, 0},
        {"1 000", Read::NoAmount, 0},
        {"1,000", Read::NoAmount, 0},
        {"12.5.1", Read::NoAmount, 0},
        {"1e5", Read::NoAmount, 0},
        {"+3", Read::NoAmount, 0},
        {"-3", Read::NoAmount, 0},
        {"0x10", Read::NoAmount, 0},
        {"１２", Read::NoAmount, 0},
        {"lots", Read::NoAmount, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("\"") + row.text + "\"");
        Cents cents = -1;
        const Read read = DemoMoney::read(row.text, cents);
        EXPECT_STREQ(nameOf(read), nameOf(row.read));
        EXPECT_EQ(cents, row.read == Read::Amount ? row.cents : -1) << "an amount's cents, else left as it was";
        Cents typed = -1;
        EXPECT_EQ(DemoMoney::amount(row.text, typed), row.read == Read::Amount);
    }
    // A sign only where a figure may be below zero.
    Cents cents = 0;
    EXPECT_EQ(DemoMoney::read("-3.5", cents, DemoMoney::Sign::Either), Read::Amount);
    EXPECT_EQ(cents, -350);
    EXPECT_EQ(DemoMoney::read("-", cents, DemoMoney::Sign::Either), Read::NoAmount);
}

// A figure of the state: a text as the reader reads it, a JSON number by the
// digits of its double; anything else is no money.
TEST(DemoMoney, FiguresOfTheStateAreReadAsWritten) {
    struct Row {
        const char* json;
        Read read;
        Cents cents;
    };
    const Row rows[] = {
        {"50000.0", Read::Amount, 5000000},
        {"50000", Read::Amount, 5000000},
        {"50000.01", Read::Amount, 5000001},
        {"\"50000.01\"", Read::Amount, 5000001},
        {"-0.5", Read::Amount, -50},
        {"0.29", Read::Amount, 29},
        {"9999999999999.99", Read::Amount, DemoMoney::kMaxCents},
        {"0.005", Read::Fraction, 0},
        {"50000.009", Read::Fraction, 0},
        {"0.0000001", Read::Fraction, 0},
        {"1e17", Read::PastRange, 0},
        {"-1e17", Read::PastRange, 0},
        {"1e308", Read::PastRange, 0},
        {"10000000000000", Read::PastRange, 0},
        {"99999999999999999999999", Read::PastRange, 0},
        {"true", Read::NoAmount, 0},
        {"null", Read::NoAmount, 0},
        {"[1]", Read::NoAmount, 0},
        {"\"lots\"", Read::NoAmount, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        Cents cents = -1;
        EXPECT_STREQ(nameOf(DemoMoney::figure(Value::parse(row.json), cents)), nameOf(row.read));
        EXPECT_EQ(cents, row.read == Read::Amount ? row.cents : -1);
    }
    Cents cents = 0;
    EXPECT_EQ(DemoMoney::figure(Value(std::numeric_limits<double>::infinity()), cents), Read::NoAmount);
    EXPECT_EQ(DemoMoney::figure(Value(std::nan("")), cents), Read::NoAmount);
}

// Sent and saved as held: the text and the JSON number of any cents in the
// range carry those cents, at the top of the range as at its bottom.
TEST(DemoMoney, FiguresAreSentAsHeld) {
    EXPECT_EQ(DemoMoney::text(0), "0.00");
    EXPECT_EQ(DemoMoney::text(5), "0.05");
    EXPECT_EQ(DemoMoney::text(-50), "-0.50");
    EXPECT_EQ(DemoMoney::text(5000001), "50000.01");
    EXPECT_EQ(DemoMoney::text(DemoMoney::kMaxCents), "9999999999999.99");
    EXPECT_EQ(DemoMoney::number(5000001).toJson(), "50000.01");
    EXPECT_EQ(DemoMoney::number(DemoMoney::kMaxCents).toJson(), "9999999999999.99");
    EXPECT_EQ(DemoMoney::number(5000000).toJson(), "50000.0");
    // Cents near the top and the bottom of the range, and a spread between: each
    // read back from its text and from its JSON number as the same cents.
    for (Cents base : {Cents{0}, Cents{1000000}, DemoMoney::kMaxCents - 1000, -DemoMoney::kMaxCents})
        for (Cents step = 0; step <= 1000; step += 7) {
            const Cents held = base + step;
            Cents fromText = 0, fromNumber = 0;
            ASSERT_EQ(DemoMoney::read(DemoMoney::text(held), fromText, DemoMoney::Sign::Either), Read::Amount) << held;
            ASSERT_EQ(DemoMoney::figure(Value::parse(DemoMoney::number(held).toJson()), fromNumber), Read::Amount) << held;
            EXPECT_EQ(fromText, held);
            EXPECT_EQ(fromNumber, held);
        }
}

// Sums and movements stop at the range instead of passing it: never another number.
TEST(DemoMoney, NothingPassesTheRange) {
    Cents out = 7;
    EXPECT_TRUE(DemoMoney::add(DemoMoney::kMaxCents - 1, 1, out));
    EXPECT_EQ(out, DemoMoney::kMaxCents);
    out = 7;
    EXPECT_FALSE(DemoMoney::add(DemoMoney::kMaxCents, 1, out));
    EXPECT_FALSE(DemoMoney::add(-DemoMoney::kMaxCents, -1, out));
    EXPECT_FALSE(DemoMoney::add(std::numeric_limits<Cents>::max(), 1, out));
    EXPECT_FALSE(DemoMoney::add(0, std::numeric_limits<Cents>::min(), out));
    EXPECT_EQ(out, 7) << "left as it was";

    DemoMoney::Sum sum;
    sum += DemoMoney::kMaxCents;
    EXPECT_FALSE(sum.past());
    sum += 1;
    EXPECT_TRUE(sum.past());
    sum += -DemoMoney::kMaxCents;
    EXPECT_TRUE(sum.past()) << "past for good";

    EXPECT_TRUE(DemoMoney::ofDouble(1234.4, out));
    EXPECT_EQ(out, 1234);
    EXPECT_TRUE(DemoMoney::ofDouble(-0.5, out));
    EXPECT_EQ(out, -1);
    EXPECT_FALSE(DemoMoney::ofDouble(1e17, out));
    EXPECT_FALSE(DemoMoney::ofDouble(1e300, out));
    EXPECT_FALSE(DemoMoney::ofDouble(std::nan(""), out));
    EXPECT_FALSE(DemoMoney::ofDouble(-std::numeric_limits<double>::infinity(), out));
}
