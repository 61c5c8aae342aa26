#include "LayoutPasses.h"

#include <algorithm>

#include "ScrollView.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"

namespace {
// A delegate or data source that keeps asking for reloads from inside the reload
// would spin for ever; after this many passes the list settles with what it has.
constexpr int kMaxPasses = 8;
}  // namespace

LayoutPasses::LayoutPasses(ScrollView& owner, std::function<void()> build, std::function<void()> layout, std::string stopped)
    : owner_(owner), build_(std::move(build)), layout_(std::move(layout)), stopped_(std::move(stopped)) {}

void LayoutPasses::run() {
    if (busy_) return;  // the running pass picks the new request up
    auto keep = owner_.weak_from_this().lock();
    busy_ = true;
    int pass = 0;
    for (; pass < kMaxPasses && (needsReload || needsGeometry || needsLayout); ++pass) {
        if (needsReload || needsGeometry) {
            if (needsReload) recycleAll_ = true;
            needsReload = needsGeometry = false;
            build_();
            loaded = true;
            needsLayout = true;
            if (needsReload) continue;
        }
        needsLayout = false;
        layout_();
    }
    if (pass == kMaxPasses && (needsReload || needsGeometry || needsLayout)) {
        Log::line(stopped_);
        needsReload = needsGeometry = needsLayout = false;
    }
    busy_ = false;
}

void LayoutPasses::schedule() {
    if (posted_ || !owner_.window()) return;
    posted_ = true;
    // The phone loads at the next display pass; so do we, on the next turn.
    std::weak_ptr<View> weak = owner_.weak_from_this();
    RunLoop::main().post([weak, this] {
        auto self = weak.lock();
        if (!self) return;  // the list, and this helper with it, are gone
        posted_ = false;
        if (needsReload && owner_.window()) run();
    });
}

void LayoutPasses::ensureLoaded() {
    if (needsReload || needsGeometry) run();
}

void LayoutPasses::layout() {
    if (needsReload && !owner_.window()) return;
    needsLayout = true;
    run();
}

void LayoutPasses::scrollToShow(const Rect& r, ScrollPlace place, double contentHeight, bool animated) {
    Rect b = owner_.bounds();
    double y = b.y();
    switch (place) {
    case ScrollPlace::Top: y = r.y(); break;
    case ScrollPlace::Middle: y = r.midY() - b.height() / 2; break;
    case ScrollPlace::Bottom: y = r.maxY() - b.height(); break;
    case ScrollPlace::Nearest:
        if (r.y() < b.y() || r.height() > b.height()) y = r.y();
        else if (r.maxY() > b.maxY()) y = r.maxY() - b.height();
        break;
    }
    double lowest = -owner_.contentInset.top;
    double highest = std::max(lowest, contentHeight + owner_.contentInset.bottom - b.height());
    y = std::clamp(y, lowest, highest);
    auto keep = owner_.weak_from_this().lock();
    owner_.setContentOffset(Point{b.x(), y}, animated);
    needsLayout = true;
    run();
}

bool LayoutPasses::takeRecycleAll() {
    bool all = recycleAll_;
    recycleAll_ = false;
    return all;
}
