// The runner as it is started from a shell: its exit status and what it tells on
// standard error when the data folder, the stored files or a script line are
// not what they should be.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iostream>

#include <memory>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FakeService.h"
#include "CommandLine.h"
#include "InProcessRunner.h"
#include "foundation/Defaults.h"
#include "foundation/Paths.h"
#include "foundation/RunLoop.h"
#include "services/AdIdentifier.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "lc-cmdline-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : "";
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

using inprocess::Outcome;

// `lendclient ARGS` with a script of these lines (when given), as a shell runs it.
Outcome runLendclient(std::vector<std::string> args, const Folder& work, const std::string& script = "") {
    if (!script.empty()) {
        std::ofstream(work / "script.txt", std::ios::binary) << script;
        args.push_back("--script");
        args.push_back(work / "script.txt");
    }
    return inprocess::lendclient(std::move(args));
}

// In a forked child: `lendclient` with these words (the program's name first), its
// streams flushed at the end, its exit status the child's.
[[noreturn]] void runnerInChild(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int status = runnerMain(static_cast<int>(words.size()), argv.data());
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ::_exit(status);
}

// `lendclient ARGS` in a child process whose files may not grow past `fileLimit`
// bytes (as after `ulimit -f`), SIGXFSZ at its default (the end of the process) as
// a shell leaves it. Its status is the shell's: 128 + the signal that ended it.
Outcome runLendclientWithFileLimit(std::vector<std::string> args, const Folder& work, const std::string& script,
                                   rlim_t fileLimit) {
    std::ofstream(work / "script.txt", std::ios::binary) << script;
    std::vector<std::string> words = {"lendclient"};
    words.insert(words.end(), args.begin(), args.end());
    words.push_back("--script");
    words.push_back(work / "script.txt");
    int outPipe[2], errPipe[2];
    if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) return {};
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(outPipe[1], 1);
        ::dup2(errPipe[1], 2);
        for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) ::close(fd);
        std::signal(SIGXFSZ, SIG_DFL);
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = fileLimit;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        runnerInChild(words);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    Outcome o;
    struct pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* into[2] = {&o.out, &o.err};
    for (int open = 2; open > 0;) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char chunk[65536];
            const ssize_t n = ::read(fds[i].fd, chunk, sizeof chunk);
            if (n > 0) {
                into[i]->append(chunk, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return o;
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    return o;
}

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The damaged copy `n` of `path`: ".damaged", ".damaged.1", ... (appended piece by
// piece: `"." + std::to_string(n)` makes GCC's optimizer warn of an overlap).
std::string damagedCopy(const std::string& path, int n) {
    std::string name = path + ".damaged";
    if (n > 0) name.append(".").append(std::to_string(n));
    return name;
}

// The demo user logs in: the demo service opens a session (its state changes).
const char* const kLogin = "tap 关闭\ntab 2\ntype 请输入手机号码 13800000000\ntype 请输入登录密码 abc12345\ntap 登录\n";

unsigned modeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A runner in the app's own process on data under `work`, its log quiet.
Runner::Options inProcess(const Folder& work, bool echo) {
    Runner::Options options;
    options.dataDir = work / "data";
    options.quietLog = true;
    options.echo = echo;
    return options;
}

}  // namespace

// Whatever it is given that it cannot use is refused with its reason and status 2
// (the usage too where the command line itself is wrong), before anything starts
// and before the data folder is made; never an abort.
TEST(RunnerCommandLine, WhatItCannotUseIsRefusedWithItsReasonBeforeTheAppStarts) {
    Folder work;
    std::ofstream(work / "a-file") << "x";
    fs::create_directory(work / "scripts");
    fs::create_directory(work / "shared");
    ::chmod((work / "shared").c_str(), 0777);
    struct Case {
        std::vector<std::string> args;
        std::string reason;  // on stderr, after "lendclient: "
        bool usage;
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown option --bogus", true},
        {{"--data"}, "--data needs a value", true},
        {{"--script="}, "--script needs a value", true},
        {{"--shots", ""}, "--shots needs a value", true},
        {{"--width", "400"}, "--width must be 320, 375 or 414", true},
        {{"--service", "notaurl"}, "--service needs an http or https address", false},
        {{"--service", "ftp://example"}, "--service needs an http or https address", false},
        {{"--script", work / "scripts"}, "the script " + (work / "scripts") + " is a folder", false},
        {{"--script", work / "missing.txt"}, "cannot read the script " + (work / "missing.txt") + ": No such file or directory", false},
        {{"--shots", work / "a-file"}, "the folder for the pictures cannot be used: " + (work / "a-file") + ": Not a directory", false},
        {{"--shots", "/proc/lendclient-shots"}, "the folder for the pictures cannot be used: cannot make the folder /proc/lendclient-shots", false},
        {{"--data", work / "a-file"}, "the data folder cannot be used: " + (work / "a-file") + ": Not a directory", false},
        {{"--data", work / "a-file/below"}, "the data folder cannot be used: " + (work / "a-file/below") + ": Not a directory", false},
        {{"--data", work / "shared"}, "the data folder cannot be used: " + (work / "shared") + ": others may write in it (mode 0777)", false},
        {{"--data", "/proc/lendclient-data"}, "the data folder cannot be used: cannot make the folder /proc/lendclient-data", false},
        {{"--soak", "5", "--width", "500"}, "--width must be 320, 375 or 414", false},
        {{"--soak"}, "--soak needs a value", false},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        std::vector<std::string> args = c.args;
        if (args[0] != "--soak") args.insert(args.begin(), {"--data", work / "data"});  // a later --data wins
        Outcome o = runLendclient(args, work);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find("lendclient: " + c.reason), std::string::npos) << o.err;
        EXPECT_EQ(o.err.find("usage: lendclient") != std::string::npos, c.usage) << o.err;
        EXPECT_EQ(o.out.find("Window"), std::string::npos) << "the app never started";
        EXPECT_FALSE(fs::exists(work / "data")) << "nothing was made";
    }
    EXPECT_FALSE(fs::exists(work / "shared/defaults.json"));
    EXPECT_EQ(modeOf(work / "shared"), 0777u) << "a refused folder is left as it was";

    // A script that fails as it is read ends the run there, with the reason.
    Outcome o = runLendclient({"--data", work / "data", "--script", "/proc/self/mem"}, work);
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("lendclient: cannot read the script /proc/self/mem to its end: Input/output error"), std::string::npos)
        << o.err;
}

