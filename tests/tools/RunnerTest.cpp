// The runner: its command language, its command line, and the app driven by
// scripts against the in-process demo service (real time, kept short), the
// tours among them.
#include <gtest/gtest.h>
#include "SourcePaths.h"
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstring>
#include <streambuf>
#include <thread>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "DemoService.h"
#include "HeapPeak.h"
#include "DemoState.h"
#include "CommandLine.h"
#include "CutFigures.h"
#include "ReadableTexts.h"
#include "foundation/Defaults.h"
#include "foundation/Paths.h"
#include "foundation/RunLoop.h"
#include "http/HttpClient.h"
#include "host/Driver.h"
#include "host/Outline.h"
#include "uikit/Application.h"
#include "uikit/ViewController.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

using K = RunnerCommand::Kind;

// A data folder of its own for each runner test.
struct TempDir {
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "lc-runner-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : "";
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    std::string path;
};

Runner::Options quickOptions(const std::string& dataDir) {
    Runner::Options o;
    o.dataDir = dataDir;
    o.quietLog = true;
    o.echo = true;
    o.settleExtra = 0.05;
    return o;
}

// A runner that settles as a person's run does, its app's timers on the tests'
// virtual clock (a `wait` costs no real time).
std::unique_ptr<Runner> startPersonsRunner(const std::string& dataDir, std::ostream& out, double width = 375) {
    Runner::Options o = quickOptions(dataDir);
    o.settleExtra = Runner::Options{}.settleExtra;
    o.width = width;
    auto runner = std::make_unique<Runner>(o, out);
    if (!runner->start()) return nullptr;
    RunLoop::main().setVirtualTime(true);
    return runner;
}

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

}  // namespace

