// What each kind of widget draws of itself: labels, buttons, fields, pictures,
// the controls, the progress ring, web text; and the tables' defaults, separators
// and accessories. A view's drawing is found from its type.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "Drawing.h"
#include "components/ProgressRing.h"
#include "uikit/Button.h"
#include "uikit/Controls.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "uikit/TableView.h"
#include "uikit/TableViewCell.h"
#include "uikit/TextField.h"
#include "uikit/WebView.h"

namespace Render::detail {

// Attributed text wins over the plain text, its own face and colour falling back to the label's;
// its runs become byte ranges through runsOf.
TextStyle labelStyle(Label& label, const Rect& b) {
    TextStyle style;
    if (auto& a = label.attributedText()) {
        style.text = a->text;
        style.font = a->font.value_or(label.font());
        style.color = a->color.value_or(label.textColor());
        style.lineSpacing = a->lineSpacing;
        style.runs = runsOf(*a);
    } else {
        style.text = label.text();
        style.font = label.font();
        style.color = label.textColor();
    }
    style.alignment = label.textAlignment();
    style.lines = label.numberOfLines();
    style.mode = label.lineBreakMode();
    // The face the label draws in when it shrinks its text (the runs keep theirs).
    style.font.size = label.drawnFont().size;
    return style;
}

// Works out the title's style and where the picture and title sit, side by side as one group,
// inside the content insets; drawButton draws from this.
ButtonLayout layoutButton(Canvas& cv, Button& button, const Rect& b) {
    ButtonLayout out;
    auto titleLabel = button.titleLabel();
    TextStyle& style = out.title;
    // Without a title label the title is in the 15-point system face, on one line with middle
    // truncation.
    style.font = titleLabel ? titleLabel->font() : Font::system(15);
    style.color = button.currentTitleColor();
    style.alignment = TextAlignment::Center;
    if (auto a = button.attributedTitleForState(button.state())) {
        style.text = a->text;
        if (a->font) style.font = *a->font;
        if (a->color) style.color = *a->color;
        style.runs = runsOf(*a);
    } else {
        style.text = button.currentTitle();
    }
    // Dimmed only when no colour is set for the disabled state: a title at alpha 1 drops to 0.45.
    if (!button.enabled() && !button.titleColorForState(ControlState::Disabled)) style.color = style.color.withAlpha(style.color.a * 0.45);
    style.lines = titleLabel ? titleLabel->numberOfLines() : 1;
    style.mode = titleLabel ? titleLabel->lineBreakMode() : LineBreakMode::TruncateMiddle;
    auto image = button.currentImage();

    const EdgeInsets& ci = button.contentEdgeInsets;
    Rect content(b.x() + ci.left, b.y() + ci.top, b.width() - ci.left - ci.right, b.height() - ci.top - ci.bottom);
    Size imageSize = naturalSize(cv, image);
    if (image && (imageSize.width <= 0 || imageSize.height <= 0)) {
        // A picture that does not know its size: the whole button when it has no
        // title, else a square beside the title.
        double side = style.text.empty() ? 0 : std::min(content.height(), 20.0);
        imageSize = style.text.empty() ? content.size : Size{side, side};
    }
    if (image) {
        imageSize.width = std::min(imageSize.width, content.width());
        imageSize.height = std::min(imageSize.height, content.height());
    }
    // The kit's measure of the title, held to what is left beside the picture: content 100,
    // picture 20, title measuring 95 gives 80.
    double titleWidth = style.text.empty() ? 0 : std::min(TextMetrics::width(style.text, style.font), std::max(0.0, content.width() - imageSize.width));
    double titleHeight = style.font.lineHeight();
    // A title of more than one line is measured wrapped to the width beside the picture (at least
    // 1) under its line limit, and its height comes from that.
    if (style.lines != 1 && !style.text.empty()) {
        Size s = TextMetrics::size(style.text, style.font, std::max(1.0, content.width() - imageSize.width), style.lines);
        titleWidth = std::min(s.width, content.width() - imageSize.width);
        titleHeight = s.height;
    }
    double total = imageSize.width + titleWidth;
    double x0;
    // Values 1 and 3 start the group at the content's left edge, 2 ends it at the right, and any
    // other value centres it.
    switch (button.contentHorizontalAlignment) {
    case 1: x0 = content.x(); break;
    case 2: x0 = content.maxX() - total; break;
    case 3: x0 = content.x(); break;
    default: x0 = content.midX() - total / 2; break;
    }
    const bool centred = button.contentHorizontalAlignment == 0;
    // Edge insets move a piece rather than resize it: centred, by half the left-right difference
    // (left 10, right 0 moves it 5); right-aligned, left by the right inset; otherwise right by
    // the left inset; vertically always by half the top-bottom difference.
    auto shift = [&](const EdgeInsets& in) {
        return Point{centred ? (in.left - in.right) / 2 : (button.contentHorizontalAlignment == 2 ? -in.right : in.left),
                     (in.top - in.bottom) / 2};
    };
    if (image) {
        Point d = shift(button.imageEdgeInsets);
        out.image = image;
        out.imageBox = Rect(x0 + d.x, content.midY() - imageSize.height / 2 + d.y, imageSize.width, imageSize.height);
    }
    // A title gets a box only when there is text and room beside the picture.
    if (!style.text.empty() && titleWidth > 0) {
        Point d = shift(button.titleEdgeInsets);
        out.titleBox = Rect(x0 + imageSize.width + d.x, content.midY() - titleHeight / 2 + d.y, titleWidth, titleHeight);
    }
    return out;
}

// Equal slices of the bounds; n must not be zero. Width 300 in three, cell 2 starts at x + 200 and
// is 100 wide.
Rect segmentCell(const Rect& b, size_t n, size_t i) {
    const double w = b.width() / (double)n;
    return Rect(b.x() + i * w, b.y(), w, b.height());
}

std::vector<PlacedText> segmentTitles(SegmentedControl& seg, const Rect& b) {
    std::vector<PlacedText> out;
    const size_t n = seg.numberOfSegments();
    for (size_t i = 0; i < n; ++i) {
        PlacedText t;
        t.style.text = seg.titleForSegment(i);
        t.style.font = Font::system(13);
        // The selected title is cut out of the fill: drawn, it is the colour of
        // what lies under the control (the fill's own colour stands for it here).
        t.style.color = seg.tintColor();
        t.style.alignment = TextAlignment::Center;
        // Each title keeps 4 units clear of its cell's sides.
        t.box = segmentCell(b, n, i).insetBy(4, 0);
        out.push_back(std::move(t));
    }
    return out;
}

// The box is in the field's own coordinates, from 0, not from b's origin. The margin is 7 for the
// rounded border, 4 for line and bezel, 0 otherwise; a visible left view widens the left margin to
// its width, and the width never goes below 0.
PlacedText fieldText(TextField& field, const Rect& b) {
    const double inset = field.borderStyle == BorderStyle::RoundedRect                                   ? 7
                         : field.borderStyle == BorderStyle::Line || field.borderStyle == BorderStyle::Bezel ? 4
                                                                                                            : 0;
    double left = inset;
    if (field.leftView && field.leftViewMode != 0 && !field.leftView->hidden()) left = std::max(left, field.leftView->frame().width());
    PlacedText out;
    out.box = Rect(left, 0, std::max(0.0, b.width() - left - inset), b.height());
    TextStyle& style = out.style;
    style.font = field.font();
    style.alignment = field.textAlignment;
    style.mode = LineBreakMode::TruncateTail;
    if (field.text().empty()) {
        style.text = field.placeholder();
        style.color = field.placeholderColor.value_or(Color::rgb(199, 199, 205));
    } else if (field.secureTextEntry) {
        size_t n = 0;
        for (size_t i = 0; i < field.text().size();) {
            nextCodePoint(field.text(), i);
            ++n;
        }
        for (size_t i = 0; i < n; ++i) style.text += "\u2022";
        style.color = field.textColor();
    } else {
        style.text = field.text();
        style.color = field.textColor();
    }
    return out;
}

namespace {

// cv.texts gates the text alone, here and in every drawer below; shapes and pictures draw
// regardless.
void drawLabel(Canvas& cv, Label& label, const Rect& b) {
    if (cv.texts) drawText(cv.cr, labelStyle(label, b), b);
}

// The background image is stretched over the whole button first, told whether the title colour is
// light and whether the button has neither title nor picture; the picture and then the title are
// drawn over it.
void drawButton(Canvas& cv, Button& button, const Rect& b) {
    if (auto bg = button.currentBackgroundImage())
        drawImage(cv, bg, b, ContentMode::ScaleToFill, luminance(button.currentTitleColor()) > 0.7,
                  button.currentTitle().empty() && !button.currentImage());
    const ButtonLayout layout = layoutButton(cv, button, b);
    if (layout.image) drawImage(cv, layout.image, layout.imageBox, ContentMode::ScaleAspectFit);
    if (cv.texts && !layout.title.text.empty() && layout.titleBox.width() > 0) drawText(cv.cr, layout.title, layout.titleBox);
}

void drawTextField(Canvas& cv, TextField& field, const Rect& b) {
    cairo_t* cr = cv.cr;
    switch (field.borderStyle) {
    case BorderStyle::RoundedRect:
        // White is filled only when the field has no background colour of its own; the half-unit
        // outline is inset a quarter unit so it stays inside b.
        if (!field.backgroundColor()) fillRect(cr, b, Color::white(), 5);
        roundedRect(cr, b.insetBy(0.25, 0.25), 5);
        cairo_set_line_width(cr, 0.5);
        setColor(cr, Color::rgb(204, 204, 204));
        cairo_stroke(cr);
        break;
    case BorderStyle::Line:
    case BorderStyle::Bezel:
        // A 1-unit line inset half a unit falls on whole pixels when b is on whole units; black
        // for a line border, grey for a bezel.
        roundedRect(cr, b.insetBy(0.5, 0.5), 0);
        cairo_set_line_width(cr, 1);
        setColor(cr, field.borderStyle == BorderStyle::Line ? Color::black() : Color::gray());
        cairo_stroke(cr);
        break;
    case BorderStyle::None: break;
    }
    if (field.leftView && field.leftViewMode != 0 && !field.leftView->hidden()) {
        // Centred vertically at the field's left edge and drawn through drawTree with that point.
        Point at{0, (b.height() - field.leftView->frame().height()) / 2};
        drawTree(cv, field.leftView, &at);
    }
    const PlacedText text = fieldText(field, b);
    const TextStyle& style = text.style;
    const Rect& textBox = text.box;
    // Clipped to the text box so long text cannot spill over the border or the left view.
    cairo_save(cr);
    cairo_rectangle(cr, textBox.x(), textBox.y(), textBox.width(), textBox.height());
    cairo_clip(cr);
    if (cv.texts) drawText(cr, style, textBox);
    cairo_restore(cr);
    if (field.isFirstResponder()) {
        // The caret after the text, where the faces end it (a secure field's dots
        // run wider than the kit's measure of them).
        const double x = !field.text().empty() ? textEnd(cr, style, textBox)
                         : textBox.x() + (style.alignment == TextAlignment::Center  ? textBox.width() / 2
                                          : style.alignment == TextAlignment::Right ? textBox.width()
                                                                                    : 0);
        // The caret is 2 wide and one line tall, centred on the field's height, half a unit right
        // of the text's end.
        double h = style.font.lineHeight();
        fillRect(cr, Rect(x + 0.5, b.midY() - h / 2, 2, h), field.tintColor());
    }
}

// A switch's or a slider's thumb: a disc with a faint outline.
void drawThumb(cairo_t* cr, Point centre, double radius, const Color& color, double outline) {
    // The fill keeps its path so the same circle is stroked as the outline, in black at the given
    // alpha.
    cairo_arc(cr, centre.x, centre.y, radius, 0, 2 * M_PI);
    setColor(cr, color);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.5);
    setColor(cr, Color::rgb(0, 0, 0, outline));
    cairo_stroke(cr);
}

// A pill track (radius half the height), tinted when on; when off, white with a pale 1.5-wide ring
// inset 0.75. The thumb is 4 shorter than the track with a 2-unit margin: height 31 gives a 27
// disc starting at maxX - 29 when on.
void drawSwitch(Canvas& cv, Switch& sw, const Rect& b) {
    cairo_t* cr = cv.cr;
    // Empty bounds still draw, at 51 by 31 from the origin.
    Rect r = b.isEmpty() ? Rect(0, 0, 51, 31) : b;
    double h = r.height();
    Color on = sw.onTintColor.value_or(Color::rgb(76, 217, 100));
    if (sw.isOn()) {
        fillRect(cr, r, on, h / 2);
    } else {
        fillRect(cr, r, Color::white(), h / 2);
        roundedRect(cr, r.insetBy(0.75, 0.75), h / 2);
        cairo_set_line_width(cr, 1.5);
        setColor(cr, Color::rgb(229, 229, 229));
        cairo_stroke(cr);
    }
    double d = h - 4;
    double x = sw.isOn() ? r.maxX() - 2 - d : r.x() + 2;
    drawThumb(cr, Point{x + d / 2, r.y() + 2 + d / 2}, d / 2, sw.thumbTintColor.value_or(Color::white()), 0.15);
}

void drawSegments(Canvas& cv, SegmentedControl& seg, const Rect& b) {
    cairo_t* cr = cv.cr;
    size_t n = seg.numberOfSegments();
    if (n == 0 || b.isEmpty()) return;
    Color tint = seg.tintColor();
    const std::vector<PlacedText> titles = segmentTitles(seg, b);
    for (size_t i = 0; i < n; ++i) {
        const Rect cell = segmentCell(b, n, i);
        // A 1-wide divider centred on each boundary between cells.
        if (i > 0) fillRect(cr, Rect(cell.x() - 0.5, b.y(), 1, b.height()), tint);
        // An index that matches no cell leaves every title drawn plainly.
        if ((long)i != seg.selectedSegmentIndex()) {
            if (cv.texts) drawText(cr, titles[i].style, titles[i].box);
            continue;
        }
        // The selected segment is filled with the tint and its title cut out of
        // the fill, so what lies under the control shows through the letters.
        cairo_save(cr);
        // The clip gives the selected cell at either end the outline's rounded corner. The group
        // keeps the fill and the clear apart from what is already drawn: without it the clear
        // operator would erase the surface under the letters, not just the fill.
        roundedRect(cr, b, 4);
        cairo_clip(cr);
        cairo_push_group(cr);
        fillRect(cr, cell, tint);
        if (cv.texts) {
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            drawText(cr, titles[i].style, titles[i].box);
        }
        // Painting the group puts the fill with its letter-shaped holes over the surface.
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // The outline goes on last so it sits over the fills.
    roundedRect(cr, b.insetBy(0.5, 0.5), 4);
    cairo_set_line_width(cr, 1);
    setColor(cr, tint);
    cairo_stroke(cr);
}

// p is the value's share of the range, 0 for an empty or reversed range. The track runs between
// the thumb centre's extremes: min 0, max 10, value 2.5, bounds 228 wide and 28 tall from x 0 give
// x0 14, x1 214 and the thumb at 64.
void drawSlider(Canvas& cv, Slider& s, const Rect& b) {
    cairo_t* cr = cv.cr;
    double range = s.maximumValue - s.minimumValue;
    double p = range > 0 ? std::clamp((s.value() - s.minimumValue) / range, 0.0, 1.0) : 0;
    double thumb = std::min(28.0, b.height());
    double x0 = b.x() + thumb / 2, x1 = b.maxX() - thumb / 2, x = x0 + (x1 - x0) * p;
    fillRect(cr, Rect(x0, b.midY() - 1, x - x0, 2), s.minimumTrackTintColor.value_or(s.tintColor()), 1);
    fillRect(cr, Rect(x, b.midY() - 1, x1 - x, 2), Color::rgb(183, 183, 183), 1);
    drawThumb(cr, Point{x, b.midY()}, thumb / 2, s.thumbTintColor.value_or(Color::white()), 0.2);
}

// Nothing for no pages, nor for one when hidesForSinglePage is set.
void drawPageControl(Canvas& cv, PageControl& pc, const Rect& b) {
    cairo_t* cr = cv.cr;
    long n = pc.numberOfPages;
    if (n <= 0 || (pc.hidesForSinglePage && n == 1)) return;
    const double dot = 7, step = 16;
    // Dots 7 wide every 16, centred as a row: three dots start 16 left of the middle.
    double x = b.midX() - ((n - 1) * step) / 2;
    for (long i = 0; i < n; ++i, x += step) {
        Color c = i == pc.currentPage ? pc.currentPageIndicatorTintColor.value_or(Color::white())
                                      : pc.pageIndicatorTintColor.value_or(Color::white(1, 0.35));
        cairo_arc(cr, x, b.midY(), dot / 2, 0, 2 * M_PI);
        setColor(cr, c);
        cairo_fill(cr);
    }
}

// Nothing until the ring is loaded or while its radius is not positive; the radius is the ring's
// own, not taken from b. Progress runs clockwise from the top: 0.25 ends at three o'clock.
void drawRing(Canvas& cv, ProgressRing& ring, const Rect& b) {
    cairo_t* cr = cv.cr;
    if (!ring.isLoaded()) return;
    double r = ring.radius();
    if (r <= 0) return;
    double cx = b.midX(), cy = b.midY();
    double start = -M_PI / 2, end = start + 2 * M_PI * ring.progress();
    // Closed strokes a track and arc, Filled draws a pie, Mixed does both with the pie shrunk by
    // twice the arc width so it sits inside the stroke.
    bool ringStroke = ring.style() == ProgressRing::Style::Closed || ring.style() == ProgressRing::Style::Mixed;
    bool pie = ring.style() == ProgressRing::Style::Filled || ring.style() == ProgressRing::Style::Mixed;
    if (pie) {
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        setColor(cr, ring.trackColor);
        cairo_fill(cr);
        if (ring.progress() > 0) {
            double pr = ring.style() == ProgressRing::Style::Mixed ? std::max(0.0, r - ring.arcWidth * 2) : r;
            cairo_move_to(cr, cx, cy);
            cairo_arc(cr, cx, cy, pr, start, end);
            cairo_close_path(cr);
            setColor(cr, ring.arcColor);
            cairo_fill(cr);
        }
    }
    if (ringStroke) {
        cairo_set_line_width(cr, ring.arcWidth);
        if (!pie) {
            cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
            setColor(cr, ring.trackColor);
            cairo_stroke(cr);
        }
        if (ring.progress() > 0) {
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, r, start, end);
            setColor(cr, ring.arcColor);
            cairo_stroke(cr);
        }
    }
}

void drawWebText(Canvas& cv, WebView& web, const Rect& b) {
    TextStyle style;
    style.text = web.text();
    style.font = Font::system(14);
    style.color = Color::rgb(51, 51, 51);
    style.lines = 0;
    style.verticalCenter = false;
    if (cv.texts) drawText(cv.cr, style, b.insetBy(8, 8));
}

void drawImageView(Canvas& cv, ImageView& image, const Rect& b) {
    drawImage(cv, image.image(), b, image.contentMode());
}

// Drawn only while animating, centred, at least 20 square even in smaller bounds.
void drawActivity(Canvas& cv, ActivityIndicator& ai, const Rect& b) {
    if (!ai.isAnimating()) return;
    double side = std::max(20.0, std::min(b.width(), b.height()));
    spinner(cv.cr, Rect(b.midX() - side / 2, b.midY() - side / 2, side, side), Color::rgb(140, 140, 140));
}

// The drawing of one kind of widget, from the function that draws that kind.
template <class W, void (*Draw)(Canvas&, W&, const Rect&)>
WidgetDrawing kind() {
    // Each entry pairs the exact type, a test that also accepts subclasses, and a drawer that
    // casts without checking; the drawer relies on the entry having been chosen by one of those
    // two.
    return WidgetDrawing{typeid(W), [](View& v) { return dynamic_cast<W*>(&v) != nullptr; },
                         [](Canvas& cv, View& v, const Rect& b) { Draw(cv, static_cast<W&>(v), b); }};
}

}  // namespace

