/*
 * Alerts and action sheets register with Application while visible and deregister when dismissed
 * or taken away. visible_ makes show, dismiss and takeAway each act once. A click runs the
 * delegate's click handler, then onClick, then the dismissal callbacks. Removal from the
 * application's list comes before did-dismiss, so that callback sees the view off screen.
 */
#include "AlertView.h"

#include "Application.h"

AlertView::AlertView(std::string title, std::string message, std::shared_ptr<AlertViewDelegate> delegate,
                     std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(delegate) {
    // An empty cancel title adds no button and leaves cancelButtonIndex at -1. Example: cancel
    // "OK" with others {"A","B"} gives indices 0, 1, 2, with cancel at 0.
    if (!cancelButtonTitle.empty()) {
        buttons_.push_back(cancelButtonTitle);
        hasCancel_ = true;
    }
    for (auto& o : otherButtonTitles) buttons_.push_back(o);
}

std::shared_ptr<AlertView> AlertView::show(std::string title, std::string message, std::shared_ptr<AlertViewDelegate> delegate,
                                           std::string cancelButtonTitle, std::vector<std::string> otherButtonTitles) {
    auto a = std::make_shared<AlertView>(std::move(title), std::move(message), std::move(delegate), std::move(cancelButtonTitle),
                                         std::move(otherButtonTitles));
    a->show();
    return a;
}

std::string AlertView::buttonTitleAtIndex(long i) const {
    // Out-of-range indices, including -1, give an empty title.
    return i >= 0 && i < (long)buttons_.size() ? buttons_[i] : "";
}

long AlertView::addButtonWithTitle(const std::string& t) {
    buttons_.push_back(t);
    // The new button's index, one past the previous last.
    return (long)buttons_.size() - 1;
}

void AlertView::show() {
    if (visible_) return;
    visible_ = true;
    // The party is captured at show time; Application::partyLeft matches on it later.
    party_ = Application::shared().servedParty();
    Application::shared().addAlert(shared_from_this());
}

void AlertView::takeAway() {
    if (!visible_) return;
    // Keeps this object alive while removeAlert may drop the application's last reference to it.
    auto keep = shared_from_this();
    visible_ = false;
    Application::shared().removeAlert(this);
}

void AlertView::dismissWithClickedButtonIndex(long index, bool) {
    // A second dismissal, or one after takeAway, does nothing.
    if (!visible_) return;
    auto keep = shared_from_this();
    auto d = delegate();
    if (d) d->alertViewClickedButtonAtIndex(*this, index);
    if (onClick) onClick(index);
    if (d) d->alertViewWillDismissWithButtonIndex(*this, index);
    // Hidden and removed before didDismiss, so that callback sees the alert off screen.
    visible_ = false;
    Application::shared().removeAlert(this);
    if (d) d->alertViewDidDismissWithButtonIndex(*this, index);
}

ActionSheet::ActionSheet(std::string title, std::shared_ptr<ActionSheetDelegate> delegate, std::string cancelButtonTitle,
                         std::string destructiveButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), delegate_(delegate) {
    if (!destructiveButtonTitle.empty()) {
        // Example: destructive "Delete", others {"A"} and cancel "Cancel" give indices 0, 1, 2,
        // with destructive 0 and cancel 2; a missing title leaves its index at -1.
        destructive_ = (long)buttons_.size();
        buttons_.push_back(destructiveButtonTitle);
    }
    for (auto& o : otherButtonTitles) buttons_.push_back(o);
    if (!cancelButtonTitle.empty()) {
        cancel_ = (long)buttons_.size();
        buttons_.push_back(cancelButtonTitle);
    }
}

std::string ActionSheet::buttonTitleAtIndex(long i) const {
    return i >= 0 && i < (long)buttons_.size() ? buttons_[i] : "";
}

void ActionSheet::showInView(const std::shared_ptr<View>&) {
    if (visible_) return;
    visible_ = true;
    party_ = Application::shared().servedParty();
    Application::shared().addSheet(shared_from_this());
}

void ActionSheet::takeAway() {
    if (!visible_) return;
    auto keep = shared_from_this();
    visible_ = false;
    Application::shared().removeSheet(this);
}

// Unlike AlertView there is no will-dismiss callback, and the animated flag is ignored here too.
void ActionSheet::dismissWithClickedButtonIndex(long index, bool) {
    if (!visible_) return;
    auto keep = shared_from_this();
    auto d = delegate();
    if (d) d->actionSheetClickedButtonAtIndex(*this, index);
    if (onClick) onClick(index);
    visible_ = false;
    Application::shared().removeSheet(this);
    if (d) d->actionSheetDidDismissWithButtonIndex(*this, index);
}
