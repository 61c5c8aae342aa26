// Private files and folders: the atomic write every store shares, and the check
// a data folder passes before the app keeps anything in it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/Paths.h"

namespace fs = std::filesystem;

namespace {

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "lc-paths-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string file(const std::string& name) const { return root_ + "/" + name; }
    static unsigned modeOf(const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(root_)) out.push_back(e.path().filename());
        return out;
    }
    std::string root_;
};

TEST_F(PathsTest, AnAtomicWriteReplacesALinkNotItsTargetAndIsOwnerOnly) {
    const std::string outside = file("outside.txt");
    ASSERT_TRUE(Paths::writeFileAtomically(outside, "theirs"));
    ::chmod(outside.c_str(), 0644);
    fs::create_symlink(outside, file("state.json"));

    const mode_t old = ::umask(0);  // even with no umask the file is created owner-only
    const bool ok = Paths::writeFileAtomically(file("state.json"), "ours");
    ::umask(old);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(fs::is_symlink(file("state.json")));
    EXPECT_EQ(Paths::readFile(file("state.json")), "ours");
    EXPECT_EQ(modeOf(file("state.json")), 0600u);
    EXPECT_EQ(Paths::readFile(outside), "theirs");
    EXPECT_EQ(names().size(), 2u);  // no temporary file left
}

