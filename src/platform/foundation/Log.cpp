#include "Log.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <mutex>
#include <vector>

#include "Text.h"

namespace Log {
namespace {

const char kRedacted[] = "<redacted>";
// One line holds at most this many bytes; the rest is cut off behind a marker
// that says how long the line was (a whole answer dumped into one line must not
// flood the log).
constexpr size_t kMaxLineBytes = 64 * 1024;

// The sink, the secrets and the quiet flag, read and written from any thread
// under the lock; never destroyed (statics log at exit). The environment's
// reset puts them back through clearSecrets, setSink and setQuiet.
struct LogState {
    std::mutex mutex;
    std::vector<std::string> secrets;  // longest first
    std::function<void(const std::string&)> sink;
    bool quiet = false;
};

LogState& state() {
    static LogState* const s = new LogState();
    return *s;
}

// Name characters (letters, digits, '_') by their code in a 64-letter alphabet, 0
// for any other byte: 'a'..'z' and 'A'..'Z' are 1..26 (so case does not count),
// '_' 27, '0'..'9' 28..37.
constexpr std::array<unsigned char, 256> kLetter = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 'a'; c <= 'z'; ++c) t[c] = t[c - 'a' + 'A'] = static_cast<unsigned char>(c - 'a' + 1);
    t['_'] = 27;
    for (int c = '0'; c <= '9'; ++c) t[c] = static_cast<unsigned char>(c - '0' + 28);
    return t;
}();

bool isNameChar(char c) { return kLetter[static_cast<unsigned char>(c)] != 0; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Field names whose values are secrets: a name holding one of these, in any case.
// Passwords of every kind, session tokens, identity and card numbers, SMS codes;
// kept in order of their first letter.
constexpr std::string_view kSensitiveParts[] = {
    "acc_no",  "bankcard", "cardno",   "card_no", "cardnum",  "cardid", "codereg",  "codereq",     "checkcode",
    "idcard",  "idno",     "id_no",    "identity", "pwd",     "password", "passwd", "smscode",     "sms_code",
    "token",   "verifycode", "verify_code"};
constexpr size_t kPartCount = std::size(kSensitiveParts);

// For a name's letter, the letters that follow it at the start of a part: one bit
// each. A name is looked at closer only where two of its letters start a part.
constexpr std::array<uint64_t, 38> kPartStarts = [] {
    std::array<uint64_t, 38> t{};
    for (std::string_view p : kSensitiveParts) t[kLetter[(unsigned char)p[0]]] |= uint64_t{1} << kLetter[(unsigned char)p[1]];
    return t;
}();

// For a part's second letter, the letters that follow it in a part: one bit each
// (a sieve before the closer look).
constexpr std::array<uint64_t, 38> kPartThirds = [] {
    std::array<uint64_t, 38> t{};
    for (std::string_view p : kSensitiveParts) t[kLetter[(unsigned char)p[1]]] |= uint64_t{1} << kLetter[(unsigned char)p[2]];
    return t;
}();

// The parts that start with a letter: [first, last) of kSensitiveParts.
constexpr std::array<std::pair<unsigned char, unsigned char>, 38> kPartsOf = [] {
    std::array<std::pair<unsigned char, unsigned char>, 38> t{};
    for (size_t i = kPartCount; i-- > 0;) {
        auto& range = t[kLetter[(unsigned char)kSensitiveParts[i][0]]];
        if (range.second == 0) range.second = static_cast<unsigned char>(i + 1);
        range.first = static_cast<unsigned char>(i);
    }
    return t;
}();

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t j = 0; j < a.size(); ++j)
        if (kLetter[(unsigned char)a[j]] != kLetter[(unsigned char)b[j]]) return false;
    return true;
}

// Whether a part starts at text[at]: its first two letters, a and b, are there.
bool partAt(std::string_view text, size_t at, unsigned char a, unsigned char b) {
    for (size_t part = kPartsOf[a].first; part < kPartsOf[a].second; ++part) {
        const std::string_view p = kSensitiveParts[part];
        if (kLetter[(unsigned char)p[1]] == b && p.size() <= text.size() - at &&
            sameLetters(text.substr(at + 2, p.size() - 2), p.substr(2)))
            return true;
    }
    return false;
}

// Values that say "nothing here" tell more than they hide.
bool isNothing(std::string_view v) { return v == "(null)" || v == "<null>" || v == "null" || v == "nil"; }

// One pass per secret, so a long line with many occurrences stays linear.
std::string replaceSecrets(std::string text, const std::vector<std::string>& secrets) {
    for (const auto& secret : secrets) {
        size_t pos = text.find(secret);
        if (pos == std::string::npos) continue;
        std::string out;
        out.reserve(text.size());
        size_t from = 0;
        for (; pos != std::string::npos; pos = text.find(secret, from)) {
            out.append(text, from, pos - from);
            out += kRedacted;
            from = pos + secret.size();
        }
        out.append(text, from, std::string::npos);
        text = std::move(out);
    }
    return text;
}

// Cuts an over-long line at a character boundary and says so at its end.
void capLine(std::string& line) {
    if (line.size() <= kMaxLineBytes) return;
    const size_t total = line.size();
    size_t cut = kMaxLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    line.resize(cut);
    line += " [... cut: the line has " + std::to_string(total) + " bytes]";
}

