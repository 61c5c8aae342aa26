/*
 * Maps UTF-16 unit positions onto UTF-8 bytes and escapes outside text for one line of output.
 * Positions are found by walking from the start of the text. utf8At decodes one character at a
 * time; decode reads a byte it rejects as U+FFFD and moves on by one byte. byteOffset turns a unit
 * index into a byte index that is clamped and never inside a character, and every cut goes through
 * it. Search, split, join and replace compare bytes only. appendEscapedForLine copies plain ASCII
 * runs unchanged and escapes the rest; escapedForLine, quoted and word are built on it.
 */
#include "Text.h"

#include <algorithm>
#include <utility>

namespace text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Reads one character at s[i]. Bytes that are not valid UTF-8 read as U+FFFD, one byte each.
char32_t decode(std::string_view s, size_t i, size_t& len) {
    // Skipping only the first byte when the sequence is rejected means the next byte is tried on
    // its own. In "\xC3A", 0xC3 fails because 'A' is not a continuation byte, so the result is
    // U+FFFD and then a normal 'A'.
    char32_t cp = 0;
    len = text::utf8At(s, i, cp);
    if (len == 0) {
        len = 1;
        return kReplacement;
    }
    return cp;
}

// Byte offset of a UTF-16 position. A position past the end is the end; a position
// inside a surrogate pair is the start of that character, so a cut never splits one.
size_t byteOffset(std::string_view s, size_t unit) {
    // Example: s = "a😀b" (1 + 4 + 1 bytes). For unit 2, 'a' makes units 1 and i 1, then the emoji
    // needs 2 and 1 + 2 > 2, so the result is 1, the emoji's start. For unit 3 the loop reaches
    // 'b' with units 3 and i 5, and 3 + 1 > 3 gives 5.
    size_t units = 0, i = 0;
    while (i < s.size()) {
        size_t len;
        const char32_t cp = decode(s, i, len);
        const size_t u = cp >= 0x10000 ? 2 : 1;
        if (units + u > unit) return i;
        units += u;
        i += len;
    }
    return s.size();
}

bool isBlankOrNewline(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0x85 || c == 0xA0 ||
           c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Without this, a large len such as npos - 1 added to from would wrap to a small number and cut
// near the start. Clamped to npos, it reads as past the end.
size_t saturatingAdd(size_t a, size_t b) { return b > std::string::npos - a ? std::string::npos : a + b; }

}  // namespace

// A four-byte sequence counts as 2 units and anything else as 1. For example "é😀" is 2 + 4 bytes
// and 1 + 2 = 3 units.
size_t length(std::string_view s) {
    size_t units = 0, i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {  // the common case, without decoding
            ++units;
            ++i;
            continue;
        }
        size_t len;
        const char32_t cp = decode(s, i, len);
        units += cp >= 0x10000 ? 2 : 1;
        i += len;
    }
    return units;
}

// Both ends round down to a character start, so a range that falls inside a pair may grow. For
// "😀", substring(s, 1, 1) has begin byteOffset(1) = 0 and end byteOffset(2) = 4, which is the
// whole emoji. end <= begin when len is 0 or from is past the end.
std::string substring(std::string_view s, size_t from, size_t len) {
    const size_t begin = byteOffset(s, from);
    const size_t end = len == std::string::npos ? s.size() : byteOffset(s, saturatingAdd(from, len));
    if (end <= begin) return std::string();
    return std::string(s.substr(begin, end - begin));
}

std::string substringFrom(std::string_view s, size_t from) { return std::string(s.substr(byteOffset(s, from))); }

std::string substringTo(std::string_view s, size_t to) { return std::string(s.substr(0, byteOffset(s, to))); }

// total - n can fall inside a pair, and byteOffset then moves back to its start. For "😀" with n =
// 1 the result is the whole emoji, one unit more than asked.
std::string lastChars(std::string_view s, size_t n) {
    const size_t total = length(s);
    if (n >= total) return std::string(s);
    return substringFrom(s, total - n);
}

std::string replaceRange(std::string_view s, size_t from, size_t len, std::string_view with) {
    const size_t begin = byteOffset(s, from);
    // byteOffset never decreases as its unit grows, so end is at least begin. With len 0, `with`
    // is inserted at begin and nothing is removed.
    const size_t end = std::max(begin, byteOffset(s, saturatingAdd(from, len)));
    std::string out;
    out.reserve(s.size() + with.size());
    out.append(s.substr(0, begin));
    out.append(with);
    out.append(s.substr(end));
    return out;
}

// A byte that is not UTF-8 reads as U+FFFD, which is not a blank, so it stays in the result. end
// holds the byte just past the last character that is not blank.
std::string trim(std::string_view s) {
    size_t begin = 0;
    while (begin < s.size()) {
        size_t len;
        if (!isBlankOrNewline(decode(s, begin, len))) break;
        begin += len;
    }
    // Walk forward to find where the trailing blanks start (UTF-8 is not read backwards safely).
    size_t end = begin, i = begin;
    while (i < s.size()) {
        size_t len;
        const char32_t cp = decode(s, i, len);
        i += len;
        if (!isBlankOrNewline(cp)) end = i;
    }
    return std::string(s.substr(begin, end - begin));
}

