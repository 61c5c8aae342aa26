/*
 * Implements Value: constructors that pick the type and storage, lookups that answer misses with
 * function-local static empties so they can return references, building that calls detach() before
 * any change so shared or arena-held containers are copied first, coercions that read texts
 * through leadingInteger and leadingDouble, and two recursive writers, describeInto for the
 * platform's description and toJsonInto for JSON. Both writers lay out reals through
 * shortestNumberText, except a real made from an oversized integer, which keeps its original
 * digits in p_. Objects keep distinct keys because object() runs dedupeMembers and set() replaces
 * a value in place.
 */
#include "Value.h"
#include "NumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "JsonArena.h"
#include "Text.h"


namespace {

// Every miss in operator[] returns this one static absent value, so the lookups can hand out
// references without allocating.
const Value& absentValue() {
    static const Value v;
    return v;
}
const Value::Elements& noElements() {
    static const Value::Elements e;
    return e;
}
const Value::Members& noMembers() {
    static const Value::Members m;
    return m;
}
const std::string& noString() {
    static const std::string s;
    return s;
}

// The same six characters isspace accepts in the C locale, checked without consulting the current
// locale.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t skipBlanks(std::string_view t, size_t i = 0) {
    while (i < t.size() && isBlank(t[i])) ++i;
    return i;
}

// Real -> integer conversions truncate toward zero and clamp; NaN reads as 0.
long long clampToLongLong(double d) {
    // 2^63 is exactly representable, so d >= 2^63 catches every real above LLONG_MAX, while -2^63
    // itself still casts exactly; converting an out-of-range double is undefined, hence the checks
    // before the cast.
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775808.0) return LLONG_MAX;
    if (d < -9223372036854775808.0) return LLONG_MIN;
    return static_cast<long long>(d);
}
int clampToInt(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}
// The bounds keep the truncated value inside int: -2147483648.9 truncates to INT_MIN, while
// -2147483649.0 and below clamp.
int clampToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 2147483648.0) return INT_MAX;
    if (d <= -2147483649.0) return INT_MIN;
    return static_cast<int>(d);
}

}  // namespace

namespace {
// Whether two members share a key. Each key marks one bit of 256 chosen by its length
// and its first and last bytes; only a key whose bit is already marked is compared in full.
bool hasRepeatedKey(const Value::Members& m) {
    const size_t n = m.size();
    // Records of up to 64 members use a 256-bit filter on the stack; larger ones go to a hash set.
    // Example: "id" gives (2<<4) ^ 'i' ^ ('d'<<2) = 0x1D9, masked to 217, so word 3, bit 25. A
    // marked bit only triggers a full scan of the earlier keys; a clear bit proves the key is new.
    if (n <= 64) {
        uint64_t marked[4] = {};
        for (size_t j = 0; j < n; ++j) {
            const std::string& k = m[j].first;
            unsigned h = static_cast<unsigned>(k.size()) << 4;
            if (!k.empty()) h ^= static_cast<unsigned char>(k[0]) ^ (static_cast<unsigned char>(k.back()) << 2);
            h &= 255u;
            const uint64_t bit = uint64_t{1} << (h & 63u);
            if (marked[h >> 6] & bit) {
                for (size_t i = 0; i < j; ++i)
                    if (m[i].first == k) return true;
            }
            marked[h >> 6] |= bit;
        }
        return false;
    }
    // The string_views point into m, which is not changed during the scan, so they stay valid.
    std::unordered_set<std::string_view> seen;
    seen.reserve(n);
    for (const auto& member : m)
        if (!seen.insert(member.first).second) return true;
    return false;
}
}  // namespace

