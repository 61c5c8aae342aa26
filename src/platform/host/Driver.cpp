#include "Driver.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>

#include "Outline.h"
#include "components/Carousel.h"
#include "components/PhotoBrowser.h"
#include "components/RefreshControl.h"
#include "foundation/Text.h"
#include "render/Render.h"
#include "uikit/Application.h"
#include "uikit/Button.h"
#include "uikit/Controls.h"
#include "uikit/ImageView.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "uikit/TableView.h"
#include "uikit/TextField.h"
#include "uikit/Window.h"

namespace {
bool shown(const std::shared_ptr<View>& v) { return v && !v->hidden() && v->alpha() > 0.01; }

bool tabBarHidden(const View& v) {
    auto c = v.superview() ? v.superview()->owningController() : nullptr;
    auto tab = std::dynamic_pointer_cast<TabBarController>(c);
    return tab && !tab->tabBarVisible();
}

void collect(const std::shared_ptr<View>& v, std::vector<std::shared_ptr<View>>& out) {
    if (!shown(v)) return;
    if (dynamic_cast<TabBar*>(v.get()) && tabBarHidden(*v)) return;
    out.push_back(v);
    if (auto bar = std::dynamic_pointer_cast<NavigationBar>(v); bar && bar->item) {
        auto item = bar->item;
        if (item->leftBarButtonItem && item->leftBarButtonItem->customView) collect(item->leftBarButtonItem->customView, out);
        if (item->titleView) collect(item->titleView, out);
        if (item->rightBarButtonItem && item->rightBarButtonItem->customView) collect(item->rightBarButtonItem->customView, out);
    }
    for (auto& s : v->subviews()) collect(s, out);
}

// The text a view shows as a reader names it: without the icon font's glyphs (the
// private use area, drawn as pictures) and the blanks beside them, so that a
// button titled with an icon and its words ("\uf046 已审核") taps by its words.
std::string wordsOf(const std::string& shown) {
    std::string out;
    out.reserve(shown.size());
    for (size_t i = 0; i < shown.size();) {
        const auto c = static_cast<unsigned char>(shown[i]);
        // U+E000..U+F8FF: EE 80 80 .. EF A3 BF.
        const bool glyph = i + 2 < shown.size() && (c == 0xEE || (c == 0xEF && static_cast<unsigned char>(shown[i + 1]) <= 0xA3));
        if (glyph) {
            i += 3;
            continue;
        }
        out += shown[i++];
    }
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// Whether the view shows `text`: its visible text exactly, or its words when it
// holds an icon's glyph too.
bool showsText(const View& v, const std::string& text) {
    const std::string shown = v.visibleText();
    if (shown == text) return true;
    if (text.empty() || shown.size() <= text.size()) return false;
    const std::string words = wordsOf(shown);
    return words.size() < shown.size() && words == text;
}

// The views among `views` that show `text` (a button's own title label aside: the
// button shows it); tabs and segments show their titles too, but are no view of it.
std::vector<std::shared_ptr<View>> showing(const std::vector<std::shared_ptr<View>>& views, const std::string& text) {
    std::vector<std::shared_ptr<View>> out;
    for (auto& v : views) {
        if (dynamic_cast<TabBar*>(v.get()) || dynamic_cast<SegmentedControl*>(v.get()) || dynamic_cast<NavigationBar*>(v.get())) continue;
        if (dynamic_cast<Label*>(v.get()) && v->superview() && dynamic_cast<Button*>(v->superview().get())) continue;
        if (showsText(*v, text)) out.push_back(v);
    }
    return out;
}

// The tab bars among `views` whose controller's tabs hold `title` (any tab when empty).
std::vector<std::shared_ptr<View>> tabBarsIn(const std::vector<std::shared_ptr<View>>& views, const std::string& title) {
    std::vector<std::shared_ptr<View>> out;
    for (auto& v : views) {
        auto bar = std::dynamic_pointer_cast<TabBar>(v);
        if (!bar || !std::dynamic_pointer_cast<TabBarController>(bar->superview() ? bar->superview()->owningController() : nullptr)) continue;
        if (title.empty() || std::any_of(bar->items.begin(), bar->items.end(), [&](auto* item) { return item && item->title == title; }))
            out.push_back(v);
    }
    return out;
}

// The segmented controls among `views` with a segment titled `title`.
std::vector<std::shared_ptr<View>> segmentsIn(const std::vector<std::shared_ptr<View>>& views, const std::string& title) {
    std::vector<std::shared_ptr<View>> out;
    for (auto& v : views)
        if (auto seg = std::dynamic_pointer_cast<SegmentedControl>(v))
            for (size_t i = 0; i < seg->numberOfSegments(); ++i)
                if (seg->titleForSegment(i) == title) {
                    out.push_back(v);
                    break;
                }
    return out;
}

std::string describeView(const std::shared_ptr<View>& v) {
    std::string t = v->visibleText();
    return v->className() + (t.empty() ? "" : " \"" + t + "\"");
}

// The picture names a view shows, as the outline prints them.
// A downloaded picture matches by the file name at the end of its address too.
bool showsPicture(const View& v, const std::string& name) {
    auto named = [&name](const ImagePtr& img) {
        if (!img) return false;
        std::string d = img->describe();
        size_t slash = d.rfind('/');
        return d == name || (slash != std::string::npos && d.compare(slash + 1, std::string::npos, name) == 0);
    };
    if (auto iv = dynamic_cast<const ImageView*>(&v)) return named(iv->image());
    if (auto b = dynamic_cast<const Button*>(&v)) return named(b->currentImage()) || named(b->currentBackgroundImage());
    return false;
}

// The frame of `view` in the content of `sv`, an ancestor of it.
Rect frameIn(const std::shared_ptr<View>& view, const View* sv) {
    Rect r = view->frame();
    for (auto p = view->superview(); p && p.get() != sv; p = p->superview()) {
        r.origin.x += p->frame().origin.x - p->bounds().origin.x;
        r.origin.y += p->frame().origin.y - p->bounds().origin.y;
    }
    return r;
}

// ---- where a finger lands
//
// Views are placed as the picture shows them: by View::placement (at their frame's
// origin, turned by their transform about their centre), their content moved by
// their bounds' origin (a list's scroll); the custom views of a navigation bar's
// items where the bar draws them. A finger hits what the picture shows at its point.

// A point of the holder in `v`'s content, where its subviews' frames are (`v`
// placed at `origin` there, not flattened).
Point fromHolder(const View& v, Point origin, Point p) {
    const Point bo = v.bounds().origin;
    const Point q = v.placement(origin).inverted().apply(p);
    return Point{q.x + bo.x, q.y + bo.y};
}

// Where a view is drawn: what holds it (its superview, or the navigation bar that
// shows it as an item), its origin there, and its place in the holder's drawing
// order (a bar's items come over the bar and under the bar's subviews).
struct Place {
    std::shared_ptr<View> holder;
    Point origin;
    double order = 0;
};

Place placeOf(const std::shared_ptr<View>& v, const std::shared_ptr<Window>& window) {
    if (auto sv = v->superview()) {
        auto& subs = sv->subviews();
        double order = (double)(std::find(subs.begin(), subs.end(), v) - subs.begin());
        return Place{sv, v->frame().origin, order};
    }
    // An item's view of a navigation bar in the window.
    std::vector<std::shared_ptr<View>> all;
    if (window) collect(window, all);
    for (auto& b : all) {
        auto bar = std::dynamic_pointer_cast<NavigationBar>(b);
        if (!bar) continue;
        auto items = Render::barItemViews(*bar);
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].view != v) continue;
            Point bo = bar->bounds().origin;
            return Place{bar, Point{items[i].frame.x() + bo.x, items[i].frame.y() + bo.y}, (double)i - 1e6};
        }
    }
    return Place{};
}

