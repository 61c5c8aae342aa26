// The outline prints texts from the service as text: whatever a product name, a
// title or an alert's message holds, it stays inside its own line and its quotes,
// and nothing in it can pass for a line of the app's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostileTexts.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "host/Outline.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"
#include "uikit/Button.h"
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
        const std::string outline = screenShowing(row.text);
        // As many lines as with a plain text, each text where it belongs.
        EXPECT_EQ(count(outline, "\n"), count(plain, "\n")) << outline;
        EXPECT_EQ(count(outline, row.shown), count(plain, "X")) << outline;
        EXPECT_NE(outline.find("\nAlert \"" + row.shown + "\" \"" + row.shown + "\" [" + row.shown + "]\n"), std::string::npos)
            << outline;
        EXPECT_NE(outline.find("\nActionSheet \"" + row.shown + "\" [" + row.shown + "] [取消]\n"), std::string::npos) << outline;
        for (unsigned char c : outline) EXPECT_TRUE(c >= 0x20 || c == '\n') << "a raw control byte " << int(c);
        EXPECT_EQ(outline.find("\u202E"), std::string::npos);
        EXPECT_EQ(outline.find("\u2028"), std::string::npos);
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
