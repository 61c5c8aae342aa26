// The texts a screen's picture does not let a member read. The walk of
// Render.cpp over the same tree notes, in drawing order, where each text's
// letters go and what else paints (backgrounds, pictures, rings); the picture is
// then drawn twice, with and without the views' texts, and each text's letters
// are compared with what lies under them.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "Drawing.h"
#include "components/ProgressRing.h"
#include "components/StatusOverlay.h"
#include "uikit/Button.h"
#include "uikit/Controls.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/ScrollView.h"
#include "uikit/TabBarController.h"
#include "uikit/TableViewCell.h"
#include "uikit/Window.h"

namespace Render {

namespace {

using namespace detail;

// A line of text is 1.2 em high; its letters take about the middle em of it.
constexpr double kInkInset = 0.1;
// Letters touching by less than this (in points) do not run into each other.
constexpr double kSlack = 0.5;
// Texts in smaller faces are not there to be read.
constexpr double kSmallestFace = 4;
// Letters whose colour and the colour under them differ by less than this ratio
// of lightness (the ratio the web's guidelines use: 1 for the same colour, 21
// for black on white) cannot be told from their ground.
constexpr double kLeastContrast = 1.5;
constexpr double kScale = 2;

bool overlaps(const Rect& a, const Rect& b, double slack) {
    const Rect i = a.intersection(b);
    return i.width() > slack && i.height() > slack;
}

bool contains(const Rect& outer, const Rect& inner, double slack) {
    return inner.minX() >= outer.minX() - slack && inner.maxX() <= outer.maxX() + slack && inner.minY() >= outer.minY() - slack &&
           inner.maxY() <= outer.maxY() + slack;
}

std::string pageOf(const View& v) {
    for (const View* p = &v; p; p = p->superview().get())
        if (auto c = p->owningController()) return c->className();
    return "";
}

std::string describeView(const View& v) { return v.className() + " " + v.drawnFrame().describe(); }

// Where the walk is: the view's origin on the screen, what clips it, the
// cards it lies on, the scroll view it moves with and its page.
struct Place {
    Point origin;
    Rect clip;               // on the screen
    double alpha = 1;
    const View* scroll = nullptr;
    const View* page = nullptr;
    struct Card {
        Rect rect;
        const View* view;
        bool row;
    };
    std::vector<Card> cards;
};

// Something drawn: a text's letters or a paint (a background, a picture, a ring).
struct Mark {
    int z = 0;
    const View* view = nullptr;
    const View* scroll = nullptr;
    const View* page = nullptr;
    Rect rect;     // on the screen: the letters, or what the paint covers
    Rect visible;  // the part of it the clips let show
    bool text = false;
    std::string content;
    std::vector<Place::Card> cards;  // those it lies on
    // A see-through paint (a dimming veil) darkens what is under it but hides nothing.
    bool veil = false;
    // Rings: only the band between the two radii paints.
    bool ring = false;
    Point centre;
    double inner = 0, outer = 0;
    bool covers(const Rect& r) const;      // paints over part of r
    bool coversAll(const Rect& r) const;   // paints over all of r
};

// The mark lies on `card` (drawn inside it, as its content).
bool onCard(const Mark& m, const View* card) {
    for (auto& c : m.cards)
        if (c.view == card) return true;
    return false;
}

bool Mark::covers(const Rect& r) const {
    if (!ring) return overlaps(visible, r, kSlack);
    // The rect meets the band: some of it within the outer circle, not all of it within the inner one.
    const double nx = std::clamp(centre.x, r.minX(), r.maxX()), ny = std::clamp(centre.y, r.minY(), r.maxY());
    if (std::hypot(nx - centre.x, ny - centre.y) >= outer - kSlack) return false;
    double far = 0;
    for (double x : {r.minX(), r.maxX()})
        for (double y : {r.minY(), r.maxY()}) far = std::max(far, std::hypot(x - centre.x, y - centre.y));
    return far > inner + kSlack;
}

bool Mark::coversAll(const Rect& r) const { return !ring && contains(visible, r, 0); }

struct Walk {
    Canvas cv;
    std::vector<Mark> marks;
    int z = 0;

