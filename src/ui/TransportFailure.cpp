/*
 * One alert text serves both functions: tellFailure shows it, and failureShowing finds it among
 * the application's alerts by comparing each message with that same text.
 */
#include "ui/TransportFailure.h"

#include <algorithm>

#include "uikit/AlertView.h"
#include "uikit/Application.h"

namespace {
const char* const kFailure = "获取数据失败,请检查您的网络";
}  // namespace

namespace transport {
void tellFailure() { AlertView::show("提示", kFailure, nullptr, "确定"); }

bool failureShowing() {
    const auto& alerts = Application::shared().alerts();
    // Null entries in the alert list are passed over rather than read.
    return std::any_of(alerts.begin(), alerts.end(), [](const auto& alert) { return alert && alert->message() == kFailure; });
}
}  // namespace transport
