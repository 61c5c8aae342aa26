#include "net/ServiceConfig.h"

#include "foundation/Settings.h"

namespace {
const char* const kDefaultServiceBase = "https://www.lendclient-operator.com/rest";
const char* const kDefaultPictureBase = "https://www.lendclient-operator.com/mobile";
const char* const kDefaultWebHost = "www.lendclient-operator.com";

std::string trimmedSlash(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

// A base address as last read, read again when the settings may have changed (every
// request builds on the service base, some twice). One per thread: nothing shared.
struct KeptBase {
    uint64_t version = 0;
    std::string value;
    const std::string& get(const char* key, const char* fallback) {
        const uint64_t now = Settings::version();
        if (now != version) {
            value = trimmedSlash(Settings::get(key, fallback));
            version = now;
        }
        return value;
    }
};
}  // namespace

namespace ServiceConfig {
const std::string& serviceBaseRef() {
    thread_local KeptBase kept;
    return kept.get("service.base", kDefaultServiceBase);
}
std::string serviceBase() { return serviceBaseRef(); }
std::string pictureBase() { return trimmedSlash(Settings::get("picture.base", kDefaultPictureBase)); }
std::string webHost() { return Settings::get("web.host", kDefaultWebHost); }
std::string pictureUrl(const std::string& relativePath) { return pictureBase() + relativePath; }
}  // namespace ServiceConfig
