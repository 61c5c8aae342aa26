#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Defaults.h"
#include "foundation/Paths.h"

namespace {

// A private folder per test, removed afterwards.
class DefaultsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/defaults-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        dir_ = root_ + "/Library/Preferences";
        path_ = dir_ + "/app.defaults";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::vector<std::string> filesIn(const std::string& dir) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
        return names;
    }
    void writeFile(const std::string& content) const {
        std::filesystem::create_directories(dir_);
        std::ofstream(path_, std::ios::binary) << content;
    }

    std::string root_, dir_, path_;
};

TEST_F(DefaultsFileTest, ValuesSurviveReopenWhateverTheirText) {
    static const char raw[] = "line1\nline2 = \"quoted\";\r\n\0nul\xff\xfe 中文";
    static const char rawKey[] = "key\nwith\0odd";
    const std::string awkward(raw, sizeof raw - 1);
    const std::string oddKey(rawKey, sizeof rawKey - 1);
    {
        auto store = Defaults::openFile(path_);
        store->setObject("abc123", "Token");
        store->setObject(awkward, "awkward");
        store->setObject("", "empty");
        store->setObject("v", oddKey);
        EXPECT_TRUE(store->synchronize());
        EXPECT_EQ(store->synchronizeCount(), 1);
    }
    auto again = Defaults::openFile(path_);
    EXPECT_EQ(again->string("Token"), "abc123");
    EXPECT_EQ(again->string("awkward"), awkward);
    EXPECT_TRUE(again->has("empty"));
    EXPECT_EQ(again->string(oddKey), "v");
    EXPECT_EQ(again->all().size(), 4u);
}

TEST_F(DefaultsFileTest, WritesPendingChangesWhenDestroyedAndRemovalsToo) {
    {
        auto store = Defaults::openFile(path_);
        store->setObject("1", "a");
        store->setObject("2", "b");
    }  // no synchronize
    {
        auto store = Defaults::openFile(path_);
        EXPECT_EQ(store->string("a"), "1");
        store->removeObjectForKey("a");
    }
    auto store = Defaults::openFile(path_);
    EXPECT_FALSE(store->has("a"));
    EXPECT_EQ(store->string("b"), "2");
}

