#include "Defaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Paths.h"
#include "SharedServices.h"
#include "Value.h"

namespace {

// File layout: a first line naming the format, then per entry a line
// "<key bytes> <value bytes>" followed by the key and the value as they are and a
// newline, then a last line "end <entries>". Lengths make any text (newlines, NULs,
// invalid UTF-8) survive; the end line makes a file cut anywhere, also between two
// entries, read as cut. Files of the first format (no end line) are still read.
const char kMagic[] = "lendclient-defaults 2\n";
const char kMagicWithoutEnd[] = "lendclient-defaults 1\n";
const char kEnd[] = "end ";

std::string serialize(const std::map<std::string, std::string>& values) {
    std::string out = kMagic;
    for (const auto& [k, v] : values) {
        out += std::to_string(k.size()) + ' ' + std::to_string(v.size()) + '\n';
        out += k;
        out += v;
        out += '\n';
    }
    out += kEnd + std::to_string(values.size()) + '\n';
    return out;
}

bool readLength(const std::string& data, size_t& pos, char terminator, size_t& out) {
    size_t start = pos;
    out = 0;
    while (pos < data.size() && data[pos] >= '0' && data[pos] <= '9') {
        if (out > (SIZE_MAX - 9) / 10) return false;
        out = out * 10 + static_cast<size_t>(data[pos] - '0');
        ++pos;
    }
    if (pos == start || pos >= data.size() || data[pos] != terminator) return false;
    ++pos;
    return true;
}

// All or nothing: a damaged file gives an empty store rather than half of one.
// "" when the file was read, else what is wrong with it (for the note).
std::string parse(const std::string& data, std::map<std::string, std::string>& values) {
    const std::string size = std::to_string(data.size()) + " bytes";
    if (data.empty()) return "empty";
    const std::string magic = kMagic;
    const std::string older = kMagicWithoutEnd;
    const bool ended = data.compare(0, magic.size(), magic) == 0;
    if (!ended && data.compare(0, older.size(), older) != 0) return "not a settings file, " + size;
    size_t pos = magic.size();
    std::map<std::string, std::string> read;
    size_t entries = 0;
    bool endSeen = false;
    while (pos < data.size()) {
        const size_t entry = pos;
        const auto broken = [&] { return "cut short or garbled at byte " + std::to_string(entry) + " of " + size; };
        if (ended && data.compare(pos, std::strlen(kEnd), kEnd) == 0) {
            pos += std::strlen(kEnd);
            size_t count = 0;
            if (!readLength(data, pos, '\n', count) || count != entries || pos != data.size()) return broken();
            endSeen = true;
            break;
        }
        ++entries;
        size_t klen = 0, vlen = 0;
        if (!readLength(data, pos, ' ', klen) || !readLength(data, pos, '\n', vlen)) return broken();
        if (klen > data.size() - pos || vlen > data.size() - pos - klen) return broken();
        std::string key = data.substr(pos, klen);
        pos += klen;
        std::string value = data.substr(pos, vlen);
        pos += vlen;
        if (pos >= data.size() || data[pos] != '\n') return broken();
        ++pos;
        read[std::move(key)] = std::move(value);
    }
    if (ended && !endSeen) return "cut short at byte " + std::to_string(pos) + " of " + size + ": no end line";
    values = std::move(read);
    return "";
}

class MemoryDefaults : public Defaults {
public:
    MemoryDefaults() = default;
};

class FileDefaults : public Defaults {
public:
    explicit FileDefaults(std::string path) : path_(std::move(path)) {
        // Only a regular file of a sane size is read: a pipe, a device or a huge file
        // there would hang or swamp the start.
        const Paths::StoredFile file = Paths::readStoredFile(path_);
        using Status = Paths::StoredFile::Status;
        if (file.status == Status::Missing) return;  // a first start
        const std::string damage = file.status == Status::Read ? parse(file.bytes, values_) : std::string();
        if (file.status == Status::Read && damage.empty()) return;
        const std::string what = file.status == Status::Read       ? path_ + " is damaged (" + damage + ")"
                                 : file.status == Status::Unusable ? path_ + " is " + file.reason
                                                                   : "cannot read " + path_ + ": " + file.reason;
        // A file the next write would replace is kept beside it for a look.
        const std::string kept = Paths::keepAside(path_);
        note_ = what + (kept.empty() ? "" : "; " + kept) + "; starting with empty settings";
    }
    ~FileDefaults() override {
        if (dirty_) writeThrough(keyToSyncDirty_);
    }

protected:
    bool writeThrough(bool toDisk) override {
        size_t slash = path_.find_last_of('/');
        std::string dir = slash == std::string::npos ? std::string() : path_.substr(0, slash);
        std::string error;
        const auto durability = toDisk ? Paths::Durability::Disk : Paths::Durability::Process;
        if (Paths::makeFolders(dir, &error) && Paths::writeFileAtomically(path_, serialize(values_), &error, durability)) {
            lastError_.clear();
            return true;
        }
        lastError_ = "cannot save the settings to " + path_ + " (" + error + ")";
        return false;
    }

private:
    std::string path_;
};

}  // namespace

Defaults& Defaults::standard() { return SharedServices::installed().defaults(); }

void Defaults::setStandard(std::shared_ptr<Defaults> store) { SharedServices::installed().setDefaults(std::move(store)); }

std::shared_ptr<Defaults> Defaults::inMemory() { return std::make_shared<MemoryDefaults>(); }

std::shared_ptr<Defaults> Defaults::openFile(const std::string& path) { return std::make_shared<FileDefaults>(path); }

Defaults::~Defaults() = default;

std::optional<std::string> Defaults::stringForKey(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

long long Defaults::integerForKey(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : leadingInteger(it->second);
}

void Defaults::setObject(const std::string& value, const std::string& key) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    changed(key);
}

void Defaults::removeObjectForKey(const std::string& key) {
    if (values_.erase(key)) changed(key);
}

void Defaults::changed(const std::string& key) {
    dirty_ = true;
    if (keysToSync_.count(key)) keyToSyncDirty_ = true;
}

void Defaults::setKeysToSync(std::set<std::string> keys) { keysToSync_ = std::move(keys); }

bool Defaults::synchronize() {
    ++syncCount_;
    if (held_) return true;  // the holder flushes
    return flush();
}

bool Defaults::flush() {
    if (synced_ && !dirty_) return true;  // the file already holds every value
    const bool toDisk = keyToSyncDirty_;
    if (!writeThrough(toDisk)) return false;
    ++writeCount_;
    if (toDisk) ++syncedWriteCount_;
    dirty_ = false;
    keyToSyncDirty_ = false;
    synced_ = true;
    return true;
}
