/*
 * Two recorders of launch-time setup: each start call overwrites the stored configuration or app
 * id and adds one to a counter, so repeated starts show to whoever reads the public fields.
 */
#pragma once
// Usage analytics and crash reports: started at launch, recording what they got.
#include <string>

class AnalyticsClient {
public:
    static AnalyticsClient& shared();
    static void reset();
    void setLogEnabled(bool on) { logEnabled = on; }
    struct Config { std::string appKey; std::string channelId; };
    void startWithConfigure(const Config& c) { config = c; ++startCount; }
    bool logEnabled = false;
    Config config;
    int startCount = 0;
};

class CrashReporter {
public:
    static CrashReporter& shared();
    static void reset();
    void startWithAppId(const std::string& id) { appId = id; ++startCount; }
    std::string appId;
    int startCount = 0;
};
