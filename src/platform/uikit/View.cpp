/*
 * Implements the view tree, where each view owns its subviews by shared pointer and reaches its
 * holder through a weak pointer. Geometry is a frame, a bounds origin and an optional transform. A
 * change of frame size first resizes the autoresizing subviews through share(), then calls
 * layoutSubviews. A tree edit detaches the view from its old holder before attaching it, then
 * sends didMoveToSuperview and window notices down the moved subtree. Taps go to tap recognizers
 * before handleTouch.
 */
#include "View.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "GestureRecognizer.h"
#include "ViewController.h"
#include "Window.h"

// Falls back to the raw name when demangling fails, and frees the buffer the ABI call allocates.
std::string demangledName(const std::type_info& info) {
    int status = 0;
    char* name = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && name) ? name : info.name();
    std::free(name);
    return out;
}

View::View() = default;
View::View(Rect frame) : frame_(frame) {}
View::~View() = default;

void View::setFrame(Rect frame) {
    // An unchanged frame skips layout; a move without a resize still lays out but leaves
    // autoresizing subviews alone.
    if (frame == frame_) return;
    const Size old = frame_.size;
    frame_ = frame;
    if (!(old == frame.size)) resizeSubviews(old);
    layoutSubviews();
}

void View::setBounds(Rect b) {
    boundsOrigin_ = b.origin;
    // A resize through bounds keeps the centre: a 100x50 view at (0,0) given 60x50 bounds moves to
    // x = 20.
    if (!(b.size == frame_.size)) {
        Point c = center();
        const Size old = frame_.size;
        frame_.size = b.size;
        frame_.origin = Point{c.x - b.size.width / 2, c.y - b.size.height / 2};
        resizeSubviews(old);
        layoutSubviews();
    }
}

namespace {
// One axis of springs and struts: the leading margin, the length and the trailing
// margin of a subview in a holder that grew by `delta`; the flexible ones take it
// in proportion to their lengths (alike when all of them are naught).
void share(double& start, double& length, double holder, double delta, bool leading, bool flexible, bool trailing) {
    const int parts = (int)leading + (int)flexible + (int)trailing;
    // With no flexible part, or no change of size, the subview keeps its place.
    if (parts == 0 || delta == 0) return;
    double lead = start, len = length, trail = holder - start - length;
    double sum = (leading ? std::max(0.0, lead) : 0) + (flexible ? std::max(0.0, len) : 0) + (trailing ? std::max(0.0, trail) : 0);
    // Flexible parts share delta by their non-negative lengths: with lead 10 and width 30 both
    // flexible, a delta of 40 adds 10 and 30. With all of them zero, it is split evenly.
    auto part = [&](bool on, double n) { return !on ? 0.0 : sum > 0 ? delta * std::max(0.0, n) / sum : delta / parts; };
    const double dLead = part(leading, lead), dLen = part(flexible, len);
    start = lead + dLead;
    // Only start and length are written back, so the trailing margin takes the rest; the length is
    // clamped at zero.
    length = std::max(0.0, len + dLen);
}
}  // namespace

void View::resizeSubviews(Size old) {
    if (!autoresizesSubviews) return;
    // Most views hold no subview that follows their size: they copy no list.
    if (std::none_of(subviews_.begin(), subviews_.end(), [](const auto& sub) { return sub->autoresizingMask != 0; })) return;
    const Size now = frame_.size;
    // Iterates a copy, so a subview's layout during setFrame cannot disturb the loop.
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) {
        const int m = sub->autoresizingMask;
        if (m == 0) continue;
        Rect f = sub->frame();
        double x = f.x(), w = f.width(), y = f.y(), h = f.height();
        share(x, w, old.width, now.width - old.width, m & FlexibleLeftMargin, m & FlexibleWidth, m & FlexibleRightMargin);
        share(y, h, old.height, now.height - old.height, m & FlexibleTopMargin, m & FlexibleHeight, m & FlexibleBottomMargin);
        sub->setFrame(Rect(x, y, w, h));
    }
}

void View::setCenter(Point c) {
    // Moves without layout, since the size is unchanged.
    frame_.origin = Point{c.x - frame_.size.width / 2, c.y - frame_.size.height / 2};
}

Rect View::frameInRoot() const {
    double x = frame_.origin.x, y = frame_.origin.y;
    for (auto p = superview(); p; p = p->superview()) {
        // Each ancestor adds its frame origin less its bounds origin; transforms are ignored here,
        // unlike in drawnFrameInRoot.
        x += p->frame_.origin.x - p->boundsOrigin_.x;
        y += p->frame_.origin.y - p->boundsOrigin_.y;
    }
    return Rect(x, y, frame_.size.width, frame_.size.height);
}

Transform View::placement(Point origin) const {
    if (transform_.isIdentity()) return Transform::translate(origin.x, origin.y);
    // About the centre: origin + centre + t(p - centre). The centre's own share is
    // summed first, so that a transform that only moves places the view at exactly
    // its origin plus the move.
    const Transform& t = transform_;
    const double cx = frame_.size.width / 2, cy = frame_.size.height / 2;
    Transform m = t;
    // Example: a 100x100 view scaled by 2 gets tx = origin.x + (50 - 100), so the scaled box stays
    // centred where the unscaled one was.
    m.tx = origin.x + (cx - (t.a * cx + t.c * cy)) + t.tx;
    m.ty = origin.y + (cy - (t.b * cx + t.d * cy)) + t.ty;
    return m;
}

