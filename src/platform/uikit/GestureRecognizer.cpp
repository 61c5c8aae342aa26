/*
 * Implements the recognizer's list of targets and its perform step. addTarget skips an identical
 * (target, action) pair. perform checks enabled, a non-empty list and the delegate's two vetoes,
 * then calls every action over a copy of the list. The two factories build a tap or swipe
 * recognizer already owned by a shared_ptr, with one target.
 */
#include "GestureRecognizer.h"

#include "View.h"

void GestureRecognizer::addTarget(const void* target, const std::string& action, Action fn) {
    // There is no event mask here, so re-adding the same pair with a different closure is ignored
    // and the first closure is kept.
    for (auto& e : entries_)
        if (e.target == target && e.action == action) return;
    entries_.push_back({target, action, std::move(fn)});
}

bool GestureRecognizer::perform() {
    // With no actions the delegate is not consulted at all.
    if (!enabled || entries_.empty()) return false;
    // An action may detach the recognizer from its view, so the recognizer holds itself until all
    // actions return.
    auto keep = shared_from_this();
    // The delegate is held weakly; once it is gone there is no veto.
    if (auto d = delegate()) {
        // shouldReceiveTouch is asked first, and a refusal means gestureRecognizerShouldBegin is
        // never asked.
        if (!d->shouldReceiveTouch(*this)) return false;
        if (!d->gestureRecognizerShouldBegin(*this)) return false;
    }
    // A copy, so actions that add targets during perform do not disturb the loop.
    auto entries = entries_;
    for (auto& e : entries)
        if (e.fn) e.fn(*this);
    return true;
}

std::string GestureRecognizer::describe() const {
    switch (kind_) {
        case Kind::Tap: return "tap";
        case Kind::Swipe: return "swipe";
        case Kind::Pinch: return "pinch";
        case Kind::Pan: return "pan";
        case Kind::LongPress: return "long-press";
        case Kind::EdgePan: return "edge-pan";
    }
    return "gesture";
}

std::string GestureRecognizer::actionNames() const {
    std::string s;
    // Names are joined with single blanks and no trailing one, as in "close back".
    for (auto& e : entries_) s += (s.empty() ? "" : " ") + e.action;
    return s;
}

std::shared_ptr<GestureRecognizer> makeTapRecognizer(const void* target, const std::string& action, GestureRecognizer::Action fn) {
    auto g = std::make_shared<GestureRecognizer>(GestureRecognizer::Kind::Tap);
    g->addTarget(target, action, std::move(fn));
    return g;
}

std::shared_ptr<GestureRecognizer> makeSwipeRecognizer(SwipeDirection dir, const void* target, const std::string& action, GestureRecognizer::Action fn) {
    auto g = std::make_shared<GestureRecognizer>(GestureRecognizer::Kind::Swipe);
    // The direction is set before the target is added, and it is the only setting the factory
    // changes.
    g->direction = dir;
    g->addTarget(target, action, std::move(fn));
    return g;
}
