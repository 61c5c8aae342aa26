/*
 * Turns yuan doubles into whole cents, rounded to the nearest cent for amounts and down for limits
 * and balances, then formats or compares those cents; NaN or infinity counts as zero.
 */
#include "invest/InvestMoney.h"

#include <cmath>

#include "foundation/Format.h"

namespace InvestMoney {

long long cents(double yuan) {
    if (!std::isfinite(yuan)) return 0;
    return std::llround(yuan * 100);
}

long long floorCents(double yuan) {
    if (!std::isfinite(yuan)) return 0;
    // A hair of tolerance: 0.29 * 100 is 28.999999999999996 in binary.
    return static_cast<long long>(std::floor(yuan * 100 + 1e-6));
}

std::string text(double yuan) { return format("%.2f", cents(yuan) / 100.0); }

std::string balanceText(double yuan) { return format("%.2f", floorCents(yuan) / 100.0); }

// For example, 10.00 against 9.999 is 1000 cents against 999, so it exceeds.
bool exceeds(double amount, double limit) { return cents(amount) > floorCents(limit); }

}  // namespace InvestMoney