// A folder others may only read and enter is narrowed to its owner and used.
TEST(RunnerCommandLine, ADataFolderOthersMayReadIsNarrowedToItsOwner) {
    Folder work;
    fs::create_directory(work / "open");
    ::chmod((work / "open").c_str(), 0755);
    Outcome o = runLendclient({"--data", work / "open"}, work, "show\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(modeOf(work / "open"), 0700u);
    EXPECT_TRUE(fs::exists(work / "open/defaults.json"));
}

// The default data folder is $HOME/.lendclient; without a HOME it is .lendclient in
// the folder the runner started in, and a line says so (with its full path), so a
// login never lands in some working folder unannounced. A folder given is not told.
TEST(RunnerCommandLine, WithoutHomeTheDataFolderInTheWorkingFolderIsTold) {
    struct Case {
        const char* name;
        const char* home;  // null: HOME unset
        bool dataGiven;
        const char* folder;  // where the data lands, under the work folder
        bool told;
    };
    const Case cases[] = {
        {"HOME unset", nullptr, false, ".lendclient", true},
        {"HOME empty", "", false, ".lendclient", true},
        {"HOME set", "home", false, "home/.lendclient", false},
        {"HOME unset, --data given", nullptr, true, "given", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder work;
        fs::create_directory(work / "home");
        const std::string here = fs::canonical(work.path).string();
        if (!c.home) ::unsetenv("HOME");
        else ::setenv("HOME", *c.home ? (here + "/" + c.home).c_str() : "", 1);
        ASSERT_EQ(::chdir(here.c_str()), 0);
        std::vector<std::string> args;
        if (c.dataGiven) args = {"--data", "given"};
        Outcome o = runLendclient(args, work, "show\n");
        EXPECT_EQ(o.status, 0) << o.err;
        EXPECT_TRUE(fs::exists(here + "/" + c.folder + "/defaults.json")) << c.folder;
        const std::string line =
            "lendclient: HOME is not set: the data folder is ./.lendclient (" + here + "/.lendclient); --data DIR names another\n";
        EXPECT_EQ(count(o.err, line), c.told ? 1u : 0u) << o.err;
        EXPECT_EQ(count(o.err, "HOME"), c.told ? 1u : 0u) << o.err;
    }
}

// A picture that cannot be written is a command that could not act: it says why,
// the run goes on and fails.
TEST(RunnerCommandLine, AShotItCannotWriteFailsItsCommandWithTheReason) {
    Folder work;
    fs::create_directory(work / "taken.png");
    struct Case {
        std::string file;
        std::string reason;  // on the output, after "! no picture: "
    };
    const std::vector<Case> cases = {
        {work / "nowhere/screen.png", "no folder " + (work / "nowhere")},
        {work / "screen.jpg", "its name must end in .png"},
        {work / "taken.png", "Is a directory"},
        {"/proc/screen.png", "cannot write /proc/screen.png"},
    };
    std::string script;
    for (const auto& c : cases) script += "shot " + c.file + "\n";
    script += "shot " + (work / "screen.png") + "\n";
    Outcome o = runLendclient({"--data", work / "data"}, work, script);
    EXPECT_EQ(o.status, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const size_t echo = o.out.find("> shot " + c.file + "\n! no picture: ");
        ASSERT_NE(echo, std::string::npos) << o.out.substr(0, 3000);
        EXPECT_NE(o.out.find(c.reason, echo), std::string::npos) << o.out.substr(echo, 300);
    }
    EXPECT_NE(o.err.find("lendclient: 4 command(s) could not act"), std::string::npos) << o.err;
    EXPECT_TRUE(fs::is_regular_file(work / "screen.png")) << "the run went on";
    EXPECT_TRUE(fs::is_directory(work / "taken.png"));
}

// A settings file that can no longer be written: told once, every command still
// acts, and the run fails (its status: AWritePastTheFileSizeLimitIsAFailedSave).
TEST(RunnerCommandLine, AFailedSaveOfTheSettingsIsToldOnceAndFailsTheRun) {
    Folder work;
    Runner::Options options = inProcess(work, true);
    std::ostringstream out;
    Runner runner(options, out);
    ASSERT_TRUE(runner.start());
    fs::remove(work / "data/defaults.json");
    fs::create_directories(work / "data/defaults.json/in-the-way");  // the store's file cannot be replaced now
    testing::internal::CaptureStderr();
    std::istringstream script("tap 关闭\ntab 1\ntab 0\n");
    runner.run(script);
    runner.stop();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(runner.settingsLost());
    EXPECT_EQ(count(err, "lendclient: cannot save the settings to " + (work / "data/defaults.json")), 1u) << err;
    EXPECT_NE(err.find("Is a directory"), std::string::npos) << err;
    EXPECT_EQ(count(out.str(), "\nWindow"), 3u) << "every command still ran";
    EXPECT_EQ(runner.failures(), 0) << out.str();
}

TEST(RunnerCommandLine, DamagedStoredFilesAreKeptAsideAndNamedOnce) {
    Folder work;
    {
        Outcome first = runLendclient({"--data", work / "data"}, work, kLogin);
        ASSERT_EQ(first.status, 0) << first.err;
    }
    // A disk that filled up: both files cut short.
    for (const char* name : {"defaults.json", "demo-service.json"}) {
        const std::string path = work / ("data/" + std::string(name));
        const std::string whole = Paths::readFile(path);
        ASSERT_GT(whole.size(), 10u) << name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);
    }
    Outcome o = runLendclient({"--data", work / "data"}, work, "show\n");
    EXPECT_EQ(o.status, 1) << "the login and the demo's state are lost\n" << o.err;
    EXPECT_EQ(count(o.err, "defaults.json is damaged (cut short or garbled at byte "), 1u) << o.err;
    EXPECT_EQ(count(o.err, "; kept as " + (work / "data/defaults.json.damaged")), 1u) << o.err;
    EXPECT_EQ(count(o.err, "demo-service.json is damaged (cut short or not JSON"), 1u) << o.err;
    EXPECT_EQ(o.err.find("sample data changed"), std::string::npos) << o.err;
    EXPECT_TRUE(fs::exists(work / "data/defaults.json.damaged"));
    EXPECT_TRUE(fs::exists(work / "data/demo-service.json.damaged"));
}

TEST(RunnerCommandLine, ScriptLinesItCannotRunFailTheRunAndAreShownSafely) {
    Folder work;
    struct Case {
        std::string line;
        std::string says;  // on the output, after the echo of the line
    };
    const std::string tooLong(RunnerCommand::kMaxTypedLine - 12, '1');  // "type 请输入手机号码 " is 13 characters
    const std::vector<Case> cases = {
        {"push zz hello", "! unknown push kind \"zz\" (yhcz, yhtx, hk or tc)"},
        {"tap \x1b[2J\x07gone\x7f", "! nothing on screen shows \"\\x1b[2J\\x07gone\\x7f\""},
        {"type 请输入手机号码 " + tooLong, "! type lines take at most 4096 characters (this one has 4097)"},
        {"tap " + std::string(5000, 'x'), "! tap lines take at most 4096 characters (this one has 5004)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 40));
        Outcome o = runLendclient({"--data", work / "data"}, work, c.line + "\n");
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.out.find(c.says), std::string::npos) << o.out.substr(0, 2000);
        EXPECT_EQ(o.out.find('\x1b'), std::string::npos);
        EXPECT_EQ(o.out.find('\x07'), std::string::npos);
        EXPECT_NE(o.err.find("1 command(s) could not act"), std::string::npos) << o.err;
    }
    // Within the limit a long line is typed, and soon.
    const std::string longest(RunnerCommand::kMaxTypedLine - 13, '1');
    Outcome o = runLendclient({"--data", work / "data"}, work, "tab 2\ntype 请输入手机号码 " + longest + "\n");
    EXPECT_EQ(o.out.find("! type lines"), std::string::npos) << o.out.substr(0, 2000);
}

// --help names every way to run it: the soak's options too, and every command.
TEST(RunnerCommandLine, HelpNamesTheSoakAndEveryCommand) {
    Folder work;
    Outcome o = runLendclient({"--help"}, work);
    EXPECT_EQ(o.status, 0);
    for (const char* part : {"--soak N", "--seed S", "--warmup N", "--no-login", "--script FILE", "slow PATH SECONDS", "fail PATH",
                             "clear PLACEHOLDER", "5002000"})
        EXPECT_NE(o.out.find(part), std::string::npos) << part << "\n" << o.out;
}

// Every option with a value takes it as the next word or after '=', the soak's as
// the session's: both ways run the same, and a flag given a value is refused.
TEST(RunnerCommandLine, EveryOptionTakesItsValueAfterABlankOrAnEqualsSign) {
    struct Case {
        const char* what;
        std::vector<std::string> args;  // {"--opt", "V"}: run again as {"--opt=V"}
        std::function<bool(const Outcome&, const std::string& folder)> took;
    };
    auto shows = [](const char* part) {
        return [part](const Outcome& o, const std::string&) { return o.out.find(part) != std::string::npos; };
    };
    const std::vector<Case> cases = {
        {"--width", {"--width", "414"}, shows("Window (0,0,414,")},
        {"--data", {"--data", "FOLDER/data"}, [](const Outcome&, const std::string& f) { return fs::exists(f + "/data/lock"); }},
        {"--shots", {"--shots", "FOLDER/shots"}, [](const Outcome&, const std::string& f) { return fs::exists(f + "/shots/001-show.png"); }},
        {"--script", {"--script", "FOLDER/script.txt"}, shows("> show\n")},
        {"--service", {"--service", "http://127.0.0.1:9"}, shows("> show\n")},
        {"--soak", {"--soak", "2", "--seed", "3", "--warmup", "1", "--width", "320", "--no-login", "--echo"},
         shows("# lendclient --soak 2 --seed 3 --width 320 --no-login")},
    };
    for (const auto& c : cases) {
        for (bool joined : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (joined ? " joined by =" : " apart"));
            Folder work;
            std::ofstream(work / "script.txt") << "show\n";
            std::vector<std::string> args;
            for (size_t i = 0; i < c.args.size(); ++i) {
                std::string word = c.args[i];
                if (size_t at = word.find("FOLDER"); at != std::string::npos) word.replace(at, 6, work.path);
                const bool takesValue = word.rfind("--", 0) == 0 && i + 1 < c.args.size() && c.args[i + 1].rfind("--", 0) != 0;
                if (joined && takesValue) {
                    std::string value = c.args[++i];
                    if (size_t at = value.find("FOLDER"); at != std::string::npos) value.replace(at, 6, work.path);
                    args.push_back(word + "=" + value);
                } else {
                    args.push_back(word);
                }
            }
            if (std::string(c.what) != "--soak") {
                if (std::string(c.what) != "--data") args.insert(args.begin(), {"--data", work / "run"});
                if (std::string(c.what) != "--script") args.insert(args.end(), {"--script", work / "script.txt"});
            }
            Outcome o = inprocess::lendclient(args);
            EXPECT_EQ(o.status, 0) << o.err;
            EXPECT_TRUE(c.took(o, work.path)) << o.out.substr(0, 1500) << o.err;
        }
    }
    Folder work;
    for (const auto& [args, reason] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--soak=2", "--echo=1"}, "--echo takes no value"},
             {{"--soak=2", "--no-login=yes"}, "--no-login takes no value"},
             {{"--soak="}, "--soak needs a whole number"},
             {{"--soak=2", "--seed="}, "--seed needs a whole number"},
             {{"--data", work / "data", "--help=1"}, "--help takes no value"},
         }) {
        SCOPED_TRACE(args.back());
        Outcome o = inprocess::lendclient(args);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find("lendclient: " + reason), std::string::npos) << o.err;
    }
}

