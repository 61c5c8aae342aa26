// The navigation bar (its look, its items or the back arrow, the title) and the
// tab bar (pictures, titles, badges).
#include <cairo.h>

#include <algorithm>

#include "Drawing.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"

namespace Render::detail {

namespace {

// The navigation bar's items: the page's own views where it gave some, else the
// item's titles, else the back arrow of a pushed page.
double barMargin(double width) { return width > 400 ? 20 : 16; }

// Where one side's items go in the bar: a frame for each shown item, and where
// the side ends towards the title.
struct BarSide {
    // Each shown item with its frame in the bar's points, in order from the margin inward.
    std::vector<std::pair<BarButtonItemPtr, Rect>> items;
    // Distance from this side's own edge to where its items stop, so the left and right values
    // compare directly.
    double end = 0;
    bool backArrow = false;
};

// Lays out one side inward from its margin, with 8 points between items; a single item outranks
// the item list. For example, at width 375 the margin is 16, so a 40-point right item gets the
// frame 319 to 359, x moves to 311, and the side's end is 375 - 311 = 64.
BarSide layOutBarSide(const NavigationBar& bar, const Rect& b, bool left) {
    BarSide side;
    NavigationItem* item = bar.item;
    std::vector<BarButtonItemPtr> items;
    BarButtonItemPtr single = left ? item->leftBarButtonItem : item->rightBarButtonItem;
    if (single) items.push_back(single);
    else items = left ? item->leftBarButtonItems : item->rightBarButtonItems;
    double margin = barMargin(b.width());
    double x = left ? margin : b.width() - margin;
    for (auto& bi : items) {
        // Null entries in the list are skipped and take no room.
        if (!bi) continue;
        Rect f;
        if (bi->customView) {
            // A hidden custom view takes no room, so the items after it close up.
            if (bi->customView->hidden()) continue;
            Rect own = bi->customView->frame();
            // A custom view keeps its own size and is centred in the bar's height.
            f = Rect(left ? x : x - own.width(), (b.height() - own.height()) / 2, own.width(), own.height());
        } else {
            double w = TextMetrics::width(bi->title, Font::system(17));
            // A title item spans the bar's full height and is as wide as its text in the 17-point
            // system face.
            f = Rect(left ? x : x - w, 0, w, b.height());
        }
        side.items.emplace_back(bi, f);
        x = left ? x + f.width() + 8 : x - f.width() - 8;
    }
    // The back arrow appears only when the left side has no items, the item does not hide it, and
    // more than one page is on the stack. Its end is then a fixed 24 points.
    if (left && items.empty() && !item->hidesBackButton) {
        // Null, and so no arrow, when the bar has no superview or its controller is not a
        // NavigationController.
        auto nav = std::dynamic_pointer_cast<NavigationController>(bar.superview() ? bar.superview()->owningController() : nullptr);
        if (nav && nav->viewControllers().size() > 1) {
            side.backArrow = true;
            x = 8 + 16;
        }
    }
    side.end = left ? x : b.width() - x;
    return side;
}

// Centres the title view at its own size; the origin of its frame is ignored.
Rect titleViewFrame(const View& titleView, const Rect& b) {
    Rect f = titleView.frame();
    return Rect((b.width() - f.width()) / 2, (b.height() - f.height()) / 2, f.width(), f.height());
}

}  // namespace

// Uses the same layout as the drawing, so these text boxes match where the items are drawn.
std::vector<PlacedText> navigationBarTexts(NavigationBar& bar, const Rect& b) {
    std::vector<PlacedText> out;
    NavigationItem* item = bar.item;
    if (!item) return out;
    double ends[2] = {0, 0};
    for (bool left : {true, false}) {
        BarSide side = layOutBarSide(bar, b, left);
        ends[left ? 0 : 1] = side.end;
        for (auto& [bi, f] : side.items) {
            // Custom views are drawn as views, not as text.
            if (bi->customView) continue;
            PlacedText t;
            t.style.text = bi->title;
            t.style.font = Font::system(17);
            t.style.color = bi->enabled ? bar.tintColor() : Color::rgb(190, 190, 190);
            t.box = f;
            out.push_back(std::move(t));
        }
    }
    if ((!item->titleView || item->titleView->hidden()) && !item->title.empty()) {
        // The title stays centred, so it gets the width less twice the wider side, less 8. For
        // example, at width 375 with ends 24 and 64, the room is 375 - 128 - 8 = 239.
        double room = std::max(0.0, b.width() - 2 * std::max(ends[0], ends[1]) - 8);
        PlacedText t;
        t.style.text = item->title;
        t.style.font = bar.titleFont;
        t.style.color = bar.titleColor;
        t.style.alignment = TextAlignment::Center;
        // A short title keeps its own width so that its box stays centred; a long one is held to
        // the room.
        double w = std::min(room, TextMetrics::width(t.style.text, t.style.font));
        t.box = Rect((b.width() - w) / 2, 0, w, b.height());
        out.push_back(std::move(t));
    }
    return out;
}

void drawNavigationBar(Canvas& cv, NavigationBar& bar, const Rect& b) {
    cairo_t* cr = cv.cr;
    // The bar's look runs up under the status bar, as on the phone.
    double above = bar.frame().y() > 0 && bar.frame().y() <= 20 ? bar.frame().y() : 0;
    Rect back(0, -above, b.width(), b.height() + above);
    // A background image comes first, then the bar tint. The default grey fill is used only when
    // the bar has no background colour of its own.
    if (bar.backgroundImage) {
        drawImage(cv, bar.backgroundImage, back, ContentMode::ScaleToFill, luminance(bar.titleColor) > 0.7, false);
    } else if (bar.barTintColor) {
        fillRect(cr, back, *bar.barTintColor);
    } else if (!bar.backgroundColor()) {
        fillRect(cr, back, bar.barStyle == 1 ? Color::rgb(24, 24, 24) : Color::rgb(248, 248, 248));
    }
    // A shadow image suppresses the hairline along the bar's bottom edge.
    if (!bar.shadowImage) hairline(cr, 0, b.width(), b.height(), kHairline);
    NavigationItem* item = bar.item;
    if (!item) return;
    for (bool left : {true, false}) {
        BarSide side = layOutBarSide(bar, b, left);
        for (auto& [bi, f] : side.items) {
            if (!bi->customView) continue;
            Point at = f.origin;
            drawTree(cv, bi->customView, &at);
        }
        if (side.backArrow) chevron(cr, 8, b.height() / 2, 21, bar.tintColor(), true, 3);
    }
    if (item->titleView && !item->titleView->hidden()) {
        Point at = titleViewFrame(*item->titleView, b).origin;
        drawTree(cv, item->titleView, &at);
    }
    // Texts are drawn only when the canvas asks for them.
    if (cv.texts)
        for (auto& t : navigationBarTexts(bar, b)) drawText(cr, t.style, t.box);
}

void drawTabBar(Canvas& cv, TabBar& bar, const Rect& b) {
    cairo_t* cr = cv.cr;
    if (!bar.backgroundColor()) fillRect(cr, b, Color::rgb(248, 248, 248));
    hairline(cr, 0, b.width(), 0.5, kHairline);
    size_t n = bar.items.size();
    if (n == 0) return;
    // Cells are equal: five items on a 375-point bar get 75 points each.
    double w = b.width() / n;
    Color tint = bar.tintColor();
    for (size_t i = 0; i < n; ++i) {
        TabBarItem* item = bar.items[i];
        if (!item) continue;
        // A negative selectedIndex selects no cell.
        bool selected = (long)i == bar.selectedIndex;
        Rect cell(i * w, 0, w, b.height());
        ImagePtr image = selected && item->selectedImage ? item->selectedImage : item->image;
        if (image) {
            Size s = naturalSize(cv, image);
            // Pictures are capped at 30 by 30 and centred in a 30-point band from y 4. A picture
            // without a natural size is fitted into 30 by 30.
            Size side = s.width > 0 && s.height > 0 ? Size{std::min(s.width, 30.0), std::min(s.height, 30.0)} : Size{30, 30};
            drawImage(cv, image, Rect(cell.midX() - side.width / 2, 4 + (30 - side.height) / 2, side.width, side.height),
                      ContentMode::ScaleAspectFit);
        }
        TextStyle style;
        style.text = item->title;
        style.font = Font::system(10);
        style.color = selected ? tint : Color::rgb(146, 146, 146);
        style.alignment = TextAlignment::Center;
        // Under a picture the title sits in a 12-point line at y 35; without one it fills the
        // cell's height.
        drawText(cr, style, Rect(cell.x() + 2, image ? 35 : 0, cell.width() - 4, image ? 12 : b.height()));
        if (!item->badgeValue.empty()) {
            TextStyle badge;
            badge.text = item->badgeValue;
            badge.font = Font::system(13);
            badge.color = Color::white();
            badge.alignment = TextAlignment::Center;
            // The badge is at least 18 points wide, otherwise its text plus 10. It starts 6 points
            // right of the cell's centre and has round ends of radius 9.
            double bw = std::max(18.0, TextMetrics::width(badge.text, badge.font) + 10);
            Rect r(cell.midX() + 6, 2, bw, 18);
            fillRect(cr, r, Color::rgb(255, 59, 48), 9);
            drawText(cr, badge, r);
        }
    }
}

// A tab bar counts as hidden only when it belongs to a TabBarController whose bar is not visible.
bool tabBarHidden(const View& v) {
    auto c = v.superview() ? v.superview()->owningController() : nullptr;
    auto tab = std::dynamic_pointer_cast<TabBarController>(c);
    return tab && !tab->tabBarVisible();
}

// Null views, hidden views, views with alpha at or below 0.01 and hidden tab bars are not drawn.
bool drawn(const std::shared_ptr<View>& v) {
    if (!v || v->hidden() || v->alpha() <= 0.01) return false;
    return !(dynamic_cast<TabBar*>(v.get()) && tabBarHidden(*v));
}

}  // namespace Render::detail

namespace Render {

// Frames are in the bar's own bounds and come from the same layout as the drawing.
std::vector<BarItemView> barItemViews(NavigationBar& bar) {
    std::vector<BarItemView> out;
    if (!bar.item) return out;
    Rect b(0, 0, bar.frame().width(), bar.frame().height());
    for (bool left : {true, false})
        for (auto& [bi, f] : detail::layOutBarSide(bar, b, left).items)
            if (bi->customView) out.push_back({bi->customView, f});
    // The title view is listed only when it is not hidden, matching the drawing.
    if (auto title = bar.item->titleView; title && !title->hidden()) out.push_back({title, detail::titleViewFrame(*title, b)});
    return out;
}

}  // namespace Render
