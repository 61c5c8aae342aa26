/*
 * Turns a printf-style pattern and an array of tagged arguments into text. formatv scans the
 * pattern, copies literal runs, and for each directive reads an optional position, then flags,
 * width, precision and length, and dispatches on the conversion letter. The visitor helpers coerce
 * each argument to an integer, a real or text. Plain integers and fixed reals are written with
 * std::to_chars or an exact integer rounding. Everything else goes through snprintf with a
 * Directive rebuilt from the parsed parts. formatFixed, appendFixed and centsText reuse the
 * fixed-point writers without reading a pattern.
 */
#include "Format.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Text.h"

namespace {

// Widths and precisions beyond this are typos, not layouts; keep them from allocating wildly.
constexpr int kMaxWidth = 4096;

// Set by the length letters: "hh" gives Char, "h" gives Short, and any of l q L z t j gives Long.
// Under 'u', 'x', 'X' and 'o', None narrows to 32 bits and Long keeps 64.
enum class Length { None, Char, Short, Long };

// A view over the caller's argument array; it does not own the items.
struct Args {
    const FormatArg* items;
    size_t count;
};

// An index past the end answers null, which the coercions below turn into 0, or into "(null)" for
// text.
const FormatArg* argAt(const Args& args, size_t index) { return index < args.count ? &args.items[index] : nullptr; }

// NaN gives 0. Values from 2^63 up, or below -2^63, saturate, because casting them would be
// undefined: 1e19 gives LLONG_MAX and -1e19 gives LLONG_MIN.
long long clampToLongLong(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775808.0) return LLONG_MAX;
    if (d < -9223372036854775808.0) return LLONG_MIN;
    return static_cast<long long>(d);
}

// Reals are truncated toward zero by the cast, so -2.7 gives -2. A text contributes its leading
// integer.
long long integerOf(const FormatArg* a) {
    if (!a) return 0;
    struct {
        long long operator()(std::monostate) const { return 0; }
        long long operator()(long long v) const { return v; }
        long long operator()(double d) const { return clampToLongLong(d); }
        long long operator()(const std::string& s) const { return leadingInteger(s); }
        long long operator()(const Value& v) const { return v.longLongValue(); }
    } visit;
    return std::visit(visit, a->v);
}

// A text contributes its leading number, and a Value its doubleValue.
double realOf(const FormatArg* a) {
    if (!a) return 0;
    struct {
        double operator()(std::monostate) const { return 0; }
        double operator()(long long v) const { return static_cast<double>(v); }
        double operator()(double d) const { return d; }
        double operator()(const std::string& s) const { return leadingDouble(s); }
        double operator()(const Value& v) const { return v.doubleValue(); }
    } visit;
    return std::visit(visit, a->v);
}

// What "%@" prints for an argument.
std::string objectOf(const FormatArg* a) {
    if (!a) return "(null)";
    struct {
        std::string operator()(std::monostate) const { return "(null)"; }
        std::string operator()(long long v) const { return std::to_string(v); }
        std::string operator()(double d) const { return shortestNumberText(d); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Value& v) const { return v.describe(); }
    } visit;
    return std::visit(visit, a->v);
}

// A code point of 0 or below adds nothing, so "%c" of 0 prints an empty text. Values above
// 0x10FFFF and surrogate halves become U+FFFD.
void appendUtf8(std::string& out, long long cp) {
    if (cp <= 0) return;
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    text::appendUtf8(out, static_cast<char32_t>(cp));
}

// "%@" without width or precision: straight into the output, no copy of the text.
void appendObject(std::string& out, const FormatArg* a) {
    // Only a std::string or a string Value skip objectOf; every other kind, and a null argument,
    // go through it.
    if (a) {
        if (const auto* s = std::get_if<std::string>(&a->v)) {
            out += *s;
            return;
        }
        if (const auto* v = std::get_if<Value>(&a->v); v && v->isString()) {
            out += v->rawString();
            return;
        }
    }
    out += objectOf(a);
}