// The search starts after each match and nothing overlaps. Neighbouring or trailing separators
// give empty parts: "a,,b" gives "a", "", "b", "a," gives "a", "", and "" gives one empty part.
std::vector<std::string> split(std::string_view s, std::string_view sep) {
    std::vector<std::string> parts;
    if (sep.empty()) {
        parts.emplace_back(s);
        return parts;
    }
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(s.substr(start));
            return parts;
        }
        parts.emplace_back(s.substr(start, at - start));
        start = at + sep.size();
    }
}

// join with the same separator rebuilds the text that split took apart.
std::string join(const std::vector<std::string>& parts, std::string_view sep) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.append(sep);
        out.append(parts[i]);
    }
    return out;
}

// Matches are found left to right and the replacement is not searched again. With from "aa" and to
// "b", "aaa" becomes "ba".
std::string replaceAll(std::string_view s, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(s);
    std::string out;
    out.reserve(s.size());
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(from, start);
        if (at == std::string_view::npos) break;
        out.append(s.substr(start, at - start));
        out.append(to);
        start = at + from.size();
    }
    out.append(s.substr(start));
    return out;
}

bool contains(std::string_view s, std::string_view part) { return !part.empty() && s.find(part) != std::string_view::npos; }

bool startsWith(std::string_view s, std::string_view prefix) {
    return !prefix.empty() && s.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return !suffix.empty() && s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// There are never more UTF-16 units than UTF-8 bytes, so the reserve is enough. For U+1F600, v is
// 0xF600, so the high half is 0xD800 + 0x3D = 0xD83D and the low half is 0xDC00 + 0x200 = 0xDE00.
std::u16string toUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        size_t len;
        const char32_t cp = decode(s, i, len);
        i += len;
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string fromUtf16(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t u = s[i];
        // Only a high half directly followed by a low half forms a pair. The combined value is
        // always in 0x10000 to 0x10FFFF.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, kReplacement);  // a lone half of a pair
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

// s[i] is read before any check, so the caller must keep i < s.size(). Lead bytes 0x80 to 0xC1 and
// 0xF5 to 0xFF are rejected at once. Example: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
size_t utf8At(std::string_view s, size_t i, char32_t& cp) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    size_t n;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong three- and four-byte forms, values past U+10FFFF and the surrogate range are
    // rejected here, after the value has been built.
    if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// The value is not checked. The number of bytes comes from its size alone: below 0x80, 0x800,
// 0x10000, or otherwise four.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

namespace {

// Format characters (general category Cf) and the line and paragraph separators:
// invisible, or moving text about, or breaking a line.
bool invisibleFormat(char32_t cp) {
    static const std::pair<char32_t, char32_t> ranges[] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
        {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
        {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
        {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F},
    };
    for (const auto& [low, high] : ranges)
        if (cp >= low && cp <= high) return true;
    return false;
}

// Zero-padded lowercase digits, most significant first. For example 0x1b with 2 digits gives "1b".
void appendHex(std::string& out, char32_t value, int digits) {
    static const char hex[] = "0123456789abcdef";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out.push_back(hex[(value >> shift) & 15]);
}

}  // namespace

void appendEscapedForLine(std::string& out, std::string_view s, bool quoted) {
    size_t i = 0;
    while (i < s.size()) {
        // Runs of plain printable ASCII in one go.
        size_t run = i;
        while (run < s.size()) {
            const auto c = static_cast<unsigned char>(s[run]);
            // Every byte from 0x7f up ends the run, so multibyte characters, DEL and bad bytes all
            // go through utf8At below.
            if (c < 0x20 || c >= 0x7f || (quoted && (c == '"' || c == '\\'))) break;
            ++run;
        }
        out.append(s.data() + i, run - i);
        i = run;
        if (i >= s.size()) break;
        char32_t cp = 0;
        const size_t len = utf8At(s, i, cp);
        // Each rejected byte is escaped alone, and decoding resumes at the next byte.
        if (len == 0) {
            out += "\\x";
            appendHex(out, static_cast<unsigned char>(s[i]), 2);
            ++i;
            continue;
        }
        // When quoted is false these two characters were already copied by the run loop, so this
        // branch is reached only when quoted is true.
        if (cp == '"' || cp == '\\') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (cp < 0x20 || cp == 0x7f) {
            out += "\\x";
            appendHex(out, cp, 2);
        } else if ((cp >= 0x80 && cp <= 0x9f) || invisibleFormat(cp)) {
            // The C1 controls (NEL breaks a line too) and the format characters.
            if (cp > 0xFFFF) {
                out += "\\U";
                appendHex(out, cp, 8);
            } else {
                out += "\\u";
                appendHex(out, cp, 4);
            }
        } else {
            // Any other character that passed utf8At is copied as its original bytes.
            out.append(s.data() + i, len);
        }
        i += len;
    }
}

std::string escapedForLine(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    appendEscapedForLine(out, s);
    return out;
}

std::string quoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    appendEscapedForLine(out, s, true);
    out += '"';
    return out;
}

std::string word(std::string_view s) {
    // The empty text counts as not plain, so it becomes "" in quotes.
    bool plain = !s.empty();
    for (size_t i = 0; plain && i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        plain = c > 0x20 && c != 0x7f && c != '"' && c != '\\';
    }
    // The wide blanks (no-break, ideographic, ...) part words to a reader too.
    for (std::string_view blank : {"\u00a0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006",
                                   "\u2007", "\u2008", "\u2009", "\u200a", "\u202f", "\u205f", "\u3000"})
        plain = plain && s.find(blank) == std::string_view::npos;
    if (plain && escapedForLine(s) == s) return std::string(s);
    return quoted(s);
}

}  // namespace text
