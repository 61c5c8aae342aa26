// The texts a screen does not show whole: the walk of Render.cpp over the same
// tree, with each label's, button's and field's text placed as the drawing
// places it, the views that clip on the way down and the pictures texts lie on.
#include <cmath>

#include "Drawing.h"
#include "components/StatusOverlay.h"
#include "uikit/Button.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/ScrollView.h"
#include "uikit/TabBarController.h"
#include "uikit/TableViewCell.h"
#include "uikit/TextField.h"
#include "uikit/Window.h"

namespace Render {

namespace {

using namespace detail;

// Within a point's hundredth: the kit's measures are rounded up to whole points.
constexpr double kSlack = 0.01;
// Texts in smaller faces are not there to be read.
constexpr double kSmallestFace = 4;
// Texts drawn smaller than this are there but cannot be read: a label that
// shrinks its text to fit may take it below.
constexpr double kLeastReadableFace = 7;
// Letters on a picture (a badge, a tag) keep this far from its sides, which on
// the phone are its shape's rounded or pointed ends.
constexpr double kPictureMargin = 2;

// One view that clips what lies under it, in screen points. Under a scroll view
// the clips above it hold only across the axes it cannot scroll: what lies past
// them is brought into sight by scrolling.
struct Clip {
    Rect rect;
    const View* view;
    bool acrossX = true, acrossY = true;
};

// A picture that texts inside it lie on, in screen points.
struct Ground {
    Rect rect;
    const View* view = nullptr;
};

struct Walk {
    Canvas cv;
    std::vector<CutText> found;

    static std::string page(const View& v) {
        for (const View* p = &v; p; p = p->superview().get())
            if (auto c = p->owningController()) return c->className();
        return "";
    }

    static std::string describe(const View& v) { return v.className() + " " + v.drawnFrame().describe(); }

    void report(const View& v, const std::string& text, std::string why) {
        found.push_back(CutText{text, page(v), describe(v), std::move(why)});
    }

    static std::string points(double n) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", n);
        std::string s = buf;
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
    }

    // A text drawn in `box` (in the points of `v`, whose origin is at `at` on the screen).
    void check(const View& v, const TextStyle& style, const Rect& box, const Point& at, const std::vector<Clip>& clips, bool placed,
               const Ground& ground) {
        // A text no one is meant to read: clear, or in a face too small to see (a state kept in a title).
        if (style.text.empty() || style.color.a < 0.05 || style.font.size < kSmallestFace) return;
        if (style.font.size < kLeastReadableFace) {
            report(v, style.text, "drawn at " + points(style.font.size) + " pt, under " + points(kLeastReadableFace) + " pt");
            return;
        }
        if (box.width() <= 0) {
            report(v, style.text, "no room for it");
            return;
        }
        const TextFit fit = fitText(style, box);
        const double needed = styledWidth(style.text, style, 0);
        if (fit.truncated) {
            report(v, style.text,
                   style.lines == 1 || fit.lines.size() == 1
                       ? "shortened: it needs " + points(needed) + " pt, the box has " + points(box.width())
                       : "shortened: " + std::to_string(fit.lines.size()) + " lines, " + std::to_string(fit.shown) + " shown");
            return;
        }
        if (fit.squeezed) {
            report(v, style.text, "drawn narrower: it needs " + points(needed) + " pt, the box has " + points(box.width()));
            return;
        }
        if (!placed) return;
        const Rect shown(at.x + fit.extent.x(), at.y + fit.extent.y(), fit.extent.width(), fit.extent.height());
        if (ground.view && (shown.minX() < ground.rect.minX() + kPictureMargin - kSlack ||
                            shown.maxX() > ground.rect.maxX() - kPictureMargin + kSlack)) {
            report(v, style.text, "runs to the side of the picture it lies on, " + describe(*ground.view));
            return;
        }
        for (auto it = clips.rbegin(); it != clips.rend(); ++it) {
            const Rect& c = it->rect;
            const bool outX = it->acrossX && (shown.minX() < c.minX() - kSlack || shown.maxX() > c.maxX() + kSlack);
            const bool outY = it->acrossY && (shown.minY() < c.minY() - kSlack || shown.maxY() > c.maxY() + kSlack);
            if (!outX && !outY) continue;
            // Wholly out of a scroll view's reach is out of sight, as a pull-to-refresh header is.
            const bool apart = shown.maxX() <= c.minX() || shown.minX() >= c.maxX() || shown.maxY() <= c.minY() || shown.minY() >= c.maxY();
            if (apart && dynamic_cast<const ScrollView*>(it->view)) return;
            report(v, style.text, "clipped by " + describe(*it->view) + (apart ? " (wholly outside it)" : ""));
            return;
        }
    }