// The drawing order of a view from the top of its tree: one place per level.
std::vector<double> drawingPath(const std::shared_ptr<View>& v, const std::shared_ptr<Window>& window) {
    std::vector<double> path;
    for (auto cur = v; cur;) {
        Place place = placeOf(cur, window);
        if (!place.holder) break;
        path.insert(path.begin(), place.order);
        cur = place.holder;
    }
    return path;
}

// The topmost view at `p` (in the holder's coordinates; `v` placed at `origin`)
// that takes touches, as the phone's hit-test finds it: a hidden or transparent
// view, one that takes no touches and one the point is not inside are passed by
// with all they hold; subviews are tried front to back before the view itself.
// `path` gets the drawing order of the view found.
std::shared_ptr<View> hitTest(const std::shared_ptr<View>& v, Point origin, Point p, std::vector<double>& path) {
    if (!shown(v) || !v->userInteractionEnabled() || v->transform().flattened()) return nullptr;
    if (dynamic_cast<TabBar*>(v.get()) && tabBarHidden(*v)) return nullptr;
    Point q = fromHolder(*v, origin, p);
    if (!v->bounds().contains(q)) return nullptr;
    auto subs = v->subviews();
    for (size_t i = subs.size(); i-- > 0;) {
        path.push_back((double)i);
        if (auto hit = hitTest(subs[i], subs[i]->frame().origin, q, path)) return hit;
        path.pop_back();
    }
    if (auto bar = std::dynamic_pointer_cast<NavigationBar>(v)) {
        auto items = Render::barItemViews(*bar);
        Point bo = bar->bounds().origin;
        for (size_t i = items.size(); i-- > 0;) {
            path.push_back((double)i - 1e6);
            if (auto hit = hitTest(items[i].view, Point{items[i].frame.x() + bo.x, items[i].frame.y() + bo.y}, q, path)) return hit;
            path.pop_back();
        }
    }
    return v;
}

// Where a finger on `area` of `view` (in the view's own coordinates) goes: the
// centre of the part of it that shows, the area cut by the bounds of each view that holds it (a touch outside a view's
// bounds never reaches what it holds, as on the phone), in the window's
// coordinates. `outside` gets the holder that leaves nothing of it; `root` the top
// of its tree.
struct Spot {
    Rect shown;
    Rect placed;  // the whole area, uncut
    std::shared_ptr<View> outside;
    std::shared_ptr<View> root;
};

// The other way: a rect of `v`'s content in its holder's coordinates (the box
// around it when turned).
Rect toHolder(const View& v, Point origin, const Rect& r) {
    const Point bo = v.bounds().origin;
    return v.placement(origin).apply(r.offsetBy(-bo.x, -bo.y));
}