// Built once; the map in widgetDrawing holds pointers into this vector, which is never changed
// after.
const std::vector<WidgetDrawing>& widgetDrawings() {
    // No kind here extends another, so a view is of one kind at most.
    static const std::vector<WidgetDrawing> all = {
        kind<Label, drawLabel>(),
        kind<Button, drawButton>(),
        kind<TextField, drawTextField>(),
        kind<ImageView, drawImageView>(),
        kind<Switch, drawSwitch>(),
        kind<SegmentedControl, drawSegments>(),
        kind<Slider, drawSlider>(),
        kind<PageControl, drawPageControl>(),
        kind<ActivityIndicator, drawActivity>(),
        kind<ProgressRing, drawRing>(),
        kind<WebView, drawWebText>(),
        kind<NavigationBar, drawNavigationBar>(),
        kind<TabBar, drawTabBar>(),
    };
    return all;
}

const WidgetDrawing* widgetDrawing(Canvas& cv, View& v) {
    static const std::unordered_map<std::type_index, const WidgetDrawing*> byType = [] {
        std::unordered_map<std::type_index, const WidgetDrawing*> map;
        for (auto& d : widgetDrawings()) map.emplace(d.type, &d);
        return map;
    }();
    // An exact type is found in the map at once.
    const std::type_index type(typeid(v));
    if (auto it = byType.find(type); it != byType.end()) return it->second;
    // A class of the app's own (an image view with a name of its own, say) draws as
    // the kind it extends; found once per drawing.
    auto [known, fresh] = cv.widgets.try_emplace(type, nullptr);
    // Other types are searched once per canvas and the answer cached, null included, so a view
    // that no kind matches is not searched again.
    if (fresh)
        for (auto& d : widgetDrawings())
            if (d.is(v)) {
                known->second = &d;
                break;
            }
    return known->second;
}

