// The texts a screen does not show whole (Render::cutTexts), and the figures
// among them: shortened, lines left out, drawn narrower or under 7 pt, clipped by
// a view that clips, a table's row, the screen or a scroll view's reach, running
// to the side of the picture they lie on; and what is not cut.
#include <gtest/gtest.h>

#include <functional>

#include "CutFigures.h"
#include "render/Render.h"
#include "uikit/Button.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/ScrollView.h"
#include "uikit/TableViewCell.h"
#include "uikit/TextField.h"
#include "uikit/Window.h"

namespace {

// Font 10: a digit is 5.5 points wide, "." 5, so "12345.00" needs 43.5.
std::shared_ptr<Label> figure(Rect frame, const std::string& text = "12345.00") {
    // At font 10 the default "12345.00" is seven digits at 5.5 plus a "." at 5, which gives 43.5
    // pt. The width of a case's frame is compared against that figure.
    auto l = make<Label>(frame);
    l->setText(text);
    l->setFont(Font::system(10));
    return l;
}

// Clipping is off unless the case asks for it, so the clip cases differ from the non-clip cases
// only in this flag.
std::shared_ptr<View> plain(Rect frame, bool clips = false) {
    auto v = make<View>(frame);
    v->setClipsToBounds(clips);
    return v;
}

// A 375 x 667 screen holding what `build` puts on it; "" when nothing is cut,
// else each cut text's reason, one a line.
std::string cutOn(const std::function<void(View& screen)>& build) {
    // The window plays the screen the cases are built on. Each reason ends in a newline, so an
    // empty result means nothing was cut.
    auto window = make<Window>(Rect(0, 0, 375, 667));
    build(*window);
    std::string out;
    for (auto& c : Render::cutTexts(window)) out += c.why + "\n";
    return out;
}

}  // namespace

