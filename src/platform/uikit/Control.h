#pragma once
// Control: a view with target-action. Actions follow the platform's list rules:
// distinct (target, action) pairs accumulate and all fire, in the order added, on
// one event; adding an identical pair for the same events again adds nothing.
// While actions run the control keeps itself alive, so a page may pop or dismiss
// itself from its own button's action.
#include <functional>
#include <string>
#include <vector>

#include "View.h"

enum ControlEvent : unsigned {
    TouchDown = 1u << 0,
    TouchUpInside = 1u << 6,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllEvents = 0xFFFFFFFFu,
};

enum class ControlState : unsigned { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };

class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;
    using View::View;

    // target identifies the receiver (usually the page's this); action names the
    // selector. Pairs are compared by both.
    void addTarget(const void* target, const std::string& action, Action fn, unsigned events = TouchUpInside);
    void removeTarget(const void* target, const std::string& action, unsigned events = AllEvents);
    void removeAllTargets();
    size_t targetCount(unsigned events = AllEvents) const;
    std::vector<std::string> actionsForEvent(unsigned event) const;
    void sendActionsForControlEvents(unsigned events);

    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool selected() const { return selected_; }
    virtual void setSelected(bool s) { selected_ = s; }
    bool highlighted() const { return highlighted_; }
    void setHighlighted(bool h) { highlighted_ = h; }
    ControlState state() const;

    bool handleTap() override;
    std::string stateText() const override;

private:
    struct Entry { const void* target; std::string action; Action fn; unsigned events; };
    std::vector<Entry> entries_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
};
