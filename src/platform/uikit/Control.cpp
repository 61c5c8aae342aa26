/*
 * Keeps a control's list of target-action entries and runs them for events. addTarget appends an
 * entry unless an identical one exists, and removeTarget filters entries with wildcards.
 * sendActionsForControlEvents calls the matching closures over a copy of the list. handleTap sends
 * TouchDown, then TouchUpInside, and falls back to the view's own tap only when no entry listens
 * to either. state and stateText turn the enabled, selected and highlighted flags into bits or
 * text.
 */
#include "Control.h"

void Control::addTarget(const void* target, const std::string& action, Action fn, unsigned events) {
    // An entry counts as a duplicate only when its event mask is the same as well. The same pair
    // added for TouchDown and again for TouchDown|TouchUpInside becomes two entries, and a
    // TouchDown then fires the action twice.
    for (auto& e : entries_)
        if (e.target == target && e.action == action && e.events == events) return;
    entries_.push_back({target, action, std::move(fn), events});
}

void Control::removeTarget(const void* target, const std::string& action, unsigned events) {
    // Survivors are moved into a new list, so they keep their order.
    std::vector<Entry> kept;
    for (auto& e : entries_) {
        // A null target or an empty action matches any. The events test only needs an overlap, so
        // removing with TouchDown drops a whole entry registered for TouchDown|TouchUpInside
        // rather than narrowing its mask.
        bool match = (target == nullptr || e.target == target) && (action.empty() || e.action == action) && (e.events & events);
        if (!match) kept.push_back(std::move(e));
    }
    entries_ = std::move(kept);
}

void Control::removeAllTargets() { entries_.clear(); }

size_t Control::targetCount(unsigned events) const {
    size_t n = 0;
    for (auto& e : entries_)
        if (e.events & events) ++n;
    return n;
}

std::vector<std::string> Control::actionsForEvent(unsigned event) const {
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (e.events & event) out.push_back(e.action);
    return out;
}

void Control::sendActionsForControlEvents(unsigned events) {
    // The control stays alive while its actions run: an action may pop the page
    // that owns it.
    auto keep = shared_from_this();
    // Each action runs from a copy of the list. An action may add or remove targets: one removed
    // during the send still fires this time, and one added does not.
    auto entries = entries_;
    for (auto& e : entries)
        if ((e.events & events) && e.fn) e.fn(*this);
}

ControlState Control::state() const {
    // Flags are OR'd, so a disabled, selected control reports 2|4 = 6.
    unsigned s = 0;
    if (!enabled_) s |= (unsigned)ControlState::Disabled;
    if (selected_) s |= (unsigned)ControlState::Selected;
    if (highlighted_) s |= (unsigned)ControlState::Highlighted;
    return (ControlState)s;
}

bool Control::handleTap() {
    if (!enabled_ || !userInteractionEnabled()) return false;
    auto keep = shared_from_this();
    // Listeners are counted before anything is sent, so the answer reflects the list as it stood
    // at the tap even if an action removes its own entry.
    bool acted = targetCount(TouchUpInside | TouchDown) > 0;
    sendActionsForControlEvents(TouchDown);
    sendActionsForControlEvents(TouchUpInside);
    // The tap passes on to the plain view only when no entry listened to either event.
    if (!acted) acted = View::handleTap();
    return acted;
}

std::string Control::stateText() const {
    std::string s;
    // Each flag's text begins with a blank so subclasses can append it to their own, as in "on
    // disabled".
    if (!enabled_) s += " disabled";
    if (selected_) s += " selected";
    return s;
}