TEST_F(DefaultsFileTest, FolderAndFileAreOwnerOnlyAndNoTempFileIsLeft) {
    auto store = Defaults::openFile(path_);
    store->setObject("secret", "Token");
    ASSERT_TRUE(store->synchronize());
    store->setObject("other", "Token");
    ASSERT_TRUE(store->synchronize());

    struct stat st {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(dir_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(filesIn(dir_), std::vector<std::string>{"app.defaults"});
}

// The runner synchronizes after every command: with nothing changed since the
// last write the file is left as it is (no write, no fsync).
TEST_F(DefaultsFileTest, SynchronizeWritesOnlyWhatChanged) {
    auto inode = [&] {
        struct stat st {};
        return stat(path_.c_str(), &st) == 0 ? st.st_ino : 0;
    };
    auto store = Defaults::openFile(path_);
    ASSERT_TRUE(store->synchronize());  // the first one writes, changed or not
    const auto first = inode();
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(store->synchronize());
    EXPECT_EQ(inode(), first);  // a write goes through a new file renamed over the old
    store->setObject("T1", "Token");
    ASSERT_TRUE(store->synchronize());
    const auto second = inode();
    EXPECT_NE(second, first);
    EXPECT_EQ(Defaults::openFile(path_)->string("Token"), "T1");
    store->removeObjectForKey("Token");
    ASSERT_TRUE(store->synchronize());
    EXPECT_NE(inode(), second);
    EXPECT_FALSE(Defaults::openFile(path_)->has("Token"));
    EXPECT_EQ(store->synchronizeCount(), 4);
}

// A write costs its syncs: only a change of a key to sync (the session's) is synced
// to disk; any other write is renamed into place, which the next start reads.
TEST_F(DefaultsFileTest, OnlyAChangeOfAKeyToSyncIsSyncedToDisk) {
    auto store = Defaults::openFile(path_);
    store->setKeysToSync({"Token", "userId"});
    struct Step {
        const char* what;
        std::function<void()> change;
        int synced;  // synced writes so far
    };
    const std::vector<Step> steps = {
        {"a screen's mark", [&] { store->setObject("2", "select"); }, 0},
        {"a login", [&] { store->setObject("T1", "Token"); store->setObject("7", "userId"); }, 1},
        {"another mark", [&] { store->setObject("0", "select"); }, 1},
        {"a mark and the session together", [&] { store->setObject("2", "select"); store->setObject("8", "userId"); }, 2},
        {"a logout", [&] { store->removeObjectForKey("Token"); }, 3},
        {"a mark removed", [&] { store->removeObjectForKey("select"); }, 3},
    };
    int writes = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        ASSERT_TRUE(store->synchronize());
        EXPECT_EQ(store->writeCount(), ++writes);
        EXPECT_EQ(store->syncedWriteCount(), step.synced);
        EXPECT_EQ(Defaults::openFile(path_)->all(), store->all());
        EXPECT_EQ(filesIn(dir_), std::vector<std::string>{"app.defaults"});
    }
}

// The runner holds the writes of a command: the pages' synchronize() calls write
// nothing; its flush writes what changed once, synced when the session changed.
TEST_F(DefaultsFileTest, HeldWritesWaitForTheFlushAndGoOnce) {
    auto store = Defaults::openFile(path_);
    store->setKeysToSync({"Token"});
    store->holdWrites(true);
    store->setObject("2", "select");
    EXPECT_TRUE(store->synchronize());
    store->setObject("T1", "Token");
    EXPECT_TRUE(store->synchronize());
    EXPECT_EQ(store->writeCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(path_));
    EXPECT_EQ(store->synchronizeCount(), 2);

    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->writeCount(), 1);
    EXPECT_EQ(store->syncedWriteCount(), 1);
    EXPECT_EQ(Defaults::openFile(path_)->string("Token"), "T1");
    ASSERT_TRUE(store->flush());  // nothing changed: nothing written
    EXPECT_EQ(store->writeCount(), 1);

    store->setObject("0", "select");
    store->synchronize();
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->writeCount(), 2);
    EXPECT_EQ(store->syncedWriteCount(), 1);
    EXPECT_EQ(Defaults::openFile(path_)->string("select"), "0");

    // A failed flush keeps what changed, the session's sync included, for the next one.
    std::filesystem::remove(path_);
    std::filesystem::create_directories(path_ + "/in-the-way");
    store->setObject("T2", "Token");
    EXPECT_FALSE(store->flush());
    EXPECT_NE(store->lastError().find("Is a directory"), std::string::npos) << store->lastError();
    std::filesystem::remove_all(path_);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->writeCount(), 3);
    EXPECT_EQ(store->syncedWriteCount(), 2);
    EXPECT_EQ(Defaults::openFile(path_)->string("Token"), "T2");
}

