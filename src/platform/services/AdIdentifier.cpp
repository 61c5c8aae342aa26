#include "AdIdentifier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/Crypto.h"
#include "foundation/Paths.h"
#include "foundation/Settings.h"
#include "host/Environment.h"

namespace {
const char* const kFileName = "advertising-identifier";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::stringstream ss;
    ss << in.rdbuf();
    std::string s = ss.str();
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
