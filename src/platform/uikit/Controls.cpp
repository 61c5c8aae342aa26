/*
 * Implements the small controls. Switch and SegmentedControl turn a user's tap into a state change
 * followed by a ValueChanged send. Every control here reports its state as one line of text, and
 * the ones derived from Control append Control's disabled/selected suffix.
 */
#include "Controls.h"

#include <algorithm>
#include <cstdio>

#include "foundation/Text.h"

// A switch always measures 51 by 31, and the frame constructor keeps only the frame's origin.
Switch::Switch() : Control(Rect(0, 0, 51, 31)) {}
Switch::Switch(Rect frame) : Control(Rect(frame.x(), frame.y(), 51, 31)) {}

bool Switch::handleTap() {
    // A disabled or non-interactive switch reports the tap as not handled. Unlike
    // Control::handleTap, this method never sends TouchDown or TouchUpInside.
    if (!enabled() || !userInteractionEnabled()) return false;
    auto keep = shared_from_this();
    // The switch flips before the send, so actions read the new isOn().
    on_ = !on_;
    sendActionsForControlEvents(ValueChanged);
    return true;
}

std::string Switch::stateText() const { return std::string(on_ ? "on" : "off") + Control::stateText(); }

SegmentedControl::SegmentedControl(std::vector<std::string> items) : items_(std::move(items)) {}

void SegmentedControl::setTitle(const std::string& t, size_t i) {
    // An index past the end is ignored.
    if (i < items_.size()) items_[i] = t;
}

void SegmentedControl::insertSegment(const std::string& t, size_t i) {
    // An index past the end is clamped, so the title is appended: with three items, i = 7 inserts
    // at index 3.
    items_.insert(items_.begin() + (long)std::min(i, items_.size()), t);
}

bool SegmentedControl::tapSegment(size_t i) {
    if (!enabled() || !userInteractionEnabled() || i >= items_.size()) return false;
    auto keep = shared_from_this();
    // Tapping the segment that is already selected counts as handled but sends nothing.
    if ((long)i == selected_) return true;
    selected_ = (long)i;
    sendActionsForControlEvents(ValueChanged);
    return true;
}

std::string SegmentedControl::stateText() const {
    std::string s;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i) s += " | ";
        const std::string title = text::escapedForLine(items_[i]);
        // With items A, B, C and segment 1 selected, the result is "A | [B] | C", followed by
        // Control's suffix.
        s += ((long)i == selected_ ? "[" + title + "]" : title);
    }
    return s + Control::stateText();
}

std::string SegmentedControl::visibleText() const {
    std::string s;
    for (auto& i : items_) s += i + " ";
    return s;
}

Slider::Slider() = default;
Slider::Slider(Rect frame) : Control(frame) {}
// The value is clamped into the current bounds, so 1.5 with bounds 0..1 is stored as 1.
void Slider::setValue(double v, bool) { value_ = std::clamp(v, minimumValue, maximumValue); }
std::string Slider::stateText() const {
    char buf[64];
    // %g prints the shortest form, as in "value=0.5 of 0..1".
    std::snprintf(buf, sizeof buf, "value=%g of %g..%g", value_, minimumValue, maximumValue);
    return buf;
}

PageControl::PageControl() = default;
std::string PageControl::stateText() const {
    // currentPage counts from 0 but is shown from 1, so currentPage 1 of 5 pages reads "page 2/5".
    return "page " + std::to_string(currentPage + 1) + "/" + std::to_string(numberOfPages);
}

ActivityIndicator::ActivityIndicator() = default;
std::string ActivityIndicator::stateText() const { return animating_ ? "animating" : "stopped"; }
