#include "ui/Money.h"

#include <cmath>
#include <string>

#include "foundation/Format.h"
#include "foundation/NumberText.h"
#include "foundation/Value.h"

namespace Money {

namespace {

constexpr long long kUnitsPerCent = 100;
constexpr long long kUnitsPerYuan = 100 * kUnitsPerCent;
// 2^53 cents: past it a double no longer holds every cent.
constexpr __int128 kMaxUnits = (static_cast<__int128>(1) << 53) * kUnitsPerCent;
// A number whose first digit is at 10^16 yuan or higher is past whole cents whatever follows.
constexpr long long kPastDigitPlace = 16;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Division rounding down, for a positive divisor.
__int128 floorDiv(__int128 a, long long b) {
    __int128 q = a / b;
    if (a % b != 0 && a < 0) --q;
    return q;
}

}  // namespace

// Reads the leading number of a text (as the platform's leadingDouble delimits it)
// digit by digit, so its decimals stay what was written.
struct Reader {
    static Amount read(std::string_view t, bool keepText) {
        size_t i = 0;
        while (i < t.size() && isBlank(t[i])) ++i;
        const size_t start = i;
        bool negative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            negative = t[i] == '-';
            ++i;
        }
        std::string digits;  // the significant digits, without leading zeros
        long long fracDigits = 0;
        size_t written = 0;
        for (; i < t.size() && isDigit(t[i]); ++i, ++written)
            if (!digits.empty() || t[i] != '0') digits += t[i];
        if (i < t.size() && t[i] == '.') {
            size_t j = i + 1, fraction = 0;
            for (; j < t.size() && isDigit(t[j]); ++j, ++fraction)
                if (!digits.empty() || t[j] != '0') digits += t[j];
            if (written + fraction > 0) {
                i = j;
                written += fraction;
                fracDigits = static_cast<long long>(fraction);
            }
        }
        if (written == 0) return Amount();  // no number: zero, as the platform reads it
        const long long exponent = scanExponent(t, i);
        const std::string_view span = t.substr(start, i - start);
        // The number is digits × 10^place, place being that of its last digit.
        long long place = exponent - fracDigits;
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
            ++place;
        }
        if (digits.empty()) return Amount();
        const long long first = static_cast<long long>(digits.size()) - 1 + place;
        auto past = [&] { return Amount::past(leadingDouble(span), keepText ? std::string(span) : std::string()); };
        if (first >= kPastDigitPlace) return past();
        // In hundredths of a cent (10^-4 yuan); the digits below them only tell that more followed.
        const long long shift = place + 4;
        const long long kept = shift >= 0 ? static_cast<long long>(digits.size())
                                          : static_cast<long long>(digits.size()) + shift;
        __int128 units = 0;
        for (long long k = 0; k < kept; ++k) units = units * 10 + (digits[static_cast<size_t>(k)] - '0');
        for (long long k = 0; k < shift; ++k) units *= 10;
        const bool more = kept < static_cast<long long>(digits.size());  // a dropped digit is never all zeros
        if (units + (more ? 1 : 0) > kMaxUnits) return past();
        return negative ? Amount::fromUnits(-units - (more ? 1 : 0), more) : Amount::fromUnits(units, more);
    }
};

Amount Amount::past(double value, std::string text) {
    Amount a;
    a.whole_ = false;
    a.value_ = value;
    a.text_ = std::move(text);
    return a;
}

Amount Amount::fromUnits(__int128 units, bool more) {
    if (units > kMaxUnits || units < -kMaxUnits - 1)
        return past(static_cast<double>(units) / static_cast<double>(kUnitsPerYuan), std::string());
    Amount a;
    a.units_ = static_cast<long long>(units);
    a.more_ = more;
    return a;
}