// Pads a text conversion to its width, counting UTF-16 units as the platform does.
void appendPadded(std::string& out, const std::string& s, int width, bool left) {
    // The text is measured only when a width asks for it. With width 5, a three-unit text gets two
    // spaces, before it, or after it when left is set.
    const size_t len = width > 0 ? text::length(s) : 0;
    const size_t pad = width > 0 && static_cast<size_t>(width) > len ? static_cast<size_t>(width) - len : 0;
    if (!left) out.append(pad, ' ');
    out += s;
    if (left) out.append(pad, ' ');
}

// A printf conversion directive, built without allocating: "%" flags width .precision length conv.
class Directive {
public:
    // A width or precision of -1 means absent and is left out. Flags "-", width 8 and precision 2,
    // followed by << "lld", build "%-8.2lld".
    Directive(std::string_view flags, int width, int precision) {
        put('%');
        for (char c : flags) put(c);
        if (width >= 0) number(width);
        if (precision >= 0) {
            put('.');
            number(precision);
        }
    }
    Directive& operator<<(std::string_view tail) {
        for (char c : tail) put(c);
        return *this;
    }
    Directive& operator<<(char c) {
        put(c);
        return *this;
    }
    const char* c_str() {
        text_[n_] = '\0';
        return text_;
    }

private:
    // Holds '%', the flags, two numbers capped at kMaxWidth, '.', and the length and conversion.
    // put drops anything that would not leave room for the terminator that c_str writes.
    char text_[48];
    size_t n_ = 0;
    void put(char c) {
        if (n_ + 1 < sizeof text_) text_[n_++] = c;
    }
    void number(int v) {
        char buf[16];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        for (const char* c = buf; c < r.ptr; ++c) put(*c);
    }
};

// snprintf answers the length it needed. When that does not fit in 512 bytes, which a width up to
// kMaxWidth can cause, the value is formatted again into a string with room for the NUL, which is
// then cut off. A negative answer appends nothing.
template <typename T>
void appendPrintf(std::string& out, Directive& directive, T value) {
    char buf[512];
    const int n = std::snprintf(buf, sizeof buf, directive.c_str(), value);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof buf) {
        out.append(buf, static_cast<size_t>(n));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), directive.c_str(), value);
    big.resize(static_cast<size_t>(n));
    out += big;
}

