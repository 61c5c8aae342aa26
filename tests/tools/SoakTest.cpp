// The soak run, short: random actions on what the screen offers, on the demo
// service, end without a failure of the app; the same seed picks the same first
// actions. (The 2000-action run, with its memory check, is `lendclient --soak 2000`.)
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "InProcessRunner.h"
#include "Soak.h"

namespace {

using inprocess::Outcome;
using inprocess::lendclient;

std::string firstLines(const std::string& text, int n) {
    std::istringstream in(text);
    std::string line, out;
    for (int i = 0; i < n && std::getline(in, line); ++i) out += line + "\n";
    return out;
}

}  // namespace

TEST(Soak, RandomActionsEndWithoutAFailureOfTheApp) {
    SoakOptions options;
    options.actions = 150;
    options.seed = 7;
    options.echo = true;
    std::ostringstream commands;
    SoakResult r = runSoak(options, commands);

    ASSERT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.actions, 150);
    EXPECT_EQ(r.appFailures, 0) << r.error;
    // Most actions are picked from what shows, so most of them act.
    EXPECT_LT(r.couldNotAct, r.actions / 2) << commands.str();
    EXPECT_GT(r.taps, 0);
    EXPECT_GE(r.pagesSeen.size(), 3u) << commands.str();
    EXPECT_GT(r.residentAfterWarmupKb, 0);
    EXPECT_GT(r.residentEndKb, 0);
    std::cout << "soak 150: resident after warm-up " << r.residentAfterWarmupKb << " kB, end " << r.residentEndKb
              << " kB, " << r.pagesSeen.size() << " pages, " << r.couldNotAct << " could not act, " << r.seconds << " s\n";

    // The same seed on a fresh start picks the same opening moves (later ones may
    // part where real time moved the screen, such as the turning banners).
    SoakOptions again = options;
    again.actions = 12;
    std::ostringstream replay;
    runSoak(again, replay);
    EXPECT_EQ(firstLines(replay.str(), 10), firstLines(commands.str(), 10));
}

// The memory gate grows with the run: a fixed allowance for what settles late, and about a
// kB for each action after the warm-up, so a steady leak of a few kB an action fails.
TEST(Soak, MemoryGateIsPerActionAfterTheWarmUp) {
    struct Row {
        long actionsAfter, growthKb;
        bool settled;
    };
    const SoakOptions options;  // 4 MB and 1 kB an action
    const Row rows[] = {
        {1700, 9 * 1700, false},             // 9 kB an action over a 2000-action run
        {1700, 2 * 1024, true},              // what settles late
        {1700, 4 * 1024 + 1700, true},       // the edge
        {1700, 4 * 1024 + 1701, false},
        {20000, 3 * 20000, false},           // 3 kB an action over a long run
        {100, 3 * 1024, true},               // a short run's settling
        {0, 0, true},
    };
    for (const Row& row : rows) {
        SoakResult r;
        r.residentAfterWarmupKb = 60 * 1024;
        r.residentEndKb = r.residentAfterWarmupKb + row.growthKb;
        r.actionsAfterWarmup = row.actionsAfter;
        r.allowedGrowthKb = soakAllowedGrowthKb(options, row.actionsAfter);
        EXPECT_EQ(r.memorySettled(), row.settled) << row.actionsAfter << " actions, " << row.growthKb << " kB";
    }
    SoakResult unsampled;  // no sample after the warm-up: nothing to judge by
    EXPECT_FALSE(unsampled.memorySettled());
}

// The soak offers only what a finger reaches, by the check a tap passes: on the
// product list with a drop-down open, nothing under its backdrop, and no row under
// the filter bar pinned over the list; so every action it offers there acts.
TEST(Soak, ItOffersNothingUnderAnOpenDropDownOrThePinnedFilterBar) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SoakOptions options;
        options.actions = 30;
        options.seed = seed;
        options.logIn = false;
        options.echo = true;
        options.firstActions = {"tap 关闭", "tab 1", "tap 全部类型"};
        std::ostringstream commands;
        SoakResult r = runSoak(options, commands);
        ASSERT_TRUE(r.started) << r.error;
        EXPECT_EQ(r.appFailures, 0) << r.error;
        EXPECT_EQ(r.couldNotAct, 0) << commands.str();
    }
}