    void paint(const View& v, const Place& at, const Rect& local, bool veil = false) {
        Mark m;
        m.z = z++;
        m.view = &v;
        m.scroll = at.scroll;
        m.page = at.page;
        m.cards = at.cards;
        m.veil = veil;
        m.rect = Rect(at.origin.x + local.x(), at.origin.y + local.y(), local.width(), local.height());
        m.visible = m.rect.intersection(at.clip);
        if (!m.visible.isEmpty()) marks.push_back(std::move(m));
    }

    void text(const View& v, const Place& at, const TextStyle& style, const Rect& box) {
        if (style.text.empty() || style.color.a < 0.05 || style.font.size < kSmallestFace || box.width() <= 0) return;
        const TextFit fit = fitText(style, box);
        if (fit.shown == 0) return;
        const double inset = style.font.size * kInkInset;
        Rect e = fit.extent;
        Mark m;
        m.z = z++;
        m.view = &v;
        m.scroll = at.scroll;
        m.page = at.page;
        m.rect = Rect(at.origin.x + e.x(), at.origin.y + e.y() + inset, e.width(), std::max(0.0, e.height() - 2 * inset));
        m.visible = m.rect.intersection(at.clip);
        m.text = true;
        m.content = style.text;
        m.cards = at.cards;
        if (!m.visible.isEmpty()) marks.push_back(std::move(m));
    }

