/*
 * Percent-encodes and decodes URL text and pulls parts out of a URL by position only, without
 * validating it. escapeWhole escapes a whole address but keeps its structural characters and any
 * escapes already made. encodeUnreserved escapes everything except the unreserved characters and
 * backs query values, path segments and form bodies; decode reverses it. scheme, host, path and
 * query all start from afterScheme and authorityEnd.
 */
#include "Url.h"

#include <array>
#include <cctype>

namespace Url {
namespace {

const char kHex[] = "0123456789ABCDEF";

constexpr bool isAlnum(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
constexpr bool isUnreserved(unsigned char c) { return isAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
// hexValue trusts its caller to have checked the character with isHexDigit; anything other than a
// digit or a-f is treated as A to F.
bool isHexDigit(unsigned char c) { return std::isxdigit(c) != 0; }
int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// What may stand unescaped in a whole URL: the unreserved characters plus the
// general and sub delimiters that give a URL its structure.
constexpr std::array<bool, 256> kAllowedInWhole = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = isUnreserved(static_cast<unsigned char>(c));
    for (unsigned char c : std::string_view(":/?#[]@!$&'()*+,;=")) t[c] = true;
    return t;
}();
bool allowedInWhole(unsigned char c) { return kAllowedInWhole[c]; }

void appendEscaped(std::string& out, unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0f];
}

// Three bytes per input byte is the largest possible output. For example "a b/c" becomes
// "a%20b%2Fc".
std::string encodeUnreserved(std::string_view value) {
    std::string out;
    out.reserve(value.size() * 3);
    for (unsigned char c : value) {
        if (isUnreserved(c)) out += static_cast<char>(c);
        else appendEscaped(out, c);
    }
    return out;
}

// End of the authority: the first "/", "?" or "#" after "//".
size_t authorityEnd(std::string_view url, size_t from) {
    size_t end = url.find_first_of("/?#", from);
    return end == std::string_view::npos ? url.size() : end;
}

// Index just past "scheme:" when the URL starts with a scheme, else 0.
size_t afterScheme(std::string_view url) {
    // A scheme is a letter, then letters, digits, '+', '-' or '.', up to ':'. "abc/def:x" returns
    // 0 because '/' ends the check.
    if (url.empty() || !std::isalpha(static_cast<unsigned char>(url[0]))) return 0;
    for (size_t i = 1; i < url.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        if (c == ':') return i + 1;
        if (!(isAlnum(c) || c == '+' || c == '-' || c == '.')) return 0;
    }
    return 0;
}

// [begin, end) of the path.
std::pair<size_t, size_t> pathRange(std::string_view url) {
    size_t pos = afterScheme(url);
    // Without "//" the path begins right after the scheme, so "mailto:x@y" has the path "x@y".
    if (url.substr(pos, 2) == "//") pos = authorityEnd(url, pos + 2);
    size_t end = url.find_first_of("?#", pos);
    if (end == std::string_view::npos) end = url.size();
    return {pos, end};
}

}  // namespace

std::string escapeWhole(std::string_view url) {
    std::string out;
    out.reserve(url.size() + url.size() / 2);
    const size_t n = url.size();
    size_t i = 0;
    while (i < n) {
        // The allowed characters up to the next one to look at, copied at once.
        // (Four at a time while all four are: a whole address mostly is. The four are
        // and-ed as numbers, without a branch for each.)
        size_t run = i;
        const auto* bytes = reinterpret_cast<const unsigned char*>(url.data());
        // The & works on numbers, not on bools with &&, so the four lookups need no branch to
        // combine them.
        while (run + 4 <= n && (unsigned{kAllowedInWhole[bytes[run]]} & unsigned{kAllowedInWhole[bytes[run + 1]]} &
                                unsigned{kAllowedInWhole[bytes[run + 2]]} & unsigned{kAllowedInWhole[bytes[run + 3]]}))
            run += 4;
        while (run < n && allowedInWhole(bytes[run])) ++run;
        out.append(url.data() + i, run - i);
        if (run == n) break;
        const unsigned char c = static_cast<unsigned char>(url[run]);
        if (c == '%') {
            // An escape already made stays as it is, so escaping twice changes nothing.
            if (run + 2 < n && isHexDigit(url[run + 1]) && isHexDigit(url[run + 2])) out += '%';
            else out += "%25";
        } else {
            // Each byte is escaped on its own, so é (C3 A9) becomes "%C3%A9".
            appendEscaped(out, c);
        }
        i = run + 1;
    }
    return out;
}

std::string encodeQueryValue(std::string_view value) { return encodeUnreserved(value); }

// '/' is not unreserved, so a slash inside a segment becomes %2F.
std::string encodePathSegment(std::string_view value) { return encodeUnreserved(value); }

// Spaces become %20, not '+'. An empty list gives "".
std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += encodeUnreserved(name);
        out += '=';
        out += encodeUnreserved(value);
    }
    return out;
}

// The decoded bytes are not checked to be UTF-8. A '%' without two hex digits after it, such as
// "%zz", stays as it is.
std::string decode(std::string_view text, bool plusAsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size() && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2])) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else if (c == '+' && plusAsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string scheme(std::string_view url) {
    size_t end = afterScheme(url);
    if (end == 0) return {};
    std::string out(url.substr(0, end - 1));
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string host(std::string_view url) {
    size_t pos = afterScheme(url);
    if (url.substr(pos, 2) != "//") return {};
    pos += 2;
    std::string_view authority = url.substr(pos, authorityEnd(url, pos) - pos);
    size_t at = authority.rfind('@');
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        return std::string(close == std::string_view::npos ? authority.substr(1) : authority.substr(1, close - 1));
    }
    size_t colon = authority.find(':');
    return std::string(authority.substr(0, colon));
}

std::string path(std::string_view url) {
    auto [begin, end] = pathRange(url);
    return std::string(url.substr(begin, end - begin));
}

std::string query(std::string_view url) {
    size_t q = url.find('?');
    size_t hash = url.find('#');
    // Only a '?' before any '#' starts a query. "a#b?c" has none.
    if (q == std::string_view::npos || (hash != std::string_view::npos && hash < q)) return {};
    size_t end = hash == std::string_view::npos ? url.size() : hash;
    return std::string(url.substr(q + 1, end - q - 1));
}

std::vector<std::pair<std::string, std::string>> parseQuery(std::string_view query, bool plusAsSpace) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t pos = 0;
    // The loop runs while pos <= size, so the last item, which has no '&' after it, is read too.
    // Empty items are skipped, so "a=1&&b" gives two pairs. Each item is split at its first '=',
    // so "a=b=c" gives "a" and "b=c". Items are decoded only after the split, so "%26" in a value
    // does not split it.
    while (pos <= query.size()) {
        size_t amp = query.find('&', pos);
        if (amp == std::string_view::npos) amp = query.size();
        std::string_view item = query.substr(pos, amp - pos);
        if (!item.empty()) {
            size_t eq = item.find('=');
            if (eq == std::string_view::npos) out.emplace_back(decode(item, plusAsSpace), std::string());
            else out.emplace_back(decode(item.substr(0, eq), plusAsSpace), decode(item.substr(eq + 1), plusAsSpace));
        }
        pos = amp + 1;
    }
    return out;
}

}  // namespace Url
