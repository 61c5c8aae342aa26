#pragma once
// Render: what the screen shows, as a picture. It walks what the host's outline
// walks (the window's tree with the navigation and tab bars, presented pages,
// the alerts and sheets on screen and the status overlay) and paints it at the
// screen's size in points times `scale` (2 by default, as the phone's display).
//
// The renderer only draws: where a text wraps, how wide a button's title is and
// where a view sits all come from the kit (its deterministic text metrics and
// the frames the pages set), so a picture shows the layout that the tests check.
//
// Pictures: data images (PNG or JPEG bytes, as the image cache fetches them) are
// decoded and drawn; named images come from the resources' images/ folder when
// the file is there, else a stand-in box takes their place (light, with the
// name where nothing is drawn over it; dark where a light text lies on it);
// drawn images (icons, QR codes, the overlay's glyphs) are drawn simply.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "uikit/Geometry.h"

class View;
class Window;
class NavigationBar;
class Image;

namespace Render {

// Pixels in memory: 8-bit RGBA per pixel, row by row, not premultiplied.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y) as 0xRRGGBBAA; 0 outside the picture.
    uint32_t pixel(int x, int y) const;
};

// The screen: the window's tree, the bars, presented pages, alerts, sheets, the overlay.
Picture screen(const std::shared_ptr<Window>& window, double scale = 2);
// One view and its subviews alone, at its own size (on white).
Picture view(const std::shared_ptr<View>& view, double scale = 2);

// Texts the screen does not show whole: a label's text, a button's title or a
// field's text that the drawing shortens (an ellipsis, lines left out), draws
// narrower than its faces are or in a face under 7 pt (shrunk to fit), that
// runs up to the side of the picture it lies on (a badge), or that a view which
// clips cuts: one that clips to its bounds, a table's row (the next row covers
// what runs past it), the screen, a scroll view past what it can scroll to. A text wholly beyond a scroll view's reach
// (a pull-to-refresh header) is out of sight, not cut. The walk is the screen's
// picture's: hidden views and what they hold are left out, and so are texts
// not there to be read (clear, or in a face under 4 pt).
struct CutText {
    std::string text;  // the whole text
    std::string page;  // the class of the page that holds it
    std::string view;  // the view's class and frame
    std::string why;
};
std::vector<CutText> cutTexts(const std::shared_ptr<Window>& window);
// "PAGE: VIEW \"TEXT\": WHY".
std::string describe(const CutText& cut);
// Texts the picture does not let a member read, named as cut texts are: letters
// drawn over another text's, on a ring's band, or partly under a picture or a
// background of the same page that moves with them; letters running out of the
// row or the card (a view with a background, a picture or a border) they lie
// on; letters in the colour of what lies under them (their strongest contrast
// with it under 1.5, as the picture draws them). A text wholly under something
// drawn later (a notice over the page) is out of sight, not unreadable.
std::vector<CutText> unreadableTexts(const std::shared_ptr<Window>& window);
// Whether a picture covers every point of its box: a named picture the resources
// lack (drawn as an opaque stand-in), a decoded one with no see-through pixel, a QR
// code on its white square. A navigation bar with such a background is opaque.
bool opaqueImage(const std::shared_ptr<Image>& image);
// The frames of a navigation bar's item views (the custom views of its items, then
// the title view) in the bar's coordinates, where the picture draws them and a
// finger finds them.
struct BarItemView {
    std::shared_ptr<View> view;
    Rect frame;
};
std::vector<BarItemView> barItemViews(NavigationBar& bar);

bool writePng(const Picture& picture, const std::string& path, std::string* error = nullptr);
bool readPng(const std::string& path, Picture& picture, std::string* error = nullptr);
// PNG bytes of a picture ("" when it cannot be encoded).
std::string encodePng(const Picture& picture);

// Draws the screen into a PNG file; refuses a name not ending in ".png" and a
// folder that is not there.
bool shot(const std::shared_ptr<Window>& window, const std::string& path, std::string* error = nullptr);
// The file for the picture after the step-th command of a script: DIR/NNN-command.png,
// the command's blanks and signs as dashes ("003-tab-产品列表.png").
std::string stepFileName(const std::string& dir, int step, const std::string& command);

// Two pictures compared channel by channel: a pixel differs when one of its
// channels differs by more than `tolerance` (0-255). Pictures of different sizes
// differ everywhere. `diff` shows the expected picture faded, with the differing
// pixels in red.
struct Comparison {
    bool sameSize = true;
    long differing = 0;    // pixels over the tolerance
    int largestDelta = 0;  // largest channel difference seen
    Picture diff;
};
Comparison compare(const Picture& expected, const Picture& actual, int tolerance);

}  // namespace Render
