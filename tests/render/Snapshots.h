#pragma once
// Snapshot checks: a screen's outline or picture compared with its reference in
// tests/snapshots/. A missing reference fails (CI never records); with
// UPDATE_SNAPSHOTS=1 in the environment the references are rewritten instead.
// On a mismatch the actual text or picture is written next to the reference
// (NAME.actual.txt, NAME.actual.png, and NAME.diff.png showing where pictures
// differ), and the failure message carries a unified diff of the texts.
#include <string>

#include "render/Render.h"

namespace snapshots {

// tests/snapshots of the source tree.
std::string folder();
// UPDATE_SNAPSHOTS=1 is set.
bool updating();

// The lines of `actual` against `expected`, as `diff -u` prints them ("" when equal).
std::string unifiedDiff(const std::string& expected, const std::string& actual, const std::string& expectedName,
                        const std::string& actualName, int context = 3);

// "" when `actual` matches the reference NAME.txt in `dir` (or was recorded with
// `update`); otherwise why, with the diff.
std::string checkText(const std::string& dir, const std::string& name, const std::string& actual, bool update);

// Pictures: a pixel differs when one of its channels is off by more than
// `tolerance`; up to `allowed` such pixels pass.
struct PictureRule {
    int tolerance = 24;
    long allowed = 16;
};
std::string checkPicture(const std::string& dir, const std::string& name, const Render::Picture& actual, bool update,
                         PictureRule rule = {});

}  // namespace snapshots