Spot spotOf(const std::shared_ptr<View>& view, const Rect& area, const std::shared_ptr<Window>& window) {
    Spot spot;
    Rect r = area, whole = area;
    auto cur = view;
    for (;;) {
        Place place = placeOf(cur, window);
        if (!place.holder) break;
        r = toHolder(*cur, place.origin, r).intersection(place.holder->bounds());
        whole = toHolder(*cur, place.origin, whole);
        if (r.isEmpty() && !spot.outside) spot.outside = place.holder;
        cur = place.holder;
    }
    spot.root = cur;
    spot.shown = r;
    spot.placed = whole;
    return spot;
}

// A clear button laid over a label or a picture of the same holder (a row whose
// whole width is a button without a title) is that row's tap area: a finger on the
// text presses it, as the page means. A control under it, or anything under a view
// that draws, or under one of another holder, is covered.
bool tapAreaOf(const std::shared_ptr<View>& hit, const std::shared_ptr<View>& view) {
    auto button = std::dynamic_pointer_cast<Button>(hit);
    if (!button || dynamic_cast<Control*>(view.get()) || hit->superview() != view->superview()) return false;
    auto bg = button->backgroundColor();
    return button->currentTitle().empty() && !button->currentImage() && !button->currentBackgroundImage() && (!bg || bg->a <= 0.01);
}

// The view a cover is, for a person: its class and text (or the first text it
// holds), and the page it belongs to.
std::string describeCover(const std::shared_ptr<View>& v) {
    std::string s = describeView(v);
    if (v->visibleText().empty()) {
        std::string held;
        if (!v->owningController()) {
            std::vector<std::shared_ptr<View>> inside;
            collect(v, inside);
            for (auto& i : inside)
                if (!(held = i->visibleText()).empty()) break;
        }
        // Without a text, its picture or its frame as the outline prints them.
        std::string picture;
        if (auto iv = std::dynamic_pointer_cast<ImageView>(v); iv && iv->image()) picture = iv->image()->describe();
        s += !held.empty() ? " holding \"" + held + "\"" : !picture.empty() ? " " + picture : " " + v->drawnFrame().describe();
    }
    for (auto p = v; p; p = p->superview())
        if (auto c = p->owningController()) {
            s += (p == v ? " of [" : " in [") + c->className() + "]";
            break;
        }
    return s;
}

std::vector<std::string> codePoints(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        out.push_back(s.substr(i, len));
        i += len;
    }
    return out;
}

std::shared_ptr<ViewController> leafOf(std::shared_ptr<ViewController> vc) {
    while (vc) {
        if (auto tab = std::dynamic_pointer_cast<TabBarController>(vc)) {
            auto sel = tab->selectedViewController();
            if (!sel) return vc;
            vc = sel;
        } else if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc)) {
            auto top = nav->topViewController();
            if (!top) return vc;
            vc = top;
        } else {
            return vc;
        }
    }
    return vc;
}

// What lies over the screen, as a refusal names it: a page presented over it by its
// page on top (class and title), else the view as describeCover names it.
std::string describeLayer(const std::shared_ptr<View>& layer) {
    if (auto page = leafOf(layer->owningController()))
        return page->className() + (page->title().empty() ? "" : " \"" + page->title() + "\"");
    return describeCover(layer);
}
}  // namespace

Driver::Driver(std::function<std::shared_ptr<Window>()> window, std::function<void()> settle)
    // Every look at the screen starts from the pages laid out between their bars, as
    // the phone lays them out before it draws the frame a finger sees.
    : window_([window = std::move(window)] {
          auto w = window ? window() : nullptr;
          if (w) w->layoutPages();
          return w;
      }),
      settle_(std::move(settle)) {}

std::string Driver::outline() const { return Outline::of(window_()); }

void Driver::fail(const std::string& why) const { throw DriverError(why + "\n--- screen ---\n" + outline()); }

std::vector<std::shared_ptr<View>> Driver::layers() const {
    auto w = window_();
    std::vector<std::shared_ptr<View>> out;
    if (!w) return out;
    auto& subs = w->subviews();
    size_t start = 0;
    Rect screen = w->bounds();
    for (size_t i = 0; i < subs.size(); ++i) {
        auto& s = subs[i];
        if (!shown(s)) continue;
        Rect f = s->frame();
        if (f.minX() <= screen.minX() && f.minY() <= screen.minY() && f.maxX() >= screen.maxX() && f.maxY() >= screen.maxY())
            start = i;
    }
    for (size_t i = start; i < subs.size(); ++i)
        if (shown(subs[i])) out.push_back(subs[i]);
    return out;
}

std::vector<std::shared_ptr<View>> Driver::underCover() const {
    std::vector<std::shared_ptr<View>> under;
    auto w = window_();
    auto top = layers();
    if (!w || top.empty()) return under;
    for (auto& s : w->subviews()) {
        if (s == top.front()) break;
        collect(s, under);
    }
    return under;
}

