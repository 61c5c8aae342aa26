#pragma once
// The renderer's own parts, shared by its files and by nothing else:
//   Shapes.cpp   rectangles, hairlines, chevrons, the spinner
//   Text.cpp     text set in the phone's faces, where the kit wraps it
//   Images.cpp   data, named and drawn pictures, placed by a content mode
//   Widgets.cpp  what each kind of widget draws, found from its type
//   Bars.cpp     the navigation and tab bars
//   Overlays.cpp the status bar, alerts and sheets
//   Render.cpp   the walk over the tree and the pictures of a screen or a view
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "Render.h"
#include "uikit/Graphics.h"
#include "uikit/View.h"

// cairo's own declarations, so that this header needs not its header.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class Button;
class Label;
class SegmentedControl;
class TextField;
class NavigationBar;
class TabBar;
class TableView;
class TableViewCell;
class AlertView;
class ActionSheet;

namespace Render {

// Picture <-> cairo, in Picture.cpp.
cairo_surface_t* surfaceOf(const Picture& picture);
Picture pictureOf(cairo_surface_t* surface);

namespace detail {

// The face every text is set in (it covers Latin and CJK); the icon font takes the
// private-use characters of icon titles.
inline constexpr const char* kFamilies = "Noto Sans CJK SC,Noto Sans CJK,DejaVu Sans,FontAwesome";
inline constexpr const char* kIconFamily = "FontAwesome";

inline const Color kSystemBlue = Color::rgb(0, 122, 255);
inline const Color kHairline = Color::rgb(0, 0, 0, 0.3);

// ---- shapes

using SurfacePtr = std::shared_ptr<cairo_surface_t>;
// Owns a surface; null when cairo could not make it.
SurfacePtr own(cairo_surface_t* s);
void setColor(cairo_t* cr, const Color& c, double alpha = 1);
void roundedRect(cairo_t* cr, const Rect& r, double radius);
void fillRect(cairo_t* cr, const Rect& r, const Color& c, double radius = 0);
// A hairline along the bottom of a rect: one device pixel at scale 2.
void hairline(cairo_t* cr, double x0, double x1, double y, const Color& c);
double luminance(const Color& c);
// A rect of the current user space as the surface shows it: the box around it
// in the surface's pixels, within the current clip.
Rect deviceRect(cairo_t* cr, const Rect& r);
void chevron(cairo_t* cr, double x, double cy, double h, const Color& c, bool left, double width = 2);
void spinner(cairo_t* cr, const Rect& box, const Color& color);

// ---- text

// The next code point of UTF-8 text from byte i (U+FFFD for a damaged byte).
char32_t nextCodePoint(const std::string& s, size_t& i);

struct TextRun {
    size_t begin = 0, end = 0;  // bytes of the whole text
    std::optional<Color> color;
    std::optional<Font> font;
};

struct TextStyle {
    std::string text;
    Font font;
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Natural;
    int lines = 1;  // 0: as many as fit
    LineBreakMode mode = LineBreakMode::TruncateTail;
    double lineSpacing = 0;
    std::vector<TextRun> runs;
    bool verticalCenter = true;
};

// How a block of text sits in a box: the lines the kit wraps it into, those the
// box shows (the last of them shortened with an ellipsis when more follow), and
// where the shown text lies.
struct TextFit {
    std::vector<std::string> lines;
    std::vector<size_t> starts;  // byte offset of each shown line in the text
    size_t shown = 0;
    bool truncated = false;      // lines were left out, or the last one shortened
    bool squeezed = false;       // a line in faces of its own runs wider than the box and is drawn narrower
    Rect extent;                 // the shown lines, as wide as their text (at most the box)
};
TextFit fitText(const TextStyle& style, const Rect& box);
// The width of a text with the faces its runs give (from byte `offset` of the whole text).
double styledWidth(const std::string& text, const TextStyle& style, size_t offset = 0);
// A block of text in a box, wrapped where the kit wraps it, lines centred
// vertically as a label centres them.
void drawText(cairo_t* cr, const TextStyle& style, const Rect& box);
// Where drawText's last line ends, as the faces draw it (a field's caret follows it).
double textEnd(cairo_t* cr, const TextStyle& style, const Rect& box);
// One glyph of a face, centred in a box.
void drawGlyph(cairo_t* cr, const std::string& text, const char* family, double size, bool bold, const Color& color, const Rect& box);
// The runs of an attributed text, in bytes of its text.
std::vector<TextRun> runsOf(const AttributedString& a);

// ---- pictures and the canvas

// A decoded picture and the scale its file was made for.
struct NamedFile {
    SurfacePtr surface;
    double scale = 1;
};

struct Canvas;

// What a kind of widget draws of itself, inside its bounds and under its subviews.
struct WidgetDrawing {
    std::type_index type;
    bool (*is)(View& v);
    void (*draw)(Canvas& cv, View& v, const Rect& bounds);
};

// What one view paints, as the first walk over the tree saw it (in the
// surface's pixels, within what clips it).
struct Painted {
    Rect rect;
    bool paints = false;     // anything at all
    bool ground = false;     // fills its rect, or most of it (a colour, a picture)
    bool lightText = false;  // a light text of its own
};

struct Canvas {
    cairo_t* cr = nullptr;
    // False: the views' texts are left out (what lies under them, for the check of their colours).
    bool texts = true;
    // The first walk: it notes what each view paints and where, and paints nothing.
    bool surveying = false;
    std::vector<Painted> painted;                   // in drawing order
    std::map<const View*, size_t> paintedAt;        // each view's place in it
    const View* current = nullptr;                  // the view whose own drawing is under way
    // Pictures decoded during this drawing, by image (a cell's picture shows in many rows).
    std::map<const Image*, NamedFile> decoded;
    std::vector<ImagePtr> keep;  // the keys stay alive while the map is used
    // The widget drawing found for each kind of view met in this drawing.
    std::map<std::type_index, const WidgetDrawing*> widgets;

