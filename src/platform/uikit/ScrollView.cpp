/*
 * The content offset is the bounds' origin; changing it lays out the subviews and tells the weakly
 * held scroll delegate. Setting the content size or the bar insets moves the offset only when it
 * lies past the content's end or when the list rests at its top.
 */
#include "ScrollView.h"

#include <algorithm>

ScrollView::ScrollView() = default;
ScrollView::ScrollView(Rect frame) : View(frame) {}

void ScrollView::setContentSize(Size s) {
    contentSize_ = s;
    const Rect b = bounds();
    // Worked end: content 300 tall, top inset 64, bottom inset 0, bounds 600 tall gives max(-64,
    // -300) = -64; content 1000 tall gives 400.
    const double endX = std::max(-contentInset.left, s.width + contentInset.right - b.width());
    const double endY = std::max(-contentInset.top, s.height + contentInset.bottom - b.height());
    Point p = b.origin;
    // Only an offset past the end moves: one before the start is a pull in progress.
    if (p.x > endX) p.x = endX;
    if (p.y > endY) p.y = endY;
    setContentOffset(p);
}

void ScrollView::setContentOffset(Point p, bool animated) {
    Rect b = bounds();
    // The same offset returns early, so neither layout nor the scroll callback runs.
    if (b.origin == p) return;
    b.origin = p;
    setBounds(b);
    layoutSubviews();
    if (auto d = scrollDelegate()) d->scrollViewDidScroll(*this);
}

void ScrollView::setBarInsets(double top, double bottom) {
    const double dTop = top - barInsets_.top, dBottom = bottom - barInsets_.bottom;
    if (dTop == 0 && dBottom == 0) return;
    // Compared exactly, and before the insets change, so the test uses the old top.
    const bool atTop = contentOffset().y == -contentInset.top;
    barInsets_.top = top;
    barInsets_.bottom = bottom;
    contentInset.top += dTop;
    contentInset.bottom += dBottom;
    if (atTop) setContentOffset(Point{contentOffset().x, -contentInset.top});
    else setContentSize(contentSize_);  // an offset past the new end comes back to it
}

// Moves each axis only as far as needed: a rect above or left of the bounds is aligned to its
// start, and one below or right of them to its end.
void ScrollView::scrollRectToVisible(Rect r, bool animated) {
    Rect b = bounds();
    Point p = b.origin;
    if (r.minY() < b.minY()) p.y = r.minY();
    else if (r.maxY() > b.maxY()) p.y = r.maxY() - b.height();
    if (r.minX() < b.minX()) p.x = r.minX();
    else if (r.maxX() > b.maxX()) p.x = r.maxX() - b.width();
    setContentOffset(p, animated);
}

std::string ScrollView::stateText() const {
    Point o = contentOffset();
    return "content=" + Rect(0, 0, contentSize_.width, contentSize_.height).describe() +
           (o.x != 0 || o.y != 0 ? " offset=" + Rect(o.x, o.y, 0, 0).describe() : "");
}