std::shared_ptr<View> Driver::reach(const std::string& what, const Aim& aim) const {
    // A new action: the note of the last tap goes.
    if (auto w = window_()) w->forgetLastTap();
    auto& app = Application::shared();
    if (auto a = app.topAlert()) fail("cannot " + what + ": an alert \"" + a->title() + "\" covers the screen");
    if (app.topSheet()) fail("cannot " + what + ": an action sheet covers the screen");
    if (!aim.find) {
        if (std::string why = refusedUnderCover(what); !why.empty()) fail(why);
        return nullptr;
    }
    auto nth = [&]() -> std::shared_ptr<View> {
        auto all = aim.find(visibleViews());
        return all.size() > aim.index ? all[aim.index] : nullptr;
    };
    if (auto v = nth()) return v;
    if (aim.scroll)
        if (auto v = scrollUntil(nth)) return v;
    // Not on top: shown under a view over the whole window, which no finger passes.
    if (auto top = layers(); !top.empty() && !aim.find(underCover()).empty())
        fail("cannot " + what + ": " + describeLayer(top.front()) + " covers the screen");
    return nullptr;
}

std::vector<std::shared_ptr<View>> Driver::visibleViews() const {
    std::vector<std::shared_ptr<View>> out;
    for (auto& l : layers()) collect(l, out);
    return out;
}

std::shared_ptr<View> Driver::viewAt(Point point) const {
    auto window = window_();
    if (!window) return nullptr;
    std::vector<double> path;
    return hitTest(window, Point{0, 0}, point, path);
}

std::vector<std::shared_ptr<View>> Driver::findAll(const std::string& text) const { return showing(visibleViews(), text); }

std::shared_ptr<View> Driver::find(const std::string& text) const {
    auto all = findAll(text);
    return all.empty() ? nullptr : all.front();
}

bool Driver::alertShows(const std::string& text) const {
    auto& app = Application::shared();
    for (auto& a : app.alerts()) {
        if (a->title() == text || a->message() == text) return true;
        for (auto& b : a->buttonTitles())
            if (b == text) return true;
    }
    for (auto& s : app.sheets()) {
        if (s->title() == text) return true;
        for (auto& b : s->buttonTitles())
            if (b == text) return true;
    }
    return false;
}

std::vector<std::shared_ptr<View>> Driver::findTargets(const std::string& what) const { return targetsIn(visibleViews(), what); }

std::vector<std::shared_ptr<View>> Driver::targetsIn(const std::vector<std::shared_ptr<View>>& views, const std::string& what) {
    auto out = showing(views, what);
    if (!out.empty()) return out;
    for (auto& v : views)
        if (showsPicture(*v, what)) out.push_back(v);
    if (!out.empty()) return out;
    for (auto& v : views)
        if (v->className() == what) out.push_back(v);
    if (!out.empty()) return out;
    // A tab's or a segment's title: its bar or control.
    out = tabBarsIn(views, what);
    if (out.empty()) out = segmentsIn(views, what);
    return out;
}

void Driver::tap(const std::string& text, TapOptions options) {
    const size_t index = options.index;
    // Held for this tap only, also when it fails.
    struct Hold {
        bool& held;
        bool before;
        ~Hold() { held = before; }
    } hold{holdSettle_, holdSettle_};
    if (!options.settle) holdSettle_ = true;
    const std::string which = index ? " (number " + std::to_string(index + 1) + ")" : "";
    // Out of sight in a list: scrolled to, as a person would.
    auto target = reach("tap \"" + text + "\"" + which,
                        Aim{[&text](const std::vector<std::shared_ptr<View>>& views) { return targetsIn(views, text); }, index, true});
    if (!target) fail("nothing on screen shows \"" + text + "\"" + which + ", even after scrolling the lists");
    // A tab's or a segment's title: that tab or segment.
    if (auto bar = std::dynamic_pointer_cast<TabBar>(target)) {
        tab(text);
        return;
    }
    if (auto seg = std::dynamic_pointer_cast<SegmentedControl>(target)) {
        segment(text);
        return;
    }
    tapView(target);
}

std::shared_ptr<View> Driver::scrollUntil(const std::function<std::shared_ptr<View>()>& found) const {
    for (auto& v : visibleViews()) {
        auto sv = std::dynamic_pointer_cast<ScrollView>(v);
        if (!sv || sv->bounds().height() <= 0 || !sv->userInteractionEnabled()) continue;
        double step = std::max(sv->bounds().height() / 2, 20.0);
        double maxY = std::max(0.0, sv->contentSize().height - sv->bounds().height());
        Point start = sv->contentOffset();
        for (double y = 0; y <= maxY + step; y += step) {
            sv->setContentOffset(Point{sv->contentOffset().x, std::min(y, maxY)});
            if (auto hit = found()) return hit;
        }
        sv->setContentOffset(start);
    }
    return nullptr;
}

namespace {
// The carousel holding `view` among its pictures, and the picture's index; null when none.
std::pair<std::shared_ptr<Carousel>, long> carouselPicture(const std::shared_ptr<View>& view) {
    for (auto p = view->superview(); p; p = p->superview()) {
        auto carousel = std::dynamic_pointer_cast<Carousel>(p);
        if (!carousel) continue;
        auto& pictures = carousel->imageViews();
        for (size_t i = 0; i < pictures.size(); ++i)
            if (pictures[i] == view) return {carousel, (long)i};
        break;
    }
    return {nullptr, 0};
}
}  // namespace

