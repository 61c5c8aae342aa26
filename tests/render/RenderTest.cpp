// The renderer: what it paints for the kit's views, pictures and the screen's
// layers, checked by sampling pixels of small pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "TestHost.h"
#include "components/IconFont.h"
#include "components/ProgressRing.h"
#include "components/StatusOverlay.h"
#include "foundation/Settings.h"
#include "render/Drawing.h"
#include "render/Render.h"
#include "uikit/AlertView.h"
#include "uikit/Button.h"
#include "uikit/Controls.h"
#include "uikit/ImageJpeg.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/ScrollView.h"
#include "uikit/TabBarController.h"
#include "uikit/TableView.h"
#include "uikit/TableViewCell.h"
#include "uikit/TextField.h"
#include "uikit/WebView.h"
#include "uikit/Window.h"

namespace {

struct RGB {
    int r, g, b;
};

// The colour at a point given in points (pictures are drawn at twice the size).
RGB at(const Render::Picture& p, double x, double y) {
    uint32_t px = p.pixel((int)(x * 2) + 1, (int)(y * 2) + 1);
    return RGB{(int)(px >> 24), (int)((px >> 16) & 0xFF), (int)((px >> 8) & 0xFF)};
}

bool near(RGB c, int r, int g, int b, int tolerance = 6) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

std::string show(RGB c) { return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")"; }

// Pixels of a region (in points) that match, counted.
long count(const Render::Picture& p, Rect r, const std::function<bool(RGB)>& match) {
    long n = 0;
    for (int y = (int)(r.minY() * 2); y < (int)(r.maxY() * 2); ++y)
        for (int x = (int)(r.minX() * 2); x < (int)(r.maxX() * 2); ++x) {
            uint32_t px = p.pixel(x, y);
            if (match(RGB{(int)(px >> 24), (int)((px >> 16) & 0xFF), (int)((px >> 8) & 0xFF)})) ++n;
        }
    return n;
}

bool reddish(RGB c) { return c.r > 150 && c.g < 110 && c.b < 110; }
bool bluish(RGB c) { return c.b > 150 && c.r < 110 && c.g < 110; }
bool inked(RGB c) { return c.r < 200 || c.g < 200 || c.b < 200; }

ViewPtr canvas(double w, double h) {
    auto v = make<View>(Rect(0, 0, w, h));
    v->setBackgroundColor(Color::white());
    return v;
}

ViewPtr box(Rect frame, std::optional<Color> color) {
    auto v = make<View>(frame);
    v->setBackgroundColor(color);
    return v;
}

Render::Picture solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    Render::Picture p;
    p.width = w;
    p.height = h;
    p.rgba.resize((size_t)w * h * 4);
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = r;
        p.rgba[i + 1] = g;
        p.rgba[i + 2] = b;
        p.rgba[i + 3] = 255;
    }
    return p;
}

