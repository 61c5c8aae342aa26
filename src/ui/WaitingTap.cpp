#include "ui/WaitingTap.h"

#include "components/StatusOverlay.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"
#include "uikit/ViewController.h"
#include "uikit/Window.h"

namespace kit {

bool onScreen(const ViewController& page) {
    // A loaded view is only read here, never made.
    return page.isViewLoaded() && const_cast<ViewController&>(page).view()->window() != nullptr;
}

void dismissOwn(const ViewController* page, const std::string& text) {
    // Another notice of the page (its own, shown since) stays; one that names no page goes, as dismiss(page) does.
    if (StatusOverlay::owner() == page && StatusOverlay::text() != text) return;
    StatusOverlay::dismiss(page);
}

AlertWatch::AlertWatch() : top_(Application::shared().topAlert()) {}

bool AlertWatch::told() const {
    auto now = Application::shared().topAlert();
    return now && now != top_;
}

}  // namespace kit

void WaitingTap::hold(ViewController& page, std::function<void()> act, const std::string& notice) {
    act_ = std::move(act);
    if (!act_) act_ = [] {};
    // A spinner: the load's own notice may be one that fades, and the tap waits as long as the load.
    StatusOverlay::showWithStatus(notice, &page);
    notice_ = notice;
}

void WaitingTap::dismissNotice(const ViewController* page) {
    if (!notice_) return;
    kit::dismissOwn(page, *notice_);
    notice_.reset();
}

void WaitingTap::arrived(ViewController* page) {
    auto act = std::move(act_);
    act_ = nullptr;
    if (act && page && kit::onScreen(*page)) act();
}

void WaitingTap::ended(ViewController* page, bool told, const std::function<void()>& tell) {
    if (!act_) return;
    act_ = nullptr;
    if (!told && page && kit::onScreen(*page)) tell();
}

void WaitingTap::drop(const ViewController* page) {
    act_ = nullptr;
    dismissNotice(page);
}
