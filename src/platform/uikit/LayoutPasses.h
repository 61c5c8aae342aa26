#pragma once
// The load-and-layout passes that TableView and CollectionView share; a helper of
// theirs, not part of the kit's interface.
//
// A reload or a change of geometry builds the list's model anew; then its visible
// views are laid out. A request made while a pass runs (a data source that
// reloads from inside a call, a layout that asks again) is left to the running
// pass, which goes round again; a list that keeps asking is stopped after a few
// passes with what it has, and the log says so.
#include <functional>
#include <string>

class ScrollView;
struct Rect;

// Where a scroll puts a row or an item: as near as shows it whole, or at the top,
// the middle or the bottom of the visible area. The lists' own positions convert
// to it (`scrollPlace`), being in the same order.
enum class ScrollPlace { Nearest, Top, Middle, Bottom };
template <typename Position>
ScrollPlace scrollPlace(Position position) {
    static_assert((int)Position::None == 0 && (int)Position::Top == 1 && (int)Position::Bottom == 3);
    return static_cast<ScrollPlace>(position);
}

class LayoutPasses {
public:
    // `build` builds the model, `layout` places the visible views; `stopped` is
    // logged when the passes give up.
    LayoutPasses(ScrollView& owner, std::function<void()> build, std::function<void()> layout, std::string stopped);
    LayoutPasses(const LayoutPasses&) = delete;
    LayoutPasses& operator=(const LayoutPasses&) = delete;

    bool needsReload = true;     // the model anew, every view recycled
    bool needsGeometry = false;  // the model anew (sizes changed), the views kept
    bool needsLayout = false;
    bool loaded = false;  // built at least once

    // The passes until nothing is asked (a call from inside a pass returns at once).
    void run();
    // A reload on the next turn of the main loop, when the list is in a window.
    void schedule();
    // Before answering about rows: the passes, when a reload or new geometry waits.
    void ensureLoaded();
    // From layoutSubviews: lays the views out; out of a window a list waits for
    // its reload until someone asks about its rows.
    void layout();
    // Scrolls so that `r` (in the content) shows at `place`, within the content's
    // height and insets; then lays out.
    void scrollToShow(const Rect& r, ScrollPlace place, double contentHeight, bool animated);
    // Whether the layout now running follows a reload (every view is recycled); answers once.
    bool takeRecycleAll();

private:
    ScrollView& owner_;
    std::function<void()> build_, layout_;
    std::string stopped_;
    bool recycleAll_ = false;
    bool busy_ = false;
    bool posted_ = false;
};
