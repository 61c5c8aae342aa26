#include "Settings.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <vector>

#include <unistd.h>  // environ

namespace Settings {
namespace {

// The overrides and the settings file's values, read from any thread under the
// lock; never destroyed. The environment's reset clears the overrides
// (clearOverrides); the file's values are the installation's and stay.
struct SettingsState {
    std::mutex mutex;
    std::map<std::string, std::string> overrides;
    std::map<std::string, std::string> file;
};

SettingsState& store() {
    static SettingsState* const s = new SettingsState();
    return *s;
}

std::atomic<uint64_t> gVersion{1};
void changed() { gVersion.fetch_add(1, std::memory_order_relaxed); }

// The environment's entries when version() last looked on this thread, ended by a null
// (each thread keeps its own: no lock; a change seen by two threads moves the number
// twice, which only costs a second reading). The C library never changes an entry's
// text in place: setenv() puts a new pointer in the entry, unsetenv() moves the later
// entries down, an added variable lengthens the list.
thread_local std::vector<const char*> gEnvironmentSeen{nullptr};

bool environmentChanged() {
    static const char* const kNone[] = {nullptr};
    const char* const* env = environ ? environ : kNone;
    const char* const* seen = gEnvironmentSeen.data();
    // Both lists end in a null: the walk stops at the first difference or at the end of both.
    for (size_t i = 0; env[i] == seen[i]; ++i)
        if (!env[i]) return false;
    gEnvironmentSeen.clear();
    for (size_t j = 0; env[j]; ++j) gEnvironmentSeen.push_back(env[j]);
    gEnvironmentSeen.push_back(nullptr);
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
