#pragma once
// BarSegment: a page's segmented control on the shared navigation bar. The bar
// stays when the page goes, so the page puts the control on as it appears and
// takes it off as it disappears, whichever way it leaves (its back button, a
// swipe back, a push above: the pages shown next share the bar).
#include <memory>
#include <string>
#include <vector>

#include "uikit/Controls.h"
#include "uikit/ViewController.h"

namespace BarSegment {
// A white control of `titles` at `frame` on the bar.
std::shared_ptr<SegmentedControl> make(const std::vector<std::string>& titles, Rect frame);
// Puts the control on the bar of the page's stack (once), shown; nothing without a stack.
void putOn(ViewController& page, const std::shared_ptr<SegmentedControl>& segment);
// Takes it off the bar.
void takeOff(const std::shared_ptr<SegmentedControl>& segment);
}  // namespace BarSegment