    void visit(const std::shared_ptr<View>& v, Place at) {
        if (!drawn(v)) return;
        const Rect frame = v->frame();
        const Rect b(0, 0, frame.width(), frame.height());
        const Transform t = v->transform();
        if (!t.isIdentity()) {
            // Turned or scaled views (a spinner, a fading notice) are left to the snapshots.
            if (!t.isTranslation()) return;
            at.origin = Point{at.origin.x + t.tx, at.origin.y + t.ty};
        }
        at.alpha *= v->alpha();
        if (v->owningController()) {
            at.page = v.get();
            at.cards.clear();
        }
        const Rect onScreen(at.origin.x, at.origin.y, b.width(), b.height());
        const bool solid = at.alpha >= 0.9;

        // Its own drawing: the background, then what its kind draws.
        const auto bg = v->backgroundColor() ? v->backgroundColor() : defaultBackground(*v);
        if (bg && bg->a >= 0.9 && solid) paint(*v, at, b);
        else if (bg && bg->a * at.alpha >= 0.1) paint(*v, at, b, true);
        if (dynamic_cast<TabBar*>(v.get()) && !bg && solid) paint(*v, at, b);
        if (auto* label = dynamic_cast<Label*>(v.get())) text(*v, at, labelStyle(*label, b), b);
        if (auto* button = dynamic_cast<Button*>(v.get())) {
            if (button->currentBackgroundImage() && solid) paint(*v, at, b);
            const ButtonLayout layout = layoutButton(cv, *button, b);
            if (layout.image && solid) paint(*v, at, layout.imageBox);
            if (!layout.title.text.empty() && layout.titleBox.width() > 0) text(*v, at, layout.title, layout.titleBox);
        }
        if (auto* image = dynamic_cast<ImageView*>(v.get()); image && image->image() && solid) paint(*v, at, b);
        if (auto* seg = dynamic_cast<SegmentedControl*>(v.get())) {
            if (solid) paint(*v, at, b);
            for (auto& title : segmentTitles(*seg, b)) text(*v, at, title.style, title.box);
        }
        if (auto* ring = dynamic_cast<ProgressRing*>(v.get()); ring && ring->isLoaded() && solid && ring->radius() > 0) {
            paint(*v, at, b);
            if (!marks.empty() && marks.back().view == v.get()) {
                Mark& m = marks.back();
                const bool stroke = ring->style() == ProgressRing::Style::Closed;
                m.ring = true;
                m.centre = Point{onScreen.midX(), onScreen.midY()};
                m.outer = ring->radius() + (stroke ? ring->arcWidth / 2 : 0);
                m.inner = stroke ? std::max(0.0, ring->radius() - ring->arcWidth / 2) : 0;
            }
        }
        auto* bar = dynamic_cast<NavigationBar*>(v.get());
        if (bar) {
            if ((bar->backgroundImage && opaquePicture(bar->backgroundImage)) || (!bar->backgroundImage && !bar->backgroundColor())) {
                // Its look runs up under the status bar, as the picture draws it.
                const double above = frame.y() > 0 && frame.y() <= 20 ? frame.y() : 0;
                paint(*v, at, Rect(0, -above, b.width(), b.height() + above));
            }
            for (auto& title : navigationBarTexts(*bar, b)) text(*v, at, title.style, title.box);
        }

        // What it holds.
        Place inside = at;
        const bool scroll = dynamic_cast<ScrollView*>(v.get()) != nullptr;
        if (scroll || v->clipsToBounds()) inside.clip = at.clip.intersection(onScreen);
        if (scroll) {
            // The content moves: neither the cards above it nor its own bounds hold it.
            inside.scroll = v.get();
            inside.cards.clear();
        } else if (dynamic_cast<TableViewCell*>(v.get())) {
            inside.cards.push_back({onScreen, v.get(), true});
        } else if ((bg && bg->a >= 0.5) || (dynamic_cast<ImageView*>(v.get()) && static_cast<ImageView*>(v.get())->image()) ||
                   v->layer().borderWidth > 0) {
            inside.cards.push_back({onScreen, v.get(), false});
        }
        const Point inner{at.origin.x - v->bounds().x(), at.origin.y - v->bounds().y()};
        for (auto& sub : std::vector<std::shared_ptr<View>>(v->subviews())) {
            Place p = inside;
            p.origin = Point{inner.x + sub->frame().x(), inner.y + sub->frame().y()};
            visit(sub, p);
        }
        if (bar)
            for (auto& item : barItemViews(*bar)) {
                Place p = inside;
                p.origin = Point{at.origin.x + item.frame.x(), at.origin.y + item.frame.y()};
                visit(item.view, p);
            }
    }
};

double lightness(uint32_t rgba) {
    auto channel = [](uint32_t c) {
        const double s = (double)c / 255;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgba >> 24) + 0.7152 * channel((rgba >> 16) & 0xFF) + 0.0722 * channel((rgba >> 8) & 0xFF);
}

// The strongest contrast between a text's letters and what lies under them: the
// pixels of its rect that the letters change.
double contrast(const Picture& with, const Picture& without, const Rect& r) {
    double best = 1;
    const int x0 = (int)std::floor(r.minX() * kScale), x1 = (int)std::ceil(r.maxX() * kScale);
    const int y0 = (int)std::floor(r.minY() * kScale), y1 = (int)std::ceil(r.maxY() * kScale);
    for (int y = std::max(0, y0); y < std::min(with.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(with.width, x1); ++x) {
            const uint32_t a = with.pixel(x, y), b = without.pixel(x, y);
            if (a == b) continue;
            const double la = lightness(a), lb = lightness(b);
            best = std::max(best, (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05));
        }
    return best;
}

std::string ratio(double n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", n);
    return buf;
}

// The window's tree and the overlay, without the status bar, alerts and sheets,
// with or without the views' texts.
Picture drawn(const std::shared_ptr<Window>& window, bool texts) {
    const Rect bounds = window->bounds();
    const int w = std::max(1, (int)std::lround(bounds.width() * kScale)), h = std::max(1, (int)std::lround(bounds.height() * kScale));
    SurfacePtr surface = own(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (!surface) return {};
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, kScale, kScale);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    Canvas cv;
    cv.cr = cr;
    cv.texts = texts;
    Point origin{0, 0};
    survey(cv, window, &origin);
    if (StatusOverlay::isVisible()) survey(cv, StatusOverlay::view());
    drawTree(cv, window, &origin);
    if (StatusOverlay::isVisible()) drawTree(cv, StatusOverlay::view());
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return pictureOf(surface.get());
}

}  // namespace

std::vector<CutText> unreadableTexts(const std::shared_ptr<Window>& window) {
    std::vector<CutText> found;
    if (!window) return found;
    window->layoutPages();
    Walk walk;
    Place start;
    start.clip = Rect(0, 0, window->bounds().width(), window->bounds().height());
    walk.visit(window, start);
    if (StatusOverlay::isVisible())
        if (auto overlay = StatusOverlay::view()) {
            Place p = start;
            p.origin = overlay->frame().origin;
            walk.visit(overlay, p);
        }
    auto& marks = walk.marks;
    auto report = [&](const Mark& m, std::string why) {
        found.push_back(CutText{m.content, pageOf(*m.view), describeView(*m.view), std::move(why)});
    };
    const Picture with = drawn(window, true), without = drawn(window, false);

    for (size_t i = 0; i < marks.size(); ++i) {
        const Mark& t = marks[i];
        if (!t.text) continue;
        // What is drawn later over it: all of it hides it (a cover, a notice);
        // part of it, drawn on the same card, is the layout's doing (a list or
        // a menu opened over the page covers what it covers on purpose).
        const View* card = t.cards.empty() ? nullptr : t.cards.back().view;
        bool hidden = false, partly = false;
        for (size_t j = i + 1; j < marks.size() && !hidden; ++j) {
            const Mark& o = marks[j];
            if (o.text || !o.covers(t.visible)) continue;
            if (o.veil) partly = true;
            else if (o.coversAll(t.visible)) hidden = true;
            else if (!partly && card && o.page == t.page && o.scroll == t.scroll && onCard(o, card)) {
                partly = true;
                report(t, "under " + describeView(*o.view));
            } else {
                partly = true;
            }
        }
        if (hidden) continue;
        // Letters over letters (unless something drawn between them hides the
        // first there), and letters on a ring's band drawn before them.
        for (size_t j = i + 1; j < marks.size(); ++j) {
            const Mark& o = marks[j];
            if (!o.text || o.page != t.page || o.scroll != t.scroll || !overlaps(o.visible, t.visible, kSlack)) continue;
            const Rect both = o.visible.intersection(t.visible);
            bool between = false;
            for (size_t k = i + 1; k < j && !between; ++k) between = !marks[k].text && !marks[k].veil && marks[k].coversAll(both);
            if (!between) report(o, "drawn over \"" + t.content + "\" (" + describeView(*t.view) + ")");
        }
        for (size_t j = 0; j < i; ++j) {
            const Mark& o = marks[j];
            if (o.ring && o.page == t.page && o.scroll == t.scroll && o.covers(t.visible)) report(t, "on the ring " + describeView(*o.view));
        }
        // Its row and the cards under it hold it.
        for (auto it = t.cards.rbegin(); it != t.cards.rend(); ++it)
            if (!contains(it->rect, t.rect, kSlack)) {
                report(t, std::string(it->row ? "runs out of its row " : "runs out of its card ") + describeView(*it->view));
                break;
            }
        // A sliver at a clip's edge may hold no letter at all.
        if (partly || t.visible.height() < t.rect.height() / 2 || t.visible.width() < t.rect.width() / 2) continue;
        const double c = contrast(with, without, t.visible);
        if (c < kLeastContrast) report(t, "in the colour of what lies under it (contrast " + ratio(c) + ")");
    }
    return found;
}

}  // namespace Render