std::string tempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("lc-render-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace

// ---- views

TEST(RenderViews, BackgroundsCornersAlphaBordersAndHiddenViews) {
    auto root = canvas(100, 100);
    root->addSubview(box(Rect(10, 10, 30, 30), Color::red()));
    auto round = box(Rect(50, 10, 30, 30), Color::blue());
    round->layer().cornerRadius = 15;
    root->addSubview(round);
    auto faded = box(Rect(10, 50, 30, 30), Color::rgb(0, 0, 0));
    faded->setAlpha(0.5);
    root->addSubview(faded);
    auto framed = box(Rect(50, 50, 30, 30), std::nullopt);
    framed->layer().borderWidth = 2;
    framed->layer().borderColor = Color::rgb(0, 128, 0);
    root->addSubview(framed);
    auto hidden = box(Rect(0, 90, 100, 10), Color::red());
    hidden->setHidden(true);
    root->addSubview(hidden);
    auto clear = box(Rect(0, 85, 100, 5), Color::red());
    clear->setAlpha(0);
    root->addSubview(clear);

    auto p = Render::view(root);
    ASSERT_EQ(p.width, 200);
    ASSERT_EQ(p.height, 200);
    EXPECT_TRUE(near(at(p, 25, 25), 255, 0, 0)) << show(at(p, 25, 25));
    EXPECT_TRUE(near(at(p, 65, 25), 0, 0, 255));
    EXPECT_TRUE(near(at(p, 50.5, 10.5), 255, 255, 255)) << "the rounded corner is cut: " << show(at(p, 50.5, 10.5));
    EXPECT_TRUE(near(at(p, 25, 65), 128, 128, 128, 3)) << "half-transparent black over white: " << show(at(p, 25, 65));
    EXPECT_TRUE(near(at(p, 50.5, 65), 0, 128, 0)) << "border: " << show(at(p, 50.5, 65));
    EXPECT_TRUE(near(at(p, 65, 65), 255, 255, 255)) << "inside the border nothing is drawn";
    EXPECT_EQ(count(p, Rect(0, 85, 100, 15), reddish), 0) << "hidden and transparent views draw nothing";
}

TEST(RenderViews, ClippingScrollingAndViewsThatCannotShow) {
    auto root = canvas(100, 100);
    // Flattened to nothing, or framed at no number: nothing shows, and what follows still draws.
    auto flat = box(Rect(0, 0, 100, 100), Color::black());
    flat->setTransform(Transform::scale(0, 0));
    root->addSubview(flat);
    root->addSubview(box(Rect(std::nan(""), 0, 100, 100), Color::black()));
    auto clipping = box(Rect(0, 0, 50, 50), std::nullopt);
    clipping->setClipsToBounds(true);
    clipping->addSubview(box(Rect(40, 0, 40, 10), Color::red()));  // runs past the right edge
    root->addSubview(clipping);
    auto scroll = make<ScrollView>(Rect(0, 60, 100, 40));
    scroll->setContentSize(Size{100, 200});
    scroll->addSubview(box(Rect(0, 100, 100, 20), Color::blue()));
    scroll->setContentOffset(Point{0, 100});
    root->addSubview(scroll);

    auto p = Render::view(root);
    EXPECT_TRUE(near(at(p, 45, 5), 255, 0, 0));
    EXPECT_TRUE(near(at(p, 60, 5), 255, 255, 255)) << "clipped at the parent's edge: " << show(at(p, 60, 5));
    EXPECT_TRUE(near(at(p, 50, 65), 0, 0, 255)) << "the scrolled-to content shows at the top: " << show(at(p, 50, 65));
    EXPECT_TRUE(near(at(p, 50, 90), 255, 255, 255));
}

namespace {
// Twenty rows under a blue section header, in a plain table: the header is pinned.
class HeaderedRows : public TableViewDataSource, public TableViewDelegate {
public:
    long numberOfRowsInSection(TableView&, long) override { return 20; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, IndexPath) override {
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        return cell ? cell : make<TableViewCell>(TableViewCellStyle::Default, "row");
    }
    double heightForHeaderInSection(TableView&, long) override { return 30; }
    std::shared_ptr<View> viewForHeaderInSection(TableView&, long) override { return box(Rect(0, 0, 375, 30), Color::blue()); }
};
}  // namespace

// A plain table's pinned section header lies over its rows: the rows' separators
// go under it, as the rows do, and show between the rows below it.
TEST(RenderViews, RowSeparatorsLieUnderAPinnedSectionHeader) {
    auto rows = std::make_shared<HeaderedRows>();
    auto table = make<TableView>(Rect(0, 0, 375, 300), TableViewStyle::Plain);
    table->separatorColor = Color::red();
    table->setDataSource(rows);
    table->setDelegate(rows);
    table->reloadData();
    table->layoutIfNeeded();
    // Rows from 30 every 44 points: at 100 the header is pinned at the top, over
    // row 1 (74 to 118), whose separator lies under it at 18.
    table->setContentOffset(Point{0, 100});
    table->layoutIfNeeded();
    auto p = Render::view(table);
    EXPECT_EQ(count(p, Rect(0, 0, 375, 30), [](RGB c) { return !near(c, 0, 0, 255); }), 0) << "the header is blue throughout";
    EXPECT_GT(count(p, Rect(0, 60, 375, 2), reddish), 300) << "the separator under row 2 (at 162) shows";
}

TEST(RenderViews, LabelsDrawTheirTextInItsColourWhereItsAlignmentAndLinesPutIt) {
    struct Case {
        TextAlignment alignment;
        Rect inked;   // where the text must be
        Rect blank;   // where it must not be
    } cases[] = {
        {TextAlignment::Left, Rect(0, 0, 60, 30), Rect(120, 0, 80, 30)},
        {TextAlignment::Center, Rect(70, 0, 60, 30), Rect(0, 0, 60, 30)},
        {TextAlignment::Right, Rect(140, 0, 60, 30), Rect(0, 0, 120, 30)},
    };
    for (auto& c : cases) {
        auto root = canvas(200, 30);
        auto label = make<Label>(Rect(0, 0, 200, 30));
        label->setText("红色");
        label->setTextColor(Color::red());
        label->setTextAlignment(c.alignment);
        root->addSubview(label);
        auto p = Render::view(root);
        EXPECT_GT(count(p, c.inked, reddish), 20) << "alignment " << (int)c.alignment;
        EXPECT_EQ(count(p, c.blank, inked), 0) << "alignment " << (int)c.alignment;
    }

    // Lines: the kit's wrap decides them; one line is all a single-line label shows.
    const std::string text = "一二三四五六七八九十一二三四五六七八九十";  // 20 characters of 17 points: 3 lines in 140
    for (int lines : {1, 0}) {
        auto root = canvas(140, 90);
        auto label = make<Label>(Rect(0, 0, 140, 90));
        label->setText(text);
        label->setNumberOfLines(lines);
        root->addSubview(label);
        auto p = Render::view(root);
        long top = count(p, Rect(0, 0, 140, 24), inked), bottom = count(p, Rect(0, 66, 140, 24), inked);
        long middle = count(p, Rect(0, 35, 140, 20), inked);
        if (lines == 1) {
            EXPECT_GT(middle, 50);
            EXPECT_EQ(top + bottom, 0) << "one line, centred";
        } else {
            EXPECT_GT(top, 50);
            EXPECT_GT(bottom, 50) << "three lines fill the label";
        }
    }

    // Attributed ranges keep their own colours.
    auto root = canvas(100, 30);
    auto label = make<Label>(Rect(0, 0, 100, 30));
    AttributedString a("红红蓝蓝");
    a.color = Color::red();
    a.addColor(Color::blue(), 2, 2);
    label->setAttributedText(a);
    root->addSubview(label);
    auto p = Render::view(root);
    EXPECT_GT(count(p, Rect(0, 0, 34, 30), reddish), 20);
    EXPECT_EQ(count(p, Rect(0, 0, 34, 30), bluish), 0);
    EXPECT_GT(count(p, Rect(34, 0, 34, 30), bluish), 20);
}

TEST(RenderViews, ControlsShowTheirState) {
    auto root = canvas(300, 200);
    auto on = make<Switch>(Rect(0, 0, 51, 31));
    on->setOn(true);
    auto off = make<Switch>(Rect(60, 0, 51, 31));
    root->addSubview(on);
    root->addSubview(off);
    auto segments = make<SegmentedControl>(std::vector<std::string>{"充值记录", "提现记录"});
    segments->setFrame(Rect(0, 40, 200, 30));
    segments->setSelectedSegmentIndex(1);
    segments->setTintColor(Color::rgb(255, 127, 0));
    root->addSubview(segments);
    auto empty = make<TextField>(Rect(0, 80, 200, 30));
    empty->setPlaceholder("请输入金额");
    empty->placeholderColor = Color::rgb(0, 0, 255);
    root->addSubview(empty);
    auto filled = make<TextField>(Rect(0, 120, 200, 30));
    filled->setPlaceholder("请输入金额");
    filled->placeholderColor = Color::rgb(0, 0, 255);
    filled->setText("100");
    filled->setTextColor(Color::red());
    root->addSubview(filled);
    auto ring = make<ProgressRing>(Rect(220, 0, 80, 80), ProgressRing::Style::Closed);
    ring->radiusPercent = 0.4;  // of the side: a radius of 32
    ring->arcWidth = 6;
    ring->arcColor = Color::red();
    ring->trackColor = Color::blue();
    ring->loadIndicator();
    ring->update(100, 50);
    root->addSubview(ring);

    auto p = Render::view(root);
    EXPECT_TRUE(near(at(p, 8, 15), 76, 217, 100)) << "on: green behind the thumb's left";
    EXPECT_TRUE(near(at(p, 100, 15), 255, 255, 255)) << "off: white";
    EXPECT_TRUE(near(at(p, 110, 45), 255, 127, 0)) << "the selected segment is filled with the tint: " << show(at(p, 110, 45));
    EXPECT_TRUE(near(at(p, 10, 45), 255, 255, 255)) << "the other is not";
    EXPECT_GT(count(p, Rect(0, 80, 200, 30), bluish), 20) << "placeholder in its colour";
    EXPECT_GT(count(p, Rect(0, 120, 200, 30), reddish), 10) << "text in its colour";
    EXPECT_EQ(count(p, Rect(0, 120, 200, 30), bluish), 0) << "no placeholder once there is text";
    // Half filled from the top, clockwise: the right half is the arc, the left the track.
    EXPECT_TRUE(reddish(at(p, 260 + 32, 40))) << show(at(p, 292, 40));
    EXPECT_TRUE(bluish(at(p, 260 - 32, 40))) << show(at(p, 228, 40));
}

// The caret of the field being edited stands after the last character drawn,
// within a character of its ink (a dot is drawn in the middle of its room): a
// password's dots take the width the faces give them, not the kit's measure.
TEST(RenderViews, TheCaretStandsAfterTheLastCharacterDrawn) {
    struct Case {
        const char* text;
        bool secure;
        TextAlignment alignment;
    } cases[] = {
        {"123456", true, TextAlignment::Natural},   {"12345678901234", true, TextAlignment::Natural},
        {"123456", true, TextAlignment::Center},    {"123456", false, TextAlignment::Natural},
        {"交易密码", false, TextAlignment::Natural},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.secure ? " secure" : ""));
        auto root = canvas(300, 60);
        auto field = make<TextField>(Rect(10, 10, 280, 40));
        field->setText(c.text);
        field->secureTextEntry = c.secure;
        field->textAlignment = c.alignment;
        field->setTextColor(Color::red());
        field->setTintColor(Color::blue());
        root->addSubview(field);
        ASSERT_TRUE(field->becomeFirstResponder());
        auto p = Render::view(root);
        field->resignFirstResponder();
        // The columns (in pixels) holding the text's ink and the caret's.
        int lastInk = -1, caretFrom = -1;
        for (int x = 0; x < p.width; ++x)
            for (int y = 20; y < 100; ++y) {
                uint32_t px = p.pixel(x, y);
                const RGB c2{(int)(px >> 24), (int)((px >> 16) & 0xFF), (int)((px >> 8) & 0xFF)};
                if (reddish(c2)) lastInk = x;
                if (bluish(c2) && caretFrom < 0) caretFrom = x;
            }
        ASSERT_GE(lastInk, 0);
        ASSERT_GE(caretFrom, 0);
        EXPECT_GT(caretFrom, lastInk);
        EXPECT_LT(caretFrom - lastInk, 2 * 17) << "within a character (17 points) of the text";
    }
}

