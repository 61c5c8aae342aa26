/*
 * Compares a screen's rendered outline text or picture with a reference file stored under the
 * source tree, and an empty returned string means the check passed. In update mode the reference
 * is overwritten with the actual result, and any leftover actual or diff files are deleted.
 * Otherwise the reference is read. On a match, stale outputs are deleted. On a mismatch, the
 * actual result is written beside the reference and a message explaining why is returned. For
 * text, that message includes a unified diff built by finding the longest common subsequence of
 * the lines and grouping the changes into hunks.
 */
#include "Snapshots.h"
#include "SourcePaths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "foundation/Paths.h"

namespace fs = std::filesystem;

namespace snapshots {

namespace {

// std::getline drops each line's final newline, so "a\nb\n" and "a\nb" split into the same two
// lines. checkText relies on this when it reports texts that differ only in their line ends.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}


// The text is written in binary mode so the file holds exactly these bytes. The result is the
// stream's state after the write, which is false if the file could not be opened or written.
bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return (bool)out;
}

// The error_code overload never throws, so deleting a file that does not exist is simply ignored.
void removeQuietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

const char* const kRecordHint = "after an intended change, record with: UPDATE_SNAPSHOTS=1 scripts/test -R Screen";

}  // namespace

// The folder is tests/snapshots inside the parent of the compiled-in resource directory.
std::string folder() { return (fs::path(LC_RESOURCE_DIR).parent_path() / "tests" / "snapshots").string(); }

// Only the exact value "1" turns recording on, so values such as "true" or "0" leave it off.
bool updating() {
    const char* v = std::getenv("UPDATE_SNAPSHOTS");
    return v && std::string(v) == "1";
}

std::string unifiedDiff(const std::string& expected, const std::string& actual, const std::string& expectedName,
                        const std::string& actualName, int context) {
    // lcs[i][j] is the length of the longest common subsequence of a[i..] and b[j..]. Row n and
    // column m stay 0. The table needs (n+1)*(m+1) cells, so its memory grows with the product of
    // the two line counts.
    const auto a = splitLines(expected), b = splitLines(actual);
    const size_t n = a.size(), m = b.size();
    // Longest common subsequence, from the end, then a walk that yields the edit script.
    std::vector<std::vector<unsigned>> lcs(n + 1, std::vector<unsigned>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;) lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    struct Op {
        char kind;  // ' ', '-', '+'
        // For each edit, ai and bi are the current positions in a and b. For a '+' edit, ai is the
        // next line of a, which later gives a hunk its starting line.
        size_t ai, bi;
    };
    std::vector<Op> ops;
    size_t i = 0, j = 0;
    // When lines differ, a deletion is chosen whenever dropping a[i] keeps at least as long a
    // common subsequence. So at a replaced spot the '-' lines come before the '+' lines. For
    // example, with a={x} and b={y}, lcs[1][0]=0 >= lcs[0][1]=0, which gives "-x" and then "+y".
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            ops.push_back({' ', i++, j++});
        } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
            ops.push_back({'-', i++, j});
        } else {
            ops.push_back({'+', i, j++});
        }
    }
    // If every edit keeps a line unchanged, the result is "", so callers can treat an empty diff
    // as meaning the texts are equal.
    bool changed = std::any_of(ops.begin(), ops.end(), [](const Op& o) { return o.kind != ' '; });
    if (!changed) return "";
    std::ostringstream out;
    out << "--- " << expectedName << "\n+++ " << actualName << "\n";
    size_t k = 0;
    while (k < ops.size()) {
        // The next change, with its context; changes closer than twice the context join one hunk.
        size_t first = k;
        while (first < ops.size() && ops[first].kind == ' ') ++first;
        if (first == ops.size()) break;
        // The hunk starts up to `context` edits before the first change, clamped at the first
        // edit.
        size_t start = first >= (size_t)context ? first - context : 0;
        size_t end = first;
        // run counts the unchanged edits since the last change. With context 3, a gap of 6
        // unchanged lines is absorbed into the same hunk, but a 7th unchanged line ends it.
        for (size_t run = 0; end < ops.size(); ++end) {
            if (ops[end].kind != ' ') run = 0;
            else if (++run > (size_t)(2 * context)) break;
        }
        // Trailing context: at most `context` unchanged lines.
        size_t last = end;
        while (last > first && ops[last - 1].kind == ' ') --last;
        // The trailing context is cut back to the last change and then extended by `context`
        // edits, clamped at the end of the edit list.
        end = std::min(ops.size(), last + context);
        size_t aStart = ops[start].ai, bStart = ops[start].bi, aCount = 0, bCount = 0;
        for (size_t x = start; x < end; ++x) {
            if (ops[x].kind != '+') ++aCount;
            if (ops[x].kind != '-') ++bCount;
        }
        // Start lines are 1-based, but an empty side prints its position unchanged, as diff -u
        // does. For example, adding two lines to an empty expected text gives "@@ -0,0 +1,2 @@".
        out << "@@ -" << (aCount ? aStart + 1 : aStart) << "," << aCount << " +" << (bCount ? bStart + 1 : bStart) << "," << bCount
            << " @@\n";
        for (size_t x = start; x < end; ++x) {
            // Added lines come from `actual`. Deleted and unchanged lines come from `expected`,
            // since unchanged lines are equal in both.
            const std::string& line = ops[x].kind == '+' ? b[ops[x].bi] : a[ops[x].ai];
            out << ops[x].kind << line << "\n";
        }
        // The search for the next change resumes after this hunk's trailing context, so no two
        // hunks print the same edit.
        k = end;
    }
    return out.str();
}

