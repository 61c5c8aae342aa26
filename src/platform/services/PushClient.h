#pragma once
// The remote-push service's client. It records what the app gives it; the host
// delivers pushes through the application delegate.
#include <string>
#include <vector>

#include "foundation/Value.h"

struct NotificationAction {
    std::string identifier;
    std::string title;
    bool foreground = true;           // activation mode
    bool authenticationRequired = false;
    bool destructive = false;
};

struct NotificationCategory {
    std::string identifier;
    std::vector<NotificationAction> actions;  // for the default context
};

struct NotificationSettings {
    unsigned types = 0;               // alert 4 | badge 1 | sound 2
    std::vector<NotificationCategory> categories;
};

class PushClient {
public:
    static PushClient& shared();
    static void reset();

    void startWithAppKey(const std::string& appKey, const Value& launchOptions);
    void registerNotificationSettings(const NotificationSettings& settings);
    void registerForRemoteNotificationTypes(unsigned types);
    void setLogEnabled(bool on);
    void registerDeviceToken(const std::string& tokenBytes);
    void setAutoAlert(bool on);
    void didReceiveRemoteNotification(const Value& userInfo);

    // What it was given.
    std::string appKey;
    Value launchOptions;
    int startCount = 0;
    std::vector<NotificationSettings> registeredSettings;
    std::vector<unsigned> registeredTypes;
    int logEnabledCalls = 0;
    bool logEnabled = false;
    std::vector<std::string> deviceTokens;
    bool autoAlert = true;
    std::vector<Value> received;
};
