#include "Dates.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace Dates {
namespace {

// Years 1..9999 in either direction of 1970; anything beyond is not a time the
// service meant, and localtime_r would not be trusted with it.
constexpr double kMaxAbsMillis = 253402300800000.0;

bool isPatternLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// As printf's "%0*lld": the sign, then zeros up to the width, then the digits.
void appendNumber(std::string& out, long long value, size_t width) {
    char digits[24];
    size_t n = 0;
    unsigned long long u = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    do {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (value < 0) out += '-';
    const size_t used = n + (value < 0 ? 1 : 0);
    if (width > used) out.append(width - used, '0');
    while (n > 0) out += digits[--n];
}

}  // namespace

std::string formatMillis(double millis, std::string_view pattern) {
    if (!std::isfinite(millis) || std::fabs(millis) >= kMaxAbsMillis) return {};
    const time_t seconds = static_cast<time_t>(std::floor(millis / 1000.0));
    struct tm tm {};
    if (!localtime_r(&seconds, &tm)) return {};

    // The formatter's pattern language: a run of one letter is a field, its length
    // the width; text in single quotes and every non-letter is copied as it is.
    std::string out;
    out.reserve(pattern.size() + 8);
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'') {
            size_t close = pattern.find('\'', i + 1);
            if (close == i + 1) {  // '' is a quote
                out += '\'';
                i += 2;
                continue;
            }
            if (close == std::string_view::npos) close = pattern.size();
            out.append(pattern.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        if (!isPatternLetter(c)) {
            out += c;
            ++i;
            continue;
        }
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        switch (c) {
        case 'y':
            if (run == 2) appendNumber(out, (tm.tm_year + 1900) % 100, 2);
            else appendNumber(out, tm.tm_year + 1900, run);
            break;
        case 'M': appendNumber(out, tm.tm_mon + 1, run); break;
        case 'd': appendNumber(out, tm.tm_mday, run); break;
        case 'H': appendNumber(out, tm.tm_hour, run); break;
        case 'h': appendNumber(out, tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12, run); break;
        case 'm': appendNumber(out, tm.tm_min, run); break;
        case 's': appendNumber(out, tm.tm_sec, run); break;
        case 'S': {
            // Fraction of the second, truncated to the run's digits.
            double frac = millis / 1000.0 - std::floor(millis / 1000.0);
            std::string digits;
            appendNumber(digits, static_cast<long long>(std::floor(frac * 1000.0 + 1e-6)), 3);
            while (digits.size() < run) digits += '0';
            out += digits.substr(0, run);
            break;
        }
        case 'a': out += tm.tm_hour < 12 ? "AM" : "PM"; break;
        default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

std::string formatSeconds(double seconds, std::string_view pattern) {
    return formatMillis(seconds * 1000.0, pattern);
}

double nowMillis() {
    using namespace std::chrono;
    return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace Dates