// Sorts out what a view puts on screen: ground when its background is at least half opaque or it
// has a whole-face picture, paints when anything shows at all, lightText when its visible text is
// light. A background at alpha 0.3 paints but is no ground.
Painted paintedBy(View& v) {
    Painted p;
    const auto light = [](const Color& c) { return c.a >= 0.5 && luminance(c) > 0.7; };
    // Tables and cells fall back to the backgrounds they would draw by default.
    const auto bg = v.backgroundColor() ? v.backgroundColor() : defaultBackground(v);
    p.ground = (bg && bg->a >= 0.5);
    p.paints = (bg && bg->a >= 0.05) || v.layer().borderWidth > 0;
    if (auto* label = dynamic_cast<Label*>(&v)) {
        p.paints = p.paints || !label->text().empty();
        p.lightText = !label->text().empty() && light(label->textColor());
    } else if (auto* button = dynamic_cast<Button*>(&v)) {
        const bool titled = !button->currentTitle().empty();
        p.ground = p.ground || button->currentBackgroundImage() != nullptr;
        p.paints = p.paints || p.ground || titled || button->currentImage() != nullptr;
        p.lightText = titled && light(button->currentTitleColor());
    } else if (auto* field = dynamic_cast<TextField*>(&v)) {
        // A text field always counts as painting, even when it is empty.
        p.paints = true;
        p.lightText = !field->text().empty() && light(field->textColor());
    } else if (auto* image = dynamic_cast<ImageView*>(&v)) {
        p.ground = p.ground || image->image() != nullptr;
        p.paints = p.paints || p.ground;
    } else if (dynamic_cast<NavigationBar*>(&v) || dynamic_cast<TabBar*>(&v)) {
        p.paints = p.ground = true;
    } else if (dynamic_cast<Switch*>(&v) || dynamic_cast<SegmentedControl*>(&v) || dynamic_cast<Slider*>(&v) ||
               dynamic_cast<PageControl*>(&v) || dynamic_cast<ProgressRing*>(&v) || dynamic_cast<WebView*>(&v) ||
               dynamic_cast<ActivityIndicator*>(&v)) {
        p.paints = true;
    }
    return p;
}

