#pragma once
// The user-defaults store: texts by key. The standard store is file-backed in the
// app's data folder (written atomically, owner-only permissions) in the runner and
// in memory in tests. Writes are kept in memory until synchronize(), which writes
// through; the file store also writes through when it is destroyed. A missing or
// unreadable file opens as an empty store; a damaged or unreadable file, and one
// that is no regular file or is past 16 MB (never read: Paths::readStoredFile), is
// first kept beside it as "<file>.damaged" (a folder stays), and openNote() says so and why. standard() is an in-memory store until
// setStandard() installs another (setStandard(nullptr) puts a fresh in-memory one back).
#include <map>
#include <memory>
#include <optional>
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
    // Why the last write-through failed ("" after a successful one).
    const std::string& lastError() const { return lastError_; }
    // What opening the file found worth telling (a damaged or unreadable file), or "".
    const std::string& openNote() const { return note_; }

protected:
    Defaults() = default;
    virtual bool writeThrough() { return true; }
    // Written through once: a synchronize() with nothing changed since writes nothing.
    bool synced_ = false;
    std::map<std::string, std::string> values_;
    int syncCount_ = 0;
    bool dirty_ = false;  // changed since the last successful write-through
    std::string lastError_;
    std::string note_;
};