TEST_F(DefaultsFileTest, ReplacesAWorldReadableFileWithAnOwnerOnlyOne) {
    {
        auto store = Defaults::openFile(path_);
        store->setObject("x", "k");
    }
    chmod(path_.c_str(), 0644);
    auto store = Defaults::openFile(path_);
    store->setObject("y", "k");
    ASSERT_TRUE(store->synchronize());
    struct stat st {};
    ASSERT_EQ(stat(path_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(DefaultsFileTest, DamagedOrMissingFileOpensEmpty) {
    struct Case {
        std::string content;
        std::string reason;  // what the note says is wrong
    };
    const std::vector<Case> damaged = {
        {"", "(empty)"},
        {"not a defaults file", "(not a settings file, 19 bytes)"},
        {"lendclient-defaults 1\n5 3\nToken", "(cut short or garbled at byte 22 of 31 bytes)"},
        {"lendclient-defaults 1\n99999999999999999999999 1\nx", "(cut short or garbled at byte 22 of"},
        {"lendclient-defaults 1\n1 1\nab", "(cut short or garbled at byte 22 of"},  // missing newline
        {"lendclient-defaults 1\n1 1\nab\n-1 2\nab\n", "(cut short or garbled at byte 29 of"},
        {std::string("\0\0\0\xff", 4), "(not a settings file, 4 bytes)"},
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        const auto& [content, reason] = damaged[i];
        writeFile(content);
        auto store = Defaults::openFile(path_);
        EXPECT_TRUE(store->all().empty()) << content;
        // The damaged file is kept beside it, whole, and the store says so, and why;
        // each one after the first takes the next number, the older ones stay.
        const std::string kept = i == 0 ? path_ + ".damaged" : path_ + ".damaged." + std::to_string(i);
        EXPECT_EQ(Paths::readFile(kept), content);
        EXPECT_EQ(Paths::readFile(path_ + ".damaged"), damaged[0].content);
        EXPECT_NE(store->openNote().find("kept as " + kept + ";"), std::string::npos) << store->openNote();
        EXPECT_NE(store->openNote().find(path_ + " is damaged " + reason), std::string::npos) << store->openNote();
        store->setObject("1", "fresh");  // and the store still works
        EXPECT_TRUE(store->synchronize());
        EXPECT_EQ(Defaults::openFile(path_)->string("fresh"), "1");
    }
    auto missing = Defaults::openFile(root_ + "/nowhere/at/all.defaults");
    EXPECT_TRUE(missing->all().empty());
    EXPECT_EQ(missing->openNote(), "");  // a first start says nothing

    // A folder in the file's place is named with the real reason and kept aside,
    // whole: the store can be written again.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(path_ + "/inside");
    auto folder = Defaults::openFile(path_);
    EXPECT_TRUE(folder->all().empty());
    EXPECT_EQ(folder->openNote(), "cannot read " + path_ + ": Is a directory; kept as " + path_ +
                                      ".damaged; starting with empty settings");
    EXPECT_TRUE(std::filesystem::is_directory(path_ + ".damaged/inside"));
    folder->setObject("1", "fresh");
    EXPECT_TRUE(folder->synchronize()) << folder->lastError();
    EXPECT_EQ(Defaults::openFile(path_)->string("fresh"), "1");
}

// With every damaged copy's place taken, the next damaged store is still kept (the
// oldest copy goes): a damaged store is never lost unseen.
TEST_F(DefaultsFileTest, PastTheKeptCopiesTheNextDamagedStoreIsKeptAndTheOldestGoes) {
    writeFile("the oldest damage");
    std::filesystem::rename(path_, path_ + ".damaged");
    for (size_t n = 1; n <= Paths::kDamagedCopiesKept; ++n)
        ASSERT_TRUE(Paths::writeFileAtomically(path_ + ".damaged." + std::to_string(n), "damage " + std::to_string(n),
                                               nullptr, Paths::Durability::Process));
    writeFile("lendclient-defaults 2\n5 5\nTok");  // cut short
    auto store = Defaults::openFile(path_);
    const std::string last = path_ + ".damaged." + std::to_string(Paths::kDamagedCopiesKept);
    EXPECT_NE(store->openNote().find("kept as " + last), std::string::npos) << store->openNote();
    EXPECT_EQ(Paths::readFile(last), "lendclient-defaults 2\n5 5\nTok");
    EXPECT_EQ(Paths::readFile(path_ + ".damaged"), "damage 1");
    EXPECT_EQ(filesIn(dir_).size(), Paths::kDamagedCopiesKept + 1) << "the oldest went";
}

// A store cut at any byte, between two entries too, opens as damaged: never as a
// shorter store that kept the token and lost what came after it.
TEST_F(DefaultsFileTest, AStoreCutAnywhereOpensAsDamaged) {
    {
        auto store = Defaults::openFile(path_);
        store->setObject("T0KEN", "Token");
        store->setObject("1001", "userId");
        store->setObject("", "empty");
        store->setObject("a\nb", "z");
        ASSERT_TRUE(store->synchronize());
    }
    const std::string whole = Paths::readFile(path_);
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::filesystem::remove_all(dir_);
        writeFile(whole.substr(0, cut));
        auto store = Defaults::openFile(path_);
        EXPECT_TRUE(store->all().empty());
        EXPECT_NE(store->openNote().find(" is damaged ("), std::string::npos) << store->openNote();
    }
    // Bytes past the end line, or an end line that counts wrong, are damage too.
    for (const std::string& bad : {whole + "1 1\nab\n", whole.substr(0, whole.rfind("end ")) + "end 3\n"}) {
        std::filesystem::remove_all(dir_);
        writeFile(bad);
        EXPECT_TRUE(Defaults::openFile(path_)->all().empty()) << bad;
    }
    std::filesystem::remove_all(dir_);
    writeFile(whole);
    EXPECT_EQ(Defaults::openFile(path_)->all().size(), 4u);

    // A store of the first format, with no end line, is still read.
    std::filesystem::remove_all(dir_);
    writeFile(std::string("lendclient-defaults 1\n5 5\nTokenT0KEN\n6 4\nuserId1001\n"));
    auto older = Defaults::openFile(path_);
    EXPECT_EQ(older->string("Token"), "T0KEN");
    EXPECT_EQ(older->string("userId"), "1001");
    EXPECT_EQ(older->openNote(), "");
}

TEST_F(DefaultsFileTest, AWriteThatFailsPartwayLeavesTheOldFileWhole) {
    auto store = Defaults::openFile(path_);
    store->setObject("T0KEN-old", "Token");
    ASSERT_TRUE(store->synchronize());
    const std::string before = Paths::readFile(path_);

    // Files may not grow past 4 KB for a moment: the write of a larger store fails partway.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    store->setObject(std::string(100000, 'x'), "big");
    const bool written = store->synchronize();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_NE(store->lastError().find("File too large"), std::string::npos) << store->lastError();
    EXPECT_EQ(Paths::readFile(path_), before);
    EXPECT_EQ(filesIn(dir_), std::vector<std::string>{"app.defaults"});
    EXPECT_EQ(Defaults::openFile(path_)->string("Token"), "T0KEN-old");

    EXPECT_TRUE(store->synchronize());  // once there is room again
    EXPECT_EQ(store->lastError(), "");
    EXPECT_EQ(Defaults::openFile(path_)->string("big").size(), 100000u);
}

TEST_F(DefaultsFileTest, SynchronizeReportsAFolderThatCannotBeMade) {
    writeFile("");
    auto store = Defaults::openFile(path_ + "/below-a-file/x.defaults");
    store->setObject("1", "a");
    EXPECT_FALSE(store->synchronize());
    EXPECT_EQ(store->synchronizeCount(), 1);
    EXPECT_NE(store->lastError().find("Not a directory"), std::string::npos) << store->lastError();
    EXPECT_EQ(store->string("a"), "1");  // kept in memory
}

TEST(Defaults, InMemoryStoreCountsSynchronizeAndNeverWrites) {
    auto store = Defaults::inMemory();
    store->setObject("0", "select");
    EXPECT_EQ(store->string("select"), "0");
    EXPECT_EQ(store->synchronizeCount(), 0);
    EXPECT_TRUE(store->synchronize());
    EXPECT_TRUE(store->synchronize());
    EXPECT_EQ(store->synchronizeCount(), 2);
    store->removeObjectForKey("select");
    EXPECT_FALSE(store->stringForKey("select").has_value());
    EXPECT_EQ(store->string("select"), "");
}

TEST(Defaults, IntegerForKeyReadsTheLeadingNumber) {
    auto store = Defaults::inMemory();
    const std::vector<std::pair<std::string, long long>> cases = {
        {"12", 12}, {"12abc", 12}, {" 7", 7}, {"-3", -3}, {"abc", 0}, {"", 0}, {"12.9", 12}, {"+5", 5},
    };
    for (const auto& [text, expected] : cases) {
        store->setObject(text, "n");
        EXPECT_EQ(store->integerForKey("n"), expected) << text;
    }
    EXPECT_EQ(store->integerForKey("missing"), 0);
}

TEST(Defaults, StandardIsInMemoryUntilReplaced) {
    Defaults::setStandard(nullptr);
    Defaults::standard().setObject("1", "a");
    auto mine = Defaults::inMemory();
    Defaults::setStandard(mine);
    EXPECT_EQ(&Defaults::standard(), mine.get());
    EXPECT_FALSE(Defaults::standard().has("a"));
    Defaults::setStandard(nullptr);  // back to a fresh in-memory store
    EXPECT_NE(&Defaults::standard(), mine.get());
    EXPECT_TRUE(Defaults::standard().all().empty());
}

}  // namespace
