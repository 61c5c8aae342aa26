/*
 * Keeps the application's record of opened URLs and of the alerts and sheets on screen. It ends a
 * party's stay by taking away each alert and sheet whose recorded party matches. The served party
 * is asked of the delegate on every call.
 */
#include "Application.h"

#include <algorithm>
#include <memory>

#include "foundation/Text.h"
#include "host/Environment.h"

Application& Application::shared() { return Environment::shared().application(); }

void Application::reset() { Environment::shared().renewApplication(); }

bool Application::canOpenURL(const std::string& url) const {
    // Only tel, http and https URLs count as openable, matched as prefixes.
    return text::startsWith(url, "tel:") || text::startsWith(url, "http:") || text::startsWith(url, "https:");
}

bool Application::openURL(const std::string& url) {
    // Recorded whether or not it can be opened.
    opened_.push_back(url);
    return canOpenURL(url);
}

void Application::addAlert(const AlertViewPtr& a) { alerts_.push_back(a); }
void Application::removeAlert(const AlertView* a) {
    // Removal is by pointer identity; an alert not in the list leaves it unchanged.
    alerts_.erase(std::remove_if(alerts_.begin(), alerts_.end(), [a](const AlertViewPtr& p) { return p.get() == a; }), alerts_.end());
}
void Application::addSheet(const ActionSheetPtr& s) { sheets_.push_back(s); }
void Application::removeSheet(const ActionSheet* s) {
    sheets_.erase(std::remove_if(sheets_.begin(), sheets_.end(), [s](const ActionSheetPtr& p) { return p.get() == s; }), sheets_.end());
}

std::string Application::servedParty() const { return delegate_ ? delegate_->servedParty(*this) : ""; }

void Application::partyLeft(const std::string& party) {
    if (party.empty()) return;  // anyone's stay
    // Copies: taking one away changes the lists.
    for (auto alert : std::vector<AlertViewPtr>(alerts_))
        if (alert->party() == party) alert->takeAway();
    for (auto sheet : std::vector<ActionSheetPtr>(sheets_))
        if (sheet->party() == party) sheet->takeAway();
}
