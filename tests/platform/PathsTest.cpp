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

TEST_F(PathsTest, WhatStandsInAFilesWayIsKeptAsideWholeWithoutReplacingAnEarlierCopy) {
    // Each damaged copy is kept: a later one takes the next number, never an older one's place.
    for (const std::string& kept : std::vector<std::string>{"defaults.json.damaged", "defaults.json.damaged.1", "defaults.json.damaged.2"}) {
        ASSERT_TRUE(Paths::writeFileAtomically(file("defaults.json"), "half a fi " + kept));
        EXPECT_EQ(Paths::keepAside(file("defaults.json")), "kept as " + file(kept));
        EXPECT_FALSE(fs::exists(file("defaults.json")));
    }
    for (const std::string& kept : std::vector<std::string>{"defaults.json.damaged", "defaults.json.damaged.1", "defaults.json.damaged.2"})
        EXPECT_EQ(Paths::readFile(file(kept)), "half a fi " + kept);
    // A link in a copy's place is left as it is too, and what it leads to.
    fs::create_symlink(file("outside"), file("defaults.json.damaged.3"));
    ASSERT_TRUE(Paths::writeFileAtomically(file("defaults.json"), "fourth"));
    EXPECT_EQ(Paths::keepAside(file("defaults.json")), "kept as " + file("defaults.json.damaged.4"));
    EXPECT_TRUE(fs::is_symlink(file("defaults.json.damaged.3")));
    EXPECT_FALSE(fs::exists(file("outside")));
    // A copy removed by hand frees no place: the numbers keep telling the age.
    fs::remove(file("defaults.json.damaged"));
    ASSERT_TRUE(Paths::writeFileAtomically(file("defaults.json"), "fifth"));
    EXPECT_EQ(Paths::keepAside(file("defaults.json")), "kept as " + file("defaults.json.damaged.5"));

    // A folder is moved whole, with what it holds; nothing there is nothing to keep.
    fs::create_directories(file("folder/inside"));
    EXPECT_EQ(Paths::keepAside(file("folder")), "kept as " + file("folder.damaged"));
    EXPECT_TRUE(fs::is_directory(file("folder.damaged/inside")));
    EXPECT_FALSE(fs::exists(file("folder")));
    EXPECT_EQ(Paths::keepAside(file("missing")), "");
    // keepAsideFolder() moves a folder only: a file is the writer's to replace.
    ASSERT_TRUE(Paths::writeFileAtomically(file("picture"), "old picture"));
    EXPECT_EQ(Paths::keepAsideFolder(file("picture")), "");
    EXPECT_EQ(Paths::readFile(file("picture")), "old picture");
    fs::create_directory(file("picture.d"));
    EXPECT_EQ(Paths::keepAsideFolder(file("picture.d")), "kept as " + file("picture.d.damaged"));
}

// Past the last number the copies move down, oldest first, into the free places;
// when every place is taken the oldest copy goes. The newest is always kept.
TEST_F(PathsTest, PastTheLastNumberTheOldestCopyGoesNeverTheNewest) {
    const size_t last = Paths::kDamagedCopiesKept;
    const auto copy = [&](size_t n) { return file("state.json.damaged" + (n == 0 ? std::string() : "." + std::to_string(n))); };
    // Gaps left by hand: the copies close up and nothing goes.
    for (size_t n : {size_t{3}, size_t{50}, last}) ASSERT_TRUE(Paths::writeFileAtomically(copy(n), "copy " + std::to_string(n), nullptr, Paths::Durability::Process));
    ASSERT_TRUE(Paths::writeFileAtomically(file("state.json"), "newest"));
    EXPECT_EQ(Paths::keepAside(file("state.json")), "kept as " + copy(3));
    EXPECT_EQ(Paths::readFile(copy(0)), "copy 3");
    EXPECT_EQ(Paths::readFile(copy(1)), "copy 50");
    EXPECT_EQ(Paths::readFile(copy(2)), "copy " + std::to_string(last));
    EXPECT_EQ(Paths::readFile(copy(3)), "newest");
    EXPECT_EQ(names().size(), 4u);

    // Every place taken: the oldest goes, the others move down one, the new one is the last.
    for (size_t n = 0; n <= last; ++n) ASSERT_TRUE(Paths::writeFileAtomically(copy(n), "copy " + std::to_string(n), nullptr, Paths::Durability::Process));
    for (const char* newer : {"one too many", "and another"}) {
        SCOPED_TRACE(newer);
        ASSERT_TRUE(Paths::writeFileAtomically(file("state.json"), newer));
        const std::string told = Paths::keepAside(file("state.json"));
        EXPECT_EQ(told.rfind("kept as " + copy(last) + " (the oldest damaged copy went", 0), 0u) << told;
        EXPECT_EQ(Paths::readFile(copy(last)), newer);
        EXPECT_FALSE(fs::exists(file("state.json")));
        EXPECT_EQ(names().size(), last + 1);
    }
    EXPECT_EQ(Paths::readFile(copy(0)), "copy 2");
    EXPECT_EQ(Paths::readFile(copy(last - 2)), "copy " + std::to_string(last));
    EXPECT_EQ(Paths::readFile(copy(last - 1)), "one too many");
}