// A grouped table is light grey, a plain one has none, a cell is white.
std::optional<Color> defaultBackground(View& v) {
    if (auto* table = dynamic_cast<TableView*>(&v))
        return table->style() == TableViewStyle::Grouped ? std::optional<Color>(Color::rgb(239, 239, 244)) : std::nullopt;
    if (dynamic_cast<TableViewCell*>(&v)) return Color::white();
    return std::nullopt;
}

// Hairlines along the bottom of each visible cell frame, inset by the table's separator insets;
// hidden cells and ones at alpha 0.01 or less get none.
void drawSeparators(cairo_t* cr, const TableView& table, std::vector<const TableViewCell*>& cells) {
    if (table.separatorStyle != TableViewCellSeparatorStyle::None) {
        for (const TableViewCell* cell : cells) {
            if (cell->hidden() || cell->alpha() <= 0.01) continue;
            Rect f = cell->frame();
            hairline(cr, f.x() + table.separatorInset.left, f.maxX() - table.separatorInset.right, f.maxY(), table.separatorColor);
        }
    }
    // The list is emptied even when separators are off, so the caller starts each batch afresh.
    cells.clear();
}

// A cell with its own accessory view draws none of these; the shapes are placed from the right
// edge of b.
void drawAccessory(cairo_t* cr, TableViewCell& cell, const Rect& b) {
    if (cell.accessoryView()) return;
    switch (cell.accessoryType) {
    case TableViewCellAccessoryType::None: break;
    case TableViewCellAccessoryType::DisclosureIndicator:
        chevron(cr, b.maxX() - 15 - 8, b.midY(), 13, Color::rgb(199, 199, 204), false);
        break;
    case TableViewCellAccessoryType::Checkmark: {
        Color tint = cell.tintColor();
        cairo_set_line_width(cr, 2);
        // A checkmark of two strokes from 29 to 15 units in from the right, its low point 5 below
        // the middle.
        cairo_move_to(cr, b.maxX() - 29, b.midY());
        cairo_line_to(cr, b.maxX() - 24, b.midY() + 5);
        cairo_line_to(cr, b.maxX() - 15, b.midY() - 6);
        setColor(cr, tint);
        cairo_stroke(cr);
        break;
    }
    case TableViewCellAccessoryType::DetailDisclosureButton: {
        Color tint = cell.tintColor();
        // A ring of radius 11 centred 52 from the right edge, its "i" centred in a 22 square on
        // the same point, and the chevron beside it.
        cairo_arc(cr, b.maxX() - 52, b.midY(), 11, 0, 2 * M_PI);
        cairo_set_line_width(cr, 1);
        setColor(cr, tint);
        cairo_stroke(cr);
        drawGlyph(cr, "i", kFamilies, 13, true, tint, Rect(b.maxX() - 63, b.midY() - 11, 22, 22));
        chevron(cr, b.maxX() - 15 - 8, b.midY(), 13, Color::rgb(199, 199, 204), false);
        break;
    }
    }
}

}  // namespace Render::detail
