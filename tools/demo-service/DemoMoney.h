#pragma once
// The demo service's money: whole cents, held in a 64-bit count and never in a
// double, within kMaxCents either way (just under ten trillion yuan). Every
// figure is read by one reader, from the text it was written as (a form's field,
// a record's text, or a JSON number of the state by its shortest text), and sent
// as held: a text "1234.56" or a JSON number whose digits are those cents.
//
// The range is the demo's own. Fifteen digits is what a double carries exactly,
// so a figure saved or sent as a JSON number reads back as the same cents; no
// figure of the demo ever leaves it. A sum or a movement that would is refused
// (Sum, add), and a figure past it in the saved state is damaged state.
#include <string>
#include <string_view>

class Value;

namespace DemoMoney {

using Cents = long long;

constexpr Cents kMaxCents = 999'999'999'999'999;

// What a figure is, as read.
enum class Read {
    Amount,     // whole cents within the range
    NoAmount,   // not an amount at all: "lots", "1e5", "+3", "1 000", "" (or a sign where none is taken)
    Fraction,   // a fraction of a cent: "0.005", "50000.009"
    PastRange,  // whole cents past kMaxCents: "10000000000000.00"
};

// Whether a figure may be below zero.
enum class Sign { Positive, Either };

// The one reader. Blanks around the text are no part of it; then digits with a
// decimal point anywhere among them ("12", "12.", ".5", "12.50"; decimals past the
// second must be zeros), with a leading "-" only when `sign` is Either.
Read read(std::string_view text, Cents& out, Sign sign = Sign::Positive);
// An amount a member typed: read() giving Amount.
bool amount(std::string_view text, Cents& out);
// A figure kept in the state or a record: a text as read() reads it, or a JSON
// number (not true or false) by the shortest text of its double; anything else is
// NoAmount. A figure may be below zero.
Read figure(const Value& v, Cents& out);
// A figure the demo checked when it was restored or wrote itself: 0 for what is
// no amount (absent, null).
Cents of(const Value& v);

// The cents as the service sends a money text: "1234.56", "-0.50".
std::string text(Cents cents);
// The same as a JSON number (a real, "1234.56", "50000.0").
Value number(Cents cents);

// a + b within the range: false (and `out` unchanged) past it.
bool add(Cents a, Cents b, Cents& out);
// A whole count of cents worked out in double precision (interest, a share of a
// limit), to the nearest cent: false when it is not finite or past the range.
bool ofDouble(double cents, Cents& out);

// Figures added up; once past the range, the sum is past for good.
class Sum {
public:
    Sum& operator+=(Cents c);
    bool past() const { return past_; }
    Cents cents() const { return cents_; }

private:
    Cents cents_ = 0;
    bool past_ = false;
};

}  // namespace DemoMoney