    void visit(const std::shared_ptr<View>& v, Point origin, std::vector<Clip> clips, bool placed, Ground ground = {}) {
        if (!drawn(v)) return;
        const Rect frame = v->frame();
        const Rect b(0, 0, frame.width(), frame.height());
        const Transform t = v->transform();
        if (!t.isIdentity()) {
            // Moved only: placed still; turned or scaled: the texts are checked, not their places.
            if (t.isTranslation()) origin = Point{origin.x + t.tx, origin.y + t.ty};
            else placed = false;
        }
        if (auto* label = dynamic_cast<Label*>(v.get())) check(*v, labelStyle(*label, b), b, origin, clips, placed, ground);
        if (auto* button = dynamic_cast<Button*>(v.get())) {
            const ButtonLayout layout = layoutButton(cv, *button, b);
            if (!layout.title.text.empty()) check(*v, layout.title, layout.titleBox, origin, clips, placed, ground);
        }
        if (auto* field = dynamic_cast<TextField*>(v.get())) {
            // A field clips its text to its text's box.
            const PlacedText text = fieldText(*field, b);
            check(*v, text.style, text.box, origin, clips, placed, ground);
        }
        // The texts inside a picture lie on it.
        if (auto* image = dynamic_cast<ImageView*>(v.get()); image && image->image())
            ground = Ground{Rect(origin.x, origin.y, b.width(), b.height()), v.get()};

        if (auto* scroll = dynamic_cast<ScrollView*>(v.get())) {
            ground = {};  // its content moves over what lies under it
            // What its content may hold: its content size (at least its bounds) and its insets.
            const EdgeInsets& in = scroll->contentInset;
            const Size content = scroll->contentSize();
            const bool scrollsX = content.width + in.left + in.right > b.width() + kSlack;
            for (auto& c : clips) {
                c.acrossY = false;
                if (scrollsX) c.acrossX = false;
            }
            const Point o{origin.x - v->bounds().x(), origin.y - v->bounds().y()};
            const double w = std::max(content.width, b.width()), h = std::max(content.height, b.height());
            Rect reach(o.x - in.left, o.y - in.top, w + in.left + in.right, h + in.top + in.bottom);
            if (!scrollsX) reach = Rect(origin.x, reach.y(), b.width(), reach.height());
            clips.push_back(Clip{reach, v.get()});
        } else if (v->clipsToBounds() || dynamic_cast<TableViewCell*>(v.get())) {
            // A table's row counts as clipping: the next row is drawn over what runs past it.
            clips.push_back(Clip{Rect(origin.x, origin.y, b.width(), b.height()), v.get()});
        }

        const Point inner{origin.x - v->bounds().x(), origin.y - v->bounds().y()};
        for (auto& sub : std::vector<std::shared_ptr<View>>(v->subviews())) {
            Point at{inner.x + sub->frame().x(), inner.y + sub->frame().y()};
            visit(sub, at, clips, placed, ground);
        }
    }
};

}  // namespace

std::vector<CutText> cutTexts(const std::shared_ptr<Window>& window) {
    Walk walk;
    if (window) {
        window->layoutPages();
        const Rect screen(0, 0, window->bounds().width(), window->bounds().height());
        walk.visit(window, Point{0, 0}, {Clip{screen, window.get()}}, true);
        if (StatusOverlay::isVisible())
            if (auto overlay = StatusOverlay::view()) walk.visit(overlay, overlay->frame().origin, {Clip{screen, window.get()}}, true);
    }
    return walk.found;
}

std::string describe(const CutText& cut) {
    return (cut.page.empty() ? "" : cut.page + ": ") + cut.view + " \"" + cut.text + "\": " + cut.why;
}

}  // namespace Render