// At the edge of the numbers: the copy after the highest one there takes the next
// number while one is left (.damaged.99 the last), and nothing goes until every
// place is taken; a free place anywhere lets the copies move down instead.
TEST_F(PathsTest, TheLastNumbersAreTakenBeforeAnyCopyMovesOrGoes) {
    const size_t last = Paths::kDamagedCopiesKept;
    const auto copy = [&](size_t n) { return file("state.json.damaged" + (n == 0 ? std::string() : "." + std::to_string(n))); };
    const std::string dropped = " (the oldest damaged copy went, the others moved down one)";
    struct Case {
        const char* name;
        size_t from, to;                           // the copies there: from..to
        size_t keptAs;                             // the new one's number
        bool drops;                                // the oldest went
        std::vector<std::pair<size_t, size_t>> at;  // number -> the copy it holds afterwards
    };
    const std::vector<Case> cases = {
        {"up to .97: the next is .98", 0, last - 2, last - 1, false, {{0, 0}, {last - 2, last - 2}}},
        {"up to .98: the next is the last, .99", 0, last - 1, last, false, {{0, 0}, {last - 1, last - 1}}},
        {".98 alone: the next is .99", last - 1, last - 1, last, false, {{last - 1, last - 1}}},
        {".1 to .99: they move down into the first place", 1, last, last, false, {{0, 1}, {last - 1, last}}},
        {"every place taken: the oldest goes", 0, last, last, true, {{0, 1}, {last - 1, last}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& name : names()) fs::remove_all(file(name));
        for (size_t n = c.from; n <= c.to; ++n)
            ASSERT_TRUE(Paths::writeFileAtomically(copy(n), "copy " + std::to_string(n), nullptr, Paths::Durability::Process));
        ASSERT_TRUE(Paths::writeFileAtomically(file("state.json"), "newest", nullptr, Paths::Durability::Process));
        EXPECT_EQ(Paths::keepAside(file("state.json")), "kept as " + copy(c.keptAs) + (c.drops ? dropped : ""));
        EXPECT_EQ(Paths::readFile(copy(c.keptAs)), "newest");
        for (auto [number, held] : c.at) EXPECT_EQ(Paths::readFile(copy(number)), "copy " + std::to_string(held)) << number;
        EXPECT_EQ(names().size(), c.to - c.from + 1 + (c.drops ? 0 : 1));
        EXPECT_FALSE(fs::exists(file("state.json")));
    }
}

// The folder's lock file is its own: never opened through a link, whether the
// link leads to a file elsewhere or to nothing yet.
TEST_F(PathsTest, TheFolderLockIsNeverTakenThroughALink) {
    fs::create_directory(file("data"));
    ASSERT_TRUE(Paths::writeFileAtomically(file("theirs"), "not a lock"));
    for (const std::string& target : std::vector<std::string>{file("theirs"), file("made-through-the-link")}) {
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
