#include "Driver.h"

#include <algorithm>

#include "Outline.h"
#include "components/Carousel.h"
#include "components/PhotoBrowser.h"
#include "components/RefreshControl.h"
#include "foundation/Text.h"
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

// Where a finger on the centre of `view` lands: the topmost view under that point
// that takes touches among the view, its siblings above it and their descendants
// (a button over a label, a button over a picture); the view when none is.
std::shared_ptr<View> landingAtCentre(const std::shared_ptr<View>& view) {
    auto parent = view->superview();
    Rect f = view->frame();
    if (!parent || f.width() <= 0 || f.height() <= 0) return view;
    Point p{f.midX(), f.midY()};
    std::shared_ptr<View> at = parent;
    for (bool deeper = true; deeper;) {
        deeper = false;
        auto& subs = at->subviews();
        for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
            auto& s = *it;
            if (!shown(s) || !s->userInteractionEnabled()) continue;
            Rect f = s->frame();
            if (p.x < f.minX() || p.x >= f.maxX() || p.y < f.minY() || p.y >= f.maxY()) continue;
            p = Point{p.x - f.minX() + s->bounds().minX(), p.y - f.minY() + s->bounds().minY()};
            at = s;
            deeper = true;
            break;
        }
    }
    return at == parent ? view : at;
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
}  // namespace

Driver::Driver(std::function<std::shared_ptr<Window>()> window, std::function<void()> settle)
    : window_(std::move(window)), settle_(std::move(settle)) {}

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

std::vector<std::shared_ptr<View>> Driver::visibleViews() const {
    std::vector<std::shared_ptr<View>> out;
    for (auto& l : layers()) collect(l, out);
    return out;
}

std::vector<std::shared_ptr<View>> Driver::findAll(const std::string& text) const {
    std::vector<std::shared_ptr<View>> out;
    for (auto& v : visibleViews()) {
        if (dynamic_cast<TabBar*>(v.get()) || dynamic_cast<SegmentedControl*>(v.get()) || dynamic_cast<NavigationBar*>(v.get())) continue;
        if (dynamic_cast<Label*>(v.get()) && v->superview() && dynamic_cast<Button*>(v->superview().get())) continue;
        if (v->visibleText() == text) out.push_back(v);
    }
    // Tabs and segments show their titles too.
    return out;
}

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

void Driver::requireNoModal(const std::string& what) const {
    // A new action: the note of the last tap goes.
    if (auto w = window_()) w->forgetLastTap();
    auto& app = Application::shared();
    if (auto a = app.topAlert()) fail("cannot " + what + ": an alert \"" + a->title() + "\" covers the screen");
    if (auto s = app.topSheet()) fail("cannot " + what + ": an action sheet covers the screen");
}