// Later duplicates win but keep the place of the first occurrence.
bool dedupeMembers(Value::Members& m) {
    // Returns whether anything changed; the filter pass lets records without repeats skip building
    // a map. Example: (a,1),(b,2),(a,3) becomes (a,3),(b,2).
    const size_t n = m.size();
    if (n < 2 || !hasRepeatedKey(m)) return false;
    Value::Members out;
    out.reserve(n);
    // Maps each key to its index in out, so a later duplicate overwrites the value in the first
    // occurrence's slot.
    std::unordered_map<std::string, size_t> where;
    for (auto& member : m) {
        auto [it, inserted] = where.try_emplace(member.first, out.size());
        if (inserted)
            out.push_back(std::move(member));
        else
            out[it->second].second = std::move(member.second);
    }
    m = std::move(out);
    return true;
}

namespace {

// The length of the UTF-8 character at s[i]; 0 when the bytes there are not valid UTF-8.
size_t validUtf8At(std::string_view s, size_t i) {
    char32_t cp;
    return text::utf8At(s, i, cp);
}

void appendJsonString(std::string& out, std::string_view s) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    size_t i = 0;
    while (i < s.size()) {
        // Copy runs of plain characters in one go.
        size_t run = i;
        while (run < s.size()) {
            const auto c = static_cast<unsigned char>(s[run]);
            if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
            ++run;
        }
        out.append(s.data() + i, run - i);
        i = run;
        if (i >= s.size()) break;
        const auto c = static_cast<unsigned char>(s[i]);
        switch (c) {
            case '"': out += "\\\""; ++i; continue;
            case '\\': out += "\\\\"; ++i; continue;
            case '\b': out += "\\b"; ++i; continue;
            case '\f': out += "\\f"; ++i; continue;
            case '\n': out += "\\n"; ++i; continue;
            case '\r': out += "\\r"; ++i; continue;
            case '\t': out += "\\t"; ++i; continue;
            default: break;
        }
        if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
            ++i;
            continue;
        }
        // Only bytes 0x80 and above reach this point; each bad byte is replaced on its own and the
        // scan resumes at the next byte.
        const size_t len = validUtf8At(s, i);
        if (len == 0) {
            // A text built from bad bytes still serialises as valid JSON.
            out += "\\ufffd";
            ++i;
        } else {
            out.append(s.data() + i, len);
            i += len;
        }
    }
    out += '"';
}

void appendInteger(std::string& out, long long v) {
    // LLONG_MIN takes 20 characters, so 24 bytes always suffice.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void appendNewline(std::string& out, int indent) {
    out += '\n';
    out.append(static_cast<size_t>(indent), ' ');
}

// Texts in the platform's container descriptions are quoted unless they are plain words.
bool needsQuotes(std::string_view s) {
    // An empty text is quoted so it shows as "" rather than as nothing.
    if (s.empty()) return true;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        // Only ASCII letters and digits plus _ . $ / : count as plain; any other byte, every
        // non-ASCII byte included, forces quotes.
        if (!(u < 0x80 && std::isalnum(u)) && c != '_' && c != '.' && c != '$' && c != '/' && c != ':') return true;
    }
    return false;
}

// Quoted texts show a line break, a control or an invisible character escaped, as the
// outline and the log do: a dictionary dump stays a dump whatever its texts hold.
void appendDescribedText(std::string& out, std::string_view s) {
    if (!needsQuotes(s)) {
        out += s;
        return;
    }
    out += '"';
    text::appendEscapedForLine(out, s, /*quoted=*/true);
    out += '"';
}

}  // namespace

// ---- construction ----

