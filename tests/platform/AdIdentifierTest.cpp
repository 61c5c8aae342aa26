// The advertising identifier and the bundle's resources.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Bundle.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "services/AdIdentifier.h"

namespace {
// A folder named for this process under the system temp directory. The constructor clears it but
// does not create it. The destructor removes it and resets the settings and the shared identifier,
// so the next test starts fresh.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        path = std::filesystem::temp_directory_path() / ("lendclient-adid-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
    }
    ~TempFolder() {
        std::filesystem::remove_all(path);
        Settings::clearOverrides();
        AdIdentifier::reset();
    }
};
}  // namespace

// With no data folder, the identifier lives only in memory but stays the same for the process. The
// rejected samples show that an empty text, one without hyphens, lowercase hex and one a character
// short all fail the format check.
TEST(AdIdentifier, InMemoryItIsOneWellFormedIdentifierForTheProcess) {
    AdIdentifier::reset();
    Settings::unset("data.dir");
    std::string id = AdIdentifier::shared().advertisingIdentifier();
    EXPECT_TRUE(AdIdentifier::isIdentifier(id)) << id;
    EXPECT_EQ(AdIdentifier::shared().advertisingIdentifier(), id);
    for (const char* bad : {"", "0123456789ABCDEF0123456789ABCDEF0123", "01234567-89ab-cdef-0123-456789abcdef",
                            "01234567-89AB-CDEF-0123-456789ABCDE"})
        EXPECT_FALSE(AdIdentifier::isIdentifier(bad)) << bad;
}

TEST(AdIdentifier, KeptInTheDataFolderAcrossRunsAndReplacedWhenDamaged) {
    TempFolder folder;
    Settings::set("data.dir", folder.path.string());
    AdIdentifier::reset();
    std::string first = AdIdentifier::shared().advertisingIdentifier();
    auto file = folder.path / "advertising-identifier";
    ASSERT_TRUE(std::filesystem::exists(file));
    // The identifier file must be readable and writable only by its owner.
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    AdIdentifier::reset();  // a later run of the app
    EXPECT_EQ(AdIdentifier::shared().advertisingIdentifier(), first);

    // Overwriting the file with junk makes the next run produce a new identifier, which then
    // persists across the following reset.
    std::ofstream(file) << "not an identifier";
    AdIdentifier::reset();
    std::string fresh = AdIdentifier::shared().advertisingIdentifier();
    EXPECT_TRUE(AdIdentifier::isIdentifier(fresh));
    EXPECT_NE(fresh, first);
    AdIdentifier::reset();
    EXPECT_EQ(AdIdentifier::shared().advertisingIdentifier(), fresh);
}

// Whatever stands in the file's place is read by the data folder's rules: a pipe
// with no writer, a link to an endless device, a large file or a folder neither
// hangs nor fills the memory. It is named in the log with its reason, kept aside
// whole, and a new identifier takes its place; the next run reads that one, quietly.
TEST(AdIdentifier, WhatIsNoSmallFileOfAnIdentifierIsNamedKeptAsideAndReplaced) {
    namespace fs = std::filesystem;
    // Each row plants something at the file's path before the identifier is read, along with the
    // reason the log is expected to give.
    struct Row {
        const char* name;
        std::function<void(const fs::path&)> plant;
        std::string told;  // the log line's reason, with PATH for the file's path
    };
    // The 1 MB row's expected size is the 36-character identifier plus 1,048,576 spaces, which is
    // 1048612 bytes. The lowercase identifier with a newline is 37 bytes and still counts as
    // damaged.
    const std::vector<Row> rows = {
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "PATH is not a regular file but a named pipe"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "PATH is not a regular file but a character device"},
        {"a link to a pipe",
         [](const fs::path& p) {
             // The pipe is made beside the file, and the file becomes a link to it.
             ASSERT_EQ(::mkfifo((p.string() + "-fifo").c_str(), 0600), 0);
             fs::create_symlink(p.string() + "-fifo", p);
         },
         "PATH is not a regular file but a named pipe"},
        {"an identifier followed by 1 MB",
         [](const fs::path& p) { std::ofstream(p) << "01234567-89AB-CDEF-0123-456789ABCDEF" << std::string(1 << 20, ' '); },
         "PATH is larger than 64 bytes (1048612 bytes)"},
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "cannot read PATH: Is a directory"},
        {"no identifier", [](const fs::path& p) { std::ofstream(p) << "01234567-89ab-cdef-0123-456789abcdef\n"; },
         "PATH is damaged (no identifier, 37 bytes)"},
        {"an empty file", [](const fs::path& p) { std::ofstream(p).close(); }, "PATH is damaged (empty)"},
    };
    std::vector<std::string> log;
    // Captures log lines in memory. The sink refers to the local vector, so it is cleared once the
    // rows are done.
    Log::setSink([&](const std::string& line) { log.push_back(line); });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        // Made inside the loop, so each row's folder, settings and identifier are cleaned up
        // before the next row.
        TempFolder folder;
        fs::create_directories(folder.path);
        const fs::path file = folder.path / "advertising-identifier";
        row.plant(file);
        std::string told = row.told;
        told.replace(told.find("PATH"), 4, file.string());
        Settings::set("data.dir", folder.path.string());
        AdIdentifier::reset();
        const std::string id = AdIdentifier::shared().advertisingIdentifier();
        EXPECT_TRUE(AdIdentifier::isIdentifier(id)) << id;
        // The identifier at the start of the 1 MB file must not be reused.
        EXPECT_NE(id, "01234567-89AB-CDEF-0123-456789ABCDEF");
        EXPECT_EQ(log, std::vector<std::string>{"advertising identifier: " + told + "; kept as " + file.string() +
                                                ".damaged; a new one replaces it"});
        // symlink_status checks the moved entry itself, so a moved link counts even when its
        // target is a pipe or a device.
        EXPECT_TRUE(fs::exists(fs::symlink_status(file.string() + ".damaged")));
        // The new file is a regular file, not the planted link followed to its target.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        log.clear();
        AdIdentifier::reset();
        // A second run reads the new file back, and the log stays empty.
        EXPECT_EQ(AdIdentifier::shared().advertisingIdentifier(), id);
        EXPECT_TRUE(log.empty()) << log.front();
    }
    Log::setSink(nullptr);
}

// Lookups resolve only to existing regular files inside the resources. A missing name, a name
// climbing out with "..", and an empty name all give nothing. fileURLWithPath percent-encodes the
// space and the UTF-8 bytes of non-ASCII characters.
TEST(Bundle, FindsOnlyFilesThatExistInsideTheResources) {
    auto agreement = Bundle::pathForResource("agreement_content", "html");
    ASSERT_TRUE(agreement);
    EXPECT_TRUE(std::filesystem::is_regular_file(*agreement));
    EXPECT_FALSE(Bundle::pathForResource("no_such_file", "html"));
    EXPECT_FALSE(Bundle::pathForResource("../CMakeLists", "txt"));
    EXPECT_FALSE(Bundle::pathForResource("", "html"));
    EXPECT_EQ(Bundle::fileURLWithPath("/tmp/a b/协议.html"), "file:///tmp/a%20b/%E5%8D%8F%E8%AE%AE.html");
}
