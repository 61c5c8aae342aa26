#include "DemoMoney.h"

#include <cmath>

#include "foundation/Format.h"
#include "foundation/Value.h"

namespace DemoMoney {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

Read read(std::string_view t, Cents& out, Sign sign) {
    while (!t.empty() && isBlank(t.front())) t.remove_prefix(1);
    while (!t.empty() && isBlank(t.back())) t.remove_suffix(1);
    bool negative = false;
    if (!t.empty() && t.front() == '-') {
        if (sign != Sign::Either) return Read::NoAmount;
        negative = true;
        t.remove_prefix(1);
    }
    const size_t dot = t.find('.');
    const std::string_view whole = t.substr(0, dot);
    const std::string_view decimals = dot == std::string_view::npos ? std::string_view() : t.substr(dot + 1);
    if (whole.empty() && decimals.empty()) return Read::NoAmount;
    for (char c : whole)
        if (!isDigit(c)) return Read::NoAmount;
    for (char c : decimals)
        if (!isDigit(c)) return Read::NoAmount;
    for (size_t i = 2; i < decimals.size(); ++i)
        if (decimals[i] != '0') return Read::Fraction;
    // Digit by digit, stopping past the range: no count ever overflows.
    Cents cents = 0;
    bool past = false;
    for (char c : whole) {
        cents = cents * 10 + (c - '0');
        if (cents > kMaxCents) {
            past = true;
            break;
        }
    }
    if (!past) {
        for (size_t i = 0; i < 2; ++i) {
            cents = cents * 10 + (i < decimals.size() ? decimals[i] - '0' : 0);
            if (cents > kMaxCents) {
                past = true;
                break;
            }
        }
    }
    if (past) return Read::PastRange;
    out = negative ? -cents : cents;
    return Read::Amount;
}

bool amount(std::string_view text, Cents& out) { return read(text, out) == Read::Amount; }

Read figure(const Value& v, Cents& out) {
    switch (v.type()) {
        case Value::Type::String: return read(v.rawString(), out, Sign::Either);
        case Value::Type::Integer: {
            const long long yuan = v.rawInteger();
            if (yuan > kMaxCents / 100 || yuan < -(kMaxCents / 100)) return Read::PastRange;
            out = yuan * 100;
            return Read::Amount;
        }
        case Value::Type::Real: {
            const double d = v.rawReal();
            if (!std::isfinite(d)) return Read::NoAmount;
            // Checked before its text is read: a large double prints with an exponent.
            if (std::fabs(d) * 100 >= static_cast<double>(kMaxCents) + 1) return Read::PastRange;
            const Read r = read(v.stringValue(), out, Sign::Either);
            // Within the range, a number that is no amount is one that prints with an
            // exponent: a few millionths and less.
            return r == Read::NoAmount ? Read::Fraction : r;
        }
        default: return Read::NoAmount;
    }
}

Cents of(const Value& v) {
    Cents c = 0;
    return figure(v, c) == Read::Amount ? c : 0;
}

std::string text(Cents cents) { return centsText(cents); }

// Within the range a count of cents is a double exactly, and its quotient by 100
// the double nearest those cents: whose shortest text is their digits.
Value number(Cents cents) { return Value(static_cast<double>(cents) / 100); }

bool add(Cents a, Cents b, Cents& out) {
    // Either may be anything a caller holds: checked before it is added.
    if ((b > 0 && a > kMaxCents - b) || (b < 0 && a < -kMaxCents - b)) return false;
    const Cents sum = a + b;
    if (sum > kMaxCents || sum < -kMaxCents) return false;
    out = sum;
    return true;
}

bool ofDouble(double cents, Cents& out) {
    if (!std::isfinite(cents) || std::fabs(cents) >= static_cast<double>(kMaxCents) + 0.5) return false;
    out = std::llround(cents);
    return true;
}

Sum& Sum::operator+=(Cents c) {
    if (!past_ && !add(cents_, c, cents_)) past_ = true;
    return *this;
}

}  // namespace DemoMoney
