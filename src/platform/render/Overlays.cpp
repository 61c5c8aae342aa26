// What lies over the window: the status bar, the dimming, alerts and action sheets.
#include <cairo.h>

#include <algorithm>

#include "Drawing.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"

namespace Render::detail {

// The status bar's colour follows the application's style: white for LightContent, black
// otherwise. The clock is centred in a 20-point strip as wide as the screen. The battery outline
// starts 32 points from the right edge, its level is inset by 2, and a small nub sits just past
// its right side.
void drawStatusBar(cairo_t* cr, double width) {
    Color c = Application::shared().statusBarStyle == StatusBarStyle::LightContent ? Color::white() : Color::black();
    TextStyle style;
    style.text = "9:41";
    style.font = Font::boldSystem(12);
    style.color = c;
    style.alignment = TextAlignment::Center;
    drawText(cr, style, Rect(0, 0, width, 20));
    Rect battery(width - 32, 6.5, 22, 10);
    roundedRect(cr, battery, 2.5);
    cairo_set_line_width(cr, 1);
    setColor(cr, c, 0.9);
    cairo_stroke(cr);
    fillRect(cr, battery.insetBy(2, 2), c, 1);
    fillRect(cr, Rect(battery.maxX() + 1, 10, 1.5, 3.5), c);
}

void dim(cairo_t* cr, const Rect& screen) { fillRect(cr, screen, Color::rgb(0, 0, 0, 0.4)); }

// The alert is 270 wide and centred on the screen. Its height is 20, the title, 4 more when both
// title and message have height, the message, 20, then the buttons. Two buttons share one 44-point
// row, any other count stacks at 44 each, and none add nothing. For example, a 21-point title, a
// 16-point message and three buttons make 81 + 132 = 213.
void drawAlert(cairo_t* cr, const AlertView& alert, const Rect& screen) {
    const double width = 270, pad = 16;
    TextStyle title, message;
    title.text = alert.title();
    title.font = Font::boldSystem(17);
    title.alignment = TextAlignment::Center;
    title.lines = 0;
    message.text = alert.message();
    message.font = Font::system(13);
    message.alignment = TextAlignment::Center;
    message.lines = 0;
    // The texts are measured wrapped at 238, the width less the padding on both sides. They are
    // drawn with no line limit, so every wrapped line shows.
    Size ts = TextMetrics::size(title.text, title.font, width - 2 * pad);
    Size ms = TextMetrics::size(message.text, message.font, width - 2 * pad);
    double textHeight = 20 + ts.height + (ts.height > 0 && ms.height > 0 ? 4 : 0) + ms.height + 20;
    std::vector<std::string> buttons = alert.buttonTitles();
    long cancel = alert.cancelButtonIndex();
    const bool row = buttons.size() == 2;
    double buttonsHeight = buttons.empty() ? 0 : row ? 44 : 44.0 * buttons.size();
    double height = textHeight + buttonsHeight;
    Rect box(screen.midX() - width / 2, screen.midY() - height / 2, width, height);
    fillRect(cr, box, Color::white(0.98), 13);
    drawText(cr, title, Rect(box.x() + pad, box.y() + 20, width - 2 * pad, ts.height));
    drawText(cr, message, Rect(box.x() + pad, box.y() + 20 + ts.height + (ts.height > 0 ? 4 : 0), width - 2 * pad, ms.height));
    // Two buttons side by side (cancel on the left); more stack with cancel last.
    std::vector<long> order;
    for (long i = 0; i < (long)buttons.size(); ++i)
        if (i != cancel) order.push_back(i);
    if (cancel >= 0) {
        if (row) order.insert(order.begin(), cancel);
        else order.push_back(cancel);
    }
    const Color line = Color::rgb(219, 219, 223);
    double y = box.y() + textHeight;
    for (size_t k = 0; k < order.size(); ++k) {
        // Each cell has a hairline along its top edge. The second cell of a row also gets a
        // half-point divider centred on its left edge. Only the cancel title is bold.
        Rect cell = row ? Rect(box.x() + k * width / 2, y, width / 2, 44) : Rect(box.x(), y + 44.0 * k, width, 44);
        hairline(cr, cell.x(), cell.maxX(), cell.y() + 0.5, line);
        if (row && k == 1) fillRect(cr, Rect(cell.x() - 0.25, cell.y(), 0.5, 44), line);
        TextStyle style;
        style.text = buttons[order[k]];
        style.font = order[k] == cancel ? Font::boldSystem(17) : Font::system(17);
        style.color = kSystemBlue;
        style.alignment = TextAlignment::Center;
        drawText(cr, style, cell.insetBy(8, 0));
    }
}

// The buttons other than cancel sit in one rounded group, 10 from the screen's sides and bottom. A
// cancel row of its own lies below the group, 8 under it.
void drawSheet(cairo_t* cr, const ActionSheet& sheet, const Rect& screen) {
    const double margin = 10, rowHeight = 57;
    double width = screen.width() - 2 * margin;
    long cancel = sheet.cancelButtonIndex();
    std::vector<long> others;
    for (long i = 0; i < sheet.numberOfButtons(); ++i)
        if (i != cancel) others.push_back(i);
    TextStyle title;
    title.text = sheet.title();
    title.font = Font::system(13);
    title.color = Color::rgb(143, 143, 143);
    title.alignment = TextAlignment::Center;
    title.lines = 0;
    Size ts = TextMetrics::size(title.text, title.font, width - 32);
    // An empty title takes no room. Otherwise the title takes its height plus 28 and is drawn 14
    // below the group's top.
    double titleHeight = title.text.empty() ? 0 : ts.height + 28;
    double groupHeight = titleHeight + rowHeight * others.size();
    // For example, with the screen's bottom at 568, a cancel button, no title and two other
    // buttons: y = 568 - 10 - 65 - 114 = 379.
    double y = screen.maxY() - margin - (cancel >= 0 ? rowHeight + 8 : 0) - groupHeight;
    const Color line = Color::rgb(219, 219, 223);
    if (groupHeight > 0) {
        Rect group(margin, y, width, groupHeight);
        fillRect(cr, group, Color::white(0.98), 13);
        if (titleHeight > 0) drawText(cr, title, Rect(margin + 16, y + 14, width - 32, ts.height));
        for (size_t k = 0; k < others.size(); ++k) {
            Rect cell(margin, y + titleHeight + rowHeight * k, width, rowHeight);
            // No hairline goes above the first row when there is no title, so none lies on the
            // group's top edge.
            if (k > 0 || titleHeight > 0) hairline(cr, cell.x(), cell.maxX(), cell.y() + 0.5, line);
            TextStyle style;
            style.text = sheet.buttonTitleAtIndex(others[k]);
            style.font = Font::system(20);
            // The destructive button's title is red; the others are system blue.
            style.color = others[k] == sheet.destructiveButtonIndex() ? Color::rgb(255, 59, 48) : kSystemBlue;
            style.alignment = TextAlignment::Center;
            drawText(cr, style, cell.insetBy(8, 0));
        }
    }
    if (cancel >= 0) {
        Rect cell(margin, screen.maxY() - margin - rowHeight, width, rowHeight);
        fillRect(cr, cell, Color::white(), 13);
        TextStyle style;
        style.text = sheet.buttonTitleAtIndex(cancel);
        style.font = Font::boldSystem(20);
        style.color = kSystemBlue;
        style.alignment = TextAlignment::Center;
        drawText(cr, style, cell.insetBy(8, 0));
    }
}

}  // namespace Render::detail
