/*
 * Frame accessors and view-tree helpers as free functions over View. Each setter copies the frame,
 * changes one part through changeFrame and writes it back, so the parts it does not name keep
 * their values. Screen positions walk the superview chain upward, adding up the frame origins and,
 * for the screenView forms, taking off scroll offsets. The remaining helpers add or remove
 * subviews, find the controller above a view and build a plain label.
 */
#include "ui/TTCategory.h"

#include "uikit/ScrollView.h"

namespace {
// The view's frame with one change made to it.
template <typename Change>
void changeFrame(View& v, Change change) {
    // The frame is read once, changed on the copy and set once, so the view gets a single frame
    // change however many parts the change touches.
    Rect f = v.frame();
    change(f);
    v.setFrame(f);
}
}  // namespace

double left(const View& v) { return v.frame().origin.x; }
void setLeft(View& v, double x) { changeFrame(v, [x](Rect& f) { f.origin.x = x; }); }

double top(const View& v) { return v.frame().origin.y; }
void setTop(View& v, double y) { changeFrame(v, [y](Rect& f) { f.origin.y = y; }); }

double right(const View& v) { return v.frame().origin.x + v.frame().size.width; }
// The width stays and the origin moves: a width of 40 with r = 100 gives origin.x = 60.
void setRight(View& v, double r) { changeFrame(v, [r](Rect& f) { f.origin.x = r - f.size.width; }); }

double bottom(const View& v) { return v.frame().origin.y + v.frame().size.height; }
// Same rule as setRight: a height of 30 with b = 200 gives origin.y = 170.
void setBottom(View& v, double b) { changeFrame(v, [b](Rect& f) { f.origin.y = b - f.size.height; }); }

double width(const View& v) { return v.frame().size.width; }
void setWidth(View& v, double w) { changeFrame(v, [w](Rect& f) { f.size.width = w; }); }

double height(const View& v) { return v.frame().size.height; }
void setHeight(View& v, double h) { changeFrame(v, [h](Rect& f) { f.size.height = h; }); }

double centerX(const View& v) { return v.center().x; }
// The centre is set as a whole point, so its current y is read back to leave it unchanged.
void setCenterX(View& v, double x) { v.setCenter(Point{x, v.center().y}); }

double centerY(const View& v) { return v.center().y; }
void setCenterY(View& v, double y) { v.setCenter(Point{v.center().x, y}); }

Point origin(const View& v) { return v.frame().origin; }
void setOrigin(View& v, Point p) { changeFrame(v, [p](Rect& f) { f.origin = p; }); }

Size size(const View& v) { return v.frame().size; }
void setSize(View& v, Size s) { changeFrame(v, [s](Rect& f) { f.size = s; }); }

bool visible(const View& v) { return !v.hidden(); }
void setVisible(View& v, bool b) { v.setHidden(!b); }

namespace {
// Walks the view and its ancestors, adding up the frame origins and, when asked,
// taking off the content offsets of the scroll views on the way.
Point chainSum(const View& v, bool lessScrollOffsets) {
    Point sum;
    const View* p = &v;
    // superview() hands back a shared pointer; keeping it here holds the ancestor alive while p, a
    // raw pointer, reads it on the next pass.
    std::shared_ptr<View> hold;  // keeps the ancestor being read alive
    while (p) {
        sum.x += p->frame().origin.x;
        sum.y += p->frame().origin.y;
        if (lessScrollOffsets) {
            // The check runs before moving up, so the view's own offset counts: a view at x 10 in
            // a scroll view at x 0 scrolled by 30 gives 10 + 0 − 30 = −20.
            if (auto sv = dynamic_cast<const ScrollView*>(p)) {
                sum.x -= sv->contentOffset().x;
                sum.y -= sv->contentOffset().y;
            }
        }
        hold = p->superview();
        p = hold.get();
    }
    return sum;
}
}  // namespace

double screenX(const View& v) { return chainSum(v, false).x; }
double screenY(const View& v) { return chainSum(v, false).y; }
double screenViewX(const View& v) { return chainSum(v, true).x; }
double screenViewY(const View& v) { return chainSum(v, true).y; }
Rect screenFrame(const View& v) {
    // The position has the scroll offsets taken off, and the size is the view's own, which is not
    // scaled by any ancestor.
    Point p = chainSum(v, true);
    return Rect(p.x, p.y, width(v), height(v));
}

Point offsetFromView(const View& v, const View* other) {
    Point sum;
    const View* p = &v;
    std::shared_ptr<View> hold;
    // `other` stops the walk before it is added; when it is not an ancestor, the walk runs to the
    // top and gives the same sum as screenX.
    while (p && p != other) {
        sum.x += p->frame().origin.x;
        sum.y += p->frame().origin.y;
        hold = p->superview();
        p = hold.get();
    }
    return sum;
}

void removeAllSubviews(View& v) {
    // The last child is taken on each pass and the list is read again, because removing a child
    // changes the list being walked.
    while (!v.subviews().empty()) {
        auto last = v.subviews().back();
        last->removeFromSuperview();
    }
}

std::shared_ptr<ViewController> viewController(const View& v) {
    // The view itself is skipped, so a page's root view answers the controller above the page, not
    // the page.
    for (auto p = v.superview(); p; p = p->superview())
        if (auto c = p->owningController()) return c;
    return nullptr;
}

void addSubviews(View& v, const std::vector<std::shared_ptr<View>>& views) {
    // Null entries are skipped instead of being added.
    for (auto& child : views)
        if (child) v.addSubview(child);
}

std::shared_ptr<Label> labelWithFrame(Rect frame, double fontSize, TextAlignment alignment, const std::string& text) {
    auto label = make<Label>(frame);
    label->setBackgroundColor(Color::clear());
    label->setFont(Font::system(fontSize));
    label->setTextAlignment(alignment);
    label->setText(text);
    label->setTextColor(Color::black());
    label->setLineBreakMode(LineBreakMode::WordWrap);
    return label;
}
