// The outline prints texts from the service as text: whatever a product name, a
// title or an alert's message holds, it stays inside its own line and its quotes,
// and nothing in it can pass for a line of the app's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "HostileTexts.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "host/Outline.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"
#include "uikit/Button.h"
#include "uikit/Controls.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/TextField.h"
#include "uikit/ViewController.h"
#include "uikit/Window.h"

namespace {

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// A page showing `text` as its title, a label, a button's title and a field's
// text, under an alert and a sheet whose title, message and buttons are `text`.
std::string screenShowing(const std::string& text) {
    Application::reset();
    RunLoop::main().reset();
    auto window = make<Window>(Rect(0, 0, 375, 667));
    auto page = make<ViewController>();
    page->setTitle(text);
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    auto label = make<Label>(Rect(0, 80, 375, 20));
    label->setText(text);
    page->view()->addSubview(label);
    auto button = make<Button>(Rect(0, 120, 375, 40));
    button->setTitle(text);
    page->view()->addSubview(button);
    auto field = make<TextField>(Rect(0, 180, 375, 40));
    field->setText(text);
    page->view()->addSubview(field);
    // A picture's address and a segment's title print the text too.
    auto picture = make<ImageView>(Rect(0, 230, 40, 40));
    picture->setImageWithURL(text);
    page->view()->addSubview(picture);
    auto segments = make<SegmentedControl>(std::vector<std::string>{text});
    segments->setSelectedSegmentIndex(0);
    page->view()->addSubview(segments);
    AlertView::show(text, text, nullptr, text);
    auto sheet = make<ActionSheet>(text, nullptr, "取消", "", std::vector<std::string>{text});
    sheet->showInView(page->view());
    std::string outline = Outline::of(window);
    Application::reset();
    return outline;
}

}  // namespace

TEST(Outline, TextsFromTheServiceStayOnTheirLine) {
    const std::string plain = screenShowing("X");
    for (const auto& row : hostile::texts()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(text::escapedForLine(row.text), row.shown);
        EXPECT_EQ(text::quoted(row.text), "\"" + row.quoted + "\"");
        const std::string outline = screenShowing(row.text);
        // As many lines as with a plain text, each text where it belongs: between
        // quotes escaped as quoted, a button of an alert between brackets.
        EXPECT_EQ(count(outline, "\n"), count(plain, "\n")) << outline;
        EXPECT_EQ(count(outline, "\"" + row.quoted + "\""), count(plain, "\"X\"")) << outline;
        EXPECT_EQ(count(outline, "[" + row.shown + "]"), count(plain, "[X]")) << outline;
        EXPECT_NE(outline.find("\nAlert \"" + row.quoted + "\" \"" + row.quoted + "\" [" + row.shown + "]\n"), std::string::npos)
            << outline;
        EXPECT_NE(outline.find("\nActionSheet \"" + row.quoted + "\" [" + row.shown + "] [取消]\n"), std::string::npos) << outline;
        for (unsigned char c : outline) EXPECT_TRUE(c >= 0x20 || c == '\n') << "a raw control byte " << int(c);
        EXPECT_EQ(outline.find("\u202E"), std::string::npos);
        EXPECT_EQ(outline.find("\u2028"), std::string::npos);
    }
}

// A text that closes its quote and goes on (`1000.00" secure editing`) cannot add
// marks to its view's line, nor can a picture's name or address from the service
// with a blank in it (`a.png tag=7 no-touch`): read as the runner reads a quoted
// text (`\"` and `\\`), each comes back whole, and what lies outside the quotes is
// the line's own.
TEST(Outline, ATextCannotAddMarksToItsLine) {
    const std::string sly = "1000.00\" secure editing disabled tag=7 no-touch placeholder=\"\\";
    auto field = make<TextField>(Rect(0, 0, 375, 40));
    field->setPlaceholder(sly);
    auto label = make<Label>(Rect(0, 40, 375, 20));
    label->setText(sly);
    auto button = make<Button>(Rect(0, 60, 375, 40));
    button->setTitle(sly);
    auto iconButton = make<Button>(Rect(0, 100, 40, 40));
    iconButton->setImage(Image::fromData("", sly));
    auto picture = make<ImageView>(Rect(0, 140, 40, 40));
    picture->setImageWithURL(sly, Image::fromData("", sly));
    picture->setUserInteractionEnabled(true);  // its own no-touch aside
    for (const auto& view : std::vector<std::shared_ptr<View>>{field, label, button, iconButton, picture}) {
        const std::string line = Outline::ofView(view);
        SCOPED_TRACE(line);
        // The quoted texts read back, and the rest of the line.
        std::vector<std::string> texts;
        std::string rest;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '"') {
                rest += line[i];
                continue;
            }
            std::string t;
            for (++i; i < line.size() && line[i] != '"'; ++i) {
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                t += line[i];
            }
            texts.push_back(t);
        }
        // Whole: the text, or a downloaded picture's name ("data:" and its label).
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t == sly || t == "data:" + sly; }));
        for (const char* mark : {"secure", "editing", "disabled", "tag=", "no-touch"}) EXPECT_EQ(rest.find(mark), std::string::npos) << mark;
        EXPECT_EQ(count(rest, "placeholder="), view == field ? 1u : 0u);
    }
}

