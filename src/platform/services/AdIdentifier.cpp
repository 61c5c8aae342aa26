#include "AdIdentifier.h"

#include "foundation/Crypto.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "host/Environment.h"

namespace {
const char* const kFileName = "advertising-identifier";

// The most the file may hold: an identifier, a line end and a little room.
constexpr size_t kMaxFileBytes = 64;

// By the data folder's rules: a regular file of at most a few bytes, never a pipe
// or a device (which would hang the start or fill the memory); anything else reads
// as no identifier, and a new one replaces it.
std::string readFile(const std::string& path) {
    Paths::StoredFile file = Paths::readStoredFile(path, kMaxFileBytes);
    if (file.status != Paths::StoredFile::Status::Read) return "";
    std::string s = std::move(file.bytes);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

// temp file + rename, so a reader never sees half an identifier.
bool writeFile(const std::string& dir, const std::string& path, const std::string& value) {
    return Paths::makeFolders(dir) && Paths::writeFileAtomically(path, value + "\n");
}
}  // namespace

AdIdentifier& AdIdentifier::shared() { return Environment::shared().adIdentifier(); }

void AdIdentifier::reset() { Environment::shared().renewAdIdentifier(); }

bool AdIdentifier::isIdentifier(const std::string& t) {
    if (t.size() != 36) return false;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

std::string AdIdentifier::advertisingIdentifier() {
    const std::string dir = Settings::get("data.dir", "");
    const std::string path = dir.empty() ? std::string() : dir + "/" + kFileName;
    if (!value_.empty() && path_ == path) return value_;
    std::string value;
    if (!path.empty()) value = readFile(path);
    if (!isIdentifier(value)) {
        value = Crypto::randomUuid();
        if (!path.empty()) writeFile(dir, path, value);
    }
    path_ = path;
    value_ = value;
    return value_;
}
