#pragma once
// Configuration: compiled-in defaults that a settings file or the environment can
// override. A key "service.base" is read from the environment as
// LENDCLIENT_SERVICE_BASE and from a settings file as a line "service.base=...".
// Secrets (keys with no compiled-in default) are only ever read from here and are
// never logged. Precedence: set() > environment > settings files (a later
// loadFile() wins over an earlier one) > the caller's fallback.
#include <map>
#include <optional>
#include <string>

namespace Settings {
std::optional<std::string> get(const std::string& key);
std::string get(const std::string& key, const std::string& fallback);
void set(const std::string& key, const std::string& value);   // highest precedence (tests, runner)
void unset(const std::string& key);
void clearOverrides();
bool loadFile(const std::string& path);                       // key=value lines, # comments; later loads win
void clearLoaded();                                           // forgets what loadFile read (tests)
std::string envName(const std::string& key);                  // "service.base" -> "LENDCLIENT_SERVICE_BASE"
}  // namespace Settings
