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
}  // namespace

namespace ServiceConfig {
std::string serviceBase() { return trimmedSlash(Settings::get("service.base", kDefaultServiceBase)); }
std::string pictureBase() { return trimmedSlash(Settings::get("picture.base", kDefaultPictureBase)); }
std::string webHost() { return Settings::get("web.host", kDefaultWebHost); }
std::string pictureUrl(const std::string& relativePath) { return pictureBase() + relativePath; }
}  // namespace ServiceConfig
