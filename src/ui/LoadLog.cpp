/*
 * Holds one watcher in a function-local static and forwards each started note to it, with a null
 * page for the app's own requests.
 */
#include "ui/LoadLog.h"

namespace LoadLog {

namespace {
Watcher& watcher() {
    static Watcher w;
    return w;
}
}  // namespace

void setWatcher(Watcher w) { watcher() = std::move(w); }

void started(const ViewController& page, const std::string& url, Kind kind) {
    if (auto& w = watcher()) w(&page, url, kind);
}

void started(const std::string& url, Kind kind) {
    if (auto& w = watcher()) w(nullptr, url, kind);
}

}  // namespace LoadLog