// The app's own classes of the kit's widgets, under names of their own, draw as
// the widget they extend.
TEST(RenderViews, AnAppClassOfAWidgetDrawsAsTheWidgetItExtends) {
    struct NamedLabel : Label {
        using Label::Label;
        std::string className() const override { return "KT_TitleLabel"; }
    };
    struct NamedSwitch : Switch {
        using Switch::Switch;
        std::string className() const override { return "KT_Toggle"; }
    };
    auto build = [](bool own) {
        auto root = canvas(200, 40);
        std::shared_ptr<Label> label = own ? make<NamedLabel>(Rect(0, 0, 140, 40)) : make<Label>(Rect(0, 0, 140, 40));
        label->setText("可用余额");
        label->setTextColor(Color::red());
        root->addSubview(label);
        std::shared_ptr<Switch> toggle = own ? make<NamedSwitch>(Rect(145, 5, 51, 31)) : make<Switch>(Rect(145, 5, 51, 31));
        toggle->setOn(true);
        root->addSubview(toggle);
        return Render::view(root);
    };
    auto kit = build(false), own = build(true);
    EXPECT_GT(count(own, Rect(0, 0, 140, 40), reddish), 10) << "the label's text";
    EXPECT_TRUE(near(at(own, 153, 20), 76, 217, 100)) << "the switch, on";
    EXPECT_TRUE(own.rgba == kit.rgba) << "the same picture as the kit's widgets";
}

