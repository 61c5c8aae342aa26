#include "AnalyticsClient.h"

#include <memory>

namespace {
std::unique_ptr<AnalyticsClient> g_analytics;
std::unique_ptr<CrashReporter> g_crash;
}

AnalyticsClient& AnalyticsClient::shared() {
    if (!g_analytics) g_analytics = std::make_unique<AnalyticsClient>();
    return *g_analytics;
}
void AnalyticsClient::reset() { g_analytics = std::make_unique<AnalyticsClient>(); }
CrashReporter& CrashReporter::shared() {
    if (!g_crash) g_crash = std::make_unique<CrashReporter>();
    return *g_crash;
}
void CrashReporter::reset() { g_crash = std::make_unique<CrashReporter>(); }
