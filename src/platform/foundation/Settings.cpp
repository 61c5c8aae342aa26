#include "Settings.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <vector>

#include <unistd.h>  // environ

#include "host/Environment.h"
#include "host/EnvironmentState.h"

namespace Settings {
namespace {

SettingsState& store() { return Environment::shared().settingsState(); }

std::atomic<uint64_t> gVersion{1};
void changed() { gVersion.fetch_add(1, std::memory_order_relaxed); }

// The environment's entries when version() last looked (under the store's mutex). The
// C library never changes an entry's text in place: setenv() puts a new pointer in the
// entry, unsetenv() moves the later entries down, an added variable lengthens the list.
std::vector<const char*> gEnvironmentSeen;

bool environmentChanged() {
    const char* const* env = environ;
    const size_t seen = gEnvironmentSeen.size();
    size_t i = 0;
    if (env) {
        for (; env[i]; ++i)
            if (i >= seen || env[i] != gEnvironmentSeen[i]) break;
        if (!env[i] && i == seen) return false;
    } else if (seen == 0) {
        return false;
    }
    gEnvironmentSeen.clear();
    if (env)
        for (size_t j = 0; env[j]; ++j) gEnvironmentSeen.push_back(env[j]);
    return true;
}

std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

std::string envName(const std::string& key) {
    std::string out = "LENDCLIENT_";
    for (unsigned char c : key) {
        if (c == '.' || c == '-') out += '_';
        else out += static_cast<char>(std::toupper(c));
    }
    return out;
}

std::optional<std::string> get(const std::string& key) {
    auto& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
    // An empty variable counts as unset: "VAR= cmd" is how a shell clears one.
    if (const char* env = std::getenv(envName(key).c_str()); env && *env) return std::string(env);
    if (auto it = s.file.find(key); it != s.file.end()) return it->second;
    return std::nullopt;
}

std::string get(const std::string& key, const std::string& fallback) { return get(key).value_or(fallback); }

uint64_t version() {
    auto& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (environmentChanged()) changed();
    return gVersion.load(std::memory_order_relaxed);
}

void set(const std::string& key, const std::string& value) {
    auto& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.overrides[key] = value;
    changed();
}

void unset(const std::string& key) {
    auto& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.overrides.erase(key);
    changed();
}

void clearOverrides() {
    auto& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.overrides.clear();
    changed();
}

bool loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::map<std::string, std::string> read;
    std::string line;
    while (std::getline(in, line)) {
        std::string t = trimmed(line);
        if (t.empty() || t[0] == '#') continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos) continue;
        std::string key = trimmed(t.substr(0, eq));
        if (key.empty()) continue;
        read[key] = trimmed(t.substr(eq + 1));
    }
    auto& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto& [k, v] : read) s.file[k] = v;
    changed();
    return true;
}

void clearLoaded() {
    auto& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.file.clear();
    changed();
}

}  // namespace Settings