TEST_F(PathsTest, AFailedWriteSaysWhyAndLeavesNothingBehind) {
    std::string error;
    EXPECT_FALSE(Paths::writeFileAtomically(file("missing/x.json"), "x", &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    ASSERT_TRUE(Paths::writeFileAtomically(file("plain"), "x"));
    EXPECT_FALSE(Paths::writeFileAtomically(file("plain/x.json"), "x", &error));
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    EXPECT_EQ(names(), std::vector<std::string>{"plain"});
}

TEST_F(PathsTest, APrivateFolderIsMadeNarrowedOrRefusedWithTheReason) {
    ASSERT_TRUE(Paths::writeFileAtomically(file("a-file"), "x"));
    fs::create_directory(file("open"));
    ::chmod(file("open").c_str(), 0755);
    fs::create_directory(file("shared"));
    ::chmod(file("shared").c_str(), 01777);
    fs::create_directory(file("group-writable"));
    ::chmod(file("group-writable").c_str(), 0770);
    struct Case {
        std::string dir;
        bool ok;
        unsigned mode;       // afterwards, when ok
        const char* reason;  // part of the error, when refused
    };
    const std::vector<Case> cases = {
        {file("new/deeper"), true, 0700, ""},
        {file("open"), true, 0700, ""},
        {file("a-file"), false, 0, "Not a directory"},
        {file("a-file/below"), false, 0, "Not a directory"},
        {file("shared"), false, 0, "others may write in it (mode 1777)"},
        {file("group-writable"), false, 0, "others may write in it (mode 0770)"},
        {"", false, 0, "no folder name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir);
        std::string error;
        EXPECT_EQ(Paths::preparePrivateFolder(c.dir, &error), c.ok) << error;
        if (c.ok) {
            EXPECT_EQ(modeOf(c.dir), c.mode);
            EXPECT_TRUE(fs::is_empty(c.dir));  // the write check leaves nothing
        } else {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
    EXPECT_EQ(modeOf(file("shared")), 01777u);  // a refused folder is left as it was
}

TEST_F(PathsTest, AFileInTheWayIsKeptAsideWholeAndAnythingElseIsLeft) {
    // Each damaged copy is kept: a later one takes the next number, never an older one's place.
    for (const std::string kept : {"defaults.json.damaged", "defaults.json.damaged.1", "defaults.json.damaged.2"}) {
        ASSERT_TRUE(Paths::writeFileAtomically(file("defaults.json"), "half a fi " + kept));
        EXPECT_EQ(Paths::keepAside(file("defaults.json")), "kept as " + file(kept));
        EXPECT_FALSE(fs::exists(file("defaults.json")));
    }
    for (const std::string kept : {"defaults.json.damaged", "defaults.json.damaged.1", "defaults.json.damaged.2"})
        EXPECT_EQ(Paths::readFile(file(kept)), "half a fi " + kept);
    // A link in a copy's place is left as it is too, and what it leads to.
    fs::create_symlink(file("outside"), file("defaults.json.damaged.3"));
    ASSERT_TRUE(Paths::writeFileAtomically(file("defaults.json"), "fourth"));
    EXPECT_EQ(Paths::keepAside(file("defaults.json")), "kept as " + file("defaults.json.damaged.4"));
    EXPECT_TRUE(fs::is_symlink(file("defaults.json.damaged.3")));
    EXPECT_FALSE(fs::exists(file("outside")));
    // Past the copies kept, the file is left where it is and the message says why.
    for (size_t n = 5; n <= Paths::kDamagedCopiesKept; ++n)
        ASSERT_TRUE(Paths::writeFileAtomically(file("defaults.json.damaged." + std::to_string(n)), "old"));
    ASSERT_TRUE(Paths::writeFileAtomically(file("defaults.json"), "one too many"));
    EXPECT_NE(Paths::keepAside(file("defaults.json")).find("cannot be kept aside"), std::string::npos);
    EXPECT_EQ(Paths::readFile(file("defaults.json")), "one too many");

    fs::create_directory(file("folder"));
    EXPECT_EQ(Paths::keepAside(file("folder")), "");
    EXPECT_TRUE(fs::is_directory(file("folder")));
    EXPECT_EQ(Paths::keepAside(file("missing")), "");
}

// The folder's lock file is its own: never opened through a link, whether the
// link leads to a file elsewhere or to nothing yet.
TEST_F(PathsTest, TheFolderLockIsNeverTakenThroughALink) {
    fs::create_directory(file("data"));
    ASSERT_TRUE(Paths::writeFileAtomically(file("theirs"), "not a lock"));
    for (const std::string& target : {file("theirs"), file("made-through-the-link")}) {
        SCOPED_TRACE(target);
        fs::remove(file("data/lock"));
        fs::create_symlink(target, file("data/lock"));
        Paths::FolderLock lock;
        std::string error;
        bool inUse = true;
        EXPECT_FALSE(lock.lock(file("data"), &error, &inUse));
        EXPECT_FALSE(inUse);
        EXPECT_NE(error.find("cannot make the lock file"), std::string::npos) << error;
        EXPECT_TRUE(fs::is_symlink(file("data/lock")));
    }
    EXPECT_EQ(Paths::readFile(file("theirs")), "not a lock");
    EXPECT_FALSE(fs::exists(file("made-through-the-link")));

    // Its own lock file: taken, and refused to a second owner while held.
    fs::remove(file("data/lock"));
    Paths::FolderLock first, second;
    ASSERT_TRUE(first.lock(file("data")));
    bool inUse = false;
    EXPECT_FALSE(second.lock(file("data"), nullptr, &inUse));
    EXPECT_TRUE(inUse);
}

// The sweep takes only what an atomic write of that file leaves: its name, ".tmp-"
// and twelve small letters or digits, a file. Anything else stays.
TEST_F(PathsTest, TheSweepOfStaleTemporariesTakesOnlyTheirs) {
    const std::vector<std::string> stale = {"defaults.json.tmp-abcdefghij12", "defaults.json.tmp-000000000000"};
    const std::vector<std::string> kept = {
        "defaults.json",
        "defaults.json.tmp-abcdefghij1",     // eleven
        "defaults.json.tmp-abcdefghij123",   // thirteen
        "defaults.json.tmp-ABCDEFGHIJ12",    // capitals
        "defaults.json.tmp-abcdefghij.2",    // a dot
        "defaults.json.tmp-abcdefghij1\n",  // a line break
        "xdefaults.json.tmp-abcdefghij12",   // another file's
        "defaults.jsonX.tmp-abcdefghij12",
        "notes.tmp-abcdefghij12",
        "defaults.json.damaged",
    };
    for (const auto& name : stale) ASSERT_TRUE(Paths::writeFileAtomically(file(name), "x"));
    for (const auto& name : kept) ASSERT_TRUE(Paths::writeFileAtomically(file(name), "x")) << name;
    fs::create_directory(file("defaults.json.tmp-folder000000"));
    fs::create_directory(file("defaults.json.tmp-abcdefabcdef"));
    EXPECT_EQ(Paths::removeStaleTemporaries(file("defaults.json")), stale.size());
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(file(name))) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(file(name))) << name;
    EXPECT_TRUE(fs::is_directory(file("defaults.json.tmp-abcdefabcdef")));
}

}  // namespace