    const NamedFile& bitmap(const ImagePtr& image);
};

// Notes what the tree from `v` paints, before it is drawn (the stand-in boxes of
// missing pictures need to know what lies over them).
void survey(Canvas& cv, const std::shared_ptr<View>& v, const Point* at = nullptr);

// A picture with no pixel that lets what is under it show (an empty one has none).
bool opaquePicture(const ImagePtr& image);
// The size a picture has of itself in points (0 x 0 when it does not know).
Size naturalSize(Canvas& cv, const ImagePtr& image);
// A picture in its box. A named one the resources lack shows as a stand-in box:
// with its name where it has the room and nothing is drawn over it (`labelled`
// false: its view's own title or image is), dark where a light text lies on it
// (`darkPlaceholder`: its view's own).
void drawImage(Canvas& cv, const ImagePtr& image, const Rect& box, ContentMode mode, bool darkPlaceholder = false, bool labelled = true);

// ---- widgets

// A text as a widget sets it, in its box in the widget's points.
struct PlacedText {
    TextStyle style;
    Rect box;
};
// The titles of a segmented control, one per segment.
std::vector<PlacedText> segmentTitles(SegmentedControl& seg, const Rect& b);

// What a label draws: its text, faces and lines (the face made smaller when the label shrinks its text to fit).
TextStyle labelStyle(Label& label, const Rect& b);
// What a text field shows (its text, its bullets or its placeholder) and where,
// beside its left view and inside its border.
PlacedText fieldText(TextField& field, const Rect& b);
// Where a button's picture and title go in its bounds.
struct ButtonLayout {
    TextStyle title;
    Rect titleBox;  // empty when no title shows
    ImagePtr image;
    Rect imageBox;
};
ButtonLayout layoutButton(Canvas& cv, Button& button, const Rect& b);

// The drawing of a view's kind (null for a plain view), by the view's type.
const WidgetDrawing* widgetDrawing(Canvas& cv, View& v);
// Every kind of widget that draws something of its own.
const std::vector<WidgetDrawing>& widgetDrawings();

// What a view paints of itself, as the survey notes it.
Painted paintedBy(View& v);

// Defaults of the phone for views that set no colour of their own.
std::optional<Color> defaultBackground(View& v);
// Separators under `cells` of the table (those drawn since the last call), over
// the cells; emptied. Drawn before the next view of the table that is no cell (a
// section header, pinned over its rows), so that it lies over them.
void drawSeparators(cairo_t* cr, const TableView& table, std::vector<const TableViewCell*>& cells);
// A cell's accessory (the chevron, the checkmark), over its content.
void drawAccessory(cairo_t* cr, TableViewCell& cell, const Rect& b);

// ---- bars

void drawNavigationBar(Canvas& cv, NavigationBar& bar, const Rect& b);
// The texts a navigation bar sets of itself: its items' titles and its title.
std::vector<PlacedText> navigationBarTexts(NavigationBar& bar, const Rect& b);
void drawTabBar(Canvas& cv, TabBar& bar, const Rect& b);
// A tab bar that the selected page asks to hide.
bool tabBarHidden(const View& v);
// Whether a view is drawn at all: there, shown, not see-through, not a tab bar the page hides.
bool drawn(const std::shared_ptr<View>& v);

// ---- over the window

void drawStatusBar(cairo_t* cr, double width);
void dim(cairo_t* cr, const Rect& screen);
void drawAlert(cairo_t* cr, const AlertView& alert, const Rect& screen);
void drawSheet(cairo_t* cr, const ActionSheet& sheet, const Rect& screen);

// ---- the tree

// A view and its subviews, at its frame's origin or at `at`.
void drawTree(Canvas& cv, const std::shared_ptr<View>& v, const Point* at = nullptr);

}  // namespace detail
}  // namespace Render
