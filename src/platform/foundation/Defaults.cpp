#include "Defaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Value.h"

namespace {

// File layout: a first line naming the format, then per entry a line
// "<key bytes> <value bytes>" followed by the key and the value as they are and a
// newline. Lengths make any text (newlines, NULs, invalid UTF-8) survive.
const char kMagic[] = "lendclient-defaults 1\n";

std::string serialize(const std::map<std::string, std::string>& values) {
    std::string out = kMagic;
    for (const auto& [k, v] : values) {
        out += std::to_string(k.size()) + ' ' + std::to_string(v.size()) + '\n';
        out += k;
        out += v;
        out += '\n';
    }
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
bool parse(const std::string& data, std::map<std::string, std::string>& values) {
    const std::string magic = kMagic;
    if (data.compare(0, magic.size(), magic) != 0) return false;
    size_t pos = magic.size();
    std::map<std::string, std::string> read;
    while (pos < data.size()) {
        size_t klen = 0, vlen = 0;
        if (!readLength(data, pos, ' ', klen) || !readLength(data, pos, '\n', vlen)) return false;
        if (klen > data.size() - pos || vlen > data.size() - pos - klen) return false;
        std::string key = data.substr(pos, klen);
        pos += klen;
        std::string value = data.substr(pos, vlen);
        pos += vlen;
        if (pos >= data.size() || data[pos] != '\n') return false;
        ++pos;
        read[std::move(key)] = std::move(value);
    }
    values = std::move(read);
    return true;
}

bool makeFolders(const std::string& dir) {
    if (dir.empty()) return true;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    size_t slash = dir.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(dir.substr(0, slash))) return false;
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

class MemoryDefaults : public Defaults {
public:
    MemoryDefaults() = default;
};

class FileDefaults : public Defaults {
public:
    explicit FileDefaults(std::string path) : path_(std::move(path)) {
        std::ifstream in(path_, std::ios::binary);
        if (in) {
            std::stringstream ss;
            ss << in.rdbuf();
            parse(ss.str(), values_);
        }
    }
    ~FileDefaults() override {
        if (dirty_) writeThrough();
    }

protected:
    bool writeThrough() override {
        size_t slash = path_.find_last_of('/');
        std::string dir = slash == std::string::npos ? std::string() : path_.substr(0, slash);
        if (!makeFolders(dir)) return false;
        std::string temp = path_ + ".tmp.XXXXXX";
        int fd = ::mkstemp(temp.data());  // created 0600
        if (fd < 0) return false;
        bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, serialize(values_)) && ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
        if (ok) ok = ::rename(temp.c_str(), path_.c_str()) == 0;
        if (!ok) {
            ::unlink(temp.c_str());
            return false;
        }
        // The rename itself is durable only once the folder is synced.
        int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
        return true;
    }

private:
    std::string path_;
};

std::shared_ptr<Defaults>& standardSlot() {
    static std::shared_ptr<Defaults> slot = Defaults::inMemory();
    return slot;
}

}  // namespace

Defaults& Defaults::standard() { return *standardSlot(); }

void Defaults::setStandard(std::shared_ptr<Defaults> store) {
    standardSlot() = store ? std::move(store) : inMemory();
}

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
    dirty_ = true;
}

void Defaults::removeObjectForKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

bool Defaults::synchronize() {
    ++syncCount_;
    if (synced_ && !dirty_) return true;  // the file already holds every value
    if (!writeThrough()) return false;
    dirty_ = false;
    synced_ = true;
    return true;
}
