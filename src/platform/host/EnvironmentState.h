#pragma once
// The state the environment holds for the log and the settings: read and written
// by those modules alone (through Environment::logState() and settingsState()),
// from any thread, under the state's own lock.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

struct LogState {
    std::mutex mutex;
    std::vector<std::string> secrets;  // longest first
    std::function<void(const std::string&)> sink;
    bool quiet = false;
};

struct SettingsState {
    std::mutex mutex;
    std::map<std::string, std::string> overrides;
    std::map<std::string, std::string> file;  // the installation's settings file: kept by a reset
};