Value::Value(std::nullptr_t) : type_(Type::Null) {}
Value::Value(bool b) : type_(Type::Bool) { n_.i = b ? 1 : 0; }
Value::Value(int i) : type_(Type::Integer) { n_.i = i; }
Value::Value(long i) : type_(Type::Integer) { n_.i = i; }
Value::Value(long long i) : type_(Type::Integer) { n_.i = i; }
Value::Value(unsigned i) : type_(Type::Integer) { n_.i = i; }
Value::Value(unsigned long i) : Value(static_cast<unsigned long long>(i)) {}
// Example: 2^63 becomes a Real whose double is 2^63 and whose p_ holds its decimal digits, which
// describe() and toJson() print back unchanged.
Value::Value(unsigned long long i) {
    // Beyond the integer range a number is a real that keeps its digits, as the JSON reader does.
    if (i <= static_cast<unsigned long long>(LLONG_MAX)) {
        type_ = Type::Integer;
        n_.i = static_cast<long long>(i);
    } else {
        type_ = Type::Real;
        n_.d = static_cast<double>(i);
        p_ = std::make_shared<std::string>(std::to_string(i));
    }
}
Value::Value(double d) : type_(Type::Real) { n_.d = d; }
// A null pointer leaves the default absent type and an empty p_.
Value::Value(const char* s) {
    if (s) {
        type_ = Type::String;
        p_ = std::make_shared<std::string>(s);
    }
}
Value::Value(std::string s) : type_(Type::String), p_(std::make_shared<std::string>(std::move(s))) {}
Value::Value(std::string_view s) : type_(Type::String), p_(std::make_shared<std::string>(s)) {}

Value Value::array(Elements items) {
    Value v;
    v.type_ = Type::Array;
    v.p_ = std::make_shared<Elements>(std::move(items));
    return v;
}

// Duplicates are folded before storing, so lookups that stop at the first match see the later
// value.
Value Value::object(Members members) {
    dedupeMembers(members);
    Value v;
    v.type_ = Type::Object;
    v.p_ = std::make_shared<Members>(std::move(members));
    return v;
}

Value Value::object(std::initializer_list<std::pair<std::string, Value>> members) {
    return object(Members(members));
}

// ---- lookups ----

namespace {
// Records are looked up key by key, each a scan of the members: the length and the
// first byte settle almost every miss without a call to compare.
bool sameKey(const std::string& a, std::string_view b) {
    // The length and the first byte are checked before memcmp; an empty key skips reading a[0].
    return a.size() == b.size() && (b.empty() || (a[0] == b[0] && std::memcmp(a.data(), b.data(), b.size()) == 0));
}
}  // namespace

const Value& Value::operator[](std::string_view key) const {
    if (type_ != Type::Object) return absentValue();
    for (const auto& m : obj())
        if (sameKey(m.first, key)) return m.second;
    return absentValue();
}

const Value& Value::operator[](size_t index) const {
    // The type is checked before arr(), since p_ of another type points at a different node or at
    // nothing.
    if (type_ != Type::Array || index >= arr().size()) return absentValue();
    return (arr())[index];
}

const Value& Value::operator[](int index) const {
    // A negative index reads as absent instead of being converted to a huge size_t.
    if (index < 0) return absentValue();
    return (*this)[static_cast<size_t>(index)];
}

bool Value::has(std::string_view key) const {
    if (type_ != Type::Object) return false;
    for (const auto& m : obj())
        if (sameKey(m.first, key)) return true;
    return false;
}

size_t Value::size() const {
    if (type_ == Type::Array) return arr().size();
    if (type_ == Type::Object) return obj().size();
    return 0;
}

const Value::Elements& Value::elements() const { return type_ == Type::Array ? arr() : noElements(); }
const Value::Members& Value::members() const { return type_ == Type::Object ? obj() : noMembers(); }
const std::string& Value::rawString() const { return type_ == Type::String ? str() : noString(); }

// ---- building ----

void Value::detach() {
    // Heap storage with one owner is changed in place. Scalars and strings are left as they are;
    // only containers get a private copy, after which store_ is Heap and n_, which for a borrowed
    // value named the arena, is cleared.
    if (!p_ || (store_ == Store::Heap && p_.use_count() == 1)) return;
    // Shared, or part of a read answer: change a copy of its own.
    if (type_ == Type::Array) p_ = std::make_shared<Elements>(arr());
    else if (type_ == Type::Object) p_ = std::make_shared<Members>(obj());
    else return;
    store_ = Store::Heap;
    n_ = Scalar{};
}

