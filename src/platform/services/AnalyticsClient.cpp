/*
 * Each service's shared instance comes from the host environment, and its reset calls the
 * environment's matching renew method.
 */
#include "AnalyticsClient.h"

#include "host/Environment.h"

AnalyticsClient& AnalyticsClient::shared() { return Environment::shared().analytics(); }
void AnalyticsClient::reset() { Environment::shared().renewAnalytics(); }
CrashReporter& CrashReporter::shared() { return Environment::shared().crashReporter(); }
void CrashReporter::reset() { Environment::shared().renewCrashReporter(); }