std::optional<double> Driver::offsetToShow(const std::shared_ptr<View>& view, const std::shared_ptr<ScrollView>& sv) const {
    if (sv->bounds().height() <= 0) return std::nullopt;
    auto window = window_();
    Rect r = frameIn(view, sv.get());
    // The part of the list on screen: the views holding it may cut it (a page
    // moved down below its bar has its foot below the screen).
    double top = sv->contentOffset().y, h = sv->bounds().height();
    Spot seen = spotOf(sv, sv->bounds(), window);
    if (seen.root == window && !seen.shown.isEmpty() && seen.placed.height() > 0) {
        double scale = h / seen.placed.height();
        const Rect open = clearOfBars(sv, seen.shown);
        double cutTop = std::max(0.0, open.minY() - seen.placed.minY()) * scale;
        double cutFoot = std::max(0.0, seen.placed.maxY() - open.maxY()) * scale;
        top += cutTop;
        h -= cutTop + cutFoot;
    }
    if (r.midY() >= top && r.midY() < top + h) return std::nullopt;
    // A finger scrolls as far as the content and its insets go (a header above the content).
    const EdgeInsets& inset = sv->contentInset;
    double bounds = sv->bounds().height();
    double minY = -inset.top, maxY = std::max(minY, sv->contentSize().height - bounds + inset.bottom);
    double offset = std::clamp(r.midY() - h / 2 - (top - sv->contentOffset().y), minY, maxY);
    if (offset == sv->contentOffset().y) return std::nullopt;
    return offset;
}

void Driver::bringIntoView(const std::shared_ptr<View>& view) const {
    // A picture of a carousel: swiped to.
    if (auto [carousel, index] = carouselPicture(view); carousel && carousel->currentIndex() != index) carousel->scrollToIndex(index);
    for (auto p = view->superview(); p; p = p->superview())
        if (auto sv = std::dynamic_pointer_cast<ScrollView>(p))
            if (auto offset = offsetToShow(view, sv)) sv->setContentOffset(Point{sv->contentOffset().x, *offset});
}

std::string Driver::whyNoTap(const std::shared_ptr<View>& view) const {
    if (!view->isVisibleInTree()) return "cannot tap hidden " + describeView(view);
    std::string why;
    // Moved into sight first (a carousel turned, a list scrolled): a carousel's
    // picture shows whole; a row comes to the middle of the list, where a finger now
    // lands on the list or one of its rows, unless the list lays a view over them
    // (an open drop-down's backdrop).
    if (auto [carousel, index] = carouselPicture(view); carousel && carousel->currentIndex() != index) return "";
    for (auto row = view; row->superview(); row = row->superview()) {
        auto sv = std::dynamic_pointer_cast<ScrollView>(row->superview());
        if (!sv || !offsetToShow(view, sv)) continue;
        Landing middle = landOn(sv, sv->bounds(), why);
        auto there = middle.hit;
        while (there && there != sv && there->superview() != sv) there = there->superview();
        const auto sameKind = [](const View& a, const View& b) { return typeid(a) == typeid(b); };
        if (why.empty() && there != sv && (!there || !sameKind(*there, *row)))
            why = "cannot tap " + describeView(view) + ": " + describeCover(middle.hit) + " lies over the list it is scrolled into";
        return why;
    }
    landOn(view, view->bounds(), why);
    return why;
}

Rect Driver::clearOfBars(const std::shared_ptr<View>& list, Rect open) const {
    // A bar drawn over the list (a tab bar under a list that runs to the screen's
    // foot, a see-through navigation bar above its top) hides what lies under it:
    // a finger there presses the bar.
    auto window = window_();
    const auto listPath = drawingPath(list, window);
    for (auto& bar : visibleViews()) {
        if (!dynamic_cast<TabBar*>(bar.get()) && !dynamic_cast<NavigationBar*>(bar.get())) continue;
        const Rect b = spotOf(bar, bar->bounds(), window).shown;
        if (b.isEmpty() || b.maxX() <= open.minX() || b.minX() >= open.maxX()) continue;
        const auto barPath = drawingPath(bar, window);
        if (!std::lexicographical_compare(listPath.begin(), listPath.end(), barPath.begin(), barPath.end())) continue;
        if (b.minY() <= open.minY() && b.maxY() > open.minY() && b.maxY() < open.maxY())
            open = Rect(open.x(), b.maxY(), open.width(), open.maxY() - b.maxY());
        else if (b.maxY() >= open.maxY() && b.minY() < open.maxY() && b.minY() > open.minY())
            open = Rect(open.x(), open.y(), open.width(), b.minY() - open.minY());
    }
    return open;
}

Driver::Landing Driver::fingerOn(const std::shared_ptr<View>& view, const Rect& area) const {
    std::string why;
    Landing landing = landOn(view, area, why);
    if (!why.empty()) fail(why);
    return landing;
}