// The common "%d", "%f" and "%.Nf" without flags or width: std::to_chars gives the
// same digits as printf (both exact, ties to even) without its cost.
void appendPlainInteger(std::string& out, long long v) {
    // 24 bytes hold the 20 characters of LLONG_MIN.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// The digits of the decimal part, `precision` of them with leading zeros, written at `at`.
char* writeFraction(char* at, unsigned long long frac, int precision) {
    // Digits are filled in from the right: frac 5 with precision 3 writes "005".
    for (int k = precision - 1; k >= 0; --k) {
        at[k] = static_cast<char>('0' + frac % 10);
        frac /= 10;
    }
    return at + precision;
}

// Amounts and percentages: up to 9 decimals of a number below 1e15. The double is
// m * 2^e exactly, so m * 10^precision (below 2^83) shifted by e, rounded half to
// even on what is shifted out, is printf's exact rounding without its cost.
// The text goes to `buf` (kSmallFixedSize bytes); answers its end, or null when the number is not such.
constexpr size_t kSmallFixedSize = 32;  // sign, 16 digits, point, 9 decimals
// Traced for 0.125 at precision 2: biased is 1020, so shift is 55 and x = 2^52 * 100. q = 12, and
// rest equals half; q is even, so it stays 12, giving "0.12", as printf does.
char* writeSmallFixed(char* buf, double d, int precision) {
    const double a = std::fabs(d);
    // The negated comparison also rejects NaN and infinities.
    if (!(a < 1e15) || precision < 0 || precision > 9) return nullptr;
    static constexpr unsigned long long kPow10[] = {1,         10,         100,         1000,       10000,
                                                   100000,    1000000,    10000000,    100000000, 1000000000};
    const unsigned long long scale = kPow10[precision];
    // a = m / 2^shift, m the 53-bit significand (subnormals have no hidden bit).
    unsigned long long bits = 0;
    std::memcpy(&bits, &a, sizeof bits);
    // fabs cleared the sign bit, so these bits are the biased exponent alone.
    const int biased = static_cast<int>(bits >> 52);
    unsigned long long m = bits & ((1ULL << 52) - 1);
    if (biased != 0) m |= 1ULL << 52;
    // a = m / 2^shift. 1075 is the bias of 1023 plus 52 fraction bits. Subnormals use exponent 1
    // without the hidden bit.
    const int shift = 1075 - (biased != 0 ? biased : 1);
    unsigned __int128 q = 0;
    const unsigned __int128 x = static_cast<unsigned __int128>(m) * scale;  // below 2^83
    if (shift <= 0) {
        q = x << -shift;
    } else if (shift < 100) {
        // The low shift bits are dropped, and the remainder decides the rounding, half to even.
        q = x >> shift;
        const unsigned __int128 rest = x - (q << shift);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (rest > half || (rest == half && (q & 1))) ++q;
    }  // else far below half a unit of the last digit: 0
    // q can reach about 1e24, beyond 64 bits, so the 128-bit division is used only when it must
    // be.
    const bool narrow = (q >> 64) == 0;
    const auto whole = narrow ? static_cast<unsigned long long>(q) / scale : static_cast<unsigned long long>(q / scale);
    const auto frac = narrow ? static_cast<unsigned long long>(q) % scale : static_cast<unsigned long long>(q % scale);
    char* end = buf;
    // signbit rather than d < 0, so -0.0 and -0.001 at precision 2 print "-0.00" as printf does.
    if (std::signbit(d)) *end++ = '-';
    end = std::to_chars(end, buf + 21, whole).ptr;
    if (precision > 0) {
        *end++ = '.';
        end = writeFraction(end, frac, precision);
    }
    return end;
}

// On false, out is left untouched.
bool appendSmallFixed(std::string& out, double d, int precision) {
    char buf[kSmallFixedSize];
    const char* end = writeSmallFixed(buf, d, precision);
    if (!end) return false;
    out.append(buf, static_cast<size_t>(end - buf));
    return true;
}

// False when printf is needed (not finite, or too long for the buffer).
bool appendPlainFixed(std::string& out, double d, int precision) {
    // A precision of -1 means printf's default of 6. The caps keep every result inside the
    // 128-byte buffer; NaN and infinities go to printf.
    if (!std::isfinite(d) || precision > 40 || std::fabs(d) >= 1e40) return false;
    if (appendSmallFixed(out, d, precision < 0 ? 6 : precision)) return true;
    char buf[128];
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, precision < 0 ? 6 : precision);
    if (r.ec != std::errc()) return false;
    out.append(buf, r.ptr);
    return true;
}

// "%.Nf" (N -1 for "%f"): the digits without printf where they can be had so, else printf's.
void appendFixedOrPrintf(std::string& out, double d, int precision) {
    // The fallback directive has no flags and no width: precision 3 builds "%.3f".
    if (!appendPlainFixed(out, d, precision)) appendPrintf(out, Directive({}, -1, precision) << 'f', d);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The flags of a conversion, each once: at most the five printf knows.
class Flags {
public:
    // A linear search. Together with add it keeps each flag at most once, so the five slots hold -
    // + space # 0 without loss.
    bool has(char c) const { return std::string_view(text_, n_).find(c) != std::string_view::npos; }
    void add(char c) {
        if (!has(c) && n_ < sizeof text_) text_[n_++] = c;
    }
    bool empty() const { return n_ == 0; }
    std::string_view view() const { return {text_, n_}; }

private:
    char text_[5];
    size_t n_ = 0;
};

// Moves i past every digit, even after the cap. The value stops growing once over kMaxWidth, so it
// cannot overflow: "99999" gives 4096.
int readNumber(std::string_view p, size_t& i) {
    long long v = 0;
    while (i < p.size() && isDigit(p[i])) {
        if (v <= kMaxWidth) v = v * 10 + (p[i] - '0');
        ++i;
    }
    return static_cast<int>(v > kMaxWidth ? kMaxWidth : v);
}

}  // namespace

