/*
 * Checks how the Settings store answers a key and how it reads files. Lookup runs from test
 * overrides, to environment variables, to loaded files, to the caller's fallback. The tests also
 * check how keys map to environment names, how file lines are parsed, and that version() moves on
 * every change that can alter an answer. Each test starts and ends with overrides and loaded files
 * cleared and both test variables unset, because the process environment outlives a single test.
 * Files written by file() are deleted in TearDown.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <utility>
#include <string>

#include "foundation/Settings.h"

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::clearOverrides();
        Settings::clearLoaded();
        unsetenv("LENDCLIENT_TEST_BASE");
        unsetenv("LENDCLIENT_TEST_SHARE_SECRET");
    }
    // Runs SetUp again so that a failing test leaves no overrides, loaded files or variables for
    // the next test, then deletes each temporary file it wrote.
    void TearDown() override { SetUp(); for (auto& f : files_) std::remove(f.c_str()); }

    // Writes the content to a new unique file under TMPDIR, or /tmp when TMPDIR is unset or empty.
    // mkstemp rewrites the trailing XXXXXX in place, which is why it gets the string's writable
    // data(). The descriptor is closed at once and the file is reopened as a stream to write the
    // content.
    std::string file(const std::string& content) {
        const char* tmp = std::getenv("TMPDIR");
        std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/settings-test-XXXXXX";
        int fd = mkstemp(path.data());
        close(fd);
        std::ofstream(path) << content;
        files_.push_back(path);
        return path;
    }
    std::vector<std::string> files_;
};

// Keys are upper-cased and given the LENDCLIENT_ prefix, and both dots and hyphens become
// underscores, so share.wx-secret gives LENDCLIENT_SHARE_WX_SECRET.
TEST_F(SettingsTest, EnvironmentNames) {
    EXPECT_EQ(Settings::envName("service.base"), "LENDCLIENT_SERVICE_BASE");
    EXPECT_EQ(Settings::envName("share.wx-secret"), "LENDCLIENT_SHARE_WX_SECRET");
    EXPECT_EQ(Settings::envName("http.timeout"), "LENDCLIENT_HTTP_TIMEOUT");
}

// Each step adds a higher-ranked source and checks that it wins. The last steps walk back down:
// unset drops to the environment, and emptying the variable drops to the file.
TEST_F(SettingsTest, OverridesBeatEnvironmentWhichBeatsFilesWhichBeatTheFallback) {
    EXPECT_FALSE(Settings::get("test.base").has_value());
    EXPECT_EQ(Settings::get("test.base", "http://built-in"), "http://built-in");

    ASSERT_TRUE(Settings::loadFile(file("test.base=http://from-file\n")));
    EXPECT_EQ(Settings::get("test.base", "http://built-in"), "http://from-file");

    setenv("LENDCLIENT_TEST_BASE", "http://from-env", 1);
    EXPECT_EQ(Settings::get("test.base", "x"), "http://from-env");

    Settings::set("test.base", "http://from-test");
    EXPECT_EQ(Settings::get("test.base", "x"), "http://from-test");

    Settings::unset("test.base");
    EXPECT_EQ(Settings::get("test.base", "x"), "http://from-env");
    setenv("LENDCLIENT_TEST_BASE", "", 1);  // an emptied variable is no setting
    EXPECT_EQ(Settings::get("test.base", "x"), "http://from-file");
}

// version() must move on every change that can alter what get() answers, the
// environment's included; a cache keyed by it would otherwise keep a stale value.
TEST_F(SettingsTest, VersionMovesOnEveryKindOfChange) {
    const std::string path = file("test.base=http://from-file\n");
    // Each change carries a label for the failure message. putenv needs a static buffer because
    // the environment keeps that pointer itself. The third setenv restores an earlier value, so a
    // version computed from the current contents alone would not move there.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"set", [] { Settings::set("test.base", "a"); }},
        {"set again, another value", [] { Settings::set("test.base", "b"); }},
        {"unset", [] { Settings::unset("test.base"); }},
        {"clearOverrides", [] { Settings::clearOverrides(); }},
        {"loadFile", [&] { Settings::loadFile(path); }},
        {"clearLoaded", [] { Settings::clearLoaded(); }},
        {"setenv, a new variable", [] { setenv("LENDCLIENT_TEST_BASE", "http://one", 1); }},
        {"setenv, a new value", [] { setenv("LENDCLIENT_TEST_BASE", "http://two", 1); }},
        {"setenv, the first value again", [] { setenv("LENDCLIENT_TEST_BASE", "http://one", 1); }},
        {"unsetenv", [] { unsetenv("LENDCLIENT_TEST_BASE"); }},
        {"putenv", [] { static char entry[] = "LENDCLIENT_TEST_SHARE_SECRET=p"; putenv(entry); }},
    };
    // Two reads with nothing in between must agree, so reading alone never moves the version; then
    // the change must move it.
    for (const auto& [what, change] : changes) {
        const uint64_t before = Settings::version();
        EXPECT_EQ(Settings::version(), before) << "nothing changed, before: " << what;
        change();
        EXPECT_NE(Settings::version(), before) << what;
    }
    // A variable of the environment that is no setting moves it too (harmless), and a
    // value read after a change is the new one.
    setenv("LENDCLIENT_TEST_BASE", "http://three", 1);
    // The get() between the two reads of v checks that a lookup does not move the version either.
    const uint64_t v = Settings::version();
    EXPECT_EQ(Settings::get("test.base", ""), "http://three");
    setenv("LENDCLIENT_TEST_BASE", "http://four", 0);  // no overwrite: nothing changes
    EXPECT_EQ(Settings::version(), v);
    EXPECT_EQ(Settings::get("test.base", ""), "http://three");
}

// Lines are trimmed of surrounding blanks, including the trailing \r, and split at the first '='
// only, so the value keeps its own '='. An empty value is a present empty string. A comment, a
// blank line, a line without '=' and a line without a key give no setting.
TEST_F(SettingsTest, FileLinesCommentsAndLaterLoadsWin) {
    ASSERT_TRUE(Settings::loadFile(file("# keys of the outside services\n"
                                        "  test.share.secret =  s3cr=t \r\n"
                                        "\n"
                                        "no equals sign here\n"
                                        "=no key\n"
                                        "test.base=http://first\n"
                                        "test.empty=\n")));
    EXPECT_EQ(Settings::get("test.share.secret", ""), "s3cr=t");
    EXPECT_EQ(Settings::get("test.base", ""), "http://first");
    EXPECT_EQ(Settings::get("test.empty"), std::optional<std::string>(""));
    EXPECT_FALSE(Settings::get("no equals sign here").has_value());

    // A second load adds to the first, its keys replacing same-named ones.
    ASSERT_TRUE(Settings::loadFile(file("test.base=http://second\n")));
    EXPECT_EQ(Settings::get("test.base", ""), "http://second");
    EXPECT_EQ(Settings::get("test.share.secret", ""), "s3cr=t");  // earlier keys stay

    // A missing file reports false and leaves what was already loaded in place.
    EXPECT_FALSE(Settings::loadFile("/nonexistent/settings.conf"));
    EXPECT_EQ(Settings::get("test.base", ""), "http://second");
}

}  // namespace