void Value::own() {
    // The aliasing constructor makes a pointer that shares the arena's ownership but points at
    // this node, so a copied-out part keeps the whole arena alive; shared_from_this needs the
    // arena itself to be held by a shared_ptr.
    p_ = std::shared_ptr<void>(static_cast<const JsonArena*>(n_.arena)->shared_from_this(), p_.get());
    store_ = Store::Arena;
    n_ = Scalar{};
}

Value& Value::set(std::string_view key, Value v) {
    // Anything that is not an object, an array with elements included, is replaced by an empty
    // object first.
    if (type_ != Type::Object) *this = object();
    detach();
    auto it = std::find_if(obj().begin(), obj().end(), [&](const auto& m) { return m.first == key; });
    // The removal happens after detach(), so taking a key out of a shared object leaves the other
    // copies unchanged.
    if (v.isAbsent()) {
        // Like setValue:nil forKey:, setting nothing removes the key.
        if (it != obj().end()) obj().erase(it);
    } else if (it != obj().end()) {
        it->second = std::move(v);
    } else {
        obj().emplace_back(std::string(key), std::move(v));
    }
    return *this;
}

Value& Value::append(Value v) {
    // As in set(), a non-array value, an object with members included, is replaced by an empty
    // array first.
    if (type_ != Type::Array) *this = array();
    detach();
    // An array never holds nothing; appending an absent value is ignored.
    if (!v.isAbsent()) arr().push_back(std::move(v));
    return *this;
}

void Value::remove(std::string_view key) {
    if (type_ != Type::Object) return;
    detach();
    auto it = std::find_if(obj().begin(), obj().end(), [&](const auto& m) { return m.first == key; });
    if (it != obj().end()) obj().erase(it);
}

// ---- coercions ----

long long Value::longLongValue() const {
    // Strings read only their leading integer: "12.9" gives 12, "abc" gives 0.
    switch (type_) {
        case Type::Bool: return n_.i != 0 ? 1 : 0;
        case Type::Integer: return n_.i;
        case Type::Real: return clampToLongLong(n_.d);
        case Type::String: return leadingInteger(str());
        default: return 0;
    }
}

int Value::intValue() const {
    switch (type_) {
        case Type::Bool: return n_.i != 0 ? 1 : 0;
        case Type::Integer: return clampToInt(n_.i);
        case Type::Real: return clampToInt(n_.d);
        // Strings go through the 64-bit reader and then clamp: "99999999999" gives INT_MAX.
        case Type::String: return clampToInt(leadingInteger(str()));
        default: return 0;
    }
}

double Value::doubleValue() const {
    switch (type_) {
        case Type::Bool: return n_.i != 0 ? 1 : 0;
        case Type::Integer: return static_cast<double>(n_.i);
        case Type::Real: return n_.d;
        case Type::String: return leadingDouble(str());
        default: return 0;
    }
}

