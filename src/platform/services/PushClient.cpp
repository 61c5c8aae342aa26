/*
 * Each call only records its arguments in the client's public fields: the start and log calls also
 * count how often they ran, and the register and receive calls append to lists that nothing here
 * clears.
 */
#include "PushClient.h"

#include "host/Environment.h"

PushClient& PushClient::shared() { return Environment::shared().push(); }
void PushClient::reset() { Environment::shared().renewPush(); }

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
