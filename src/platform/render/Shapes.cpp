// Shapes the renderer draws with: rounded rectangles, hairlines, chevrons, the spinner.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "Drawing.h"

namespace Render::detail {

// Takes ownership of a freshly made surface: a null or failed surface yields null (a failed one is
// destroyed first), so callers test one pointer instead of a status, and a good one gets
// cairo_surface_destroy as its deleter.
SurfacePtr own(cairo_surface_t* s) {
    if (!s) return nullptr;
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return SurfacePtr(s, cairo_surface_destroy);
}

// The alpha multiplies the colour's own: a colour at 0.5 painted with alpha 0.25 lands at 0.125.
void setColor(cairo_t* cr, const Color& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha); }

// Only adds the path; the caller fills or strokes it. The radius is held to between zero and half
// the shorter side, so a 40 by 10 box asked for radius 8 gets 5 and its ends become half-circles.
void roundedRect(cairo_t* cr, const Rect& r, double radius) {
    radius = std::max(0.0, std::min(radius, std::min(r.width(), r.height()) / 2));
    if (radius <= 0) {
        cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
        return;
    }
    double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // A new sub-path keeps the first arc from being joined by a line to whatever point the context
    // already had.
    cairo_new_sub_path(cr);
    // Corners go clockwise in cairo's downward y, from top right to top left; each arc joins the
    // previous one with a straight edge, and closing adds the last edge.
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void fillRect(cairo_t* cr, const Rect& r, const Color& c, double radius) {
    roundedRect(cr, r, radius);
    setColor(cr, c);
    cairo_fill(cr);
}

// Filled rather than stroked: a band half a unit tall whose bottom edge lies on y; an empty or
// reversed span draws nothing.
void hairline(cairo_t* cr, double x0, double x1, double y, const Color& c) {
    if (x1 <= x0) return;
    cairo_rectangle(cr, x0, y - 0.5, x1 - x0, 0.5);
    setColor(cr, c);
    cairo_fill(cr);
}

// A weighted sum of the channels that ignores alpha: white gives 0.299 + 0.587 + 0.114 = 1, pure
// green 0.587.
double luminance(const Color& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

Rect deviceRect(cairo_t* cr, const Rect& r) {
    // The box around a user rect's corners, in the surface's pixels.
    auto box = [cr](double x0, double y0, double x1, double y1) {
        // The infinities make the first corner set both bounds.
        double lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
        for (double x : {x0, x1})
            for (double y : {y0, y1}) {
                double dx = x, dy = y;
                cairo_user_to_device(cr, &dx, &dy);
                lo[0] = std::min(lo[0], dx), lo[1] = std::min(lo[1], dy);
                hi[0] = std::max(hi[0], dx), hi[1] = std::max(hi[1], dy);
            }
        return Rect(lo[0], lo[1], hi[0] - lo[0], hi[1] - lo[1]);
    };
    double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    // The clip extents come in user units, so they go through the same corner box as the rect
    // before the two are intersected.
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    return box(r.minX(), r.minY(), r.maxX(), r.maxY()).intersection(box(cx0, cy0, cx1, cy1));
}

// The arrow's width is 0.55 of its height (13 gives 7.15), tip at x when it points left and at x +
// w otherwise; line width, cap and join are left set on the context.
void chevron(cairo_t* cr, double x, double cy, double h, const Color& c, bool left, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    double w = h * 0.55;
    if (left) {
        cairo_move_to(cr, x + w, cy - h / 2);
        cairo_line_to(cr, x, cy);
        cairo_line_to(cr, x + w, cy + h / 2);
    } else {
        cairo_move_to(cr, x, cy - h / 2);
        cairo_line_to(cr, x + w, cy);
        cairo_line_to(cr, x, cy + h / 2);
    }
    setColor(cr, c);
    cairo_stroke(cr);
}

// Twelve spokes 30 degrees apart, the first straight up, from a quarter of the shorter side to one
// unit short of half of it; each is stroked alone so its alpha can rise from 0.25 at the first to
// 1 at the last. The width is a twelfth of the side but at least 1: side 24 gives 2.
void spinner(cairo_t* cr, const Rect& box, const Color& color) {
    double side = std::min(box.width(), box.height());
    double cx = box.midX(), cy = box.midY(), outer = side / 2, inner = side / 4;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, std::max(1.0, side / 12));
    for (int i = 0; i < 12; ++i) {
        double angle = i * M_PI / 6 - M_PI / 2;
        cairo_move_to(cr, cx + std::cos(angle) * inner, cy + std::sin(angle) * inner);
        cairo_line_to(cr, cx + std::cos(angle) * (outer - 1), cy + std::sin(angle) * (outer - 1));
        setColor(cr, color, 0.25 + 0.75 * (i / 11.0));
        cairo_stroke(cr);
    }
}

}  // namespace Render::detail
