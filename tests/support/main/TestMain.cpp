// The test binaries' main: many tests share one process, so each starts from a
// fresh process's state. Before every test the environment is reset (real time,
// no app, every service new); after it the working folder and the environment
// variables are put back as they were, so a test that changes them cannot break
// its neighbours. A test that crashes the process is named on stderr first; one
// that runs over kTestSeconds is named and ends the process (the limit each test
// had as a process of its own).
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>

#include "host/Environment.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define LC_UNDER_SANITIZER 1
#endif

extern char** environ;

namespace {

constexpr unsigned kTestSeconds = 300;

char g_running[512] = "";  // the test running now, for the crash note

// Async-signal-safe; says it once.
void note(const char* head, size_t headLength) {
    if (!g_running[0]) return;
    ssize_t ignored = ::write(STDERR_FILENO, head, headLength);
    ignored = ::write(STDERR_FILENO, g_running, std::strlen(g_running));
    ignored = ::write(STDERR_FILENO, "\n", 1);
    (void)ignored;
    g_running[0] = '\0';
}

void noteCrash() {
    const char head[] = "\n[  CRASHED ] ";
    note(head, sizeof head - 1);
}

void onAlarm(int) {
    const char head[] = "\n[ TIMED OUT ] ";
    note(head, sizeof head - 1);
    ::_exit(124);
}

void onSignal(int sig) {
    noteCrash();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

std::map<std::string, std::string> variables() {
    std::map<std::string, std::string> out;
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (eq) out.emplace(std::string(*e, static_cast<size_t>(eq - *e)), std::string(eq + 1));
    }
    return out;
}

class FreshProcess : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& test) override {
        std::snprintf(g_running, sizeof g_running, "%s.%s", test.test_suite_name(), test.name());
        std::error_code ec;
        cwd_ = std::filesystem::current_path(ec);
        variables_ = variables();
        Environment::shared().reset(Environment::Clock::Real);
        ::alarm(kTestSeconds);
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        ::alarm(0);
        Environment::shared().reset(Environment::Clock::Real);
        std::error_code ec;
        if (!cwd_.empty() && std::filesystem::current_path(ec) != cwd_) std::filesystem::current_path(cwd_, ec);
        bool changed = false;
        for (auto& [name, value] : variables()) {
            auto it = variables_.find(name);
            if (it == variables_.end()) {
                ::unsetenv(name.c_str());
                changed = true;
            } else if (it->second != value) {
                ::setenv(name.c_str(), it->second.c_str(), 1);
                changed = true;
            }
        }
        for (auto& [name, value] : variables_) {
            if (!::getenv(name.c_str())) {
                ::setenv(name.c_str(), value.c_str(), 1);
                changed = true;
            }
        }
        if (changed) ::tzset();  // TZ may have been among them
        g_running[0] = '\0';
    }

private:
    std::filesystem::path cwd_;
    std::map<std::string, std::string> variables_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
#ifdef LC_UNDER_SANITIZER
    // The sanitizer reports faults itself (its own signal handlers stay); it names the test after its report.
    __sanitizer_set_death_callback(noteCrash);
    std::signal(SIGABRT, onSignal);
#else
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, onSignal);
#endif
    std::signal(SIGALRM, onAlarm);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcess);
    return RUN_ALL_TESTS();
}
