#include "AdIdentifier.h"

#include "foundation/Crypto.h"
#include "foundation/Log.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "host/Environment.h"

namespace {
// The most the file may hold: an identifier, a line end and a little room.
constexpr size_t kMaxFileBytes = 64;

struct Found {
    std::string value;    // the identifier kept there, or ""
    std::string problem;  // what stands there instead, for the log ("" when nothing does)
};

// By the data folder's rules: a regular file of at most a few bytes, never a pipe
// or a device (which would hang the start or fill the memory). Anything else, and a
// file that holds no identifier, is damaged.
Found readIdentifier(const std::string& path) {
    Paths::StoredFile file = Paths::readStoredFile(path, kMaxFileBytes);
    using Status = Paths::StoredFile::Status;
    switch (file.status) {
    case Status::Missing:
        return {};
    case Status::Unusable:
        return {"", path + " is " + file.reason};
    case Status::Unreadable:
        return {"", "cannot read " + path + ": " + file.reason};
    case Status::Read:
        break;
    }
    std::string s = std::move(file.bytes);
    const size_t size = s.size();
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    if (AdIdentifier::isIdentifier(s)) return {s, ""};
    return {"", path + " is damaged (" + (size == 0 ? std::string("empty") : "no identifier, " + std::to_string(size) + " bytes") + ")"};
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
    const std::string path = dir.empty() ? std::string() : Paths::join(dir, Paths::DataFile::kAdvertisingIdentifier);
    if (!value_.empty() && path_ == path) return value_;
    std::string value;
    if (!path.empty()) {
        Found found = readIdentifier(path);
        value = std::move(found.value);
        if (!found.problem.empty()) {
            // Kept beside it for a look, and out of the way of the new one (a folder too).
            const std::string kept = Paths::keepAside(path);
            Log::f("advertising identifier: %@%@; a new one replaces it", found.problem, kept.empty() ? "" : "; " + kept);
        }
    }
    if (value.empty()) {
        value = Crypto::randomUuid();
        // temp file + rename, so a reader never sees half an identifier.
        std::string error;
        if (!path.empty() && !(Paths::makeFolders(dir, &error) && Paths::writeFileAtomically(path, value + "\n", &error)))
            Log::f("advertising identifier: cannot keep it (%@); the next start makes another", error);
    }
    path_ = path;
    value_ = value;
    return value_;
}