// Finds "name=value" (query), "name = value;" and name = "value"; (dictionary
// dumps), "name":"value" / "name": 12 (JSON) and "name: value" for sensitive
// names, and replaces the value alone. The line is copied as it is up to each
// value replaced; a line without one is copied once, whole.
std::string redactFields(std::string_view in) {
    std::string out;
    size_t copied = 0;  // in[0, copied) is in out
    const auto replace = [&](size_t begin, size_t end) {
        if (copied == 0) out.reserve(in.size() + 16);
        out.append(in.substr(copied, begin - copied));
        out += kRedacted;
        copied = end;
    };
    const size_t n = in.size();
    size_t from = 0;
    while (from < n) {
        // The next name holding a secret's name (most lines have none): one table
        // look-up a byte, and a closer look where two letters start a secret's name.
        const auto* bytes = reinterpret_cast<const unsigned char*>(in.data());
        size_t at = from;
        uint64_t seconds = 0;  // the letters that would start a part after the previous one
        for (; at < n; ++at) {
            const unsigned char c = kLetter[bytes[at]];
            if ((seconds >> c & 1) && at + 1 < n && (kPartThirds[c] >> kLetter[bytes[at + 1]] & 1) &&
                partAt(in, at - 1, kLetter[bytes[at - 1]], c))
                break;
            seconds = kPartStarts[c];
        }
        if (at >= n) break;
        // The whole name around it.
        size_t i = at - 1;
        while (i > 0 && isNameChar(in[i - 1])) --i;
        size_t j = at + 1;
        while (j < n && isNameChar(in[j])) ++j;
        from = j;
        // The push device token is an address, not a secret.
        const std::string_view name = in.substr(i, j - i);
        if (sameLetters(name, "devicetoken") || sameLetters(name, "device_token")) continue;
        size_t k = j;
        const bool quotedName = i > 0 && in[i - 1] == '"' && k < n && in[k] == '"';
        if (quotedName) ++k;
        size_t s = k;
        while (s < n && isBlank(in[s])) ++s;
        if (s >= n || (in[s] != '=' && in[s] != ':')) continue;
        const char sep = in[s];
        size_t v = s + 1;
        while (v < n && isBlank(in[v])) ++v;
        const bool spaced = s != k || v != s + 1;
        const bool container = v < n && (in[v] == '{' || in[v] == '[' ||
                                         (in[v] == '(' && (v + 1 == n || in[v + 1] == '\n' || in[v + 1] == ')')));
        if (v >= n || container) {
            // A nested dump or list: its own fields are looked at one by one.
            continue;
        }
        if (in[v] == '"') {
            size_t e = v + 1;
            while (e < n && in[e] != '"') e += in[e] == '\\' ? 2 : 1;
            replace(v + 1, std::min(e, n));  // the closing quote stays
            from = std::min(e + 1, n);
            continue;
        }
        const char* stops;
        if (quotedName) stops = ",;}] \t\r\n";
        else if (sep == '=' && !spaced) stops = "& \t\r\n\"";
        else stops = ";\r\n";
        size_t e = v;
        while (e < n && !std::strchr(stops, in[e])) ++e;
        // Blanks before a dump's ";" belong to the layout, not the value.
        size_t valueEnd = e;
        while (valueEnd > v && isBlank(in[valueEnd - 1])) --valueEnd;
        std::string_view value = in.substr(v, valueEnd - v);
        if (value.empty() || isNothing(value)) continue;
        replace(v, valueEnd);
        from = valueEnd;
    }
    if (copied == 0) return std::string(in);
    out.append(in.substr(copied));
    return out;
}

}  // namespace

std::string redact(std::string_view text) {
    // The registered secrets are looked for where they are kept; a line holding
    // none (most lines) is not copied for them.
    std::vector<std::string> secrets;
    {
        auto& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        for (const auto& secret : s.secrets)
            if (text.find(secret) != std::string_view::npos) {
                secrets = s.secrets;
                break;
            }
    }
    if (secrets.empty()) return redactFields(text);
    return redactFields(replaceSecrets(std::string(text), secrets));
}

void line(std::string_view text) {
    std::function<void(const std::string&)> sink;
    bool quiet;
    {
        auto& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        sink = s.sink;
        quiet = s.quiet;
    }
    if (!sink && quiet) return;
    // Redacted whole before the cut, so that the cut never leaves half a secret;
    // escaped, so that a text from the service (a dictionary dump too) stays on
    // this one line and shows what it holds.
    std::string out = text::escapedForLine(redact(text));
    capLine(out);
    if (sink) {
        sink(out);
        return;
    }
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
}

void addSecret(const std::string& value) {
    // Short values would blank out ordinary text ("0", "1", "abc").
    if (value.size() < 4) return;
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (std::find(s.secrets.begin(), s.secrets.end(), value) != s.secrets.end()) return;
    s.secrets.push_back(value);
    std::stable_sort(s.secrets.begin(), s.secrets.end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

void clearSecrets() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.secrets.clear();
}

void setSink(std::function<void(const std::string&)> sink) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sink = std::move(sink);
}

void setQuiet(bool quiet) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.quiet = quiet;
}

}  // namespace Log