// At a terminal a person sees each refusal as it comes and types again, as at an
// interactive shell: the exit status stays 0 however many commands could not act
// (a script's or piped input's is 1, below and above).
TEST(RunnerCommandLine, AtATerminalARefusedCommandLeavesTheStatusZero) {
    Folder work;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string terminal = ::ptsname(master);
    int outPipe[2];
    ASSERT_EQ(::pipe(outPipe), 0);
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open(terminal.c_str(), O_RDWR);
        ::dup2(in, 0);
        ::dup2(outPipe[1], 1);
        ::dup2(outPipe[1], 2);
        for (int fd : {in, master, outPipe[0], outPipe[1]}) ::close(fd);
        runnerInChild({"lendclient", "--data", work / "data"});
    }
    ::close(outPipe[1]);
    const std::string typed = "tap 没有这个\ntab 9\nquit\n";
    ASSERT_EQ(::write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    std::string out;
    char chunk[65536];
    for (ssize_t n; (n = ::read(outPipe[0], chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        out.append(chunk, static_cast<size_t>(n));
    }
    ::close(outPipe[0]);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(master);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << out.substr(0, 3000);
    EXPECT_NE(out.find("! nothing on screen shows \"没有这个\""), std::string::npos) << out.substr(0, 3000);
    EXPECT_NE(out.find("! cannot select a tab: KT_BackImageHomeView"), std::string::npos) << out.substr(0, 3000);
}

TEST(RunnerCommandLine, TheSoaksNumbersMustBeWholeNumbers) {
    Folder work;
    const std::vector<std::vector<std::string>> cases = {
        {"--soak", "5", "--seed", "abc"},   {"--soak", "5", "--seed", "12abc"}, {"--soak", "5", "--seed", ""},
        {"--soak", "5", "--seed", "-1"},    {"--soak", "5", "--seed", "99999999999"},
        {"--soak", "abc"},                  {"--soak", "12abc"},                {"--soak", "0"},
        {"--soak", "5", "--warmup", "x"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[args.size() - 2] + " " + args.back());
        Outcome o = runLendclient(args, work);
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(args[args.size() - 2] + " needs a whole number"), std::string::npos) << o.err;
        EXPECT_EQ(o.out.find("soak:"), std::string::npos) << "no soak ran";
    }
}

TEST(RunnerCommandLine, ACommandThatLeavesTheAppBusyPastTheWatchdogFails) {
    Folder work;
    FakeService service;
    service.start();
    service.stubPrefix("*", "/", R"({"rcd":"R0001","rmg":"成功"})");
    service.hang("*", "/rest/index");
    Runner::Options options;
    options.service = service.baseUrl();
    options.dataDir = work / "data";
    options.quietLog = true;
    options.echo = true;
    options.settleExtra = 0.01;
    options.watchdog = 0.2;
    std::ostringstream out;
    Runner runner(options, out);
    ASSERT_TRUE(runner.start());
    const int before = runner.failures();  // the launch itself may wait on the home page's answer
    runner.execute("wait 0.01");
    EXPECT_EQ(runner.failures(), before + 1) << out.str();
    EXPECT_EQ(count(out.str(), "> wait 0.01\n! the app is still busy after 0.2 s\n"), 1u) << out.str();
    runner.stop();
    service.release();
}

// Two terminals on one data folder: the second runner is refused before its app
// starts, and what the first one did is whole after it ends.
TEST(RunnerCommandLine, ASecondRunnerOnAFolderInUseIsRefusedAndTheFirstKeepsItsData) {
    Folder work;
    Runner::Options options = inProcess(work, false);
    std::ostringstream firstOut;
    auto first = std::make_unique<Runner>(options, firstOut);
    ASSERT_TRUE(first->start());
    RunLoop::main().setVirtualTime(true);  // the login's half-second hand-off costs no real time
    std::istringstream login(kLogin);
    ASSERT_EQ(first->run(login), 0) << firstOut.str();
    ASSERT_NE(firstOut.str().find("[KT_MyPurseViewController"), std::string::npos) << firstOut.str();
    const std::string token = Defaults::standard().string("Token");
    ASSERT_FALSE(token.empty());

    // The first one is halfway through a save: its temporary file is there.
    const std::string inProgress = work / "data/defaults.json.tmp-0123456789ab";
    ASSERT_TRUE(Paths::writeFileAtomically(inProgress, "being written"));
    for (const std::string& data : {work / "data", work / "data/"}) {
        Outcome second = runLendclient({"--data", data}, work, "tab 2\nquit\n");
        EXPECT_EQ(second.status, 1);
        EXPECT_NE(second.err.find("lendclient: the data folder " + data + " is in use by another lendclient"), std::string::npos)
            << second.err;
        EXPECT_NE(second.err.find("--data"), std::string::npos) << second.err;
        EXPECT_EQ(second.out.find("Window"), std::string::npos) << "the second app never started";
        EXPECT_EQ(Paths::readFile(inProgress), "being written") << "the refused one swept the first one's file";
    }

    // The first one goes on, its app untouched, and ends.
    first->execute("tab 0");
    EXPECT_EQ(first->failures(), 0) << firstOut.str();
    EXPECT_EQ(Defaults::standard().string("Token"), token);
    first.reset();

    // Its login is there at the next start, in the settings and in the demo's state.
    Outcome next = runLendclient({"--data", work / "data"}, work, "tap 关闭\ntab 2\n");
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_NE(next.out.find("[KT_MyPurseViewController"), std::string::npos) << next.out;
    EXPECT_EQ(next.out.find("[KODULoginViewController"), std::string::npos) << next.out;
}

// A demo state that cannot be saved: the request that changed it fails as any
// failed request does, nothing of it is kept, and the run fails.
TEST(RunnerCommandLine, ADemoStateThatCannotBeSavedFailsItsRequestAndTheRun) {
    Folder work;
    Runner::Options options = inProcess(work, true);
    std::ostringstream out;
    Runner runner(options, out);
    ASSERT_TRUE(runner.start());
    RunLoop::main().setVirtualTime(true);  // the login's half-second hand-off costs no real time
    fs::remove(work / "data/demo-service.json");
    fs::create_directories(work / "data/demo-service.json/in-the-way");  // the state's file cannot be replaced now
    testing::internal::CaptureStderr();
    std::istringstream login(kLogin);
    runner.run(login);
    runner.stop();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(runner.demoStateLost());
    EXPECT_EQ(count(err, "cannot save the state to " + (work / "data/demo-service.json")), 1u) << err;
    EXPECT_NE(err.find("Is a directory"), std::string::npos) << err;
    // The login was refused: no purse, no session stored.
    const size_t lastScreen = out.str().rfind("> tap 登录");
    ASSERT_NE(lastScreen, std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("[KT_MyPurseViewController", lastScreen), std::string::npos) << out.str().substr(lastScreen);
    EXPECT_EQ(runner.failures(), 0) << "every command acted; the service failed\n" << out.str();
    EXPECT_TRUE(fs::is_directory(work / "data/demo-service.json"));
}

// Past the file-size limit a write fails (EFBIG) as any failed write: the runner
// says so once and its run fails, it does not die of SIGXFSZ. A login whose demo
// state cannot be saved is refused and nothing of it is kept; settings that cannot
// be saved are told once.
TEST(RunnerCommandLine, AWritePastTheFileSizeLimitIsAFailedSave) {
    struct Case {
        const char* name;
        rlim_t limit;
        const char* script;
        const char* told;  // on stderr, once
        bool loggedIn;
    };
    const std::vector<Case> cases = {
        {"a login whose demo state cannot be saved", 20 << 10, kLogin, "cannot save the state to ", false},
        {"settings that cannot be saved", 40, "show\nshow\n", "lendclient: cannot save the settings to ", false},
        {"room enough", 4 << 20, kLogin, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder work;
        Outcome o = runLendclientWithFileLimit({"--data", work / "data"}, work, c.script, c.limit);
        EXPECT_EQ(o.status, c.told ? 1 : 0) << o.err;
        if (c.told) {
            EXPECT_EQ(count(o.err, c.told), 1u) << o.err;
            EXPECT_NE(o.err.find("File too large"), std::string::npos) << o.err;
        }
        EXPECT_EQ(o.err.find("could not act"), std::string::npos) << "every command acted\n" << o.err;
        const size_t lastScreen = o.out.rfind("> ");
        ASSERT_NE(lastScreen, std::string::npos) << o.out;
        EXPECT_EQ(o.out.find("[KT_MyPurseViewController", lastScreen) != std::string::npos, c.loggedIn)
            << o.out.substr(lastScreen);
        // Nothing of a refused login is kept: the next start has no session.
        Outcome next = runLendclient({"--data", work / "data"}, work, "tap 关闭\ntab 2\n");
        EXPECT_EQ(next.status, 0) << next.err;
        EXPECT_EQ(next.out.find("[KT_MyPurseViewController") != std::string::npos, c.loggedIn) << next.out;
    }
}

// A stored file the app reads back and found damaged is kept aside: what it held is
// lost (the login, the demo's state, the installation's identifier), so the run
// fails (status 1, as the help says) and says which copy holds it. Only that run:
// the copy found at the next start fails nothing. Past the last numbered copy the
// copies move down one, and the new one still counts.
TEST(RunnerCommandLine, AStoredFileKeptAsideAsDamagedFailsThatRun) {
    struct Case {
        const char* file;
        const char* script;  // what makes the app read it
        int copiesBefore;    // damaged copies already there (".damaged", ".damaged.1", ...)
    };
    const char* const kRegister = "tap 关闭\ntab 2\ntap 立即注册\ntype 请输入手机号码 13912345678\n"
                                  "type 请输入短信验证码 123456\ntype 请输入登录密码 pass1234\n"
                                  "type 请重复输入登录密码 pass1234\ntap 确定\n";  // sends the identifier
    const Case cases[] = {
        {"defaults.json", "show\n", 0},
        {"demo-service.json", "show\n", 0},
        {"advertising-identifier", kRegister, 0},
        {"defaults.json", "show\n", 1 + int(Paths::kDamagedCopiesKept)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " with " + std::to_string(c.copiesBefore) + " copies before");
        Folder work;
        fs::create_directories(work / "data");
        const std::string path = work / ("data/" + std::string(c.file));
        for (int i = 0; i < c.copiesBefore; ++i)
            std::ofstream(damagedCopy(path, i)) << "copy " << i;
        std::ofstream(path) << "{\"garbled";
        Outcome o = runLendclient({"--data", work / "data"}, work, c.script);
        EXPECT_EQ(o.status, 1) << o.out << o.err;
        EXPECT_EQ(o.out.find("\n! "), std::string::npos) << "every command acted\n" << o.out;
        const std::string copy =
            damagedCopy(c.file, c.copiesBefore > int(Paths::kDamagedCopiesKept) ? int(Paths::kDamagedCopiesKept) : 0);
        EXPECT_EQ(count(o.err, "lendclient: what was stored is lost: kept aside as damaged " + copy + "\n"), 1u) << o.err;

        Outcome next = runLendclient({"--data", work / "data"}, work, "show\n");
        EXPECT_EQ(next.status, 0) << next.err;
        EXPECT_EQ(next.err.find("what was stored is lost"), std::string::npos) << next.err;
    }
}

// Stored files that are no regular file, or far too large, are never read: the
// start neither hangs on a pipe nor reads a device, and the file is kept aside; a
// folder in a file's place is kept aside too, so that the file can be written.
TEST(RunnerCommandLine, AStoredFileThatIsNoRegularFileOrTooLargeIsKeptAsideUnread) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::string told;  // on stderr, with PATH for the file's path
    };
    const std::vector<Case> cases = {
        {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "PATH is not a regular file but a named pipe"},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
         "PATH is not a regular file but a character device"},
        {"a file of 200 MB", [](const std::string& p) {
             std::ofstream(p).close();
             fs::resize_file(p, 200u << 20);  // sparse: no time to write it
         },
         "PATH is larger than 16 MB (209715200 bytes)"},
        {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }, "cannot read PATH: Is a directory"},
    };
    for (const char* file : {"defaults.json", "demo-service.json"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(file) + " as " + c.name);
            Folder work;
            fs::create_directories(work / "data");
            const std::string path = work / ("data/" + std::string(file));
            c.make(path);
            std::string told = c.told;
            told.replace(told.find("PATH"), 4, path);
            Outcome o = runLendclient({"--data", work / "data"}, work, "show\n");
            EXPECT_EQ(o.status, 1) << o.err;
            EXPECT_EQ(count(o.err, told + "; kept as " + path + ".damaged"), 1u) << o.err;
            EXPECT_NE(o.out.find("Window"), std::string::npos) << "the app started";
            EXPECT_TRUE(fs::exists(fs::symlink_status(path + ".damaged")));
            EXPECT_FALSE(fs::exists(fs::symlink_status(path)) && !fs::is_regular_file(fs::symlink_status(path)))
                << "the next save writes a file of its own";
        }
    }
}

