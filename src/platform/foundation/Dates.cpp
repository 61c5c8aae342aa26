#include "Dates.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace Dates {
namespace {

// Years 1..9999 in either direction of 1970; anything beyond is not a time the
// service meant, and localtime_r would not be trusted with it.
constexpr double kMaxAbsMillis = 253402300800000.0;

bool isPatternLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// As printf's "%0*lld": the sign, then zeros up to the width, then the digits.
// Writes at p and returns the end; the caller leaves room for max(width, 20) bytes.
char* putNumber(char* p, long long value, size_t width) {
    if (value >= 0 && value < 100 && width <= 2) {  // most fields: one or two digits
        if (value >= 10 || width == 2) *p++ = static_cast<char>('0' + value / 10);
        *p++ = static_cast<char>('0' + value % 10);
        return p;
    }
    char digits[24];
    size_t n = 0;
    unsigned long long u = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    do {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (value < 0) *p++ = '-';
    const size_t used = n + (value < 0 ? 1 : 0);
    for (size_t pad = width > used ? width - used : 0; pad > 0; --pad) *p++ = '0';
    while (n > 0) *p++ = digits[--n];
    return p;
}

// The most one byte of a pattern writes: a field of one letter is at most a signed
// year of five digits, a quote pair writes one, a literal itself.
constexpr size_t kMostPerPatternByte = 6;

}  // namespace

std::string formatMillis(double millis, std::string_view pattern) {
    if (!std::isfinite(millis) || std::fabs(millis) >= kMaxAbsMillis) return {};
    const time_t seconds = static_cast<time_t>(std::floor(millis / 1000.0));
    struct tm tm {};
    if (!localtime_r(&seconds, &tm)) return {};

    // The text is written into a buffer sized for the pattern (on the stack for the
    // usual ones) and made a string once, at its length.
    char local[160];
    std::string heap;
    const size_t most = pattern.size() * kMostPerPatternByte + 24;
    char* const begin = most <= sizeof local ? local : (heap.resize(most), heap.data());
    char* out = begin;

    // The formatter's pattern language: a run of one letter is a field, its length
    // the width; text in single quotes and every non-letter is copied as it is.
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'') {
            size_t close = pattern.find('\'', i + 1);
            if (close == i + 1) {  // '' is a quote
                *out++ = '\'';
                i += 2;
                continue;
            }
            if (close == std::string_view::npos) close = pattern.size();
            const std::string_view quoted = pattern.substr(i + 1, close - i - 1);
            out = std::copy(quoted.begin(), quoted.end(), out);
            i = close + 1;
            continue;
        }
        if (!isPatternLetter(c)) {
            *out++ = c;
            ++i;
            continue;
        }
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        switch (c) {
        case 'y':
            if (run == 2) out = putNumber(out, (tm.tm_year + 1900) % 100, 2);
            else out = putNumber(out, tm.tm_year + 1900, run);
            break;
        case 'M': out = putNumber(out, tm.tm_mon + 1, run); break;
        case 'd': out = putNumber(out, tm.tm_mday, run); break;
        case 'H': out = putNumber(out, tm.tm_hour, run); break;
        case 'h': out = putNumber(out, tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12, run); break;
        case 'm': out = putNumber(out, tm.tm_min, run); break;
        case 's': out = putNumber(out, tm.tm_sec, run); break;
        case 'S': {
            // Fraction of the second, truncated to the run's digits.
            const double frac = millis / 1000.0 - std::floor(millis / 1000.0);
            char digits[24];
            const size_t n = static_cast<size_t>(putNumber(digits, static_cast<long long>(std::floor(frac * 1000.0 + 1e-6)), 3) - digits);
            for (size_t k = 0; k < run; ++k) *out++ = k < n ? digits[k] : '0';
            break;
        }
        case 'a':
            *out++ = tm.tm_hour < 12 ? 'A' : 'P';
            *out++ = 'M';
            break;
        default: out = std::fill_n(out, run, c); break;
        }
        i += run;
    }
    return std::string(begin, out);
}

std::string formatSeconds(double seconds, std::string_view pattern) {
    return formatMillis(seconds * 1000.0, pattern);
}

double nowMillis() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace Dates
