#include "services/ShareClient.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "foundation/Text.h"
#include "foundation/Url.h"

namespace {
std::unique_ptr<ShareClient> g_share;

std::string lower(std::string s) {
    for (auto& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

std::string toHexUpper(const std::string& digits) {
    char buf[32];
    unsigned long long v = std::strtoull(digits.c_str(), nullptr, 10);
    std::snprintf(buf, sizeof buf, "%08llX", v);
    return buf;
}
}  // namespace

ShareClient& ShareClient::shared() {
    if (!g_share) g_share = std::make_unique<ShareClient>();
    return *g_share;
}
void ShareClient::reset() { g_share = std::make_unique<ShareClient>(); }

void ShareClient::setAppKey(const std::string& key) { appKey = key; }
void ShareClient::setWXAppId(const std::string& appId, const std::string& appSecret, const std::string& url) {
    wechat = Channel{appId, appSecret, url, true};
}
void ShareClient::setQQAppId(const std::string& appId, const std::string& key, const std::string& url) {
    qq = Channel{appId, key, url, true};
}

bool ShareClient::handleOpenURL(const std::string& url) {
    std::string scheme = Url::scheme(url);
    bool ours = false;
    if (wechat.set && !wechat.appId.empty() && scheme == lower(wechat.appId)) ours = true;
    if (qq.set && !qq.appId.empty() &&
        (scheme == "tencent" + qq.appId || scheme == lower("QQ" + toHexUpper(qq.appId))))
        ours = true;
    if (ours) handledURLs.push_back(url);
    return ours;
}

void ShareClient::presentSnsIconSheet(const std::string& key, const std::string& shareText, ImagePtr shareImage,
                                      std::vector<std::string> channels,
                                      std::function<void(int, const std::string&)> finished) {
    sheet = Sheet{key, shareText, std::move(shareImage), std::move(channels), std::move(finished), true};
}

bool ShareClient::finishShare(const std::string& channel, int responseCode) {
    if (!sheet.open) return false;
    sheet.open = false;
    auto done = sheet.finished;
    if (done) done(responseCode, channel);
    return true;
}