// A soak's echo is a script: run by `lendclient --script` on a fresh data folder it
// does what the soak did, every command meeting the screen it met (the soak settles
// each action as the runner settles a line: the half-second step after the login
// no longer parts them at its sixth command). Seeds whose walks once parted early.
TEST(Soak, ItsEchoReplaysWithScriptEveryCommandActing) {
    for (unsigned seed : {1u, 3u, 7u, 11u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        char pattern[] = "/tmp/lc-soak-replay-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        const std::filesystem::path work = pattern;
        Outcome soak = lendclient({"--soak", "30", "--seed", std::to_string(seed), "--echo"});
        ASSERT_EQ(soak.status, 0) << soak.out << soak.err;
        ASSERT_NE(soak.out.find("\n# soak: passed\n"), std::string::npos) << "the summary is a comment\n" << soak.out;
        ASSERT_NE(soak.out.find("could not act 0,"), std::string::npos) << soak.out;
        std::ofstream(work / "soak.txt", std::ios::binary) << soak.out;

        Outcome replay = lendclient({"--data", (work / "data").string(), "--script", (work / "soak.txt").string()});
        EXPECT_EQ(replay.status, 0) << replay.out.substr(0, 20000) << replay.err;
        EXPECT_EQ(replay.out.find("\n! "), std::string::npos) << replay.out.substr(0, 20000);
        std::error_code ec;
        std::filesystem::remove_all(work, ec);
    }
}

// An action the soak could not carry out is echoed with its reason as a comment, so
// the replay refuses that action alone, as the soak did, and runs every other one:
// a note written as a command would be one more refusal in the replay, and the
// commands after it would no longer meet the screens the soak met.
TEST(Soak, AnActionItCouldNotTakeIsEchoedAsACommentTheReplayDoesNotRun) {
    char pattern[] = "/tmp/lc-soak-refused-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path work = pattern;
    SoakOptions options;
    options.actions = 20;
    options.seed = 3;
    options.echo = true;
    options.firstActions = {"tap 无此按钮", "tab 0"};
    std::ostringstream commands;
    SoakResult r = runSoak(options, commands);
    ASSERT_TRUE(r.started) << r.error;
    ASSERT_EQ(r.appFailures, 0) << r.error;
    ASSERT_GE(r.couldNotAct, 1) << commands.str();
    const std::string echo = commands.str();
    const size_t refused = echo.find("tap 无此按钮\n");
    ASSERT_NE(refused, std::string::npos) << echo;
    EXPECT_EQ(echo.compare(refused + std::string("tap 无此按钮\n").size(), 17, "# (could not act:"), 0) << echo;
    std::ofstream(work / "soak.txt", std::ios::binary) << echo;

    Outcome replay = lendclient({"--data", (work / "data").string(), "--script", (work / "soak.txt").string()});
    EXPECT_EQ(replay.status, 1) << replay.err;
    size_t told = 0;
    for (size_t at = replay.out.find("\n! "); at != std::string::npos; at = replay.out.find("\n! ", at + 1)) ++told;
    EXPECT_EQ(told, size_t(r.couldNotAct)) << "the replay refuses what the soak could not do, and nothing else\n"
                                           << replay.out.substr(0, 20000);
    EXPECT_NE(replay.out.find("> tap 无此按钮\n! "), std::string::npos) << replay.out.substr(0, 20000);
    EXPECT_NE(replay.err.find("lendclient: " + std::to_string(r.couldNotAct) + " command(s) could not act\n"),
              std::string::npos)
        << replay.err;
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
}
