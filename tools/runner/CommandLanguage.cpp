/*
 * Turns runner script lines into RunnerCommand values, and splits an incoming byte stream into
 * lines for them. parse trims the line, lowercases the verb, and checks the arguments verb by
 * verb. Any problem yields an Invalid command that carries the message; a blank or comment line
 * yields the command as default-constructed. Arguments are read as words or quoted texts by
 * takeArgument, while wholeText takes all that is left. LineReader::feed gathers bytes into a
 * pending line and queues each finished line for next; finish queues a last line that has no
 * newline, and a line over the limit is kept only as its first bytes and marked refused.
 */
#include "CommandLanguage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

// Returned unchanged by help(); it is the list the `help` command prints and the list unknown
// verbs point to.
const char* const kCommandHelp =
    "commands (one per line):\n"
    "  show                      print the screen\n"
    "  tap TEXT                  tap what shows TEXT (button, label of a row, tab title, segment);\n"
    "                            else what shows the picture TEXT (tap Set_up.png); else a view of\n"
    "                            the class TEXT (tap Switch); a list is scrolled to it when needed\n"
    "  tap \"TEXT\" N              tap the N-th of several views showing TEXT (picture, class)\n"
    "  tap! TEXT                 tap as tap does, and print the screen at once, without waiting for the\n"
    "                            app to be idle: a request it started is still out (for a second tap)\n"
    "  type PLACEHOLDER TEXT     type TEXT into the field with that placeholder or label (or holding that\n"
    "                            text), after what it holds: 500 then 2000 gives 5002000, so clear it first\n"
    "                            to replace it (quote a placeholder with blanks: type \"a b\" TEXT)\n"
    "  clear PLACEHOLDER         empty that field, as the delete key would\n"
    "  answer BUTTON             answer the alert or action sheet on screen\n"
    "  back                      the page's own back button\n"
    "  swipe-back                the edge swipe back\n"
    "  swipe left|right          turn the pictures on screen (photo browser, banners)\n"
    "  tab N|TITLE               select a tab by index (0-3) or title\n"
    "  pull                      pull the list on screen down (refresh)\n"
    "  more                      pull the list on screen up (load more)\n"
    "  push KIND TEXT            deliver a push while the app is active (KIND: yhcz, yhtx, hk, tc)\n"
    "  fail PATH                 the demo service answers the next request for PATH (e.g. /friendsList) with 500\n"
    "  slow PATH SECONDS         the demo service answers the next request for PATH that many seconds later\n"
    "                            (real time; tap! then lets the next line act while it is out)\n"
    "  wait SECONDS              let the app run for that long\n"
    "  open CLASSNAME            open a page that no page opens\n"
    "  shot FILE.png             write a PNG picture of the screen (twice its size in points) into a folder that is there\n"
    "  help                      this list\n"
    "  quit                      leave\n"
    "every command that touches the screen (tap, tap!, type, clear, back, swipe-back, swipe, tab, pull, more;\n"
    "a tab or segment by its title too) is refused, naming it, when what it acts on lies under a view over\n"
    "the whole screen (a picture in the photo browser, the home page's notice, a page presented over it):\n"
    "a finger would touch that view\n"
    "lines starting with # are comments\n";

// The carriage return counts as a blank, so a script with CRLF line ends parses as one with LF
// ends.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trim(const std::string& s) {
    // Trims both ends: "  show\r" gives "show", and an all-blank string gives an empty one.
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// `from` must be at most s.size(); at s.size() the result is empty.
std::string skipBlanks(const std::string& s, size_t from) {
    while (from < s.size() && isBlank(s[from])) ++from;
    return s.substr(from);
}