float Value::floatValue() const {
    const double d = doubleValue();
    // The range checks come before the cast because converting a finite double outside float's
    // range is undefined; NaN stays NaN.
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

bool Value::boolValue() const {
    switch (type_) {
        case Type::Bool: return n_.i != 0;
        case Type::Integer: return n_.i != 0;
        case Type::Real: return n_.d != 0 && !std::isnan(n_.d);
        case Type::String: {
            // The platform's rule: blanks, one sign, any zeros, then Y/y/T/t or a digit 1-9.
            std::string_view t = str();
            // Example: " -007" skips the blank, the sign and two zeros, reaches '7' and is true;
            // "0.5" stops at '.' and is false; "" and "000" run out and are false.
            size_t i = skipBlanks(t);
            if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
            while (i < t.size() && t[i] == '0') ++i;
            if (i >= t.size()) return false;
            const char c = t[i];
            return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
        }
        default: return false;
    }
}

std::string Value::stringValue() const {
    switch (type_) {
        case Type::String: return str();
        case Type::Bool:
        case Type::Integer:
        // A Bool goes through describe(), so true gives "1".
        case Type::Real: return describe();
        default: return std::string();
    }
}

struct ValueAccess {
    // Lets the file-local JSON writer reach the private digits of an oversized integer.
    static const std::string* digits(const Value& v) { return v.hasDigits() ? &v.str() : nullptr; }
};

// ---- description ----

namespace {
// Lines are indented four blanks a level, as the platform does, up to this much: a
// description grows in step with its value, however deep the nesting.
constexpr int kMostDescribedIndent = 64;

void describeInto(std::string& out, const Value& v, int level) {
    // level grows by four per nesting without limit; only the blanks written are capped, so a line
    // starts with at most 68.
    const int indent = std::min(level, kMostDescribedIndent);
    switch (v.type()) {
        case Value::Type::Array: {
            out += '(';
            bool first = true;
            for (const auto& e : v.elements()) {
                // Elements are separated by commas, while every member below ends in ';', as the
                // platform's description does.
                if (!first) out += ',';
                first = false;
                appendNewline(out, indent + 4);
                describeInto(out, e, level + 4);
            }
            appendNewline(out, indent);
            out += ')';
            break;
        }
        case Value::Type::Object: {
            out += '{';
            for (const auto& m : v.members()) {
                appendNewline(out, indent + 4);
                appendDescribedText(out, m.first);
                out += " = ";
                describeInto(out, m.second, level + 4);
                out += ';';
            }
            appendNewline(out, indent);
            out += '}';
            break;
        }
        case Value::Type::String:
            // Inside a container texts are quoted when they are not plain words.
            appendDescribedText(out, v.rawString());
            break;
        default: out += v.describe(); break;
    }
}
}  // namespace

std::string Value::describe() const {
    switch (type_) {
        case Type::Absent: return "(null)";
        case Type::Null: return "<null>";
        case Type::Bool: return n_.i != 0 ? "1" : "0";
        case Type::Integer: return std::to_string(n_.i);
        // Oversized integers print their stored digits; other reals use the shortest round-trip
        // text.
        case Type::Real: return hasDigits() ? str() : shortestNumberText(n_.d);
        case Type::String: return str();
        case Type::Array:
        case Type::Object: {
            std::string out;
            describeInto(out, *this, 0);
            return out;
        }
    }
    return std::string();
}

// ---- JSON out ----

namespace {
void toJsonInto(std::string& out, const Value& v, bool pretty, int indent) {
    switch (v.type()) {
        case Value::Type::Absent:
        case Value::Type::Null: out += "null"; break;
        case Value::Type::Bool: out += v.rawBool() ? "true" : "false"; break;
        case Value::Type::Integer: appendInteger(out, v.rawInteger()); break;
        case Value::Type::Real: {
            if (const std::string* digits = ValueAccess::digits(v)) {
                out += *digits;  // an integer beyond 64 bits, as it came
                break;
            }
            const double d = v.rawReal();
            // JSON has no NaN or infinity, so those are written as null.
            if (!std::isfinite(d)) {
                out += "null";
                break;
            }
            const std::string t = shortestNumberText(d);
            out += t;
            // Keep a real a real when it is read back.
            if (t.find_first_of(".eE") == std::string::npos) out += ".0";
            break;
        }
        case Value::Type::String: appendJsonString(out, v.rawString()); break;
        case Value::Type::Array: {
            out += '[';
            const auto& items = v.elements();
            for (size_t i = 0; i < items.size(); ++i) {
                if (i) out += ',';
                if (pretty) appendNewline(out, indent + 2);
                toJsonInto(out, items[i], pretty, indent + 2);
            }
            // Empty containers stay "[]" and "{}" even when pretty.
            if (pretty && !items.empty()) appendNewline(out, indent);
            out += ']';
            break;
        }
        case Value::Type::Object: {
            out += '{';
            const auto& members = v.members();
            for (size_t i = 0; i < members.size(); ++i) {
                if (i) out += ',';
                if (pretty) appendNewline(out, indent + 2);
                appendJsonString(out, members[i].first);
                out += pretty ? " : " : ":";
                toJsonInto(out, members[i].second, pretty, indent + 2);
            }
            if (pretty && !members.empty()) appendNewline(out, indent);
            out += '}';
            break;
        }
    }
}
}  // namespace

std::string Value::toJson(bool pretty) const {
    std::string out;
    toJsonInto(out, *this, pretty, 0);
    return out;
}

bool Value::operator==(const Value& other) const {
    const bool numeric = (type_ == Type::Integer || type_ == Type::Real);
    const bool otherNumeric = (other.type_ == Type::Integer || other.type_ == Type::Real);
    // Example: Integer 12 and Real 12.0 are equal; 12.5, infinity, NaN and any real at or beyond
    // 2^63, oversized integers included, never equal an integer. Bool is not numeric here, so true
    // != 1.
    if (numeric && otherNumeric && type_ != other.type_) {
        // 12 and 12.0 are the same number.
        const long long i = type_ == Type::Integer ? n_.i : other.n_.i;
        const double d = type_ == Type::Real ? n_.d : other.n_.d;
        if (!std::isfinite(d) || d != std::trunc(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
            return false;
        return static_cast<long long>(d) == i;
    }
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::Absent:
        case Type::Null: return true;
        case Type::Bool: return n_.i == other.n_.i;
        case Type::Integer: return n_.i == other.n_.i;
        case Type::Real:
            // Two oversized integers compare by their digits; otherwise by double, so NaN never
            // equals itself.
            if (hasDigits() && other.hasDigits()) return str() == other.str();
            return n_.d == other.n_.d;
        // The same node pointer settles equality without comparing contents.
        case Type::String: return p_ == other.p_ || str() == other.str();
        case Type::Array: return p_ == other.p_ || arr() == other.arr();
        case Type::Object: {
            if (p_ == other.p_) return true;
            if (obj().size() != other.obj().size()) return false;
            // Members compare as a dictionary: order does not matter.
            for (size_t k = 0; k < obj().size(); ++k) {
                const auto& m = obj()[k];
                const auto& om = other.obj()[k];
                if (m.first == om.first) {
                    if (m.second != om.second) return false;
                } else {
                    if (!other.has(m.first) || other[m.first] != m.second) return false;
                }
            }
            return true;
        }
    }
    return false;
}

// ---- leading numbers ----

long long leadingInteger(std::string_view t) {
    // Example: "-9223372036854775808" fits exactly; "9223372036854775808" accumulates to LLONG_MIN
    // and is returned as LLONG_MAX.
    size_t i = skipBlanks(t);
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    // Accumulate as a negative number so LLONG_MIN fits; saturate on overflow.
    long long v = 0;
    bool overflow = false;
    for (; i < t.size() && isDigit(t[i]); ++i) {
        const int digit = t[i] - '0';
        if (!overflow) {
            // v * 10 - digit would fall below LLONG_MIN exactly when v is smaller than (LLONG_MIN
            // + digit) / 10, the division truncating toward zero; after overflow the remaining
            // digits are consumed but ignored.
            if (v < (LLONG_MIN + digit) / 10) {
                overflow = true;
            } else {
                v = v * 10 - digit;
            }
        }
    }
    if (overflow) return negative ? LLONG_MIN : LLONG_MAX;
    if (negative) return v;
    return v == LLONG_MIN ? LLONG_MAX : -v;
}

// Advances i past the exponent only when at least one digit follows the e and its optional sign;
// "12e" or "12e+" leave i at the 'e' and give 0. Digits stop accumulating once the exponent
// reaches 100000, so a long run of digits cannot overflow.
long long scanExponent(std::string_view t, size_t& i) {
    long long exponent = 0;
    if (i >= t.size() || (t[i] != 'e' && t[i] != 'E')) return 0;
    size_t j = i + 1;
    bool negative = false;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) {
        negative = t[j] == '-';
        ++j;
    }
    if (j >= t.size() || !isDigit(t[j])) return 0;
    for (; j < t.size() && isDigit(t[j]); ++j)
        if (exponent < 100000) exponent = exponent * 10 + (t[j] - '0');
    i = j;
    return negative ? -exponent : exponent;
}

double leadingDouble(std::string_view t) {
    size_t i = skipBlanks(t);
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    const size_t start = i;
    size_t intDigits = 0, firstNonZero = std::string_view::npos;
    while (i < t.size() && isDigit(t[i])) {
        if (t[i] != '0' && firstNonZero == std::string_view::npos) firstNonZero = i;
        ++i;
        ++intDigits;
    }
    size_t fracDigits = 0;
    size_t fracLeadingZeros = 0;
    bool fracNonZero = false;
    if (i < t.size() && t[i] == '.') {
        size_t j = i + 1;
        while (j < t.size() && isDigit(t[j])) {
            if (t[j] != '0') fracNonZero = true;
            if (!fracNonZero) ++fracLeadingZeros;
            ++j;
            ++fracDigits;
        }
        // A lone "." with no digits on either side is not consumed.
        if (intDigits + fracDigits > 0) i = j;
    }
    // Text with no digits at all, such as "abc" or "-.", gives 0.
    if (intDigits + fracDigits == 0) return 0;
    const long long exponent = scanExponent(t, i);
    double d = 0;
    // Up to 15 digits are exact in a double, and so are the powers of ten up to 10^22: one
    // multiplication or division of the two is correctly rounded, the same double as
    // from_chars gives, at a fraction of its cost. Texts read from answers are mostly such.
    const long long scale = exponent - static_cast<long long>(fracDigits);
    // Example: "12.5e1" has 3 digits and scale 1 - 1 = 0, so digits is 125 and the result is 125.
    // The loop's range includes the '.', which is skipped.
    if (intDigits + fracDigits <= 15 && scale >= -22 && scale <= 22) {
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        long long digits = 0;
        for (size_t j = start; j < start + intDigits + (fracDigits > 0 ? fracDigits + 1 : 0); ++j)
            if (t[j] != '.') digits = digits * 10 + (t[j] - '0');
        const auto m = static_cast<double>(digits);
        d = scale < 0 ? m / kPowers[-scale] : m * kPowers[scale];
        return negative ? -d : d;
    }
    // from_chars reads from after the sign up to i; the sign is applied at the end.
    auto r = std::from_chars(t.data() + start, t.data() + i, d, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Too big reads as infinity, too small as zero.
        long long magnitude;
        // magnitude is the decimal exponent of the first non-zero digit: "1e400" gives 0 + 400, so
        // infinity; "0.001e-400" gives -3 - 400, so zero.
        if (firstNonZero != std::string_view::npos)
            magnitude = static_cast<long long>(start + intDigits - firstNonZero) - 1 + exponent;
        else if (fracNonZero)
            magnitude = -static_cast<long long>(fracLeadingZeros) - 1 + exponent;
        else
            magnitude = 0;
        d = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (r.ec != std::errc()) {
        // Any other parse error reads as 0.
        d = 0;
    }
    return negative ? -d : d;
}

std::string shortestNumberText(double d) {
    // The shortest digits that read back the same, laid out as %g lays out 17 digits:
    // plain notation for exponents -4..16, so amounts like 100000 never print as 1e+05.
    char buf[400];
    // to_chars without a precision gives the shortest digits that read back as the same double.
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    if (r.ec != std::errc()) return std::string();
    const char* e = std::find(buf, r.ptr, 'e');
    if (e == r.ptr) return std::string(buf, r.ptr);  // inf, nan
    int exponent = 0;
    // A '+' is skipped so from_chars can read the exponent; a '-' is read as part of the number.
    std::from_chars(e + 1 + (e[1] == '+'), r.ptr, exponent);
    // Example: 100000 is "1e+05", exponent 5, so it is rewritten as "100000"; 1e17 stays "1e+17"
    // and 0.00001 stays "1e-05".
    if (exponent < -4 || exponent >= 17) return std::string(buf, r.ptr);
    r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
    if (r.ec != std::errc()) return std::string();
    return std::string(buf, r.ptr);
}
