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