Driver::Landing Driver::landOn(const std::shared_ptr<View>& view, const Rect& area, std::string& why) const {
    auto refuse = [&why](std::string reason) {
        why = std::move(reason);
        return Landing{};
    };
    // The finger goes down at the centre of what shows of the area, and lands on
    // the topmost view there that takes touches: the view, or one inside it, or (when
    // the view takes no touches) what lies under it. A view over it is what the
    // finger hits instead: that fails and names it.
    auto window = window_();
    Spot spot = spotOf(view, area, window);
    if (!window || spot.root != window) return refuse("cannot tap " + describeView(view) + ": it is not on screen");
    if (spot.outside) return refuse("cannot tap " + describeView(view) + ": it lies outside the bounds of " + describeCover(spot.outside) + ", where no touch reaches it");
    std::vector<double> hitPath;
    auto hit = hitTest(window, Point{0, 0}, Point{spot.shown.midX(), spot.shown.midY()}, hitPath);
    if (!hit) return refuse("cannot tap " + describeView(view) + ": the window takes no touches");
    auto path = drawingPath(view, window);
    const bool inside = hitPath.size() >= path.size() && std::equal(path.begin(), path.end(), hitPath.begin());
    if (!inside) {
        auto differ = std::mismatch(hitPath.begin(), hitPath.end(), path.begin(), path.end());
        const bool beneath = differ.first == hitPath.end() || (differ.second != path.end() && *differ.first < *differ.second);
        if (!beneath && !tapAreaOf(hit, view)) return refuse("cannot tap " + describeView(view) + ": " + describeCover(hit) + " lies over it");
        // The touch went through the view: it, or a view holding it, takes no touches.
        if (beneath && dynamic_cast<Control*>(view.get())) {
            for (auto cur = view; cur; cur = cur->superview())
                if (!cur->userInteractionEnabled())
                    return refuse("cannot tap " + describeView(view) + ": " + (cur == view ? "it" : describeView(cur) + " holding it") + " takes no touches");
            return refuse("cannot tap " + describeView(view) + ": the touch does not reach it");
        }
    }
    return Landing{hit, inside};
}

void Driver::tapView(const std::shared_ptr<View>& view, bool atCentre) {
    reach("tap", Aim{[&view](const std::vector<std::shared_ptr<View>>& views) {
              return std::find(views.begin(), views.end(), view) != views.end() ? std::vector{view} : std::vector<std::shared_ptr<View>>{};
          }});
    if (!view) fail("no view to tap");
    if (!view->isVisibleInTree()) fail("cannot tap hidden " + describeView(view));
    bringIntoView(view);
    auto landing = fingerOn(view, view->bounds());
    auto to = landing.inside && !atCentre ? view : landing.hit;
    for (auto cur = to; cur; cur = cur->superview()) {
        if (auto control = std::dynamic_pointer_cast<Control>(cur)) {
            if (!control->enabled()) fail("cannot tap disabled " + describeView(cur));
            break;
        }
    }
    auto delivered = Window::deliverTap(to);
    // A control keeps the tap even when it has nothing to do with it.
    if (!delivered.acted && !std::dynamic_pointer_cast<Control>(delivered.responder))
        fail("nothing reacts to a tap on " + describeView(view));
    settle();
}

std::shared_ptr<TableView> Driver::topTable() const {
    std::shared_ptr<TableView> first;
    for (auto& v : visibleViews()) {
        if (auto t = std::dynamic_pointer_cast<TableView>(v)) {
            if (RefreshHeader::of(t)) return t;
            if (!first) first = t;
        }
    }
    return first;
}

void Driver::tapRow(long row, long section) {
    reach("tap a row", Aim{});
    auto table = topTable();
    if (!table) fail("no list on screen");
    IndexPath ip = IndexPath::forRow(row, section);
    if (section < 0 || row < 0 || section >= table->numberOfSections() || row >= table->numberOfRowsInSection(section))
        fail("the list has no row " + std::to_string(row) + " in section " + std::to_string(section));
    table->scrollToRowAtIndexPath(ip, TableViewScrollPosition::None, false);
    if (auto cell = table->cellForRowAtIndexPath(ip)) {
        tapView(cell, false);  // through the touch delivery, as a finger on the row beside what it shows
        return;
    }
    // A list of no height shows no rows: the row is selected as it would be.
    if (!table->tapRow(ip)) fail("the row " + std::to_string(row) + " in section " + std::to_string(section) + " does not react");
    settle();
}

std::shared_ptr<TextField> Driver::findField(const std::string& field) const { return fieldIn(visibleViews(), field); }

std::shared_ptr<TextField> Driver::fieldIn(const std::vector<std::shared_ptr<View>>& views, const std::string& field) {
    for (auto& v : views)
        if (auto tf = std::dynamic_pointer_cast<TextField>(v); tf && tf->placeholder() == field) return tf;
    for (auto& v : views)
        if (auto tf = std::dynamic_pointer_cast<TextField>(v); tf && tf->text() == field) return tf;
    // A label beside the field: the first field among the label's superview's descendants.
    for (auto& v : views) {
        auto label = std::dynamic_pointer_cast<Label>(v);
        if (!label || label->text() != field) continue;
        for (auto parent = label->superview(); parent; parent = parent->superview()) {
            std::vector<std::shared_ptr<View>> inside;
            collect(parent, inside);
            for (auto& c : inside)
                if (auto tf = std::dynamic_pointer_cast<TextField>(c)) return tf;
            if (parent->owningController()) break;
        }
    }
    return nullptr;
}

std::string Driver::whyNotEditable(const TextField& tf, const std::string& what, const std::string& name) {
    using Why = TextField::TypingStop::Why;
    const auto stop = tf.typingStop();
    switch (stop.why) {
    case Why::None: return "";
    case Why::HolderHidden: return "cannot " + what + " \"" + name + "\": " + stop.holder->className() + " above it is hidden";
    case Why::HolderTakesNoTouches:
        return "cannot " + what + " \"" + name + "\": " + stop.holder->className() + " above it takes no touches";
    case Why::Hidden: return "cannot " + what + " hidden field \"" + name + "\"";
    case Why::Disabled: return "cannot " + what + " disabled field \"" + name + "\"";
    }
    return "";
}