std::string formatv(std::string_view p, const FormatArg* items, size_t count) {
    const Args args{items, count};
    std::string out;
    // Short results (most: a number, an amount) stay in the string itself.
    if (const size_t guess = p.size() + 8 * count; guess > 15) out.reserve(guess);
    // The '*' widths and precisions always take from here, even in a directive with a position. A
    // positional argument does not advance it.
    size_t next = 0;  // next argument in order
    size_t i = 0;
    while (i < p.size()) {
        const size_t pct = p.find('%', i);
        if (pct == std::string_view::npos) {
            out.append(p.substr(i));
            break;
        }
        if (pct > i) out.append(p.substr(i, pct - i));
        size_t j = pct + 1;
        // "%%" prints one '%' and takes no argument.
        if (j < p.size() && p[j] == '%') {
            out += '%';
            i = j + 1;
            continue;
        }

        // %n$ picks an argument by position.
        size_t argIndex = SIZE_MAX;
        {
            size_t k = j;
            while (k < p.size() && isDigit(p[k])) ++k;
            // Digits count as a position only when '$' follows them; otherwise they are read again
            // below as the width. "%0$" leaves argIndex unset, so the argument is taken in order.
            if (k > j && k < p.size() && p[k] == '$') {
                size_t pos = j;
                const int n = readNumber(p, pos);
                if (n > 0) argIndex = static_cast<size_t>(n - 1);
                j = k + 1;
            }
        }
        auto takeArg = [&]() -> const FormatArg* {
            if (argIndex != SIZE_MAX) return argAt(args, argIndex);
            return argAt(args, next++);
        };

        Flags flags;
        bool left = false;
        // The apostrophe is accepted and dropped; it never reaches printf.
        while (j < p.size() && (p[j] == '-' || p[j] == '+' || p[j] == ' ' || p[j] == '#' || p[j] == '0' || p[j] == '\'')) {
            if (p[j] == '-') left = true;
            if (p[j] != '\'') flags.add(p[j]);
            ++j;
        }
        int width = -1;
        if (j < p.size() && p[j] == '*') {
            // A negative width from '*' means left-justified: -6 gives width 6, padded on the
            // right. Negating LLONG_MIN would overflow, so it maps to kMaxWidth.
            long long w = integerOf(argAt(args, next++));
            if (w < 0) {
                left = true;
                flags.add('-');
                w = w == LLONG_MIN ? kMaxWidth : -w;
            }
            width = static_cast<int>(w > kMaxWidth ? kMaxWidth : w);
            ++j;
        } else if (j < p.size() && isDigit(p[j])) {
            width = readNumber(p, j);
        }
        int precision = -1;
        if (j < p.size() && p[j] == '.') {
            ++j;
            if (j < p.size() && p[j] == '*') {
                const long long pr = integerOf(argAt(args, next++));
                // A negative precision from '*' counts as none, as in printf.
                precision = pr < 0 ? -1 : static_cast<int>(pr > kMaxWidth ? kMaxWidth : pr);
                ++j;
            } else {
                precision = readNumber(p, j);
            }
        }
        Length length = Length::None;
        while (j < p.size()) {
            const char c = p[j];
            if (c == 'h') {
                // Each 'h' toggles: "h" gives Short, "hh" gives Char, and a third 'h' gives Short
                // again.
                length = length == Length::Short ? Length::Char : Length::Short;
            } else if (c == 'l' || c == 'q' || c == 'L' || c == 'z' || c == 't' || c == 'j') {
                length = Length::Long;
            } else {
                break;
            }
            ++j;
        }
        if (j >= p.size()) {
            // An unfinished conversion prints as written.
            out.append(p.substr(pct));
            break;
        }
        const char conv = p[j];
        i = j + 1;

        // Precision is allowed in the fast paths only for 'f', and by the 'd' branch only when
        // absent.
        const bool plain = flags.empty() && width < 0;
        // Built only when printf is needed.
        auto directive = [&] { return Directive(flags.view(), width, precision); };

        switch (conv) {
            case 'd':
            case 'i': {
                long long v = integerOf(takeArg());
                // Narrowing wraps: 70000 under "%hd" prints 4464.
                if (length == Length::Short) v = static_cast<short>(v);
                if (length == Length::Char) v = static_cast<signed char>(v);
                if (plain && precision < 0) appendPlainInteger(out, v);
                else appendPrintf(out, directive() << "lld", v);
                break;
            }
            case 'u':
            case 'x':
            case 'X':
            case 'o': {
                const long long v = integerOf(takeArg());
                unsigned long long u = static_cast<unsigned long long>(v);
                // -1 under "%x" prints ffffffff, and under "%lx" prints ffffffffffffffff.
                if (length == Length::None) u = static_cast<unsigned int>(u);
                if (length == Length::Short) u = static_cast<unsigned short>(u);
                if (length == Length::Char) u = static_cast<unsigned char>(u);
                appendPrintf(out, directive() << "ll" << conv, u);
                break;
            }
            case 'f':
            case 'F': {
                const double d = realOf(takeArg());
                // Non-finite reals fail appendPlainFixed, so printf prints them, in capitals for
                // 'F'.
                if (!(plain && appendPlainFixed(out, d, precision))) appendPrintf(out, directive() << conv, d);
                break;
            }
            case 'e':
            case 'E':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                appendPrintf(out, directive() << conv, realOf(takeArg()));
                break;
            case 'p': {
                const auto u = static_cast<unsigned long long>(integerOf(takeArg()));
                // The '#' flag makes printf add the 0x prefix to a nonzero value.
                Directive pointer(std::string("#").append(flags.view()), width, precision);
                appendPrintf(out, pointer << "llx", u);
                break;
            }
            case '@':
            case 's':
            case 'S': {
                if (width < 0 && precision < 0) {
                    appendObject(out, takeArg());
                    break;
                }
                std::string s = objectOf(takeArg());
                // The precision cuts the text with text::substringTo before the width pads it.
                if (precision >= 0) s = text::substringTo(s, static_cast<size_t>(precision));
                appendPadded(out, s, width, left);
                break;
            }
            case 'c':
            case 'C': {
                std::string s;
                appendUtf8(s, integerOf(takeArg()));
                appendPadded(out, s, width, left);
                break;
            }
            default:
                // Not a conversion we know: keep the text as written.
                out.append(p.substr(pct, i - pct));
                break;
        }
    }
    return out;
}