TEST(RunnerCommand, ParsesEachCommandAndItsArguments) {
    struct Case {
        const char* line;
        K kind;
        const char* text = "";
        const char* field = "";
        long index = -1;
        double seconds = 0;
    };
    const Case cases[] = {
        {"", K::Nothing},
        {"   ", K::Nothing},
        {"# tap 登录", K::Nothing},
        {"  # indented comment", K::Nothing},
        {"show", K::Show},
        {"  show  \r", K::Show},
        {"SHOW", K::Show},
        {"tap 登录", K::Tap, "登录", "", 0},
        {"tap 立即 注册", K::Tap, "立即 注册", "", 0},
        {"tap \"立即 注册\"", K::Tap, "立即 注册", "", 0},
        {"tap \"立即投资\" 2", K::Tap, "立即投资", "", 1},
        {"tap \"say \\\"hi\\\"\"", K::Tap, "say \"hi\"", "", 0},
        {"type 请输入手机号码 13800000000", K::Type, "13800000000", "请输入手机号码"},
        {"type \"请输入 手机号\" 138 000", K::Type, "138 000", "请输入 手机号"},
        {"type 请输入登录密码", K::Type, "", "请输入登录密码"},
        {"type 备注 \"a b\"", K::Type, "a b", "备注"},
        {"clear 请输入金额", K::Clear, "", "请输入金额"},
        {"clear \"请输入 金额\"", K::Clear, "", "请输入 金额"},
        {"tap Set_up.png", K::Tap, "Set_up.png", "", 0},
        {"tap \"Switch\" 2", K::Tap, "Switch", "", 1},
        {"tap! 登录", K::Tap, "登录", "", 0},
        {"TAP! \"立即投资\" 2", K::Tap, "立即投资", "", 1},
        {"answer 确定", K::Answer, "确定"},
        {"answer \"取 消\"", K::Answer, "取 消"},
        {"back", K::Back},
        {"swipe-back", K::SwipeBack},
        {"swipe left", K::Swipe, "left"},
        {"swipe Right", K::Swipe, "right"},
        {"tab 2", K::Tab, "", "", 2},
        {"tab 我的钱袋", K::Tab, "我的钱袋"},
        {"pull", K::Pull},
        {"more", K::More},
        {"push tc 您的账号在别处登录", K::Push, "您的账号在别处登录", "tc"},
        {"push yhcz", K::Push, "", "yhcz"},
        {"fail /friendsList", K::Fail, "/friendsList"},
        {"slow /friendsList 3", K::Slow, "/friendsList", "", -1, 3},
        {"slow \"/login\" 0.5", K::Slow, "/login", "", -1, 0.5},
        {"slow /index 0", K::Slow, "/index", "", -1, 0},
        {"wait 1.5", K::Wait, "", "", -1, 1.5},
        {"wait 0", K::Wait, "", "", -1, 0},
        {"open RealNameViewController", K::Open, "RealNameViewController"},
        {"help", K::Help},
        {"quit", K::Quit},
        {"exit", K::Quit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        RunnerCommand cmd = RunnerCommand::parse(c.line);
        EXPECT_EQ(cmd.kind, c.kind) << cmd.error;
        EXPECT_EQ(cmd.text, c.text);
        EXPECT_EQ(cmd.field, c.field);
        EXPECT_EQ(cmd.index, c.index);
        EXPECT_DOUBLE_EQ(cmd.seconds, c.seconds);
        EXPECT_EQ(cmd.settle, std::string(c.line).rfind("tap!", 0) != 0 && std::string(c.line).rfind("TAP!", 0) != 0);
    }
}

TEST(RunnerCommand, RefusesLinesItCannotRun) {
    for (const char* line : {"fly away", "tap", "tap \"unclosed", "tap \"登录\" 0", "tap \"登录\" x", "tap!", "tap! \"登录\" 0",
                             "tap!登录", "type", "type \"unclosed x",
                             "answer", "tab", "push", "push zz hello", "wait", "wait soon", "wait -1", "wait 1e9", "wait nan", "open", "clear", "clear a b",
                             "fail", "fail friendsList", "fail /a /b",
                             "slow", "slow /login", "slow login 2", "slow /login soon", "slow /login -1", "slow /login 1e9",
                             "slow /login nan", "slow /login 2s", "slow /login 2 3", "slow 2 /login",
                             "open A B", "show now", "back 2", "quit please"}) {
        SCOPED_TRACE(line);
        RunnerCommand cmd = RunnerCommand::parse(line);
        EXPECT_EQ(cmd.kind, K::Invalid);
        EXPECT_FALSE(cmd.error.empty());
    }
    EXPECT_NE(RunnerCommand::parse("fly away").error.find("unknown command \"fly\""), std::string::npos);
    for (const char* line : {"swipe", "swipe up", "swipe left right"}) EXPECT_EQ(RunnerCommand::parse(line).kind, K::Invalid) << line;
}

TEST(RunnerArguments, TakesTheOptionsOfTheCommandLine) {
    Runner::Options o;
    std::string script, shots, error;
    bool help = false;
    ASSERT_TRUE(RunnerCommandLine::parse({"--service", "http://127.0.0.1:9000", "--width=414", "--data", "/tmp/d",
                                        "--script", "tour.txt", "--shots", "/tmp/s"},
                                       o, script, shots, help, error))
        << error;
    EXPECT_EQ(o.service, "http://127.0.0.1:9000");
    EXPECT_EQ(o.width, 414);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(script, "tour.txt");
    EXPECT_EQ(shots, "/tmp/s");
    EXPECT_FALSE(help);

    ASSERT_TRUE(RunnerCommandLine::parse({"--help"}, o, script, shots, help, error));
    EXPECT_TRUE(help);

    for (auto bad : std::vector<std::vector<std::string>>{{"--width", "400"}, {"--width"}, {"--frobnicate"}, {"stray"}, {"--data"}}) {
        SCOPED_TRACE(bad[0]);
        error.clear();
        EXPECT_FALSE(RunnerCommandLine::parse(bad, o, script, shots, help, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(Runner, RefusesAServiceThatIsNoAddress) {
    TempDir dir;
    std::ostringstream out;
    Runner::Options o = quickOptions(dir.path);
    o.service = "ftp://example";
    Runner runner(o, out);
    std::string error;
    EXPECT_FALSE(runner.start(&error));
    EXPECT_NE(error.find("--service"), std::string::npos);
    runner.execute("show");
    EXPECT_EQ(runner.failures(), 1);
    EXPECT_EQ(out.str().find("Window"), std::string::npos);
}

TEST(Runner, PrintsTheScreenAfterEachCommandAndReportsWhatCannotAct) {
    TempDir dir;
    std::ostringstream out;
    Runner runner(quickOptions(dir.path), out);
    ASSERT_TRUE(runner.start());
    EXPECT_FALSE(runner.demoService() == nullptr);

    // Only commands whose effect does not hang on what the pages show.
    std::istringstream script(
        "# a comment, then a blank line\n"
        "\n"
        "show\n"
        "tap 没有这个按钮\n"
        "tap 没有\0这个\n"
        "fly\n"
        "answer 确定\n"
        "wait 0.1\n"
        "quit\n"
        "show\n"s);
    EXPECT_EQ(runner.run(script), 4);
    const std::string text = out.str();
    SCOPED_TRACE(text);

    // Each command is echoed and followed by the screen; a failure by its reason first.
    EXPECT_EQ(count(text, "\n> ") + (text.rfind("> ", 0) == 0), 7u);
    EXPECT_EQ(text.rfind("> show\nWindow", 0), 0u);
    EXPECT_NE(text.find("> tap 没有这个按钮\n! nothing on screen shows \"没有这个按钮\", even after scrolling the lists\nWindow"), std::string::npos);
    // A NUL in the text is shown, escaped, and the reason goes on past it.
    EXPECT_NE(text.find("> tap 没有\\x00这个\n! nothing on screen shows \"没有\\x00这个\", even after scrolling the lists\nWindow"),
              std::string::npos);
    EXPECT_NE(text.find("> fly\n! unknown command \"fly\""), std::string::npos);
    EXPECT_NE(text.find("> answer 确定\n! no alert or action sheet on screen"), std::string::npos);
    EXPECT_EQ(text.find("--- screen ---"), std::string::npos);
    // The runner went on after the failures, and stopped at quit.
    EXPECT_NE(text.find("> wait 0.1\nWindow"), std::string::npos);
    EXPECT_EQ(count(text, "> show"), 1u);
    EXPECT_EQ(text.substr(text.size() - 7), "> quit\n");
    EXPECT_EQ(runner.failures(), 4);
}

TEST(Runner, PasswordsTypedShowAsBulletsAndFieldsClear) {
    TempDir dir;
    std::ostringstream out;
    Runner runner(quickOptions(dir.path), out);
    ASSERT_TRUE(runner.start());
    std::istringstream script(
        "tap 关闭\n"
        "tab 2\n"
        "type 请输入手机号码 13800000000\n"
        "type 请输入登录密码 abc12345\n"
        "type \"请输入登录密码\" \"ab 密码\"\n"
        "type 没有这个字段 secret99\n"
        "clear 请输入手机号码\n"
        "type 请输入手机号码 13900000000\n");
    EXPECT_EQ(runner.run(script), 1);
    const std::string text = out.str();
    SCOPED_TRACE(text);
    EXPECT_NE(text.find("> type 请输入手机号码 13800000000\n"), std::string::npos);
    EXPECT_NE(text.find("> type 请输入登录密码 \u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\n"), std::string::npos);
    EXPECT_NE(text.find("> type \"请输入登录密码\" \u2022\u2022\u2022\u2022\u2022\n"), std::string::npos);
    EXPECT_NE(text.find("> type 没有这个字段 \u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\n"), std::string::npos);
    for (const char* secret : {"abc12345", "ab 密码", "secret99"}) EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    // Cleared and typed again: the new number alone.
    EXPECT_NE(text.find("text=\"13900000000\" placeholder=\"请输入手机号码\""), std::string::npos);
    EXPECT_EQ(text.find("1380000000013900000000"), std::string::npos);
}

// The app's own half-second steps land within the command that started them: the
// screen printed after "登录" is already the purse, not the login page about to go.
TEST(Runner, ALoginLandsWithinItsCommand) {
    TempDir dir;
    std::ostringstream out;
    auto runner = startPersonsRunner(dir.path, out);
    ASSERT_TRUE(runner);
    for (const char* line : {"tap 关闭", "tab 2", "type 请输入手机号码 13800000000", "type 请输入登录密码 abc12345"})
        runner->execute(line);
    const size_t before = out.str().size();
    runner->execute("tap 登录");
    const std::string screen = out.str().substr(before);
    EXPECT_EQ(runner->failures(), 0) << out.str();
    EXPECT_NE(screen.find("[KT_MyPurseViewController"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("[KODULoginViewController"), std::string::npos) << screen;
}

// A tap lands as a finger's: with the purse's cover up (its first check failed)
// a tap on a row beneath it is refused and names the cover, instead of telling a
// verified member to bind a card; once a check got through, the row opens.
TEST(Runner, ATapOnARowUnderTheCoverIsRefusedAndNamesTheCover) {
    TempDir dir;
    std::ostringstream out;
    auto runner = startPersonsRunner(dir.path, out);
    ASSERT_TRUE(runner);
    // Under the home page's notice, over the whole window: the refusal names it,
    // whatever the action (a tab by its title too).
    const std::string notice = ": KT_BackImageHomeView holding \"关闭\" covers the screen\n";
    for (const auto& [line, refusal] : std::vector<std::pair<std::string, std::string>>{
             {"tap 立即投资", "cannot tap \"立即投资\""},
             {"tap 产品列表", "cannot tap \"产品列表\""},
             {"tab 产品列表", "cannot select a tab"},
             {"tab 1", "cannot select a tab"},
             {"swipe left", "cannot swipe"},
             {"pull", "cannot pull the list"},
         }) {
        runner->execute(line);
        EXPECT_NE(out.str().find("> " + line + "\n! " + refusal + notice), std::string::npos) << out.str();
    }
    ASSERT_EQ(runner->failures(), 6);
    for (const char* line : {"tap 关闭", "tab 2", "type 请输入手机号码 13800000000", "type 请输入登录密码 abc12345",
                             "fail /userCenter", "tap 登录"})
        runner->execute(line);
    ASSERT_EQ(runner->failures(), 6) << out.str();
    size_t before = out.str().size();
    runner->execute("tap 充值提现");
    std::string screen = out.str().substr(before);
    EXPECT_EQ(runner->failures(), 7);
    EXPECT_EQ(screen.rfind("> tap 充值提现\n! cannot tap Label \"充值提现\": View holding \"加载失败,点击重新加载\" in [KT_MyPurseViewController] lies over it\n", 0), 0u)
        << screen;
    EXPECT_FALSE(runner->driver().alertShows("请先进行绑卡认证"));

    // Another tab and back: the check gets through and takes the cover away.
    for (const char* line : {"tab 1", "tab 2", "tap 充值提现"}) runner->execute(line);
    EXPECT_EQ(runner->failures(), 7) << out.str();
    EXPECT_NE(out.str().find("[KT_ChongzhiAndTixianController", before), std::string::npos) << out.str().substr(before);
}

TEST(Runner, OpenKnowsOnlyRegisteredPages) {
    TempDir dir;
    std::ostringstream out;
    Runner runner(quickOptions(dir.path), out);
    ASSERT_TRUE(runner.start());
    runner.execute("open NoSuchPageAnywhere");
    EXPECT_EQ(runner.failures(), 1);
    EXPECT_NE(out.str().find("! no page \"NoSuchPageAnywhere\" can be opened"), std::string::npos) << out.str();
}

TEST(Runner, PushesArriveAsTheActiveAppGetsThem) {
    TempDir dir;
    std::ostringstream out;
    Runner runner(quickOptions(dir.path), out);
    ASSERT_TRUE(runner.start());
    runner.execute("push yhcz 您有一笔充值到账");
    EXPECT_EQ(runner.failures(), 0);
    EXPECT_TRUE(runner.driver().alertShows("充值提醒")) << out.str();
    EXPECT_TRUE(runner.driver().alertShows("您有一笔充值到账"));
    runner.execute("answer 取消");
    EXPECT_EQ(runner.failures(), 0) << out.str();
    EXPECT_FALSE(runner.driver().alertShows("充值提醒"));
}

TEST(Runner, TheStoredSessionAndTheDemoServiceStateSurviveARestart) {
    TempDir dir;
    std::string token;
    {
        std::ostringstream out;
        Runner runner(quickOptions(dir.path), out);
        ASSERT_TRUE(runner.start());
        // As a login does: the service opens a session, the app stores its token.
        {
            std::lock_guard<std::recursive_mutex> lock(runner.demoService()->state().mu);
            token = runner.demoService()->state().openSession(DemoState::kDemoPhone);
        }
        Defaults::standard().setObject(token, "Token");
        runner.execute("show");
    }  // stopping saves the store and the service's state
    EXPECT_EQ(fs::status(dir.path + "/defaults.json").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(dir.path + "/demo-service.json").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    std::ostringstream out;
    Runner runner(quickOptions(dir.path), out);
    ASSERT_TRUE(runner.start());
    EXPECT_EQ(Defaults::standard().string("Token"), token);
    std::lock_guard<std::recursive_mutex> lock(runner.demoService()->state().mu);
    DemoUser* user = runner.demoService()->state().userByToken(token);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->phone, DemoState::kDemoPhone);
}

// A command writes the settings at most once, whatever its pages synchronize (a
// logout asks twice), and syncs them to disk only when the session changed (the
// login, the logout), as the demo service does its state. What a command changed
// is in the file when it returns (a runner killed after it keeps it), and what is
// left at the end when it stops.
TEST(Runner, TheSettingsAreWrittenAtMostOnceACommandAndSyncedOnlyForTheSession) {
    TempDir dir;
    std::ostringstream out;
    auto runner = startPersonsRunner(dir.path, out);
    ASSERT_TRUE(runner);
    Defaults& store = Defaults::standard();
    struct Step {
        const char* line;
        bool session = false;  // the command changes the session's keys
        bool service = false;  // ... or only the demo service's state (saved, not synced)
    };
    const std::vector<Step> steps = {
        {"tap 关闭"}, {"tab 1"}, {"tab 3"}, {"tab 2"}, {"type 请输入手机号码 13800000000"},
        {"type 请输入登录密码 abc12345"}, {"tap 登录", true}, {"tap 自动投资"}, {"type 请输入交易密码 123456"},
        {"tap 保存设置", false, true}, {"answer 确定"}, {"back"}, {"tab 1"}, {"tab 2"}, {"tab 0"}, {"tap 关闭"},
        {"tab 3"}, {"tap 退出登录"}, {"answer 确定", true},
    };
    const std::string serviceFile = dir.path + "/demo-service.json";
    int unsyncedWrites = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        const int writes = store.writeCount(), synced = store.syncedWriteCount();
        const auto diskWrites = Paths::diskWriteCount();
        const std::string serviceBefore = Paths::readFile(serviceFile);
        runner->execute(step.line);
        EXPECT_EQ(Paths::readFile(serviceFile) != serviceBefore, step.service || step.session);
        EXPECT_LE(store.writeCount() - writes, 1);
        EXPECT_EQ(store.syncedWriteCount() - synced, step.session ? 1 : 0);
        // The demo service syncs its state on the same rule: nothing else waits for the disk.
        const unsigned long long syncs = step.session ? 2 : 0;  // the settings and the demo's sessions
        EXPECT_EQ(Paths::diskWriteCount() - diskWrites, syncs);
        if (store.writeCount() > writes && store.syncedWriteCount() == synced) ++unsyncedWrites;
        EXPECT_EQ(Defaults::openFile(dir.path + "/defaults.json")->all(), store.all());
    }
    EXPECT_EQ(runner->failures(), 0) << out.str();
    EXPECT_FALSE(store.has("Token")) << "logged out";
    EXPECT_GT(unsyncedWrites, 0) << "the tab switches changed what the app keeps";
    EXPECT_GT(store.synchronizeCount(), store.writeCount()) << "the pages asked more often than the file was written";
    store.setObject("kept", "a mark set last");
    const auto kept = store.all();
    runner.reset();
    EXPECT_EQ(Defaults::openFile(dir.path + "/defaults.json")->all(), kept);
}

TEST(Runner, ReadsLinesFromAPipeWhileTheAppRuns) {
    TempDir dir;
    std::ostringstream out;
    Runner runner(quickOptions(dir.path), out);
    ASSERT_TRUE(runner.start());
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string input = "show\n\n# nothing\nwait 0.1";  // the last line has no newline
    ASSERT_EQ(::write(fds[1], input.data(), input.size()), (ssize_t)input.size());
    ::close(fds[1]);
    EXPECT_EQ(runner.runInteractive(fds[0], false), 0);
    ::close(fds[0]);
    EXPECT_EQ(out.str().rfind("> show\nWindow", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("> wait 0.1\nWindow"), std::string::npos) << out.str();
}

// ---- the tours: every file under tools/runner/tours runs from a fresh start and
// every step must act.

namespace {
fs::path toursDir() { return fs::path(LC_RESOURCE_DIR).parent_path() / "tools" / "runner" / "tours"; }

std::vector<std::string> tourFiles() {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(toursDir(), ec))
        if (e.path().extension() == ".txt") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class Tour : public ::testing::TestWithParam<std::tuple<std::string, double>> {};
}  // namespace

// The README's screens script takes no picture of its own: run as the README
// says, it writes into the folder given to --shots, never over the tracked ones.
TEST(Tours, TheReadmesScreensScriptWritesNothingTracked) {
    std::ifstream file(fs::path(LC_RESOURCE_DIR).parent_path() / "docs" / "screens.txt");
    ASSERT_TRUE(file);
    int steps = 0;
    for (std::string line; std::getline(file, line);) {
        const auto kind = RunnerCommand::parse(line).kind;
        EXPECT_NE(kind, K::Shot) << line;
        if (kind != K::Nothing) ++steps;
    }
    EXPECT_EQ(steps, 4) << "the README names the second and the fourth step's pictures";
}

TEST(Tours, TheMainTourIsThere) {
    auto names = tourFiles();
    EXPECT_NE(std::find(names.begin(), names.end(), "tour.txt"), names.end()) << toursDir();
}

// Every step acts, at each of the phone's widths, and no screen on the way cuts a
// figure (an amount, a rate, a count, a date, a phone): each is named once, with
// the first command after which it showed.
TEST_P(Tour, EveryStepActsAndEveryFigureShowsWhole) {
    const auto& [name, width] = GetParam();
    TempDir dir;
    std::ostringstream out;
    auto runner = startPersonsRunner(dir.path, out, width);
    ASSERT_TRUE(runner);
    std::ifstream file(toursDir() / name);
    ASSERT_TRUE(file);
    std::vector<std::string> cut, unreadable;
    std::set<std::string> seen, screens;
    for (std::string line; std::getline(file, line);) {
        if (!runner->execute(line)) break;
        if (RunnerCommand::parse(line).kind == K::Nothing) continue;
        for (auto& figure : figures::cut(Application::shared().keyWindow()))
            if (seen.insert(figure).second) cut.push_back(figure + " (after \"" + line + "\")");
        // Each screen's picture once.
        if (screens.insert(Outline::of(Application::shared().keyWindow())).second)
            for (auto& text : readable::faults(Application::shared().keyWindow()))
                if (seen.insert(text).second) unreadable.push_back(text + " (after \"" + line + "\")");
    }
    EXPECT_EQ(runner->failures(), 0) << out.str();
    EXPECT_TRUE(cut.empty()) << figures::report(cut, name + " at " + std::to_string((int)width));
    EXPECT_TRUE(unreadable.empty()) << readable::report(unreadable, name + " at " + std::to_string((int)width));
}

INSTANTIATE_TEST_SUITE_P(Tours, Tour, ::testing::Combine(::testing::ValuesIn(tourFiles()), ::testing::Values(320.0, 375.0, 414.0)),
                         [](const auto& info) {
                             const std::string& file = std::get<0>(info.param);
                             std::string name;
                             for (char c : file.substr(0, file.size() - 4))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name + "_" + std::to_string((int)std::get<1>(info.param));
                         });

// A command returns as soon as the app is idle: it waits for the one-shot work
// due within the settle time, never for repeating timers nor for work due later.
TEST(Runner, ACommandReturnsOnceNothingIsDueShortly) {
    TempDir dir;
    std::ostringstream out;
    Runner::Options o = quickOptions(dir.path);
    o.settleExtra = 30;  // long, so that waiting it out shows even on a loaded machine
    Runner runner(o, out);
    ASSERT_TRUE(runner.start());
    auto& loop = RunLoop::main();
    bool soon = false, late = false;
    int ticks = 0;
    loop.after(0.05, [&] { soon = true; });
    auto far = loop.after(60, [&] { late = true; });
    auto ticking = Timer::scheduled(0.02, true, [&](Timer&) { ++ticks; });
    const auto before = std::chrono::steady_clock::now();
    runner.execute("show");
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    EXPECT_TRUE(soon);
    EXPECT_FALSE(late);
    EXPECT_LT(took, 15.0) << "the command waited out the settle time";
    EXPECT_EQ(runner.failures(), 0) << out.str();
    ticking->invalidate();
    loop.cancel(far);
}

// The payment screen decides: a top-up cancelled there or left unanswered changes
// nothing, one confirmed there is credited once.
TEST(Runner, APaymentSettlesOnlyWhenThePayerConfirmsIt) {
    TempDir dir;
    std::ostringstream out;
    auto runner = startPersonsRunner(dir.path, out);
    ASSERT_TRUE(runner);
    auto balance = [&] {
        std::lock_guard<std::recursive_mutex> lock(runner->demoService()->state().mu);
        return runner->demoService()->state().userByPhone(DemoState::kDemoPhone)->balance;
    };
    auto run = [&](const std::string& lines) {
        std::istringstream script(lines);
        const size_t before = out.str().size();
        EXPECT_EQ(runner->run(script), 0) << out.str().substr(before);
        return out.str().substr(before);
    };
    const std::string order = "tap 充值提现\ntype 请输入充值金额 200\ntype 请输入交易密码 123456\ntap 确认充值\n";
    run("tap 关闭\ntab 2\ntype 请输入手机号码 13800000000\ntype 请输入登录密码 abc12345\ntap 登录\n");

    std::string screen = run(order + "tap 取消支付\n");
    EXPECT_NE(screen.find("Alert \"提示\" \"支付结果:支付已取消\" [确定]"), std::string::npos) << screen;
    screen = run("answer 确定\n");
    EXPECT_NE(screen.find("\"50000.00元\""), std::string::npos) << screen;
    EXPECT_EQ(balance(), 5000000);

    // Left on the payment screen: the runner ends there; at the next start nothing was paid.
    screen = run(order);
    EXPECT_NE(screen.find("[WebPayKit"), std::string::npos) << screen;
    runner.reset();
    runner = startPersonsRunner(dir.path, out);
    ASSERT_TRUE(runner);
    EXPECT_EQ(balance(), 5000000);

    screen = run("tap 关闭\ntab 2\n" + order + "tap 确认支付\n");
    EXPECT_NE(screen.find("Alert \"提示\" \"支付结果:支付成功\" [确定]"), std::string::npos) << screen;
    screen = run("answer 确定\n");
    EXPECT_NE(screen.find("\"50200.00元\""), std::string::npos) << screen;
    EXPECT_EQ(balance(), 5020000);
}

namespace {

// A stream of `size` bytes of one line ("tap xxx..."), then the lines after it,
// made as they are read: the test holds none of it.
class LongLine : public std::streambuf {
public:
    LongLine(size_t size, std::string after) : left_(size), after_(std::move(after)) {}

private:
    int_type underflow() override {
        if (left_ > 0) {
            const size_t n = std::min(left_, sizeof chunk_);
            std::fill(chunk_, chunk_ + n, 'x');
            if (!started_) std::memcpy(chunk_, "tap ", 4);
            started_ = true;
            left_ -= n;
            setg(chunk_, chunk_, chunk_ + n);
            return traits_type::to_int_type(chunk_[0]);
        }
        if (after_.empty()) return traits_type::eof();
        tail_.swap(after_);
        setg(tail_.data(), tail_.data(), tail_.data() + tail_.size());
        return traits_type::to_int_type(tail_[0]);
    }
    size_t left_;
    bool started_ = false;
    std::string after_, tail_;
    char chunk_[65536];
};

}  // namespace

// A line of 100 MB, from a pipe or a script: refused as it is read, in one pass,
// without being held; the lines after it run.
TEST(Runner, AHundredMegabyteLineIsRefusedWithoutBeingHeld) {
    const size_t size = 100u << 20;
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "from a pipe" : "from a script");
        TempDir dir;
        std::ostringstream out;
        Runner runner(quickOptions(dir.path), out);
        ASSERT_TRUE(runner.start());
        int failures = 0;
        HeapPeak heap;
        if (pipe) {
            int fds[2];
            ASSERT_EQ(::pipe(fds), 0);
            std::thread writer([&] {
                std::string chunk(1u << 20, 'x');
                chunk.replace(0, 4, "tap ");
                bool ok = true;
                for (size_t sent = 0; ok && sent < size; sent += chunk.size()) {
                    ok = ::write(fds[1], chunk.data(), chunk.size()) == static_cast<ssize_t>(chunk.size());
                    chunk.replace(0, 4, "xxxx");
                }
                const std::string after = "\nshow\n";
                if (ok) ok = ::write(fds[1], after.data(), after.size()) == static_cast<ssize_t>(after.size());
                ::close(fds[1]);
            });
            failures = runner.runInteractive(fds[0], false);
            writer.join();
            ::close(fds[0]);
        } else {
            LongLine source(size, "\nshow\n");
            std::istream in(&source);
            failures = runner.run(in);
        }
        const size_t growth = heap.growth();
        EXPECT_EQ(failures, 1);
        const std::string text = out.str();
        EXPECT_EQ(text.rfind("> tap xxxxxxxx", 0), 0u) << text.substr(0, 300);
        EXPECT_NE(text.find("\u2026\n! lines take at most 16384 bytes (this one has " + std::to_string(size) + "); it was not run\n> show\nWindow"),
                  std::string::npos)
            << text.substr(0, 400);
        EXPECT_LT(text.size(), 64u * 1024) << "the line was printed";
        EXPECT_LT(growth, 4u << 20) << "the line was held: " << growth / 1024 << " KB";
    }
}

TEST(Runner, LinesAreCutAsTheyArriveWhateverThePieces) {
    // An editor's byte-order mark before the first line is no part of it.
    const std::string input = "\xEF\xBB\xBFshow\r\n\ntap 登录\n" + std::string(RunnerCommand::kMaxLineBytes, 'y') + "\n" +
                              std::string(RunnerCommand::kMaxLineBytes + 1, 'z') + "\nlast";
    for (size_t piece : {size_t{1}, size_t{3}, size_t{4096}, input.size()}) {
        SCOPED_TRACE(piece);
        LineReader reader;
        std::vector<LineReader::Line> lines;
        for (size_t at = 0; at < input.size(); at += piece) {
            reader.feed(input.data() + at, std::min(piece, input.size() - at));
            for (LineReader::Line line; reader.next(line);) lines.push_back(line);
        }
        reader.finish();
        for (LineReader::Line line; reader.next(line);) lines.push_back(line);
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[0].text, "show\r");
        EXPECT_EQ(lines[1].text, "");
        EXPECT_EQ(lines[2].text, "tap 登录");
        EXPECT_FALSE(lines[3].refused);
        EXPECT_EQ(lines[3].text.size(), RunnerCommand::kMaxLineBytes);
        EXPECT_TRUE(lines[4].refused);
        EXPECT_EQ(lines[4].bytes, RunnerCommand::kMaxLineBytes + 1);
        EXPECT_EQ(lines[4].text, std::string(LineReader::kShownBytes, 'z'));
        EXPECT_EQ(lines[5].text, "last");
    }
}

// `tap!` lands and prints the screen at once: a second tap meets the first one's
// request still out, and the page's own rule lets only one login go.
TEST(Runner, TapWithoutWaitingLandsWhileTheRequestIsOut) {
    TempDir dir;
    std::ostringstream out;
    auto runner = startPersonsRunner(dir.path, out);
    ASSERT_TRUE(runner);
    std::istringstream form("tap 关闭\ntab 2\ntype 请输入手机号码 13800000000\ntype 请输入登录密码 abc12345\n");
    ASSERT_EQ(runner->run(form), 0) << out.str();
    auto sessions = [&] {
        std::lock_guard<std::recursive_mutex> lock(runner->demoService()->state().mu);
        return runner->demoService()->state().sessions.size();
    };
    const size_t before = sessions();

    size_t at = out.str().size();
    runner->execute("tap! 登录");
    std::string screen = out.str().substr(at);
    EXPECT_EQ(HttpClient::shared().inFlight(), 1u) << "the login is still out";
    EXPECT_NE(screen.find("> tap! 登录\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[KODULoginViewController"), std::string::npos) << screen;

    at = out.str().size();
    runner->execute("tap! 登录");
    screen = out.str().substr(at);
    EXPECT_EQ(screen.find("\n! "), std::string::npos) << "the second tap landed\n" << screen;
    EXPECT_EQ(HttpClient::shared().inFlight(), 1u) << "the page sent no second login";

    at = out.str().size();
    runner->execute("show");
    screen = out.str().substr(at);
    EXPECT_NE(screen.find("[KT_MyPurseViewController"), std::string::npos) << screen;
    EXPECT_EQ(sessions(), before + 1) << "one login reached the service";
    EXPECT_EQ(runner->failures(), 0) << out.str();
    EXPECT_NE(std::string(RunnerCommand::help()).find("tap! TEXT"), std::string::npos);
}

// `slow PATH SECONDS`: the demo service answers the next request for PATH that
// much later, in real time, and the command that sent it waits for it; `tap!`
// prints the screen while it is out.
TEST(Runner, ASlowAnswerComesThatMuchLater) {
    TempDir dir;
    std::ostringstream out;
    auto runner = startPersonsRunner(dir.path, out);
    ASSERT_TRUE(runner);
    const char* const form = "type 请输入手机号码 13800000000\ntype 请输入登录密码 abc12345\n";
    std::istringstream start(std::string("tap 关闭\ntab 2\n") + form);
    ASSERT_EQ(runner->run(start), 0) << out.str();
    auto sessions = [&] {
        std::lock_guard<std::recursive_mutex> lock(runner->demoService()->state().mu);
        return runner->demoService()->state().sessions.size();
    };
    const size_t before = sessions();

    // Held past anything a command could take: the tap! returns with the login out and not yet handled.
    size_t at = out.str().size();
    runner->execute("slow /login 600");
    EXPECT_NE(out.str().find("(the next request for /login is answered 600 s later)", at), std::string::npos) << out.str().substr(at);
    runner->execute("tap! 登录");
    EXPECT_EQ(HttpClient::shared().inFlight(), 1u) << "the login is out";
    EXPECT_EQ(sessions(), before) << "and not handled yet";
    runner->demoService()->answerHeldNow();
    at = out.str().size();
    runner->execute("show");
    EXPECT_NE(out.str().find("[KT_MyPurseViewController", at), std::string::npos) << out.str().substr(at);
    EXPECT_EQ(sessions(), before + 1);

    // A short delay is waited for in real time by the command that sent the request.
    std::istringstream again(std::string("tap Set_up.png\n"));
    ASSERT_EQ(runner->run(again), 0) << out.str();
    runner->execute("slow /user 0.4");
    const auto started = std::chrono::steady_clock::now();
    runner->execute("back");
    runner->execute("tap Set_up.png");
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(400));
    EXPECT_EQ(HttpClient::shared().inFlight(), 0u);
    EXPECT_EQ(runner->failures(), 0) << out.str();
}
