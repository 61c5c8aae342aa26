#pragma once
// format() takes the format strings of the pages as written:
// %@ (describe() of a Value, a text as it is), %d %i %ld %lld %u %lu (integers),
// %f %.Nf %.f %g (reals, rounded as printf rounds), %s, %x, %c, %% and widths/flags.
// A Value passed to a numeric conversion is coerced (longLongValue/doubleValue), a text
// reads its leading number; a missing argument prints "(null)" for %@ and 0 for numbers.
// Numbers are rounded by printf itself; %@ of a number prints its shortest text.
// Positional arguments ("%2$@") and '*' widths work as in printf.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Value.h"

struct FormatArg {
    std::variant<std::monostate, long long, double, std::string, Value> v;
    FormatArg(int i) : v((long long)i) {}
    FormatArg(long i) : v((long long)i) {}
    FormatArg(long long i) : v(i) {}
    FormatArg(unsigned i) : v((long long)i) {}
    FormatArg(unsigned long i) : v((long long)i) {}
    FormatArg(unsigned long long i) : v((long long)i) {}
    FormatArg(bool b) : v((long long)b) {}
    FormatArg(float d) : v((double)d) {}
    FormatArg(double d) : v(d) {}
    // A null C string is nil: "%@" prints "(null)".
    FormatArg(const char* s) : v(s ? decltype(v)(std::string(s)) : decltype(v)()) {}
    FormatArg(std::string s) : v(std::move(s)) {}
    FormatArg(std::string_view s) : v(std::string(s)) {}
    FormatArg(Value val) : v(std::move(val)) {}
};

std::string formatv(std::string_view pattern, const FormatArg* args, size_t count);
inline std::string formatv(std::string_view pattern, const std::vector<FormatArg>& args) {
    return formatv(pattern, args.data(), args.size());
}

// "%.Nf" of a number (N from 0), exactly as format() prints it, without reading a
// pattern: for the fixed formats of rows and amounts.
std::string formatFixed(double d, int precision);
// The same, added to `out`: for a text made of several numbers (a frame in the outline).
void appendFixed(std::string& out, double d, int precision);
// A whole count of cents as a money text, exactly: "1234.56", "-0.50" (no double
// on the way, so every count of a long long comes out digit for digit).
std::string centsText(long long cents);

template <typename... Args>
std::string format(std::string_view pattern, Args&&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return formatv(pattern, nullptr, 0);
    } else {
        const FormatArg list[] = {FormatArg(std::forward<Args>(args))...};
        return formatv(pattern, list, sizeof...(Args));
    }
}