std::string centsText(long long cents) {
    // The magnitude is computed in unsigned arithmetic, so LLONG_MIN negates without overflow. -50
    // gives magnitude 50 and prints "-0.50".
    const unsigned long long magnitude = cents < 0 ? 0ULL - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
    std::string out = cents < 0 ? "-" : "";
    out += std::to_string(magnitude / 100);
    out += '.';
    out += static_cast<char>('0' + magnitude % 100 / 10);
    out += static_cast<char>('0' + magnitude % 10);
    return out;
}

std::string formatFixed(double d, int precision) {
    // Mostly a short text made at once in the string's own buffer.
    char buf[kSmallFixedSize];
    // A negative precision makes writeSmallFixed answer null, and the fallback then uses precision
    // 0.
    if (const char* end = writeSmallFixed(buf, d, precision)) return std::string(buf, static_cast<size_t>(end - buf));
    std::string out;
    appendFixedOrPrintf(out, d, precision < 0 ? 0 : precision);
    return out;
}

void appendFixed(std::string& out, double d, int precision) {
    // The same order as formatFixed: the exact small writer first, then to_chars or printf, with a
    // negative precision read as 0.
    if (appendSmallFixed(out, d, precision)) return;
    appendFixedOrPrintf(out, d, precision < 0 ? 0 : precision);
}