TEST(RunnerCommandLine, HalfWrittenFilesOfAKilledRunAreRemovedAtTheStart) {
    Folder work;
    fs::create_directories(work / "data");
    const std::vector<std::string> left = {"defaults.json.tmp-0123456789ab", "demo-service.json.tmp-zz00zz00zz00",
                                           ".write-check.tmp-abcdefghijkl", "advertising-identifier.tmp-0a1b2c3d4e5f",
                                           "userAvatar.tmp-000000000000"};
    const std::vector<std::string> kept = {"demo-service.json.tmp-short", "notes.txt.tmp-0123456789ab", "keep.txt"};
    for (const auto& name : left) std::ofstream(work / ("data/" + name)) << "half";
    for (const auto& name : kept) std::ofstream(work / ("data/" + name)) << "mine";
    Outcome o = runLendclient({"--data", work / "data"}, work, "show\n");
    EXPECT_EQ(o.status, 0) << o.err;
    for (const auto& name : left) EXPECT_FALSE(fs::exists(work / ("data/" + name))) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(work / ("data/" + name))) << name;
}

// Every file a session writes in the data folder is one the folder knows (and so
// sweeps at the start), whoever writes it: the settings, the demo's state, the
// advertising identifier, the avatar. A folder in the avatar's place is kept
// aside, as any file's, and the picture written.
TEST(RunnerCommandLine, EveryFileASessionWritesIsOneTheDataFolderKnows) {
    Folder work;
    fs::create_directories(work / "data/userAvatar/inside");
    Runner::Options options = inProcess(work, false);
    std::ostringstream out;
    {
        Runner runner(options, out);
        ASSERT_TRUE(runner.start());
        RunLoop::main().setVirtualTime(true);
        std::istringstream session(std::string(kLogin) + "tap 头像\nanswer 从相册选择\ntap 选取\n");
        EXPECT_EQ(runner.run(session), 0) << out.str();
        EXPECT_TRUE(AdIdentifier::isIdentifier(AdIdentifier::shared().advertisingIdentifier()));  // what a registration sends
    }
    AdIdentifier::reset();
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(work / "data")) {
        const std::string name = entry.path().filename();
        if (name == Paths::FolderLock::kFileName || name == "userAvatar.damaged") continue;
        EXPECT_TRUE(std::find(std::begin(Paths::DataFile::kAll), std::end(Paths::DataFile::kAll), name) !=
                    std::end(Paths::DataFile::kAll))
            << name << " is written in the data folder but not one of its files: a killed write of it is never swept";
        written.insert(name);
    }
    EXPECT_EQ(written, (std::set<std::string>{"advertising-identifier", "defaults.json", "demo-service.json", "userAvatar"}));
    EXPECT_TRUE(fs::is_regular_file(work / "data/userAvatar"));
    EXPECT_TRUE(fs::is_directory(work / "data/userAvatar.damaged/inside"));
}
