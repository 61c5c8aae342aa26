#include "Log.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdio>
#include <mutex>
#include <vector>

#include "host/Environment.h"
#include "host/EnvironmentState.h"

namespace Log {
namespace {

const char kRedacted[] = "<redacted>";
// One line holds at most this many bytes; the rest is cut off behind a marker
// that says how long the line was (a whole answer dumped into one line must not
// flood the log).
constexpr size_t kMaxLineBytes = 64 * 1024;

LogState& state() { return Environment::shared().logState(); }

bool isNameChar(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Field names whose values are secrets: passwords of every kind, session tokens,
// identity and card numbers, SMS codes. The push device token is an address, not a secret.
bool isSensitiveName(std::string_view name) {
    std::string lower(name);
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "devicetoken" || lower == "device_token") return false;
    static const char* const parts[] = {"pwd",     "password", "passwd",   "token",  "idcard", "idno",  "cardno",
                                        "card_no", "bankcard", "cardnum",  "acc_no", "id_no",  "identity",
                                        "cardid",  "codereg",  "codereq", "smscode", "sms_code", "verifycode",
                                        "verify_code", "checkcode"};
    for (const char* p : parts)
        if (lower.find(p) != std::string::npos) return true;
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
// names, and replaces the value alone.
std::string redactFields(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    const size_t n = in.size();
    size_t i = 0;
    while (i < n) {
        if (!isNameChar(in[i]) || (i > 0 && isNameChar(in[i - 1]))) {
            out += in[i++];
            continue;
        }
        size_t j = i;
        while (j < n && isNameChar(in[j])) ++j;
        out.append(in.substr(i, j - i));
        if (!isSensitiveName(in.substr(i, j - i))) {
            i = j;
            continue;
        }
        size_t k = j;
        const bool quotedName = i > 0 && in[i - 1] == '"' && k < n && in[k] == '"';
        if (quotedName) ++k;
        size_t s = k;
        while (s < n && isBlank(in[s])) ++s;
        if (s >= n || (in[s] != '=' && in[s] != ':')) {
            i = j;
            continue;
        }
        const char sep = in[s];
        size_t v = s + 1;
        while (v < n && isBlank(in[v])) ++v;
        const bool spaced = s != k || v != s + 1;
        const bool container = v < n && (in[v] == '{' || in[v] == '[' ||
                                         (in[v] == '(' && (v + 1 == n || in[v + 1] == '\n' || in[v + 1] == ')')));
        if (v >= n || container) {
            // A nested dump or list: its own fields are looked at one by one.
            i = j;
            continue;
        }
        if (in[v] == '"') {
            size_t e = v + 1;
            while (e < n && in[e] != '"') e += in[e] == '\\' ? 2 : 1;
            out.append(in.substr(j, v + 1 - j));
            out += kRedacted;
            if (e < n) out += '"';
            i = std::min(e + 1, n);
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
        if (value.empty() || isNothing(value)) {
            i = j;
            continue;
        }
        out.append(in.substr(j, v - j));
        out += kRedacted;
        i = valueEnd;
    }
    return out;
}

}  // namespace

std::string redact(std::string_view text) {
    std::vector<std::string> secrets;
    {
        auto& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        secrets = s.secrets;
    }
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
    // Redacted whole before the cut, so that the cut never leaves half a secret.
    std::string out = redact(text);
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
