#pragma once
// The runner's command language: one command a line, read from the input as it
// arrives (LineReader) and parsed (RunnerCommand). It knows nothing of the app;
// the session (Runner.h) carries the commands out, and the command line
// (CommandLine.h) hands it its input.
#include <cstddef>
#include <string>
#include <vector>

// One line of the runner's command language, parsed.
//   show | tap TEXT | tap! TEXT | type PLACEHOLDER TEXT | clear PLACEHOLDER | answer BUTTON | back | swipe-back |
//   swipe left|right | tab N|TITLE | pull | more | push KIND TEXT | fail PATH | slow PATH SECONDS | wait SECONDS |
//   open CLASSNAME |
//   shot FILE.png | help | quit
// A TEXT, PLACEHOLDER or BUTTON may be quoted "..." (needed for a placeholder with
// blanks); `tap "TEXT" N` taps the N-th (from 1) of several views showing TEXT.
// `tap!` finds its target as tap does, and the screen is printed as the tap left
// it, without waiting for the app to be idle: a request it started is still out,
// so the next line can tap again meanwhile.
// Blank lines and lines starting with '#' are nothing. A tap (tap!) or type line of more
// than kMaxTypedLine characters is refused, and so is a push of an unknown kind.
struct RunnerCommand {
    enum class Kind { Nothing, Show, Tap, Type, Clear, Answer, Back, SwipeBack, Swipe, Tab, Pull, More, Push, Fail, Slow, Wait, Open, Shot, Help, Quit, Invalid };
    Kind kind = Kind::Nothing;
    std::string text;    // tap, answer, tab title, open: class name; type: text typed; push: alert text; shot: file;
                         // fail, slow: the service path ("/friendsList")
    std::string field;   // type, clear: placeholder or label; push: kind code ("yhcz", "tc", ...)
    long index = -1;     // tap: which of several (0-based, 0 when not given); tab: index, -1 for a title
    bool settle = true;  // tap: the app settles after it (false for tap!)
    double seconds = 0;  // wait; slow: how much later the answer comes
    std::string error;   // Invalid: why

    static RunnerCommand parse(const std::string& line);
    // The commands, one a line, as `help` prints them.
    static const char* help();
    // The line as a transcript shows it: without the blanks around it, and with the
    // text typed (of a type command) as one bullet a character when `maskText`.
    std::string shownLine(const std::string& line, bool maskText) const;
    // A tap or type line is at most this many characters (what a person could type).
    static constexpr size_t kMaxTypedLine = 4096;
    // Any line is at most this many bytes (the longest tap or type line in the widest
    // characters): a longer one is refused as it is read, never held whole.
    static constexpr size_t kMaxLineBytes = 4 * kMaxTypedLine;
};

// Cuts input into lines as it arrives, in time linear in the input: each byte is
// looked at once, and a line past its limit is not kept (only its first bytes, to
// name it) but counted until its end and handed out as refused.
class LineReader {
public:
    struct Line {
        std::string text;      // the line without its end; a refused line: its first bytes
        bool refused = false;  // longer than the limit
        size_t bytes = 0;      // its length in bytes
    };
    // How much of a refused line is kept to name it.
    static constexpr size_t kShownBytes = 60;
    explicit LineReader(size_t limit = RunnerCommand::kMaxLineBytes) : limit_(limit) {}
    void feed(const char* data, size_t size);
    // At the end of the input: what is left is the last line.
    void finish();
    // The next whole line, oldest first; false when none is ready.
    bool next(Line& line);
    bool pending() const { return head_ < ready_.size(); }

private:
    void endLine();
    size_t limit_;
    std::string partial_;  // the line so far (of a refused one, its first bytes)
    size_t length_ = 0;    // the line's bytes so far
    bool skipping_ = false;
    bool first_ = true;  // the input's first line, which may start with a byte-order mark
    std::vector<Line> ready_;
    size_t head_ = 0;
};
