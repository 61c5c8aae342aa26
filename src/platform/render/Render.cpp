// The walk over a view tree (frames, transforms, alpha, clipping, borders) and
// the pictures of a screen or of one view. A picture is walked twice: a survey
// notes what each view paints and where (so a missing picture's stand-in knows
// what lies over it), then the drawing.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "Drawing.h"
#include "components/StatusOverlay.h"
#include "uikit/Application.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "uikit/ScrollView.h"
#include "uikit/TabBarController.h"
#include "uikit/TableView.h"
#include "uikit/TableViewCell.h"
#include "uikit/Window.h"

// Fontconfig keeps its font patterns and caches for the life of the process and
// never frees them; a leak checker in a sanitized build is told so (quietly), and
// still reports any leak of ours.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" __attribute__((used)) const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace Render::detail {

namespace {

struct Surface {
    SurfacePtr surface;
    cairo_t* cr = nullptr;
    Surface(double width, double height, double scale) {
        int w = std::max(1, (int)std::lround(width * scale)), h = std::max(1, (int)std::lround(height * scale));
        surface = own(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        if (!surface) return;
        cr = cairo_create(surface.get());
        cairo_scale(cr, scale, scale);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    ~Surface() {
        if (cr) cairo_destroy(cr);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
};

}  // namespace

}  // namespace Render::detail

namespace Render {

bool opaqueImage(const ImagePtr& image) { return detail::opaquePicture(image); }

}  // namespace Render

namespace Render::detail {

namespace {

// What a view paints, where the surface shows it.
void note(Canvas& cv, View& v, const Rect& b) {
    Painted p = paintedBy(v);
    if (!p.paints) return;
    p.rect = deviceRect(cv.cr, b);
    if (p.rect.isEmpty()) return;
    cv.paintedAt[&v] = cv.painted.size();
    cv.painted.push_back(p);
}

}  // namespace

void survey(Canvas& cv, const std::shared_ptr<View>& v, const Point* at) {
    const bool was = cv.surveying;
    cv.surveying = true;
    drawTree(cv, v, at);
    cv.surveying = was;
}

void drawTree(Canvas& cv, const std::shared_ptr<View>& v, const Point* at) {
    if (!drawn(v)) return;
    cairo_t* cr = cv.cr;
    Rect frame = v->frame();
    Point origin = at ? *at : frame.origin;
    Rect b(0, 0, frame.width(), frame.height());
    // Where the view goes: the one placement the driver's finger and the outline use too.
    const Transform place = v->placement(origin);
    // A view flattened to nothing, or placed at no number, shows nothing (and would
    // put the drawing context into an error state that blanks the rest).
    if (!std::isfinite(b.width()) || !std::isfinite(b.height()) || place.flattened()) return;
    cairo_save(cr);
    cairo_matrix_t m;
    cairo_matrix_init(&m, place.a, place.b, place.c, place.d, place.tx, place.ty);
    cairo_transform(cr, &m);
    // A survey walks as the drawing does and notes what each view paints instead.
    const bool paint = !cv.surveying;
    const bool group = paint && v->alpha() < 0.999;
    if (group) cairo_push_group(cr);

    const Layer& layer = v->layer();
    if (!paint) note(cv, *v, b);
    else if (auto bg = v->backgroundColor() ? v->backgroundColor() : defaultBackground(*v)) fillRect(cr, b, *bg, layer.cornerRadius);
    const bool clip = v->clipsToBounds() || dynamic_cast<ScrollView*>(v.get()) != nullptr;
    if (clip) {
        cairo_save(cr);
        roundedRect(cr, b, layer.cornerRadius);
        cairo_clip(cr);
    }
    const View* outer = cv.current;
    cv.current = v.get();
    if (const WidgetDrawing* widget = paint ? widgetDrawing(cv, *v) : nullptr) widget->draw(cv, *v, b);
    cairo_save(cr);
    Point offset = v->bounds().origin;
    cairo_translate(cr, -offset.x, -offset.y);
    // A table's separators go over its cells and under what it lays over them (a
    // plain table's pinned section header), as the phone draws them.
    const auto* table = paint ? dynamic_cast<const TableView*>(v.get()) : nullptr;
    std::vector<const TableViewCell*> unlined;
    for (auto& sub : std::vector<std::shared_ptr<View>>(v->subviews())) {
        const auto* cell = dynamic_cast<const TableViewCell*>(sub.get());
        if (table && !cell) drawSeparators(cr, *table, unlined);
        drawTree(cv, sub);
        if (table && cell) unlined.push_back(cell);
    }
    cv.current = outer;
    if (table) drawSeparators(cr, *table, unlined);
    cairo_restore(cr);
    if (auto* cell = dynamic_cast<TableViewCell*>(v.get()); cell && paint) drawAccessory(cr, *cell, b);
    if (clip) cairo_restore(cr);
    if (layer.borderWidth > 0 && paint) {
        roundedRect(cr, b.insetBy(layer.borderWidth / 2, layer.borderWidth / 2), std::max(0.0, layer.cornerRadius - layer.borderWidth / 2));
        cairo_set_line_width(cr, layer.borderWidth);
        setColor(cr, layer.borderColor);
        cairo_stroke(cr);
    }

    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, v->alpha());
    }
    cairo_restore(cr);
}

}  // namespace Render::detail

namespace Render {

using namespace detail;

Picture screen(const std::shared_ptr<Window>& window, double scale) {
    Rect bounds = window ? window->bounds() : Screen::bounds();
    if (bounds.isEmpty()) bounds = Screen::bounds();
    Surface s(bounds.width(), bounds.height(), scale);
    if (!s.cr) return {};
    Canvas cv;
    cv.cr = s.cr;
    Point origin{0, 0};
    if (window) {
        window->layoutPages();
        survey(cv, window, &origin);
    }
    if (StatusOverlay::isVisible()) survey(cv, StatusOverlay::view());
    if (window) drawTree(cv, window, &origin);
    drawStatusBar(s.cr, bounds.width());
    auto& app = Application::shared();
    if (!app.alerts().empty() || !app.sheets().empty()) dim(s.cr, bounds);
    for (auto& sheet : app.sheets())
        if (sheet) drawSheet(s.cr, *sheet, bounds);
    for (auto& alert : app.alerts())
        if (alert) drawAlert(s.cr, *alert, bounds);
    if (StatusOverlay::isVisible()) drawTree(cv, StatusOverlay::view());
    cairo_surface_flush(s.surface.get());
    return pictureOf(s.surface.get());
}

Picture view(const std::shared_ptr<View>& v, double scale) {
    if (!v) return {};
    Rect f = v->frame();
    Surface s(f.width(), f.height(), scale);
    if (!s.cr) return {};
    Canvas cv;
    cv.cr = s.cr;
    Point origin{0, 0};
    survey(cv, v, &origin);
    drawTree(cv, v, &origin);
    cairo_surface_flush(s.surface.get());
    return pictureOf(s.surface.get());
}

}  // namespace Render