Rect View::drawnFrame() const {
    if (transform_.isIdentity()) return frame_;
    return placement().apply(Rect(0, 0, frame_.size.width, frame_.size.height));
}

Rect View::drawnFrameInRoot() const {
    Transform m = placement();
    for (auto p = superview(); p; p = p->superview())
        m = m.then(Transform::translate(-p->boundsOrigin_.x, -p->boundsOrigin_.y)).then(p->placement());
    return m.apply(Rect(0, 0, frame_.size.width, frame_.size.height));
}

Color View::tintColor() const {
    // The nearest ancestor with its own tint wins; otherwise the default blue is used.
    if (tint_) return *tint_;
    if (auto p = superview()) return p->tintColor();
    return Color::rgb(0, 122, 255);
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    // Depth-first with the view itself first, returning the first match in subview order.
    if (tag_ == tag) return shared_from_this();
    for (auto& v : subviews_)
        if (auto found = v->viewWithTag(tag)) return found;
    return nullptr;
}

void View::detachFromSuperview() {
    auto parent = superview_.lock();
    if (!parent) return;
    auto& list = parent->subviews_;
    // Matched by identity, since only a raw this is at hand.
    auto it = std::find_if(list.begin(), list.end(), [this](const ViewPtr& v) { return v.get() == this; });
    if (it != list.end()) list.erase(it);
    superview_.reset();
}

void View::addSubview(const std::shared_ptr<View>& view) {
    if (!view || view.get() == this) return;
    // Held so that detaching from the old holder cannot destroy the view in the middle of the
    // move.
    auto keep = view;  // the old parent may hold the last reference
    // Adding a current child again only brings it to the front, with no move notices.
    if (view->superview().get() == this) {
        bringSubviewToFront(view);
        return;
    }
    view->detachFromSuperview();
    subviews_.push_back(view);
    view->superview_ = weak_from_this();
    view->didMoveToSuperview();
    view->notifyMoveToWindow();
}

void View::insertSubview(const std::shared_ptr<View>& view, size_t index) {
    if (!view || view.get() == this) return;
    auto keep = view;
    view->detachFromSuperview();
    // An index past the end appends.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + (long)index, view);
    view->superview_ = weak_from_this();
    view->didMoveToSuperview();
    view->notifyMoveToWindow();
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    auto keep = view;
    // Detached first, so a sibling's index is found in the list without the moving view.
    if (view) view->detachFromSuperview();
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    // An unknown sibling puts the view at the end of the list.
    insertSubview(view, it == subviews_.end() ? subviews_.size() : (size_t)(it - subviews_.begin()));
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    auto keep = view;
    if (view) view->detachFromSuperview();
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    insertSubview(view, it == subviews_.end() ? subviews_.size() : (size_t)(it - subviews_.begin()) + 1);
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end()) return;
    auto keep = *it;
    subviews_.erase(it);
    subviews_.push_back(keep);
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end()) return;
    auto keep = *it;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), keep);
}

void View::removeFromSuperview() {
    auto keep = weak_from_this().lock();
    // A view being edited gives up first responder before it leaves its holder.
    if (isFirstResponder()) resignFirstResponder();
    detachFromSuperview();
    didMoveToSuperview();
}

bool View::isDescendantOf(const View* ancestor) const {
    // A view counts as its own descendant.
    for (const View* v = this; v; ) {
        if (v == ancestor) return true;
        auto p = v->superview_.lock();
        v = p.get();
    }
    return false;
}

std::shared_ptr<Window> View::window() const {
    // Only a root that is a Window counts, so a detached subtree gives null.
    std::shared_ptr<const View> v = shared_from_this();
    while (auto p = v->superview()) v = p;
    return std::dynamic_pointer_cast<Window>(std::const_pointer_cast<View>(v));
}

bool View::isVisibleInTree() const {
    for (std::shared_ptr<const View> v = shared_from_this(); v; v = v->superview())
        if (v->hidden_ || v->alpha_ <= 0.01) return false;
    return true;
}

void View::notifyMoveToWindow() {
    didMoveToWindow();
    for (auto& s : std::vector<ViewPtr>(subviews_)) s->notifyMoveToWindow();
}

bool View::endEditing(bool force) {
    if (isFirstResponder()) return resignFirstResponder();
    bool any = false;
    // The recursive call comes before the or, so every subview is visited even after one resigns.
    for (auto& s : std::vector<ViewPtr>(subviews_)) any = s->endEditing(force) || any;
    return any;
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& g) {
    if (!g) return;
    // The same recognizer added twice is ignored.
    if (std::find(gestures_.begin(), gestures_.end(), g) != gestures_.end()) return;
    gestures_.push_back(g);
    g->setView(shared_from_this());
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& g) {
    gestures_.erase(std::remove(gestures_.begin(), gestures_.end(), g), gestures_.end());
}

void View::sizeToFit() {
    Size s = sizeThatFits(frame_.size);
    setFrame(Rect(frame_.origin, s));
}

std::string View::className() const {
    std::string name = demangledName(typeid(*this));
    return name;
}

std::string View::stateText() const { return ""; }

bool View::handleTap() {
    // With interaction off, the tap is reported as unhandled.
    if (!interaction_) return false;
    auto keep = shared_from_this();
    if (recognizeTap()) return true;
    return handleTouch();
}

std::shared_ptr<GestureRecognizer> View::recognizeTap() {
    auto keep = shared_from_this();
    for (auto& g : std::vector<std::shared_ptr<GestureRecognizer>>(gestures_))
        if (g->kind() == GestureRecognizer::Kind::Tap && g->perform()) return g;
    return nullptr;
}
