#pragma once
// Money, read, compared and shown by one set of rules for every page:
//
// - A figure is read from its decimal text (what the service sent, what the member
//   typed, or the shortest text of a double worked out here), never through a
//   binary product: "0.29" is 29 cents, not 28.999….
// - A balance, or a limit, is shown and compared rounded down to the cent: the
//   member never reads, nor is allowed, more than there is ("50000.009" is 50000.00).
//   Any other amount is shown to the nearest cent.
// - A figure past whole cents (more than 2^53 cents either way, where neither a
//   double nor, soon after, a 64-bit count holds every cent; or one that is not
//   finite) is never made into another number: it is shown as it came (the sent
//   text when there is one) and compared as the number it is.
#include <string>
#include <string_view>

class Value;

namespace Money {

class Amount {
public:
    Amount() = default;  // zero

    // A figure the service sent: a number, or a text's leading number as the platform
    // reads it ("12abc" is 12). Nil, true and false, lists, objects and a text with no
    // number read as zero.
    static Amount sent(const Value& figure);
    // What the member typed, read as typed: its leading number with the decimals written.
    static Amount typed(std::string_view text);
    // A figure worked out here: the shortest decimal text that reads back as it.
    static Amount of(double yuan);

    // Within whole cents (see above). Only such an amount has cents.
    bool whole() const { return whole_; }
    // Rounded down to the cent, and to the nearest cent (half away from zero). A figure
    // past whole cents has none: 0.
    long long floorCents() const;
    long long roundedCents() const;
    // The number in double precision.
    double yuan() const;
    // Past whole cents: the text it came as ("" when worked out here, or within whole cents).
    const std::string& text() const { return text_; }

    Amount operator+(const Amount& other) const;
    Amount operator-(const Amount& other) const;
    Amount operator-() const;
    // `percent` per cent of the amount, as exact as its parts.
    Amount percentOf(const Amount& percent) const;

private:
    // Hundredths of a cent, rounded down; `more_` when digits followed beyond them
    // (the number lies a little above). Enough for every floor and rounding to the cent.
    long long units_ = 0;
    bool more_ = false;
    bool whole_ = true;
    // Past whole cents: the number, and the text it came as (empty when worked out here).
    double value_ = 0;
    std::string text_;

    static Amount past(double value, std::string text);
    static Amount fromUnits(__int128 units, bool more);
    friend struct Reader;
};

// A balance or a limit: rounded down to the cent, "1234.50"; past whole cents, as it came.
std::string balanceText(const Amount& balance);
// Any other amount: to the nearest cent, "1234.50"; past whole cents, as it came.
std::string roundedText(const Amount& amount);
// Whether the amount (to the nearest cent) is more than the limit (a balance, a
// maximum: rounded down to the cent); past whole cents, as the numbers they are
// (nothing exceeds a limit that is not a number).
bool exceeds(const Amount& amount, const Amount& limit);

}  // namespace Money