std::shared_ptr<TextField> Driver::editableField(const std::string& field, const std::string& what) {
    auto tf = std::dynamic_pointer_cast<TextField>(reach(what + " \"" + field + "\"",
                                                          Aim{[&field](const std::vector<std::shared_ptr<View>>& views) {
                                                                  auto found = fieldIn(views, field);
                                                                  return found ? std::vector<std::shared_ptr<View>>{found}
                                                                               : std::vector<std::shared_ptr<View>>{};
                                                              },
                                                              0, true}));
    if (!tf) fail("no text field \"" + field + "\" on screen, even after scrolling the lists");
    if (const std::string why = whyNotEditable(*tf, what, field); !why.empty()) fail(why);
    bringIntoView(tf);
    // A field not yet being edited takes a finger's tap first.
    if (!tf->isFirstResponder()) fingerOn(tf, tf->bounds());
    if (!tf->becomeFirstResponder()) fail("the field \"" + field + "\" does not take editing");
    return tf;
}

void Driver::type(const std::string& field, const std::string& textToType, TypeOptions options) {
    auto tf = editableField(field, "type into");
    for (auto& cp : codePoints(textToType)) tf->typeText(cp);
    if (options.settle) settle();
}

void Driver::clear(const std::string& field) {
    auto tf = editableField(field, "clear");
    // The delete key, once per character: the delegate sees (and may refuse) each change.
    while (!tf->text().empty())
        if (!tf->deleteBackward()) break;
    settle();
}

void Driver::pressReturn() {
    auto tf = std::dynamic_pointer_cast<TextField>(FirstResponder::current());
    if (!tf) fail("no field is being edited");
    tf->pressReturn();
    settle();
}

void Driver::endEditing() {
    if (auto fr = FirstResponder::current()) fr->resignFirstResponder();
    settle();
}

void Driver::answer(const std::string& button) {
    if (auto w = window_()) w->forgetLastTap();
    auto& app = Application::shared();
    if (auto a = app.topAlert()) {
        auto& titles = a->buttonTitles();
        auto it = std::find(titles.begin(), titles.end(), button);
        if (it == titles.end()) fail("the alert has no button \"" + button + "\"");
        a->dismissWithClickedButtonIndex(it - titles.begin(), true);
        settle();
        return;
    }
    if (auto s = app.topSheet()) {
        auto& titles = s->buttonTitles();
        auto it = std::find(titles.begin(), titles.end(), button);
        if (it == titles.end()) fail("the action sheet has no button \"" + button + "\"");
        s->dismissWithClickedButtonIndex(it - titles.begin(), true);
        settle();
        return;
    }
    fail("no alert or action sheet on screen to answer \"" + button + "\"");
}

void Driver::tab(long index) {
    auto bar = std::dynamic_pointer_cast<TabBar>(
        reach("select a tab", Aim{[](const std::vector<std::shared_ptr<View>>& views) { return tabBarsIn(views, ""); }}));
    if (!bar) fail("no tab bar on screen");
    auto tabs = std::dynamic_pointer_cast<TabBarController>(bar->superview()->owningController());
    if (index < 0 || index >= (long)tabs->viewControllers().size()) fail("no tab " + std::to_string(index));
    if (!bar->items.empty()) {
        double w = bar->bounds().width() / (double)bar->items.size();
        fingerOn(bar, Rect(bar->bounds().minX() + w * (double)index, bar->bounds().minY(), w, bar->bounds().height()));
    }
    tabs->tapTab(index);
    settle();
}

void Driver::tab(const std::string& title) {
    auto bar = std::dynamic_pointer_cast<TabBar>(
        reach("select a tab", Aim{[&title](const std::vector<std::shared_ptr<View>>& views) { return tabBarsIn(views, title); }}));
    if (!bar) fail("no tab \"" + title + "\" on screen");
    for (size_t i = 0; i < bar->items.size(); ++i)
        if (bar->items[i] && bar->items[i]->title == title) {
            tab((long)i);
            return;
        }
}

std::shared_ptr<ViewController> Driver::topController() const {
    auto w = window_();
    if (!w) return nullptr;
    return leafOf(w->topPresentedController());
}

std::shared_ptr<NavigationController> Driver::topNavigation() const {
    auto top = topController();
    return top ? top->navigationController() : nullptr;
}

std::shared_ptr<View> Driver::coverOverPage() const {
    auto w = window_();
    auto top = layers();
    if (!w || top.empty()) return nullptr;
    auto page = w->topPresentedController();
    if (!page || !page->isViewLoaded()) return nullptr;
    const auto& subs = w->subviews();
    const auto pageAt = std::find(subs.begin(), subs.end(), page->view());
    const auto coverAt = std::find(subs.begin(), subs.end(), top.front());
    return pageAt != subs.end() && coverAt > pageAt ? top.front() : nullptr;
}

// "cannot <what>: <the cover> covers the screen", or "" when none lies over the page.
std::string Driver::refusedUnderCover(const std::string& what) const {
    auto cover = coverOverPage();
    return cover ? "cannot " + what + ": " + describeCover(cover) + " covers the screen" : "";
}

