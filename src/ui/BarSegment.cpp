/*
 * Creates, shows and removes a segmented control on the navigation bar of a page's stack. putOn
 * adds the control only when it is not already on that bar, so calling it on every appearance
 * never stacks copies.
 */
#include "ui/BarSegment.h"

#include "uikit/NavigationController.h"

namespace BarSegment {
std::shared_ptr<SegmentedControl> make(const std::vector<std::string>& titles, Rect frame) {
    auto segment = ::make<SegmentedControl>(titles);
    segment->setTintColor(Color::white());
    segment->setFrame(frame);
    return segment;
}

void putOn(ViewController& page, const std::shared_ptr<SegmentedControl>& segment) {
    auto nav = page.navigationController();
    if (!nav || !segment) return;
    auto bar = nav->navigationBar();
    if (segment->superview() != bar) bar->addSubview(segment);
    segment->setHidden(false);
}

void takeOff(const std::shared_ptr<SegmentedControl>& segment) {
    if (segment) segment->removeFromSuperview();
}
}  // namespace BarSegment