// Each kind of widget finds its own drawing, and only that one: no kind extends
// another, so the order of the kinds cannot matter.
TEST(RenderViews, EveryWidgetIsOfOneDrawingKindAlone) {
    const std::vector<ViewPtr> widgets = {
        make<Label>(), make<Button>(), make<TextField>(), make<ImageView>(), make<Switch>(),
        make<SegmentedControl>(), make<Slider>(), make<PageControl>(), make<ActivityIndicator>(),
        make<ProgressRing>(Rect(), ProgressRing::Style::Closed), make<WebView>(), make<NavigationBar>(), make<TabBar>(),
    };
    const auto& kinds = Render::detail::widgetDrawings();
    EXPECT_EQ(kinds.size(), widgets.size());
    for (auto& w : widgets) {
        SCOPED_TRACE(w->className());
        long fits = 0;
        for (auto& k : kinds) fits += k.is(*w) ? 1 : 0;
        EXPECT_EQ(fits, 1);
        Render::detail::Canvas canvas;
        const Render::detail::WidgetDrawing* found = Render::detail::widgetDrawing(canvas, *w);
        ASSERT_TRUE(found);
        EXPECT_TRUE(found->type == std::type_index(typeid(*w)));
    }
    Render::detail::Canvas canvas;
    auto plain = make<View>();
    EXPECT_FALSE(Render::detail::widgetDrawing(canvas, *plain)) << "a plain view draws nothing of its own";
}

