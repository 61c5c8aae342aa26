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
#include "foundation/Settings.h"
#include "services/AdIdentifier.h"

namespace {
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
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    AdIdentifier::reset();  // a later run of the app
    EXPECT_EQ(AdIdentifier::shared().advertisingIdentifier(), first);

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
// hangs nor fills the memory; a new identifier is answered, and kept in its place
// when it can be.
TEST(AdIdentifier, WhatIsNoSmallRegularFileIsNeverReadAndReplaced) {
    struct Row {
        const char* name;
        std::function<void(const std::filesystem::path&)> plant;
        bool replaced;  // a regular file holds the new identifier afterwards
    };
    const std::vector<Row> rows = {
        {"a named pipe", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, true},
        {"a link to /dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }, true},
        {"a link to a pipe",
         [](const std::filesystem::path& p) {
             ASSERT_EQ(::mkfifo((p.string() + "-fifo").c_str(), 0600), 0);
             std::filesystem::create_symlink(p.string() + "-fifo", p);
         },
         true},
        {"an identifier followed by 1 MB",
         [](const std::filesystem::path& p) {
             std::ofstream(p) << "01234567-89AB-CDEF-0123-456789ABCDEF" << std::string(1 << 20, ' ');
         },
         true},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder folder;
        std::filesystem::create_directories(folder.path);
        const auto file = folder.path / "advertising-identifier";
        row.plant(file);
        Settings::set("data.dir", folder.path.string());
        AdIdentifier::reset();
        const std::string id = AdIdentifier::shared().advertisingIdentifier();
        EXPECT_TRUE(AdIdentifier::isIdentifier(id)) << id;
        EXPECT_NE(id, "01234567-89AB-CDEF-0123-456789ABCDEF");
        if (row.replaced) {
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
            AdIdentifier::reset();
            EXPECT_EQ(AdIdentifier::shared().advertisingIdentifier(), id);
        }
    }
}

TEST(Bundle, FindsOnlyFilesThatExistInsideTheResources) {
    auto agreement = Bundle::pathForResource("agreement_content", "html");
    ASSERT_TRUE(agreement);
    EXPECT_TRUE(std::filesystem::is_regular_file(*agreement));
    EXPECT_FALSE(Bundle::pathForResource("no_such_file", "html"));
    EXPECT_FALSE(Bundle::pathForResource("../CMakeLists", "txt"));
    EXPECT_FALSE(Bundle::pathForResource("", "html"));
    EXPECT_EQ(Bundle::fileURLWithPath("/tmp/a b/协议.html"), "file:///tmp/a%20b/%E5%8D%8F%E8%AE%AE.html");
}
