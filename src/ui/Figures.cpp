/*
 * Carries figure changes between pages through one named notification on the default center.
 * changed posts the kinds, the answer's mark and the refusal flag. Each Watch registers itself as
 * an observer and filters by kinds. WhenShown defers a request until the page next appears.
 */
#include "ui/Figures.h"

#include "foundation/NotificationCenter.h"
#include "uikit/ViewController.h"

namespace {

const char* const kNotice = "LCFiguresChanged";

// Only ever compared with one another; never reset, so no two marks are equal.
uint64_t lastMark = 0;

}  // namespace

uint64_t Figures::mark() { return ++lastMark; }

void Figures::changed(Kinds kinds, uint64_t answeredAt, bool refusal) {
    // With no kinds, no watcher could match, so nothing is posted.
    if (kinds == 0) return;
    NotificationCenter::defaultCenter().post(kNotice, Value::object({{"kinds", Value(kinds)},
                                                                     {"at", Value(static_cast<unsigned long long>(answeredAt))},
                                                                     {"refusal", Value(refusal)}}));
}

Figures::Watch::~Watch() { stop(); }

void Figures::Watch::watch(Kinds kinds, std::function<void(const Change&)> heard) {
    // Stopping first makes a second watch replace the observer rather than add one.
    stop();
    if (kinds == 0 || !heard) return;
    watching_ = true;
    NotificationCenter::defaultCenter().addObserver(kNotice, this, [kinds, heard = std::move(heard)](const Notification& n) {
        // Bitwise overlap decides whether the change is heard. A post of Money|Account (3) against
        // a watch of Account (2) gives 2 and is heard; Money (1) against AutoInvestment (4) gives
        // 0.
        if ((static_cast<Kinds>(n.userInfo["kinds"].longLongValue()) & kinds) == 0) return;
        heard({static_cast<uint64_t>(n.userInfo["at"].longLongValue()), n.userInfo["refusal"].boolValue()});
    });
}

void Figures::Watch::stop() {
    if (!watching_) return;
    watching_ = false;
    NotificationCenter::defaultCenter().removeObserver(this, kNotice);
}

void Figures::WhenShown::askWhenShown(ViewController& page, std::function<void()> ask) {
    stale_ = true;
    // A repeat call only marks the figures stale; the first call's ask is the one that runs.
    if (awaiting_) return;
    awaiting_ = true;
    // The page owns whatever owns this (a load, a list): alive while its call is.
    page.afterNextDidAppear([this, ask = std::move(ask)] {
        awaiting_ = false;
        if (stale_) ask();
    });
}