// ---- pictures

TEST(RenderImages, DataNamedAndDrawnPictures) {
    std::string dir = tempDir("images");
    std::filesystem::create_directories(dir + "/images");
    ASSERT_TRUE(Render::writePng(solid(8, 8, 0, 0, 255), dir + "/images/blue.png"));
    ASSERT_TRUE(Render::writePng(solid(8, 8, 255, 0, 0), dir + "/images/pair@2x.png"));
    Settings::set("resource.dir", dir);

    Jpeg::Pixels green;
    green.width = green.height = 8;
    green.rgb.assign(8 * 8 * 3, 0);
    for (size_t i = 1; i < green.rgb.size(); i += 3) green.rgb[i] = 200;

    struct Case {
        std::string what;
        ImagePtr image;
        std::function<bool(RGB)> expected;
    } cases[] = {
        {"PNG bytes", Image::fromData(Render::encodePng(solid(4, 4, 255, 0, 0))), reddish},
        {"JPEG bytes", Image::fromData(Jpeg::encode(green, 0.9)), [](RGB c) { return near(c, 0, 200, 0, 12); }},
        {"damaged bytes: a placeholder", Image::fromData("not a picture"), [](RGB c) { return near(c, 236, 236, 238, 2); }},
        {"named, from the resources", Image::named("blue.png"), bluish},
        {"named, its @2x file", Image::named("pair"), reddish},
        {"named, missing: a placeholder", Image::named("missing.png"), [](RGB c) { return near(c, 236, 236, 238, 2); }},
        {"icon on a background", IconFont::imageWithIcon("fa-user", Color::rgb(255, 0, 0), Color::white(), Size{40, 40}),
         reddish},
    };
    for (auto& c : cases) {
        auto root = canvas(40, 40);
        auto view = make<ImageView>(Rect(0, 0, 40, 40));
        view->setImage(c.image);
        root->addSubview(view);
        auto p = Render::view(root);
        EXPECT_TRUE(c.expected(at(p, 3, 3))) << c.what << ": " << show(at(p, 3, 3));
    }
    Settings::clearOverrides();
    std::filesystem::remove_all(dir);

    // A QR code: its dark modules black, the light ones white.
    auto qr = Image::fromModules({{true, false}, {false, true}}, Size{40, 40}, "qr");
    auto root = canvas(40, 40);
    auto view = make<ImageView>(Rect(0, 0, 40, 40));
    view->setImage(qr);
    root->addSubview(view);
    auto p = Render::view(root);
    EXPECT_TRUE(near(at(p, 10, 10), 0, 0, 0));
    EXPECT_TRUE(near(at(p, 30, 10), 255, 255, 255));
    EXPECT_TRUE(near(at(p, 30, 30), 0, 0, 0));
}