// Reads one argument at the start of `rest`: a quoted text ("..." with \" and \\)
// or a word. Leaves `rest` at the next argument. False on an unclosed quote.
bool takeArgument(std::string& rest, std::string& out) {
    out.clear();
    if (!rest.empty() && rest[0] == '"') {
        size_t i = 1;
        for (; i < rest.size(); ++i) {
            if (rest[i] == '\\' && i + 1 < rest.size() && (rest[i + 1] == '"' || rest[i + 1] == '\\')) {
                out.push_back(rest[++i]);
            } else if (rest[i] == '"') {
                break;
            } else {
                out.push_back(rest[i]);
            }
        }
        // The loop ran off the end without a closing quote; `out` then holds the partial text and
        // `rest` is left as it was.
        if (i >= rest.size()) return false;
        // Whatever follows the closing quote is the next argument: `"a b" 2` gives "a b" and
        // leaves "2", and `"ab"c` leaves "c".
        rest = skipBlanks(rest, i + 1);
        return true;
    }
    // Unquoted: the word runs up to the next blank.
    size_t i = 0;
    while (i < rest.size() && !isBlank(rest[i])) ++i;
    out = rest.substr(0, i);
    rest = skipBlanks(rest, i);
    return true;
}

// The whole rest as one text: a fully quoted rest loses its quotes.
bool wholeText(const std::string& rest, std::string& out) {
    // The quotes are dropped only when the quoted argument is the whole rest; `"a" b` or an
    // unclosed quote falls through and keeps the raw rest, quotes and all, so this always returns
    // true.
    if (!rest.empty() && rest[0] == '"') {
        std::string copy = rest;
        if (takeArgument(copy, out) && copy.empty()) return true;
    }
    out = rest;
    return true;
}

