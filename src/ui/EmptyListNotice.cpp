/*
 * Holds the host and the list weakly and the notice strongly. show creates the notice lazily from
 * the stored text, background and frame, and hide drops it, so the next show creates a fresh one
 * sized from the host's bounds at that moment.
 */
#include "ui/EmptyListNotice.h"

void EmptyListNotice::attach(const std::shared_ptr<View>& host, const std::shared_ptr<View>& list, std::string text,
                             std::optional<Color> background, std::optional<Rect> frame) {
    // Hiding first removes any notice still on an earlier host before the new host is kept.
    hide();
    host_ = host;
    list_ = list;
    text_ = std::move(text);
    background_ = background;
    frame_ = frame;
}

void EmptyListNotice::setText(const std::string& text) {
    text_ = text;
    if (notice_) notice_->setContentString(text);
}

void EmptyListNotice::update(bool listIsEmpty) {
    if (listIsEmpty) show();
    else hide();
}

void EmptyListNotice::show() {
    auto host = host_.lock();
    if (!host) return;
    if (!notice_) {
        notice_ = make<ReminderView>(frame_.value_or(host->bounds()));
        notice_->setBackgroundColor(background_);
        notice_->setContentString(text_);
        // Touches go through to the list beneath, so it can still be pulled.
        notice_->setUserInteractionEnabled(false);
    }
    auto list = list_.lock();
    if (list && list->superview() == host) {
        // Removing before inserting moves a notice already in host to just above the list, even if
        // other views were added over it since.
        if (notice_->superview() == host) notice_->removeFromSuperview();
        host->insertSubviewAbove(notice_, list);
    } else if (notice_->superview() != host) {
        host->addSubview(notice_);
    }
}

void EmptyListNotice::hide() {
    if (!notice_) return;
    notice_->removeFromSuperview();
    notice_.reset();
}

bool EmptyListNotice::isShowing() const { return notice_ && notice_->superview() != nullptr; }

std::shared_ptr<ReminderView> EmptyListNotice::reminderView() const { return notice_; }