// A named picture the resources lack shows as a box: its name where nothing is
// drawn over it (the name under a text laid on the picture would be text over
// text), dark where a light text lies on it itself, so that the text reads.
TEST(RenderImages, AStandInBoxNamesItsPictureOnlyWhereNothingLiesOverIt) {
    const Rect pictureFrame(10, 10, 160, 40);
    struct Case {
        std::string what;
        std::function<void(View& root, View& picture)> lay;  // the picture is a subview of root already
        bool named, dark;
    } cases[] = {
        {"alone", [](View&, View&) {}, true, false},
        {"a view that paints nothing over it", [](View& root, View&) { root.addSubview(make<View>(Rect(0, 0, 200, 100))); }, true, false},
        {"a sibling under it", [](View& root, View& picture) {
             auto under = box(Rect(0, 0, 200, 30), Color::rgb(0, 0, 255));
             root.insertSubview(under, 0);
             (void)picture;
         }, true, false},
        {"a sibling laid over a corner", [](View& root, View&) { root.addSubview(box(Rect(150, 40, 40, 40), Color::rgb(0, 0, 255))); }, false, false},
        {"a dark label of its own", [](View&, View& picture) {
             auto l = make<Label>(Rect(4, 4, 40, 12));
             l->setText("20");
             l->setTextColor(Color::red());
             picture.addSubview(l);
         }, false, false},
        {"a dark label laid over it, beside it in the tree", [](View& root, View&) {
             auto l = make<Label>(Rect(100, 30, 70, 20));
             l->setText("30-360");
             l->setTextColor(Color::red());
             root.addSubview(l);
         }, false, false},
        {"a pale label laid over it, beside it in the tree", [](View& root, View&) {
             auto l = make<Label>(Rect(14, 14, 40, 12));
             l->setText("20 元");
             l->setTextColor(Color::rgb(252, 248, 170));
             root.addSubview(l);
         }, false, true},
        {"a white title of a button laid over it", [](View& root, View&) {
             auto b = make<Button>(Rect(14, 14, 60, 20), ButtonType::Custom);
             b->setTitle("20");
             b->setTitleColor(Color::white());
             root.addSubview(b);
         }, false, true},
        {"a pale label on a badge of its own over it", [](View& root, View&) {
             auto badge = box(Rect(14, 14, 40, 30), Color::rgb(200, 0, 0));
             auto l = make<Label>(Rect(0, 0, 40, 30));
             l->setText("20");
             l->setTextColor(Color::white());
             badge->addSubview(l);
             root.addSubview(badge);
         }, false, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = canvas(200, 100);
        auto picture = make<ImageView>(pictureFrame);
        picture->setImage(Image::named("a-missing-picture.png"));
        root->addSubview(picture);
        c.lay(*root, *picture);
        auto p = Render::view(root);
        const RGB ground = at(p, 12, 46);
        // The name sits in the middle of the box, clear of what the cases lay over
        // it: grey ink, well apart from the box's own grey.
        const long ink = count(p, Rect(60, 24, 60, 12), [&](RGB px) {
            return std::abs(px.r - px.g) < 10 && std::abs(px.g - px.b) < 12 && std::abs(px.r - ground.r) > 30;
        });
        if (c.named) EXPECT_GT(ink, 20) << "its name";
        else EXPECT_EQ(ink, 0) << "no name";
        if (c.dark) EXPECT_TRUE(near(ground, 120, 120, 128)) << show(ground);
        else EXPECT_TRUE(near(ground, 236, 236, 238)) << show(ground);
    }
}

// ---- the screen

namespace {
TestHost::Options unlaunched() {
    TestHost::Options o;
    o.launch = false;
    return o;
}

class Page : public ViewController {
public:
    void loadView() override {
        auto v = make<View>(screenBounds());
        v->setBackgroundColor(Color::white());
        auto band = make<View>(Rect(0, 0, screenBounds().width(), 10));
        band->setBackgroundColor(Color::red());
        v->addSubview(band);
        setView(v);
    }
};
}  // namespace

TEST(RenderScreen, AnOpaqueBarPutsThePageBelowItAndTheTitleOnIt) {
    TestHost host(unlaunched());
    auto page = make<Page>();
    page->setTitle("标题");
    host.showPage(page);
    auto bar = page->navigationController()->navigationBar();
    bar->titleColor = Color::red();
    bar->translucent = true;

    auto translucent = Render::screen(host.window());
    EXPECT_EQ(translucent.width, 750);
    EXPECT_EQ(translucent.height, 1334);
    EXPECT_FALSE(reddish(at(translucent, 5, 5))) << "under a translucent bar the page starts at the top, beneath the bar";
    EXPECT_TRUE(near(at(translucent, 5, 69), 255, 255, 255));
    EXPECT_GT(count(translucent, Rect(150, 20, 75, 44), reddish), 20) << "the title on the bar";

    bar->translucent = false;
    auto opaque = Render::screen(host.window());
    EXPECT_FALSE(reddish(at(opaque, 5, 5)));
    EXPECT_TRUE(reddish(at(opaque, 5, 64 + 5))) << show(at(opaque, 5, 69));
}

// A see-through bar: one given an empty picture (as the purse and the top-up page
// give theirs) lets the page, laid out from the top, show under it with the
// title on it; a bar picture of its own (here the stand-in of a named one) is
// opaque and puts the page below it.
TEST(RenderScreen, ABarGivenAnEmptyPictureLetsThePageShowUnderIt) {
    TestHost host(unlaunched());
    auto page = make<Page>();
    page->setTitle("标题");
    host.showPage(page);
    auto nav = page->navigationController();
    auto bar = nav->navigationBar();
    bar->translucent = true;
    bar->titleColor = Color::white();
    page->view()->subviews()[0]->setFrame(Rect(0, 0, 375, 64));  // the band reaches under the bar
    bar->backgroundImage = Image::drawn("", Size{0, 0});
    bar->shadowImage = bar->backgroundImage;

    auto clear = Render::screen(host.window());
    EXPECT_EQ(page->view()->frame().minY(), 0);
    EXPECT_TRUE(reddish(at(clear, 5, 40))) << show(at(clear, 5, 40));
    EXPECT_GT(count(clear, Rect(150, 20, 75, 44), [](RGB c) { return near(c, 255, 255, 255, 30); }), 20) << "the white title on the band";
    EXPECT_TRUE(Render::unreadableTexts(host.window()).empty());

    bar->backgroundImage = Image::named("Top_Article.png");
    auto opaque = Render::screen(host.window());
    EXPECT_EQ(page->view()->frame().minY(), 64);
    EXPECT_FALSE(reddish(at(opaque, 5, 40)));
    EXPECT_TRUE(reddish(at(opaque, 5, 64 + 5))) << show(at(opaque, 5, 69));
}

// The selected segment is filled with the tint and its title cut out of the
// fill: white segments on a red bar show a red title on white, the others a
// white title on red.
TEST(RenderScreen, TheSelectedSegmentsTitleShowsWhatLiesUnderTheControl) {
    TestHost host(unlaunched());
    auto page = make<Page>();
    host.showPage(page, false);
    auto ground = make<View>(Rect(0, 100, 375, 60));
    ground->setBackgroundColor(Color::red());
    auto seg = make<SegmentedControl>(std::vector<std::string>{"红包", "奖励"});
    seg->setTintColor(Color::white());
    seg->setSelectedSegmentIndex(0);
    seg->setFrame(Rect(100, 15, 175, 30));
    ground->addSubview(seg);
    page->view()->addSubview(ground);
    auto p = Render::screen(host.window());
    const Rect selected(104, 115, 79.5, 30), other(191.5, 115, 79.5, 30);
    EXPECT_GT(count(p, selected, reddish), 40) << "the title's letters show the red ground";
    EXPECT_GT(count(p, selected, [](RGB c) { return near(c, 255, 255, 255); }), 1000) << "on the white fill";
    EXPECT_GT(count(p, other, [](RGB c) { return near(c, 255, 255, 255, 30); }), 40) << "white letters";
    EXPECT_TRUE(Render::unreadableTexts(host.window()).empty());
}

TEST(RenderScreen, TheTabBarHidesWhileAPushedPageAsksForIt) {
    TestHost host(unlaunched());
    auto root = make<Page>();
    auto nav = NavigationController::withRoot(root);
    nav->tabBarItem().title = "首页";
    auto tabs = make<TabBarController>();
    tabs->setViewControllers({nav});
    host.showPage(tabs, false);
    auto withBar = Render::screen(host.window());
    EXPECT_TRUE(near(at(withBar, 100, 667 - 10), 248, 248, 248)) << show(at(withBar, 100, 657));

    auto pushed = make<Page>();
    pushed->hidesBottomBarWhenPushed = true;
    nav->pushViewController(pushed, false);
    host.settle();
    auto without = Render::screen(host.window());
    EXPECT_TRUE(near(at(without, 100, 667 - 10), 255, 255, 255)) << show(at(without, 100, 657));
}

TEST(RenderScreen, AlertsSheetsAndTheOverlayLieOverThePage) {
    TestHost host(unlaunched());
    host.showPage(make<Page>());
    auto plain = Render::screen(host.window());
    EXPECT_TRUE(near(at(plain, 187, 300), 255, 255, 255));

    StatusOverlay::showWithStatus("加载中");
    auto overlay = Render::screen(host.window());
    EXPECT_GT(count(overlay, StatusOverlay::view()->frame(), inked), 50);
    StatusOverlay::dismiss();

    AlertView::show("提示", "获取数据失败,请检查您的网络", nullptr, "确定");
    auto alert = Render::screen(host.window());
    EXPECT_TRUE(near(at(alert, 10, 300), 153, 153, 153)) << "the page is dimmed: " << show(at(alert, 10, 300));
    EXPECT_TRUE(near(at(alert, 70, 300), 250, 250, 250, 3)) << "the alert's box: " << show(at(alert, 70, 300));
    EXPECT_GT(count(alert, Rect(60, 250, 255, 170), [](RGB c) { return near(c, 0, 122, 255, 40); }), 20)
        << "its button in the system blue";
    Application::shared().topAlert()->dismissWithClickedButtonIndex(0, false);
    host.settle();

    auto sheet = make<ActionSheet>("选择", nullptr, "取消", "", std::vector<std::string>{"拍照", "从相册选择"});
    sheet->showInView(host.window());
    auto withSheet = Render::screen(host.window());
    EXPECT_TRUE(near(at(withSheet, 187, 667 - 20), 255, 255, 255, 3)) << "the cancel button at the bottom";
    EXPECT_TRUE(near(at(withSheet, 187, 100), 153, 153, 153));
}

// ---- pictures in files

TEST(RenderPictures, PngFilesRoundTripAndComparisonHonoursTheTolerance) {
    std::string dir = tempDir("png");
    auto p = solid(3, 2, 10, 20, 30);
    p.rgba[3] = 128;  // a half-transparent pixel survives too
    ASSERT_TRUE(Render::writePng(p, dir + "/a.png"));
    Render::Picture back;
    ASSERT_TRUE(Render::readPng(dir + "/a.png", back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixel(1, 1), p.pixel(1, 1));
    EXPECT_EQ(back.pixel(0, 0) & 0xFF, 128u);

    std::string error;
    EXPECT_FALSE(Render::readPng(dir + "/none.png", back, &error));
    EXPECT_NE(error.find("none.png"), std::string::npos);
    std::ofstream(dir + "/bad.png") << "not a png";
    EXPECT_FALSE(Render::readPng(dir + "/bad.png", back, &error));

    auto q = p;
    q.rgba[4 * 4] += 10;  // one channel of one pixel
    auto loose = Render::compare(p, q, 16);
    EXPECT_EQ(loose.differing, 0);
    EXPECT_EQ(loose.largestDelta, 10);
    auto strict = Render::compare(p, q, 5);
    EXPECT_EQ(strict.differing, 1);
    EXPECT_EQ(strict.diff.pixel(1, 1), 0xFF0000FFu) << "the differing pixel is red in the diff";
    auto sized = Render::compare(p, solid(2, 2, 10, 20, 30), 255);
    EXPECT_FALSE(sized.sameSize);
    EXPECT_GT(sized.differing, 0);

    // A shot writes a PNG under a name that says so, into a folder that is there.
    TestHost host(unlaunched());
    host.showPage(make<Page>());
    ASSERT_TRUE(Render::shot(host.window(), dir + "/screen.PNG", &error)) << error;
    ASSERT_TRUE(Render::readPng(dir + "/screen.PNG", back));
    EXPECT_EQ(back.width, 750);
    for (const std::string name : {"/screen.jpg", "/screen", "/screen.png.txt"}) {
        EXPECT_FALSE(Render::shot(host.window(), dir + name, &error)) << name;
        EXPECT_NE(error.find("must end in .png"), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(dir + name)) << name;
    }
    EXPECT_FALSE(Render::shot(host.window(), dir + "/deeper/screen.png", &error));
    EXPECT_EQ(error, "no folder " + dir + "/deeper");
    EXPECT_FALSE(std::filesystem::exists(dir + "/deeper")) << "a mistyped folder is not made";
    std::filesystem::remove_all(dir);
}