bool allDigits(const std::string& s) {
    // Nine digits at most keep the value below 10^9, so atol cannot overflow even a 32-bit long.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string lowerAscii(std::string s) {
    // Only A to Z change; bytes of UTF-8 text are never inside that range and pass through.
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Counts characters (code points) of UTF-8 text; a stray byte counts as one.
size_t characterCount(const std::string& s) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "é", two bytes, counts
    // as one.
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

// ---- the command language

RunnerCommand RunnerCommand::parse(const std::string& line) {
    using K = Kind;
    // Returned as it is for blank and comment lines.
    RunnerCommand c;
    std::string text = trim(line);
    // The '#' test comes after trimming, so indented comments are skipped too.
    if (text.empty() || text[0] == '#') return c;
    size_t verbEnd = 0;
    while (verbEnd < text.size() && !isBlank(text[verbEnd])) ++verbEnd;
    // Only the verb is lowercased (TAP works); arguments keep their case.
    const std::string verb = lowerAscii(text.substr(0, verbEnd));
    std::string rest = skipBlanks(text, verbEnd);
    // A fresh command, so fields already set on `c` before the failure never reach the caller.
    auto invalid = [&](const std::string& why) {
        RunnerCommand bad;
        bad.kind = K::Invalid;
        bad.error = why;
        return bad;
    };

    static const std::map<std::string, K> bare = {{"show", K::Show},   {"back", K::Back}, {"swipe-back", K::SwipeBack},
                                                  {"pull", K::Pull},   {"more", K::More}, {"help", K::Help},
                                                  {"quit", K::Quit},   {"exit", K::Quit}};
    // These verbs refuse any argument; "exit" is the same as "quit".
    if (auto it = bare.find(verb); it != bare.end()) {
        if (!rest.empty()) return invalid(verb + " takes no argument");
        c.kind = it->second;
        return c;
    }
    // The whole trimmed line is counted, verb included, in characters rather than bytes.
    if ((verb == "tap" || verb == "tap!" || verb == "type") && characterCount(text) > RunnerCommand::kMaxTypedLine)
        return invalid(verb + " lines take at most " + std::to_string(RunnerCommand::kMaxTypedLine) +
                       " characters (this one has " + std::to_string(characterCount(text)) + ")");
    if (verb == "tap" || verb == "tap!") {
        if (rest.empty()) return invalid(verb + " needs the text to tap");
        c.kind = K::Tap;
        c.index = 0;
        // Only plain tap waits for the app to settle; tap! leaves settle false.
        c.settle = verb == "tap";
        // Only the quoted form takes an index; unquoted, the whole rest is the text, so `tap Page
        // 2` taps "Page 2".
        if (rest[0] == '"') {
            if (!takeArgument(rest, c.text)) return invalid("unclosed quote");
            if (!rest.empty()) {
                // N counts from 1 and is stored from 0: `tap "OK" 2` gives index 1. Zero, signs
                // and more than nine digits are refused.
                if (!allDigits(rest) || std::atol(rest.c_str()) < 1) return invalid(verb + " \"TEXT\" N needs N from 1 on");
                c.index = std::atol(rest.c_str()) - 1;
            }
        } else {
            c.text = rest;
        }
        // Catches `tap ""`.
        if (c.text.empty()) return invalid(verb + " needs the text to tap");
        return c;
    }
    if (verb == "type") {
        // The field is the first argument and the text is all the rest, which may be empty.
        if (!takeArgument(rest, c.field)) return invalid("unclosed quote");
        if (c.field.empty()) return invalid("type needs a field (its placeholder or label) and a text");
        c.kind = K::Type;
        wholeText(rest, c.text);
        return c;
    }
    if (verb == "swipe") {
        wholeText(rest, c.text);
        // Lowercased, so the direction may be written in any case.
        c.text = lowerAscii(c.text);
        if (c.text != "left" && c.text != "right") return invalid("swipe needs a direction: left or right");
        c.kind = K::Swipe;
        return c;
    }
    if (verb == "clear") {
        if (!takeArgument(rest, c.field)) return invalid("unclosed quote");
        if (c.field.empty() || !rest.empty()) return invalid("clear needs one field (its placeholder, label or text)");
        c.kind = K::Clear;
        return c;
    }
    if (verb == "answer") {
        wholeText(rest, c.text);
        if (c.text.empty()) return invalid("answer needs the button's title");
        c.kind = K::Answer;
        return c;
    }
    if (verb == "tab") {
        wholeText(rest, c.text);
        if (c.text.empty()) return invalid("tab needs an index or a title");
        c.kind = K::Tab;
        // All digits make an index and clear the text; anything else is a title. The 0-3 range is
        // not checked here.
        if (allDigits(c.text)) {
            c.index = std::atol(c.text.c_str());
            c.text.clear();
        }
        return c;
    }
    if (verb == "push") {
        if (!takeArgument(rest, c.field)) return invalid("unclosed quote");
        if (c.field.empty()) return invalid("push needs a kind (yhcz, yhtx, hk, tc) and a text");
        static const std::vector<std::string> kinds = {"yhcz", "yhtx", "hk", "tc"};
        // The kind is compared case-sensitively.
        if (std::find(kinds.begin(), kinds.end(), c.field) == kinds.end())
            return invalid("unknown push kind \"" + c.field + "\" (yhcz, yhtx, hk or tc)");
        c.kind = K::Push;
        wholeText(rest, c.text);
        return c;
    }
    if (verb == "fail") {
        if (!takeArgument(rest, c.text)) return invalid("unclosed quote");
        if (c.text.empty() || c.text[0] != '/' || !rest.empty())
            return invalid("fail needs one service path, such as /friendsList");
        c.kind = K::Fail;
        return c;
    }
    if (verb == "slow") {
        if (!takeArgument(rest, c.text)) return invalid("unclosed quote");
        std::string seconds;
        takeArgument(rest, seconds);
        char* end = nullptr;
        // The seconds.empty() test stands before *end in the condition, so `end`, still null when
        // no number was read, is never read.
        const double s = seconds.empty() ? -1 : std::strtod(seconds.c_str(), &end);
        // isfinite refuses "inf" and "nan", which strtod accepts.
        if (c.text.empty() || c.text[0] != '/' || seconds.empty() || *end || !std::isfinite(s) || s < 0 || s > 3600 ||
            !rest.empty())
            return invalid("slow needs one service path and a number of seconds (0 to 3600), such as slow /friendsList 3");
        c.kind = K::Slow;
        c.seconds = s;
        return c;
    }
    if (verb == "wait") {
        char* end = nullptr;
        // The whole rest must be the number, so "3 s" fails on *end. For an empty rest strtod
        // reads nothing and *end is the terminator, hence the rest.empty() test.
        double s = std::strtod(rest.c_str(), &end);
        if (rest.empty() || *end || !std::isfinite(s) || s < 0 || s > 3600)
            return invalid("wait needs a number of seconds (0 to 3600)");
        c.kind = K::Wait;
        c.seconds = s;
        return c;
    }
    if (verb == "shot") {
        // The name keeps its blanks; its extension is not checked here.
        wholeText(rest, c.text);
        if (c.text.empty()) return invalid("shot needs a file name (FILE.png)");
        c.kind = K::Shot;
        return c;
    }
    if (verb == "open") {
        if (!takeArgument(rest, c.text)) return invalid("unclosed quote");
        if (c.text.empty() || !rest.empty()) return invalid("open needs one class name");
        c.kind = K::Open;
        return c;
    }
    return invalid("unknown command \"" + verb + "\" (help lists the commands)");
}

const char* RunnerCommand::help() { return kCommandHelp; }

std::string RunnerCommand::shownLine(const std::string& line, bool maskText) const {
    std::string t = trim(line);
    // Any command but a Type with text, or no masking, gives the trimmed line back as written.
    if (!maskText || kind != Kind::Type || text.empty()) return t;
    std::string rest = t, verb, name;
    // Rereads the verb and field, so what remains in `rest` is the text as written; the prefix is
    // everything before it.
    takeArgument(rest, verb);
    takeArgument(rest, name);
    std::string bullets;
    // One bullet per character of the parsed text: `type Password "a b"` shows as `type Password
    // •••`.
    for (unsigned char ch : text)
        if ((ch & 0xC0) != 0x80) bullets += "\u2022";  // one per character
    return t.substr(0, t.size() - rest.size()) + bullets;
}

// ---- reading lines

void LineReader::feed(const char* data, size_t size) {
    // Chunks may split a line anywhere; length_ carries the current line's byte count across
    // calls.
    const char* end = data + size;
    while (data < end) {
        const char* nl = static_cast<const char*>(std::memchr(data, '\n', static_cast<size_t>(end - data)));
        // The bytes up to the newline, which is excluded, or up to the end of the chunk.
        const size_t piece = static_cast<size_t>((nl ? nl : end) - data);
        length_ += piece;
        // Past limit_ the line is cut to kShownBytes once, and later pieces only top it up to
        // kShownBytes.
        if (!skipping_ && length_ > limit_) {
            // Past the limit: only the first bytes are kept, to name the line.
            skipping_ = true;
            partial_.resize(std::min(partial_.size(), kShownBytes));
        }
        if (!skipping_) partial_.append(data, piece);
        else if (partial_.size() < kShownBytes) partial_.append(data, std::min(piece, kShownBytes - partial_.size()));
        // No newline: the line stays open for the next feed or for finish.
        if (!nl) return;
        endLine();
        data = nl + 1;
    }
}

void LineReader::endLine() {
    // Once every queued line has been taken, the queue restarts from empty instead of growing
    // behind them.
    if (head_ == ready_.size()) {
        ready_.clear();
        head_ = 0;
    }
    Line& line = ready_.emplace_back();
    // bytes is the full length without the newline, even for a refused line whose text was cut.
    line.refused = skipping_;
    line.bytes = length_;
    line.text.swap(partial_);
    partial_.clear();
    // A script saved by an editor that marks its encoding: the mark is no command.
    static const std::string kByteOrderMark = "\xEF\xBB\xBF";
    // Only the stream's first line can carry the mark; bytes drops by its three bytes as well.
    if (first_ && line.text.rfind(kByteOrderMark, 0) == 0) {
        line.text.erase(0, kByteOrderMark.size());
        line.bytes -= kByteOrderMark.size();
    }
    // Per-line state is reset so the next byte starts a new line.
    first_ = false;
    skipping_ = false;
    length_ = 0;
}

void LineReader::finish() {
    // A stream ending in a newline leaves nothing pending, so no empty line is added.
    if (!partial_.empty() || skipping_) endLine();
}

bool LineReader::next(Line& line) {
    // Lines come out in arrival order; a taken line's slot stays until endLine resets the queue.
    if (head_ >= ready_.size()) return false;
    line = std::move(ready_[head_++]);
    return true;
}
