// The runner's pictures: `shot FILE.png` and one picture per command with --shots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "Runner.h"
#include "render/Render.h"

namespace fs = std::filesystem;

namespace {
// Gives each test a fresh folder under the system temp directory and removes it, with everything
// in it, when the test ends. If mkdtemp fails, path stays empty and the destructor removes
// nothing.
struct TempDir {
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "lc-shots-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in pattern's own buffer, so on success pattern already holds
        // the name of the folder it created.
        path = ::mkdtemp(pattern.data()) ? pattern : "";
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        if (!path.empty()) fs::remove_all(path, ec);
    }
    std::string path;
};
}  // namespace

TEST(RunnerShots, ShotNeedsAFileAndTheStepNamesFollowTheCommands) {
    // Two spaces after the command and a quoted name that contains a space: parse must drop the
    // quotes and keep the inner space.
    auto c = RunnerCommand::parse("shot  \"docs/home page.png\"");
    EXPECT_EQ(c.kind, RunnerCommand::Kind::Shot);
    EXPECT_EQ(c.text, "docs/home page.png");
    EXPECT_EQ(RunnerCommand::parse("shot").kind, RunnerCommand::Kind::Invalid);

    EXPECT_EQ(Render::stepFileName("out", 1, "show"), "out/001-show.png");
    // Leading spaces are trimmed, the remaining spaces become one hyphen, and the number is padded
    // to three digits.
    EXPECT_EQ(Render::stepFileName("out", 12, "  tab 产品列表"), "out/012-tab-产品列表.png");
    EXPECT_EQ(Render::stepFileName("out", 3, "tap \"关闭\" 2"), "out/003-tap-关闭-2.png");
    // When nothing usable is left of the command, the name is just the number.
    EXPECT_EQ(Render::stepFileName("out", 4, "??"), "out/004.png");
    std::string longName = Render::stepFileName("out", 5, "tap 一二三四五六七八九十一二三四五六七八九十");
    // The bound allows the "out/005-" prefix, at most 40 bytes of the command, and ".png", so a
    // long command is cut short but keeps its extension.
    EXPECT_LE(longName.size(), std::string("out/005-").size() + 40 + 4);
    EXPECT_EQ(longName.substr(longName.size() - 4), ".png");
}

TEST(RunnerShots, AShotAndAPicturePerCommandOfAScript) {
    TempDir data, shots;
    Runner::Options o;
    o.dataDir = data.path;
    o.quietLog = true;
    o.settleExtra = 0.05;
    o.shotsDir = shots.path + "/steps";
    std::ostringstream out;
    Runner runner(o, out);
    std::string error;
    ASSERT_TRUE(runner.start(&error)) << error;
    // Five commands, of which two shots fail: the fourth names a folder that does not exist and
    // the fifth is not a .png. run is expected to return 2, one per failing command.
    std::istringstream script("show\nshot " + shots.path + "/home.png\nshow\nshot /proc/no-such/x.png\nshot " + shots.path +
                              "/home.jpg\n");
    EXPECT_EQ(runner.run(script), 2) << out.str();
    runner.stop();

    Render::Picture picture;
    ASSERT_TRUE(Render::readPng(shots.path + "/home.png", picture)) << out.str();
    // A full-screen picture at the runner's default size is 750 by 1334 pixels.
    EXPECT_EQ(picture.width, 750);
    EXPECT_EQ(picture.height, 1334);
    EXPECT_NE(out.str().find("(picture in " + shots.path + "/home.png)"), std::string::npos);
    // A picture that cannot be written, or not as named, fails the command.
    EXPECT_NE(out.str().find("! no picture: no folder /proc/no-such\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("! no picture: the picture is a PNG: its name must end in .png (" + shots.path + "/home.jpg)"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(shots.path + "/home.jpg"));
    // With shotsDir set, every command, failing shots included, leaves a step picture numbered by
    // its place in the script. Shot steps are matched only by prefix because the rest of their
    // name comes from the path.
    for (const char* name : {"001-show.png", "002-shot", "003-show.png", "004-shot", "005-shot"}) {
        bool found = false;
        for (auto& entry : fs::directory_iterator(shots.path + "/steps"))
            if (entry.path().filename().string().rfind(name, 0) == 0) found = true;
        EXPECT_TRUE(found) << name;
    }
}
