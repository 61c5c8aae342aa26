#include "Application.h"

#include <algorithm>
#include <memory>

#include "foundation/Text.h"
#include "host/Environment.h"

Application& Application::shared() { return Environment::shared().application(); }

void Application::reset() { Environment::shared().renewApplication(); }

bool Application::canOpenURL(const std::string& url) const {
    return text::startsWith(url, "tel:") || text::startsWith(url, "http:") || text::startsWith(url, "https:");
}

bool Application::openURL(const std::string& url) {
    opened_.push_back(url);
    return canOpenURL(url);
}

void Application::addAlert(const AlertViewPtr& a) { alerts_.push_back(a); }
void Application::removeAlert(const AlertView* a) {
    alerts_.erase(std::remove_if(alerts_.begin(), alerts_.end(), [a](const AlertViewPtr& p) { return p.get() == a; }), alerts_.end());
}
void Application::addSheet(const ActionSheetPtr& s) { sheets_.push_back(s); }
void Application::removeSheet(const ActionSheet* s) {
    sheets_.erase(std::remove_if(sheets_.begin(), sheets_.end(), [s](const ActionSheetPtr& p) { return p.get() == s; }), sheets_.end());
}
