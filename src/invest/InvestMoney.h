#pragma once
// Money on the investment pages: amounts are read as doubles and compared and
// shown by whole cents, so 0.1 + 0.2 is 0.30 and 1000000.01 is more than
// 1000000.00. A balance is never shown rounded up (99.999 shows 99.99): the user
// must not read more money than there is.
#include <string>

namespace InvestMoney {
// The amount in cents, rounded to the nearest cent.
long long cents(double yuan);
// The amount in cents, rounded down (a limit or a balance is never rounded up).
long long floorCents(double yuan);
// "%.2f" of the amount rounded to cents.
std::string text(double yuan);
// "%.2f" of the amount rounded down to cents.
std::string balanceText(double yuan);
// Whether `amount` is more than `limit` once both are in cents (the limit rounded down).
bool exceeds(double amount, double limit);
}  // namespace InvestMoney