std::vector<std::shared_ptr<View>> Driver::findTargets(const std::string& what) const {
    auto out = findAll(what);
    if (!out.empty()) return out;
    auto views = visibleViews();
    for (auto& v : views)
        if (showsPicture(*v, what)) out.push_back(v);
    if (!out.empty()) return out;
    for (auto& v : views)
        if (v->className() == what) out.push_back(v);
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
    requireNoModal("tap \"" + text + "\"");
    auto nth = [&]() -> std::shared_ptr<View> {
        auto all = findTargets(text);
        return all.size() > index ? all[index] : nullptr;
    };
    if (auto v = nth()) {
        tapView(v);
        return;
    }
    // A tab title or a segment title.
    for (auto& v : visibleViews()) {
        if (auto bar = std::dynamic_pointer_cast<TabBar>(v)) {
            for (size_t i = 0; i < bar->items.size(); ++i)
                if (bar->items[i] && bar->items[i]->title == text) { tab((long)i); return; }
        }
        if (auto seg = std::dynamic_pointer_cast<SegmentedControl>(v)) {
            for (size_t i = 0; i < seg->numberOfSegments(); ++i)
                if (seg->titleForSegment(i) == text) { segment(text); return; }
        }
    }
    // Out of sight in a list: scrolled to, as a person would.
    if (auto v = scrollUntil(nth)) {
        tapView(v);
        return;
    }
    std::string which = index ? " (number " + std::to_string(index + 1) + ")" : "";
    fail("nothing on screen shows \"" + text + "\"" + which + ", even after scrolling the lists");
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

void Driver::bringIntoView(const std::shared_ptr<View>& view) const {
    // A picture of a carousel: swiped to.
    for (auto p = view->superview(); p; p = p->superview()) {
        auto carousel = std::dynamic_pointer_cast<Carousel>(p);
        if (!carousel) continue;
        auto& pictures = carousel->imageViews();
        for (size_t i = 0; i < pictures.size(); ++i)
            if (pictures[i] == view && carousel->currentIndex() != (long)i) carousel->scrollToIndex((long)i);
        break;
    }
    for (auto p = view->superview(); p; p = p->superview()) {
        auto sv = std::dynamic_pointer_cast<ScrollView>(p);
        if (!sv || sv->bounds().height() <= 0) continue;
        Rect r = frameIn(view, sv.get());
        double top = sv->contentOffset().y, h = sv->bounds().height();
        if (r.midY() >= top && r.midY() < top + h) continue;
        double maxY = std::max(0.0, sv->contentSize().height - h);
        sv->setContentOffset(Point{sv->contentOffset().x, std::clamp(r.midY() - h / 2, 0.0, maxY)});
    }
}

void Driver::tapView(const std::shared_ptr<View>& view, bool atCentre) {
    requireNoModal("tap");
    if (!view) fail("no view to tap");
    if (!view->isVisibleInTree()) fail("cannot tap hidden " + describeView(view));
    bringIntoView(view);
    // Hit-testing: a touch goes down the tree until a view that takes no touches;
    // the last view that takes them is where the touch lands.
    std::vector<std::shared_ptr<View>> chain;
    for (auto cur = view; cur; cur = cur->superview()) chain.insert(chain.begin(), cur);
    std::shared_ptr<View> hit;
    for (auto& v : chain) {
        if (!v->userInteractionEnabled()) break;
        hit = v;
    }
    if (!hit) fail("cannot tap " + describeView(view) + ": it takes no touches");
    if (hit != view && dynamic_cast<Control*>(view.get()))
        fail("cannot tap " + describeView(view) + ": a view above it takes no touches");
    if (hit == view && atCentre) hit = landingAtCentre(view);
    for (auto cur = hit; cur; cur = cur->superview()) {
        if (auto control = std::dynamic_pointer_cast<Control>(cur)) {
            if (!control->enabled()) fail("cannot tap disabled " + describeView(cur));
            break;
        }
    }
    auto delivered = Window::deliverTap(hit);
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
    requireNoModal("tap a row");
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

std::shared_ptr<TextField> Driver::findField(const std::string& field) const {
    auto views = visibleViews();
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

std::shared_ptr<TextField> Driver::editableField(const std::string& field, const std::string& what) {
    requireNoModal(what + " \"" + field + "\"");
    auto tf = findField(field);
    if (!tf) tf = std::dynamic_pointer_cast<TextField>(scrollUntil([&] { return std::shared_ptr<View>(findField(field)); }));
    if (!tf) fail("no text field \"" + field + "\" on screen, even after scrolling the lists");
    for (auto p = tf->superview(); p; p = p->superview())
        if (!p->userInteractionEnabled()) fail("cannot " + what + " \"" + field + "\": " + p->className() + " above it takes no touches");
    if (!tf->enabled() || !tf->userInteractionEnabled()) fail("cannot " + what + " disabled field \"" + field + "\"");
    bringIntoView(tf);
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
    requireNoModal("select a tab");
    for (auto& v : visibleViews()) {
        auto bar = std::dynamic_pointer_cast<TabBar>(v);
        if (!bar) continue;
        auto tabs = std::dynamic_pointer_cast<TabBarController>(bar->superview() ? bar->superview()->owningController() : nullptr);
        if (!tabs) continue;
        if (index < 0 || index >= (long)tabs->viewControllers().size()) fail("no tab " + std::to_string(index));
        tabs->tapTab(index);
        settle();
        return;
    }
    std::string cover = tabBarCover();
    fail(cover.empty() ? "no tab bar on screen" : "cannot select a tab: " + cover + " covers the tab bar");
}

// What lies over the tab bar (a presented page, the home page's notice): empty
// when a tab bar shows or there is none.
std::string Driver::tabBarCover() const {
    auto on = visibleViews();
    if (std::any_of(on.begin(), on.end(), [](auto& v) { return dynamic_cast<TabBar*>(v.get()); })) return "";
    std::vector<std::shared_ptr<View>> all;
    if (auto w = window_())
        for (auto& s : w->subviews()) collect(s, all);
    auto top = layers();
    if (top.empty() || std::none_of(all.begin(), all.end(), [](auto& v) { return dynamic_cast<TabBar*>(v.get()); }))
        return "";
    auto page = top.front()->owningController();
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(page); nav && !nav->viewControllers().empty())
        page = nav->viewControllers().back();
    if (!page) return top.front()->className();
    return page->className() + (page->title().empty() ? "" : " \"" + page->title() + "\"");
}

void Driver::tab(const std::string& title) {
    for (auto& v : visibleViews())
        if (auto bar = std::dynamic_pointer_cast<TabBar>(v))
            for (size_t i = 0; i < bar->items.size(); ++i)
                if (bar->items[i] && bar->items[i]->title == title) { tab((long)i); return; }
    std::string cover = tabBarCover();
    fail(cover.empty() ? "no tab \"" + title + "\" on screen" : "cannot select a tab: " + cover + " covers the tab bar");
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

void Driver::back() {
    requireNoModal("go back");
    auto top = topController();
    if (!top) fail("no page on screen");
    auto& item = top->navigationItem();
    if (item.leftBarButtonItem) {
        if (auto v = item.leftBarButtonItem->customView) {
            if (!v->isVisibleInTree()) fail("the back button is hidden");
            // A left item of no size (the roots of the purse and the more tab) is no button to a finger.
            if (v->frame().isEmpty()) fail("the page on screen has no back button");
        }
        if (!item.leftBarButtonItem->tap()) fail("the back button does nothing");
        settle();
        return;
    }
    auto nav = top->navigationController();
    if (nav && nav->viewControllers().size() > 1 && !item.hidesBackButton) {
        nav->popViewControllerAnimated(true);
        settle();
        return;
    }
    fail("the page on screen has no back button");
}

bool Driver::swipeBack() {
    requireNoModal("swipe back");
    auto nav = topNavigation();
    if (!nav) return false;
    bool popped = nav->swipeBack();
    settle();
    return popped;
}

void Driver::swipe(SwipeDirection direction) {
    requireNoModal("swipe");
    if (direction != SwipeDirection::Left && direction != SwipeDirection::Right) fail("a swipe goes left or right");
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
    requireNoModal("pull the list");
    auto table = topTable();
    if (!table) fail("no list on screen");
    auto header = RefreshHeader::of(table);
    if (!header) fail("the list on screen cannot be pulled down");
    bool acted = header->pull();
    if (options.settle) settle();
    return acted;
}

bool Driver::pullUp(PullOptions options) {
    requireNoModal("pull the list up");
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
    requireNoModal("select a segment");
    for (auto& v : visibleViews()) {
        auto seg = std::dynamic_pointer_cast<SegmentedControl>(v);
        if (!seg) continue;
        for (size_t i = 0; i < seg->numberOfSegments(); ++i) {
            if (seg->titleForSegment(i) != title) continue;
            if (!seg->enabled()) fail("the segmented control is disabled");
            seg->tapSegment(i);
            settle();
            return;
        }
    }
    fail("no segment \"" + title + "\" on screen");
}
