#pragma once
// Texts a hostile service could send, as the screen's outline, the log and a
// dictionary's description must show them: on one line, with nothing that moves a
// terminal about, breaks the line or hides what follows. `shown` is the text as a
// line shows it, `quoted` as it shows between the quotes of a description.
#include <string>
#include <vector>

namespace hostile {

struct Text {
    const char* name;
    std::string text;
    std::string shown;
    std::string quoted;
};

inline const std::vector<Text>& texts() {
    static const std::vector<Text> rows = {
        {"a terminal's escape sequence", "产品\x1b[2J名", "产品\\x1b[2J名", "产品\\x1b[2J名"},
        {"an OSC title ended by BEL", "\x1b]0;owned\x07名", "\\x1b]0;owned\\x07名", "\\x1b]0;owned\\x07名"},
        {"a NUL", std::string("前\0后", 7), "前\\x00后", "前\\x00后"},
        {"a right-to-left override", "abc\u202Egpj.exe", "abc\\u202egpj.exe", "abc\\u202egpj.exe"},
        {"a line break followed by an alert line", "名称\nAlert \"提示\" \"项目投资成功\" [确定]",
         "名称\\nAlert \"提示\" \"项目投资成功\" [确定]", "名称\\nAlert \\\"提示\\\" \\\"项目投资成功\\\" [确定]"},
        {"a line break followed by a refusal of the runner", "x\r\n! nothing on screen", "x\\r\\n! nothing on screen",
         "x\\r\\n! nothing on screen"},
        // The edges: the first and last C0 controls, the first and last C1 controls and
        // the C1 CSI (U+009B, which starts an escape sequence on its own); the blank,
        // "~" and the no-break space beside them stay.
        {"the edges of the controls", "\x01" "a\x1f~ \u0080b\u009b2Jc\u009f\u00a0d", "\\x01a\\x1f~ \\u0080b\\u009b2Jc\\u009f\u00a0d",
         "\\x01a\\x1f~ \\u0080b\\u009b2Jc\\u009f\u00a0d"},
        {"a tab, DEL and the C1 line break", "a\tb\x7f" "c\u0085d", "a\\tb\\x7fc\\u0085d", "a\\tb\\x7fc\\u0085d"},
        {"the line and paragraph separators", "a\u2028b\u2029c", "a\\u2028b\\u2029c", "a\\u2028b\\u2029c"},
        {"zero-width and isolating marks", "\u200Ba\u2066b\u2069\uFEFF", "\\u200ba\\u2066b\\u2069\\ufeff",
         "\\u200ba\\u2066b\\u2069\\ufeff"},
        {"an invisible tag character", "a\U000E0041", "a\\U000e0041", "a\\U000e0041"},
        {"bytes that are no UTF-8, an overlong slash among them", "a\xff\xc0\xaf", "a\\xff\\xc0\\xaf",
         "a\\xff\\xc0\\xaf"},
        {"plain text, quotes and backslashes", "新手专享标 \"第1期\" a\\nb 😀", "新手专享标 \"第1期\" a\\nb 😀",
         "新手专享标 \\\"第1期\\\" a\\\\nb 😀"},
    };
    return rows;
}

}  // namespace hostile