std::string Driver::whyNoBack() const {
    if (std::string why = refusedUnderCover("go back"); !why.empty()) return why;
    auto top = topController();
    if (!top) return "no page on screen";
    auto& item = top->navigationItem();
    if (auto left = item.leftBarButtonItem) {
        if (auto v = left->customView) {
            if (!v->isVisibleInTree()) return "the back button is hidden";
            // A left item of no size (the roots of the purse and the more tab) is no button to a finger.
            if (v->frame().isEmpty()) return "the page on screen has no back button";
            auto control = std::dynamic_pointer_cast<Control>(v);
            if (control && !control->enabled()) return "the back button does nothing";
        } else if (!left->action) {
            return "the back button does nothing";
        }
        return left->enabled ? "" : "the back button does nothing";
    }
    auto nav = top->navigationController();
    if (nav && nav->viewControllers().size() > 1 && !item.hidesBackButton) return "";
    return "the page on screen has no back button";
}

void Driver::back() {
    reach("go back", Aim{});
    if (const std::string why = whyNoBack(); !why.empty()) fail(why);
    auto top = topController();
    if (auto left = top->navigationItem().leftBarButtonItem) {
        if (!left->tap()) fail("the back button does nothing");
    } else {
        top->navigationController()->popViewControllerAnimated(true);
    }
    settle();
}

bool Driver::swipeBack() {
    reach("swipe back", Aim{});
    auto nav = topNavigation();
    if (!nav) return false;
    bool popped = nav->swipeBack();
    settle();
    return popped;
}

void Driver::swipe(SwipeDirection direction) {
    if (direction != SwipeDirection::Left && direction != SwipeDirection::Right) fail("a swipe goes left or right");
    // What turns with a swipe: a photo browser, a carousel, a swipe recognizer of that way.
    reach("swipe", Aim{[direction](const std::vector<std::shared_ptr<View>>& views) {
              std::vector<std::shared_ptr<View>> out;
              for (auto& v : views) {
                  const auto& gs = v->gestureRecognizers();
                  if (std::dynamic_pointer_cast<PhotoBrowser>(v) || std::dynamic_pointer_cast<Carousel>(v) ||
                      (v->userInteractionEnabled() && std::any_of(gs.begin(), gs.end(), [direction](auto& g) {
                           return g->kind() == GestureRecognizer::Kind::Swipe && g->direction == direction;
                       })))
                      out.push_back(v);
              }
              return out;
          }});
    const long step = direction == SwipeDirection::Left ? 1 : -1;
    auto views = visibleViews();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if (auto browser = std::dynamic_pointer_cast<PhotoBrowser>(*it)) {
            long to = browser->currentImageIndex + step;
            if (to < 0 || to >= browser->imageCount) fail("the photo browser has no picture further that way");
            browser->showImageAtIndex(to);
            settle();
            return;
        }
    }
    for (auto& v : views) {
        if (auto carousel = std::dynamic_pointer_cast<Carousel>(v)) {
            long n = (long)carousel->imageURLStringsGroup().size();
            if (n == 0) continue;
            carousel->scrollToIndex((carousel->currentIndex() + step + n) % n);
            settle();
            return;
        }
    }
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if (!(*it)->userInteractionEnabled()) continue;
        for (auto& g : (*it)->gestureRecognizers()) {
            if (g->kind() != GestureRecognizer::Kind::Swipe || g->direction != direction) continue;
            if (g->perform()) {
                settle();
                return;
            }
        }
    }
    fail("nothing on screen turns with a swipe that way");
}

bool Driver::pull(PullOptions options) {
    reach("pull the list", Aim{});
    auto table = topTable();
    if (!table) fail("no list on screen");
    auto header = RefreshHeader::of(table);
    if (!header) fail("the list on screen cannot be pulled down");
    bool acted = header->pull();
    if (options.settle) settle();
    return acted;
}

bool Driver::pullUp(PullOptions options) {
    reach("pull the list up", Aim{});
    auto table = topTable();
    if (!table) fail("no list on screen");
    auto footer = RefreshFooter::of(table);
    if (!footer || footer->hidden()) return false;
    bool acted = footer->pull();
    if (options.settle) settle();
    return acted;
}

void Driver::scrollTo(const std::string& text) {
    if (find(text)) return;
    if (!scrollUntil([&] { return find(text); })) fail("nothing on screen shows \"" + text + "\", even after scrolling");
}

void Driver::segment(const std::string& title) {
    auto seg = std::dynamic_pointer_cast<SegmentedControl>(
        reach("select a segment", Aim{[&title](const std::vector<std::shared_ptr<View>>& views) { return segmentsIn(views, title); }}));
    if (!seg) fail("no segment \"" + title + "\" on screen");
    for (size_t i = 0; i < seg->numberOfSegments(); ++i) {
        if (seg->titleForSegment(i) != title) continue;
        if (!seg->enabled()) fail("the segmented control is disabled");
        double w = seg->bounds().width() / (double)seg->numberOfSegments();
        fingerOn(seg, Rect(seg->bounds().minX() + w * (double)i, seg->bounds().minY(), w, seg->bounds().height()));
        seg->tapSegment(i);
        settle();
        return;
    }
}
