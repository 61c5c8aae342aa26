#pragma once
// Text helpers in the platform's terms: lengths and indexes count UTF-16 units,
// as the phone's strings do (a Chinese character is 1 unit, an emoji 2). Every cut is
// clamped, so short and empty texts are safe. A position that falls inside an emoji's
// surrogate pair counts as the start of that emoji, so a cut never splits a character
// and substringTo(s, k) + substringFrom(s, k) is always s. Bytes that are not UTF-8
// count as one unit each.
// As on the phone, an empty needle is never found: contains/startsWith/endsWith with
// "" are false; split with an empty separator gives the whole text as one part.
#include <string>
#include <string_view>
#include <vector>

namespace text {
size_t length(std::string_view s);                                  // UTF-16 units
std::string substring(std::string_view s, size_t from, size_t len = std::string::npos);
std::string substringFrom(std::string_view s, size_t from);
std::string substringTo(std::string_view s, size_t to);
std::string lastChars(std::string_view s, size_t n);                // whole text when shorter
std::string replaceRange(std::string_view s, size_t from, size_t len, std::string_view with);
std::string trim(std::string_view s);                               // blanks and newlines
std::vector<std::string> split(std::string_view s, std::string_view sep);  // like componentsSeparatedByString
std::string join(const std::vector<std::string>& parts, std::string_view sep);
std::string replaceAll(std::string_view s, std::string_view from, std::string_view to);
bool contains(std::string_view s, std::string_view part);
bool startsWith(std::string_view s, std::string_view prefix);
bool endsWith(std::string_view s, std::string_view suffix);
std::u16string toUtf16(std::string_view s);
std::string fromUtf16(std::u16string_view s);
// The length of the well-formed UTF-8 sequence at s[i] (1 to 4) with its code
// point in `cp`; 0 when the bytes there are not one (overlong, a surrogate, cut short).
size_t utf8At(std::string_view s, size_t i, char32_t& cp);
// Appends one code point as UTF-8 (the caller has checked it is a scalar value).
void appendUtf8(std::string& out, char32_t cp);

// Texts from outside (the service, a script, a stored file) shown on one line of the
// screen's outline, the log or a dictionary's description. Whatever they hold, they
// stay on their line and show what they are: a line break, a terminal's escape
// sequence or a right-to-left override must not print a line (or hide one) that a
// reader or a script would take for the app's own. Escaped are the control
// characters (`\n`, `\t`, `\r`, else `\xNN`, DEL too), the C1 controls and the
// invisible format characters (bidirectional overrides and isolates, zero-width
// ones, the byte order mark, the line and paragraph separators: `\u202e`-style,
// `\U000e0041` beyond 16 bits), and bytes that are not UTF-8 (`\xNN` each).
// Everything else stays as it is. Quoted: also `"` and `\` get a backslash, for a
// text written between quotes; otherwise they stay as they are.
void appendEscapedForLine(std::string& out, std::string_view s, bool quoted = false);
std::string escapedForLine(std::string_view s);
// A text between quotes, escaped so (`"` and `\` too): whatever it holds, it ends
// at its closing quote, so it cannot add words of its own to the line (a text
// ending `" secure` reads as that text, not as a mark after it).
std::string quoted(std::string_view s);
// A name (a picture's) as one word of a line: as it is when it is one (no blank, no
// quote or backslash, nothing escaped), else quoted, so that a name holding
// " tag=7" cannot add words of its own to the line.
std::string word(std::string_view s);

// The parts end to end in one new string. Preferred to `"literal" + std::string(...)`,
// which GCC 12 at -O3 misreads as an overlapping copy (a false -Wrestrict).
template <class... Parts>
std::string concat(const Parts&... parts) {
    std::string out;
    out.reserve((std::string_view(parts).size() + ... + size_t{0}));
    (out.append(std::string_view(parts)), ...);
    return out;
}
}  // namespace text