Amount Amount::sent(const Value& figure) {
    switch (figure.type()) {
        case Value::Type::Real: {
            const double d = figure.rawReal();
            if (!std::isfinite(d)) return past(d, std::string());
            // A JSON real keeps its text only when it was an integer too long for 64 bits;
            // any other is read by its shortest decimals and, past whole cents, shown as the
            // number it is.
            const std::string text = figure.stringValue();
            return Reader::read(text, text != shortestNumberText(d));
        }
        case Value::Type::Integer:
        case Value::Type::String: return Reader::read(figure.stringValue(), true);
        default: return Amount();
    }
}

Amount Amount::typed(std::string_view text) { return Reader::read(text, true); }

Amount Amount::of(double yuan) {
    if (!std::isfinite(yuan)) return past(yuan, std::string());
    return Reader::read(shortestNumberText(yuan), false);
}

long long Amount::floorCents() const {
    return whole_ ? static_cast<long long>(floorDiv(units_, kUnitsPerCent)) : 0;
}

long long Amount::roundedCents() const {
    if (!whole_) return 0;
    const long long down = floorCents();
    const long long rest = units_ - down * kUnitsPerCent;  // 0..99 hundredths above it
    // Half away from zero: a half up for what is not below zero, down for what is.
    const bool up = units_ >= 0 ? rest >= kUnitsPerCent / 2 : rest > kUnitsPerCent / 2 || (rest == kUnitsPerCent / 2 && more_);
    return up ? down + 1 : down;
}

double Amount::yuan() const {
    if (!whole_) return value_;
    // Through its decimal text: the double nearest the amount, as if it had been sent so.
    const unsigned long long magnitude = units_ < 0 ? 0ULL - static_cast<unsigned long long>(units_) : units_;
    std::string text = units_ < 0 ? "-" : "";
    text += std::to_string(magnitude / kUnitsPerYuan) + '.';
    const std::string fraction = std::to_string(magnitude % kUnitsPerYuan);
    text += std::string(4 - fraction.size(), '0') + fraction;
    return leadingDouble(text);
}

Amount Amount::operator+(const Amount& other) const {
    if (!whole_ || !other.whole_) return past(yuan() + other.yuan(), std::string());
    return fromUnits(static_cast<__int128>(units_) + other.units_, more_ || other.more_);
}

Amount Amount::operator-() const {
    if (!whole_) return past(-value_, std::string());
    // Just above -u - 1 when there was more than u.
    return more_ ? fromUnits(-static_cast<__int128>(units_) - 1, true) : fromUnits(-static_cast<__int128>(units_), false);
}

Amount Amount::operator-(const Amount& other) const { return *this + -other; }

Amount Amount::percentOf(const Amount& percent) const {
    if (!whole_ || !percent.whole_) return past(yuan() * percent.yuan() / 100, std::string());
    // Units × units is in 10^-8 yuan, and a per cent divides by 100 more.
    constexpr long long kDivisor = kUnitsPerYuan * 100;
    const __int128 product = static_cast<__int128>(units_) * percent.units_;
    const __int128 units = floorDiv(product, kDivisor);
    return fromUnits(units, product != units * kDivisor || more_ || percent.more_);
}

namespace {
std::string pastText(const Amount& a, const std::string& text) {
    return text.empty() ? formatFixed(a.yuan(), 2) : text;
}
}  // namespace

std::string balanceText(const Amount& balance) {
    return balance.whole() ? centsText(balance.floorCents()) : pastText(balance, balance.text());
}

std::string roundedText(const Amount& amount) {
    return amount.whole() ? centsText(amount.roundedCents()) : pastText(amount, amount.text());
}

bool exceeds(const Amount& amount, const Amount& limit) {
    if (amount.whole() && limit.whole()) return amount.roundedCents() > limit.floorCents();
    const double a = amount.whole() ? static_cast<double>(amount.roundedCents()) / 100 : amount.yuan();
    const double l = limit.whole() ? static_cast<double>(limit.floorCents()) / 100 : limit.yuan();
    return a > l;
}

}  // namespace Money
