#pragma once
// Configuration: compiled-in defaults that a settings file or the environment can
// override. A key "service.base" is read from the environment as
// LENDCLIENT_SERVICE_BASE and from a settings file as a line "service.base=...".
// Secrets (keys with no compiled-in default) are only ever read from here and are
// never logged. Precedence: set() > environment > settings files (a later
// loadFile() wins over an earlier one) > the caller's fallback.
#include <cstdint>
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
// A number that changes whenever what get() answers may have changed: after set(),
// unset(), clearOverrides(), loadFile(), clearLoaded(), and after any change to the
// process's environment through setenv(), unsetenv() or putenv() (each leaves a
// different list of entries behind). Code that reads a setting on every request keeps
// what it read with this number and reads it again only when the number differs.
// (A string handed to putenv() and then changed in place is not noticed: hand it
// to putenv() again.)
uint64_t version();
}  // namespace Settings