// The test is table-driven. Each case builds one screen and expects either no reasons at all or a
// reason containing its cut text.
TEST(CutTexts, NameWhatTheScreenShortensOrClipsAndNothingElse) {
    struct Case {
        const char* what;
        std::function<void(View&)> build;
        const char* cut;  // a part of the reason; "" when nothing is cut
    };
    const Case cases[] = {
        {"a figure that fits", [](View& s) { s.addSubview(figure(Rect(0, 100, 44, 20))); }, ""},
        {"a figure one point too narrow", [](View& s) { s.addSubview(figure(Rect(0, 100, 42.5, 20))); },
         "shortened: it needs 43.5 pt, the box has 42.5"},
        {"lines left out", [](View& s) {
             // Fourteen digits need 77 pt. At most five digits of 5.5 fit a 30 pt line, so they
             // take 3 lines, and only 2 are allowed.
             auto l = figure(Rect(0, 100, 30, 40), "12345678901234");
             l->setNumberOfLines(2);
             s.addSubview(l);
         }, "shortened: 3 lines, 2 shown"},
        {"as many lines as the height holds", [](View& s) {
             // A line limit of 0 means the box height decides. Ten digits wrap to 2 lines of five,
             // and the 13 pt box shows 1.
             auto l = figure(Rect(0, 100, 30, 13), "1234567890");
             l->setNumberOfLines(0);
             s.addSubview(l);
         }, "shortened: 2 lines, 1 shown"},
        {"a text shrunk to fit", [](View& s) {
             // With shrinking on, 43.5 pt squeezed into 40 draws at about 10 × 40 / 43.5 ≈ 9.2 pt.
             // That stays above 7, so nothing is reported.
             auto l = figure(Rect(0, 100, 40, 20));
             l->adjustsFontSizeToFitWidth = true;
             s.addSubview(l);
         }, ""},
        {"a text shrunk under 7 pt", [](View& s) {
             // A scale floor of 0.1 lets the text shrink to 10 × 30 / 43.5 ≈ 6.9 pt, which falls
             // under the 7 pt floor the check enforces.
             auto l = figure(Rect(0, 100, 30, 20));
             l->adjustsFontSizeToFitWidth = true;
             l->minimumScaleFactor = 0.1;
             s.addSubview(l);
         }, "drawn at 6.9 pt, under 7 pt"},
        {"a text shrunk to 7 pt and more", [](View& s) {
             // One more point of width gives 10 × 31 / 43.5 ≈ 7.1 pt, enough to pass.
             auto l = figure(Rect(0, 100, 31, 20));
             l->adjustsFontSizeToFitWidth = true;
             l->minimumScaleFactor = 0.1;
             s.addSubview(l);
         }, ""},
        {"a text set in a face under 7 pt", [](View& s) {
             // The box is wide enough, so the face size alone triggers the report.
             auto l = figure(Rect(0, 100, 80, 20));
             l->setFont(Font::system(6.5));
             s.addSubview(l);
         }, "drawn at 6.5 pt, under 7 pt"},
        {"a run in a larger face", [](View& s) {
             // The first two digits at 20 pt take 11 each instead of 5.5. That adds 11 to 43.5,
             // giving 54.5 in a 44 pt box.
             auto l = figure(Rect(0, 100, 44, 20));
             AttributedString a("12345.00");
             a.font = Font::system(10);
             a.addFont(Font::system(20), 0, 2);
             l->setAttributedText(a);
             s.addSubview(l);
         }, "drawn narrower: it needs 54.5 pt, the box has 44"},
        {"a button's title", [](View& s) {
             // A button's title label is measured against the button's 30 pt width.
             auto b = make<Button>(Rect(0, 100, 30, 20), ButtonType::Custom);
             b->setTitle("12345.00");
             b->titleLabel()->setFont(Font::system(10));
             s.addSubview(b);
         }, "shortened: it needs 43.5 pt, the box has 30"},
        {"a field's text", [](View& s) {
             auto f = make<TextField>(Rect(0, 100, 30, 20));
             f->setFont(Font::system(10));
             f->setText("12345.00");
             s.addSubview(f);
         }, "shortened: it needs 43.5 pt, the box has 30"},
        {"a field's text inside its border", [](View& s) {
             // The rounded border leaves 36 of the field's 50 pt for the text, 7 on each side.
             auto f = make<TextField>(Rect(0, 100, 50, 20));
             f->setFont(Font::system(10));
             f->borderStyle = BorderStyle::RoundedRect;
             f->setText("12345.00");
             s.addSubview(f);
         }, "shortened: it needs 43.5 pt, the box has 36"},
        {"a field's text that fits", [](View& s) {
             // The same field without a border has all 50 pt, which is more than 43.5.
             auto f = make<TextField>(Rect(0, 100, 50, 20));
             f->setFont(Font::system(10));
             f->setText("12345.00");
             s.addSubview(f);
         }, ""},
        {"on a picture, up to its side", [](View& s) {
             // The label ends at 16.5 + 43.5 = 60, exactly the image view's right edge.
             auto badge = make<ImageView>(Rect(0, 100, 60, 20));
             badge->setImage(Image::named("badge.png"));
             badge->addSubview(figure(Rect(16.5, 0, 43.5, 20)));
             s.addSubview(badge);
         }, "runs to the side of the picture it lies on, ImageView (0,100,60,20)"},
        {"on a picture, clear of its sides", [](View& s) {
             // The label ends at 8 + 44 = 52, which is 8 pt clear of the edge.
             auto badge = make<ImageView>(Rect(0, 100, 60, 20));
             badge->setImage(Image::named("badge.png"));
             badge->addSubview(figure(Rect(8, 0, 44, 20)));
             s.addSubview(badge);
         }, ""},
        {"on a view with no picture, up to its side", [](View& s) {
             // The geometry is the same as the badge case, but the parent is a plain view with no
             // image, so the side rule does not apply.
             auto card = plain(Rect(0, 100, 60, 20));
             card->addSubview(figure(Rect(16.5, 0, 43.5, 20)));
             s.addSubview(card);
         }, ""},
        {"below the bottom of a view that clips", [](View& s) {
             // The label runs from 0 to 20 in a card that clips at 10, so it is partly cut.
             auto card = plain(Rect(0, 100, 100, 10), true);
             card->addSubview(figure(Rect(0, 0, 80, 20)));
             s.addSubview(card);
         }, "clipped by View (0,100,100,10)"},
        {"wholly below a view that clips", [](View& s) {
             // The label spans 30 to 50, all of it below the card's 10 pt height, so the reason
             // adds the wholly-outside note.
             auto card = plain(Rect(0, 100, 100, 10), true);
             card->addSubview(figure(Rect(0, 30, 80, 20)));
             s.addSubview(card);
         }, "clipped by View (0,100,100,10) (wholly outside it)"},
        {"past a view that does not clip", [](View& s) {
             auto card = plain(Rect(0, 100, 100, 10));
             card->addSubview(figure(Rect(0, 0, 80, 20)));
             s.addSubview(card);
         }, ""},
        {"a wide frame past the clip, its text inside", [](View& s) {
             // The frame passes the clip, but the left-aligned text ends at 43.5, inside the
             // card's 100. The check looks at where text is drawn, not at the frame.
             auto card = plain(Rect(0, 100, 100, 20), true);
             card->addSubview(figure(Rect(0, 0, 200, 20)));
             s.addSubview(card);
         }, ""},
        {"a right-aligned text past the clip", [](View& s) {
             // Right alignment draws the same text from 156.5 to 200, entirely past the card's
             // 100.
             auto card = plain(Rect(0, 100, 100, 20), true);
             auto l = figure(Rect(0, 0, 200, 20));
             l->setTextAlignment(TextAlignment::Right);
             card->addSubview(l);
             s.addSubview(card);
         }, "clipped by View (0,100,100,20)"},
        {"past a table's row", [](View& s) {
             // The row spans 100 to 144. The label ends at 35 + 15 = 50 inside it, past the row's
             // 44, and the cell is reported as the clipper even though clipping is never set here.
             auto row = make<TableViewCell>();
             row->setFrame(Rect(0, 100, 375, 44));
             row->addSubview(figure(Rect(10, 35, 80, 15)));
             s.addSubview(row);
         }, "clipped by TableViewCell (0,100,375,44)"},
        {"past the screen's right edge", [](View& s) { s.addSubview(figure(Rect(340, 100, 100, 20))); }, "clipped by Window (0,0,375,667)"},
        {"in a list's content below what shows", [](View& s) {
             // The label sits at 600 in 1000 pt of content, so it can be scrolled into view and is
             // not cut.
             auto list = make<ScrollView>(Rect(0, 0, 375, 200));
             list->setContentSize(Size{375, 1000});
             list->addSubview(figure(Rect(10, 600, 80, 20)));
             s.addSubview(list);
         }, ""},
        {"a list's content running past the bottom of the screen", [](View& s) {
             // The label sits at 750 to 770 on screen, below the 667 edge, yet this case expects
             // no report.
             auto list = make<ScrollView>(Rect(0, 600, 375, 200));
             list->setContentSize(Size{375, 200});
             list->addSubview(figure(Rect(10, 150, 80, 20)));
             s.addSubview(list);
         }, ""},
        {"across the end of a list's content", [](View& s) {
             // The label spans 990 to 1010, crossing the end of the 1000 pt content, so scrolling
             // can never show all of it.
             auto list = make<ScrollView>(Rect(0, 0, 375, 200));
             list->setContentSize(Size{375, 1000});
             list->addSubview(figure(Rect(10, 990, 80, 20)));
             s.addSubview(list);
         }, "clipped by ScrollView (0,0,375,200)"},
        {"a pull-to-refresh header above the content", [](View& s) {
             // A label above the content's top is not counted as cut.
             auto list = make<ScrollView>(Rect(0, 0, 375, 200));
             list->setContentSize(Size{375, 1000});
             list->addSubview(figure(Rect(10, -54, 80, 20), "最后更新 12:00"));
             s.addSubview(list);
         }, ""},
        {"a header in the list's top inset", [](View& s) {
             // The label spans -60 to -40, inside the 100 pt top inset.
             auto list = make<ScrollView>(Rect(0, 0, 375, 200));
             list->setContentSize(Size{375, 1000});
             list->contentInset.top = 100;
             list->addSubview(figure(Rect(10, -60, 80, 20)));
             s.addSubview(list);
         }, ""},
        {"past a list's right edge", [](View& s) {
             // The content is only 375 wide, so a label ending at 420 cannot be scrolled to.
             auto list = make<ScrollView>(Rect(0, 0, 375, 200));
             list->setContentSize(Size{375, 1000});
             list->addSubview(figure(Rect(340, 10, 80, 20)));
             s.addSubview(list);
         }, "clipped by ScrollView (0,0,375,200)"},
        {"in a list running past the screen's right edge, past that edge", [](View& s) {
             // The label fits within the list, but it lies at 350 to 430 on screen, so the window
             // is what clips it.
             auto list = make<ScrollView>(Rect(100, 0, 375, 200));
             list->setContentSize(Size{375, 1000});
             list->addSubview(figure(Rect(250, 10, 80, 20)));
             s.addSubview(list);
         }, "clipped by Window (0,0,375,667)"},
        {"on the next page of a paged list", [](View& s) {
             // Content twice the view's width puts the label on a second page that scrolling
             // reaches.
             auto pages = make<ScrollView>(Rect(0, 0, 375, 200));
             pages->setContentSize(Size{750, 200});
             pages->addSubview(figure(Rect(400, 10, 80, 20)));
             s.addSubview(pages);
         }, ""},
        {"hidden", [](View& s) {
             // The next cases are all too narrow to fit, but a hidden label, an invisible parent
             // or a clear colour means nothing shows, so nothing is reported.
             auto l = figure(Rect(0, 100, 10, 20));
             l->setHidden(true);
             s.addSubview(l);
         }, ""},
        {"in a view faded out", [](View& s) {
             auto v = plain(Rect(0, 100, 100, 20));
             v->setAlpha(0);
             v->addSubview(figure(Rect(0, 0, 10, 20)));
             s.addSubview(v);
         }, ""},
        {"clear", [](View& s) {
             auto l = figure(Rect(0, 100, 10, 20));
             l->setTextColor(Color::clear());
             s.addSubview(l);
         }, ""},
        {"in a face too small to read", [](View& s) {
             // A 1 pt face is expected to produce no report, unlike the 6.5 pt case.
             auto l = figure(Rect(0, 100, 1, 20));
             l->setFont(Font::system(1));
             s.addSubview(l);
         }, ""},
    };
    // SCOPED_TRACE tags any failure with the case's name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string cut = cutOn(c.build);
        // A substring match lets the expected text leave out the frame and other parts of the
        // reason.
        if (std::string(c.cut).empty()) EXPECT_EQ(cut, "");
        else EXPECT_NE(cut.find(c.cut), std::string::npos) << cut;
    }
}

