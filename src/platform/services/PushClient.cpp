#include "PushClient.h"

#include <memory>

namespace {
std::unique_ptr<PushClient> g_push;
}

PushClient& PushClient::shared() {
    if (!g_push) g_push = std::make_unique<PushClient>();
    return *g_push;
}
void PushClient::reset() { g_push = std::make_unique<PushClient>(); }

void PushClient::startWithAppKey(const std::string& key, const Value& options) {
    appKey = key;
    launchOptions = options;
    ++startCount;
}
void PushClient::registerNotificationSettings(const NotificationSettings& s) { registeredSettings.push_back(s); }
void PushClient::registerForRemoteNotificationTypes(unsigned types) { registeredTypes.push_back(types); }
void PushClient::setLogEnabled(bool on) {
    logEnabled = on;
    ++logEnabledCalls;
}
void PushClient::registerDeviceToken(const std::string& bytes) { deviceTokens.push_back(bytes); }
void PushClient::setAutoAlert(bool on) { autoAlert = on; }
void PushClient::didReceiveRemoteNotification(const Value& userInfo) { received.push_back(userInfo); }
