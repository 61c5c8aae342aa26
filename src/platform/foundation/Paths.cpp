#include "Paths.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Settings.h"

namespace Paths {

std::string documentsDirectory() {
    std::error_code ec;
    std::filesystem::path dir;
    const std::string configured = Settings::get("data.dir", "");
    if (!configured.empty()) {
        dir = configured;
    } else {
        dir = std::filesystem::temp_directory_path(ec);
        if (ec) return {};
        dir /= "lendclient-documents";
    }
    if (!std::filesystem::exists(dir, ec)) {
        std::filesystem::create_directories(dir, ec);
        if (ec) return {};
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    }
    std::string out = dir.string();
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    return out;
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool writeFileAtomically(const std::string& path, const std::string& bytes) {
    if (path.empty()) return false;
    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    bool ok = written == bytes.size() && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

std::string readFile(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (ok) *ok = false;
        return {};
    }
    std::stringstream s;
    s << in.rdbuf();
    if (ok) *ok = true;
    return s.str();
}

}  // namespace Paths