TEST(CutTexts, AFigureHoldsADigitAndIsNamedWithItsPage) {
    // Any digit, ASCII or full-width, makes a text a figure. Text with no digits, or empty text,
    // does not.
    EXPECT_TRUE(figures::isFigure("5000.00元"));
    EXPECT_TRUE(figures::isFigure("尾号 4567"));
    EXPECT_TRUE(figures::isFigure("第\xEF\xBC\x93期"));  // a full-width 3
    EXPECT_FALSE(figures::isFigure("充值提现"));
    EXPECT_FALSE(figures::isFigure(""));

    auto window = make<Window>(Rect(0, 0, 375, 667));
    // Both labels are far too narrow, but only the one with digits is counted as a figure.
    window->addSubview(figure(Rect(0, 100, 20, 20)));
    window->addSubview(figure(Rect(0, 200, 20, 20), "充值提现"));
    const auto cut = figures::cut(window);
    ASSERT_EQ(cut.size(), 1u);
    // Each entry gives the view's class and frame, the quoted text and the reason.
    EXPECT_EQ(cut[0], "Label (0,100,20,20) \"12345.00\": shortened: it needs 43.5 pt, the box has 20");
    // The report opens with the given name and the count, then lists each entry indented by two
    // spaces. An empty list yields an empty report.
    EXPECT_EQ(figures::report(cut, "a screen"), "a screen: 1 figure(s) cut\n  " + cut[0] + "\n");
    EXPECT_EQ(figures::report({}, "a screen"), "");
}