std::string checkText(const std::string& dir, const std::string& name, const std::string& actual, bool update) {
    const std::string reference = (fs::path(dir) / (name + ".txt")).string();
    const std::string written = (fs::path(dir) / (name + ".actual.txt")).string();
    if (update) {
        // This create_directories overload throws if the folder cannot be made, whereas the
        // overloads below take an error_code and carry on.
        fs::create_directories(dir);
        removeQuietly(written);
        return writeText(reference, actual) ? "" : "cannot write " + reference;
    }
    bool read = false;
    const std::string expected = Paths::readFile(reference, &read);
    // A missing or unreadable reference is a failure, not a silent recording. The actual outline
    // is written beside where the reference would be so it can be inspected.
    if (!read) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        writeText(written, actual);
        return "no reference " + reference + " (the actual outline is in " + written + "; " + kRecordHint + ")";
    }
    if (expected == actual) {
        // Deletes an .actual.txt left over from an earlier failing run.
        removeQuietly(written);
        return "";
    }
    writeText(written, actual);
    std::string diff = unifiedDiff(expected, actual, reference, written);
    // This is reached when the texts differ but split into the same lines, for example when only a
    // trailing newline differs.
    if (diff.empty()) diff = "(the texts differ only in their line ends)\n";
    return "the outline differs from " + reference + " (" + kRecordHint + "):\n" + diff;
}

std::string checkPicture(const std::string& dir, const std::string& name, const Render::Picture& actual, bool update,
                         PictureRule rule) {
    const std::string reference = (fs::path(dir) / (name + ".png")).string();
    const std::string written = (fs::path(dir) / (name + ".actual.png")).string();
    const std::string diffPath = (fs::path(dir) / (name + ".diff.png")).string();
    // An empty picture fails before any file is touched, even in update mode.
    if (actual.empty()) return "nothing was drawn for " + name;
    if (update) {
        fs::create_directories(dir);
        removeQuietly(written);
        removeQuietly(diffPath);
        std::string error;
        return Render::writePng(actual, reference, &error) ? "" : error;
    }
    Render::Picture expected;
    std::string error;
    // readPng reports both a missing reference and an unreadable one, and its error text is
    // included in the message.
    if (!Render::readPng(reference, expected, &error)) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        Render::writePng(actual, written);
        return "no reference " + reference + " (" + error + "; the actual picture is in " + written + "; " + kRecordHint + ")";
    }
    Render::Comparison c = Render::compare(expected, actual, rule.tolerance);
    // The check passes only when the sizes match and no more than rule.allowed pixels exceed the
    // tolerance. With the default rule, 16 off pixels pass and 17 fail.
    if (c.sameSize && c.differing <= rule.allowed) {
        removeQuietly(written);
        removeQuietly(diffPath);
        return "";
    }
    Render::writePng(actual, written);
    // The diff picture is written only when the sizes match, so a size mismatch leaves no
    // .diff.png behind.
    if (c.sameSize) Render::writePng(c.diff, diffPath);
    std::ostringstream why;
    if (!c.sameSize)
        why << "the picture is " << actual.width << "x" << actual.height << ", its reference " << expected.width << "x" << expected.height;
    else
        why << c.differing << " pixels differ by more than " << rule.tolerance << " (largest difference " << c.largestDelta
            << "); see " << diffPath;
    why << "; actual: " << written << " (" << kRecordHint << ")";
    return why.str();
}

}  // namespace snapshots