// A label that shrinks its text to fit prints the size it draws it at, so that a
// whole figure and a shrunk one read apart in the outline. Bold 10: "12345.00"
// needs 45.675 points.
TEST(Outline, ALabelThatShrinksItsTextPrintsTheSizeItDrawsItAt) {
    struct Case {
        const char* what;
        double width;
        bool shrinks;
        double minimumScale;
        int lines;
        const char* font;  // as printed
    } cases[] = {
        {"fits", 46, true, 0, 1, "font=bold 10 color="},
        {"shrunk to fit", 30, true, 0, 1, "font=bold 10 drawn=6.57 color="},
        {"shrunk to its smallest", 10, true, 0.35, 1, "font=bold 10 drawn=3.50 color="},
        {"half, with no smallest set", 10, true, 0, 1, "font=bold 10 drawn=5 color="},
        {"too wide, not shrinking", 30, false, 0, 1, "font=bold 10 color="},
        {"on two lines", 30, true, 0, 2, "font=bold 10 color="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto label = make<Label>(Rect(0, 0, c.width, 20));
        label->setText("12345.00");
        label->setFont(Font::boldSystem(10));
        label->adjustsFontSizeToFitWidth = c.shrinks;
        label->minimumScaleFactor = c.minimumScale;
        label->setNumberOfLines(c.lines);
        const std::string outline = Outline::ofView(label);
        EXPECT_NE(outline.find(c.font), std::string::npos) << outline;
    }
}

// The outline's numbers (frames, fonts) are printed by the tree's fixed formatter,
// digit for digit as they were by printf: whole numbers bare below 1e9, others to
// the cent with printf's rounding of the double itself (ties to even: 0.125 is
// "0.12", and 1.005, below its decimal, "1.00"), the sign of a negative zero kept,
// and what no screen holds (past 1e15, not finite) as printf cut it.
TEST(Outline, NumbersArePrintedAsPrintfPrintedThem) {
    // The formatting the outline had, kept here as the reference.
    auto printfNumber = [](double v) {
        char buf[32];
        if (v == std::floor(v) && std::fabs(v) < 1e9) std::snprintf(buf, sizeof buf, "%.0f", v);
        else std::snprintf(buf, sizeof buf, "%.2f", v);
        return std::string(buf);
    };
    auto printfFont = [](double size, bool bold) {
        char buf[48];
        if (size == std::floor(size)) std::snprintf(buf, sizeof buf, "%s%.0f", bold ? "bold " : "", size);
        else std::snprintf(buf, sizeof buf, "%s%.2f", bold ? "bold " : "", size);
        return std::string(buf);
    };
    std::vector<double> values = {0.005, 0.015, 0.025, 1.005, 2.675, 0.125, 0.375, -0.0, 0.0, -0.004, -0.005, -0.5,
                                  1e6 + 0.5, 320, 36.25, 116.06, 1.0 / 3, 2.0 / 3, -1.0 / 3, 0.995, 9.995, 99.995,
                                  208.33333333333334, 571.0833333333334, 999999999.0, 999999999.5, 1e9, -1e9, 1e9 + 0.25,
                                  123456789012.345, 999999999999999.9, 1e15, -1e15, 1e28, 1e300, -1e300, 5e-324,
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 rng(57);
    std::uniform_real_distribution<double> points(-2000, 2000);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(points(rng));
        values.push_back(std::round(points(rng) * 1000) / 1000);  // near a cent's tie
        values.push_back(std::round(points(rng) * 8) / 8);        // exact eighths: ties to even
    }
    for (double v : values) {
        const std::string expected = printfNumber(v);
        if (v != std::floor(v) || std::fabs(v) >= 1e9) {
            char cents[32];
            std::snprintf(cents, sizeof cents, "%.2f", v);
            ASSERT_EQ(expected, cents);
        }
        ASSERT_EQ(Rect(v, 1, 2, v).describe(), "(" + expected + ",1,2," + expected + ")") << v;
        ASSERT_EQ(Font::boldSystem(v).describe(), printfFont(v, true)) << v;
        ASSERT_EQ(Font::system(v).describe(), printfFont(v, false)) << v;
    }
    Transform t = Transform::scale(0.85, 0.9);
    t.tx = -0.0;
    t.ty = 2.675;
    EXPECT_EQ(t.describe(), "(0.85,0,0,0.90,-0,2.67)");
}
