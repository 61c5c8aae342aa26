#pragma once
// The user-defaults store: texts by key. The standard store is file-backed in the
// app's data folder (written atomically, owner-only permissions) in the runner and
// in memory in tests. Writes are kept in memory until synchronize(), which writes
// through; the file store also writes through when it is destroyed. A missing or
// unreadable file opens as an empty store; a damaged or unreadable file, and one
// that is no regular file or is past 16 MB (never read: Paths::readStoredFile), is
// first kept beside it as "<file>.damaged" (".damaged.1" and on when that is taken:
// Paths::keepAside; a folder in its place too), and openNote() says so and why. A file cut
// anywhere is damaged: the file ends with a line that counts its entries. standard() is an in-memory store until
// setStandard() installs another (setStandard(nullptr) puts a fresh in-memory one back).
//
// What a write costs is the sync to disk. A write is synced only when it carries a
// change of a key named by setKeysToSync() (the session's: they must survive a
// crash of the machine); any other write is renamed into place unsynced, which a
// killed process does not lose. A holder that knows when a batch of changes ends
// (the runner: one command) holds the writes: synchronize() then writes nothing,
// and the holder's flush() writes what changed, once.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

class Defaults {
public:
    static Defaults& standard();
    static void setStandard(std::shared_ptr<Defaults> store);
    static std::shared_ptr<Defaults> inMemory();
    static std::shared_ptr<Defaults> openFile(const std::string& path);

    virtual ~Defaults();
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::string string(const std::string& key) const { return stringForKey(key).value_or(""); }
    bool has(const std::string& key) const { return stringForKey(key).has_value(); }
    long long integerForKey(const std::string& key) const;  // leading number of the text, 0 when missing
    void setObject(const std::string& value, const std::string& key);
    void removeObjectForKey(const std::string& key);
    bool synchronize();
    const std::map<std::string, std::string>& all() const { return values_; }
    int synchronizeCount() const { return syncCount_; }

    // The keys whose changes are synced to disk when written.
    void setKeysToSync(std::set<std::string> keys);
    // While held, synchronize() writes nothing (and answers true): flush() does.
    void holdWrites(bool held) { held_ = held; }
    // Writes through what changed since the last write, held or not (the first
    // one writes, changed or not); false when the write failed (lastError() says
    // why), and what changed is written again by the next one.
    bool flush();
    // Write-throughs done, and how many of them were synced to disk.
    int writeCount() const { return writeCount_; }
    int syncedWriteCount() const { return syncedWriteCount_; }
    // Why the last write-through failed ("" after a successful one).
    const std::string& lastError() const { return lastError_; }
    // What opening the file found worth telling (a damaged or unreadable file), or "".
    const std::string& openNote() const { return note_; }

protected:
    Defaults() = default;
    // `toDisk`: synced to disk, not only renamed into place.
    virtual bool writeThrough(bool /*toDisk*/) { return true; }
    void changed(const std::string& key);
    // Written through once: a synchronize() with nothing changed since writes nothing.
    bool synced_ = false;
    std::map<std::string, std::string> values_;
    int syncCount_ = 0;
    bool dirty_ = false;  // changed since the last successful write-through
    bool keyToSyncDirty_ = false;  // ... and a key to sync among the changes
    std::set<std::string> keysToSync_;
    bool held_ = false;
    int writeCount_ = 0;
    int syncedWriteCount_ = 0;
    std::string lastError_;
    std::string note_;
};
