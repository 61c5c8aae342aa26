// A view a transform moves (raised over the keyboard, a switch shrunk to a narrow
// phone), or a list pins over what scrolls under it, is in one place for
// everything that looks at it: the outline prints it where the picture draws it
// (and after what it lies over), and a finger on that spot lands on it. The
// outline's place is read as a reader reads it: each printed frame carried out
// through the lines that hold it (their frames, scroll offsets and transforms).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "TestHost.h"
#include "host/Outline.h"
#include "invest/AutomaticBidViewController.h"
#include "invest/AutomaticFourthCell.h"
#include "render/Render.h"
#include "uikit/Keyboard.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "uikit/ScrollView.h"
#include "uikit/TableView.h"
#include "uikit/TableViewCell.h"
#include "uikit/TextField.h"
#include "uikit/Window.h"

namespace {

// One line of the outline that prints a view.
struct Printed {
    size_t depth = 0;
    std::string line;
    Rect frame;
    Point offset;
    Transform transform;  // its linear part: the move is in the frame
};

// The numbers of "(a,b,...)" starting at `at`.
std::vector<double> numbersAt(const std::string& line, size_t at) {
    std::vector<double> out;
    const size_t end = line.find(')', at);
    std::string inner = line.substr(at + 1, end - at - 1);
    for (size_t start = 0;;) {
        const size_t comma = inner.find(',', start);
        out.push_back(std::strtod(inner.substr(start, comma - start).c_str(), nullptr));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

std::vector<Printed> viewLines(const std::string& outline) {
    std::vector<Printed> out;
    size_t start = 0;
    while (start < outline.size()) {
        size_t end = outline.find('\n', start);
        if (end == std::string::npos) end = outline.size();
        const std::string line = outline.substr(start, end - start);
        start = end + 1;
        const size_t depth = line.find_first_not_of(' ');
        if (depth == std::string::npos || line[depth] == '[' || line[depth] == '(') continue;  // a page, a bar's item
        const size_t open = line.find(" (", depth);
        if (open == std::string::npos) continue;  // alerts and the overlay
        Printed p;
        p.depth = depth / 2;
        p.line = line.substr(depth);
        const auto f = numbersAt(line, open + 1);
        if (f.size() != 4) continue;
        p.frame = Rect(f[0], f[1], f[2], f[3]);
        if (size_t o = line.find(" offset=("); o != std::string::npos) {
            const auto n = numbersAt(line, o + 8);
            p.offset = Point{n[0], n[1]};
        }
        if (size_t t = line.find(" transform=("); t != std::string::npos) {
            const auto n = numbersAt(line, t + 11);
            p.transform.a = n[0], p.transform.b = n[1], p.transform.c = n[2], p.transform.d = n[3];
        }
        out.push_back(p);
    }
    return out;
}

// Where the outline puts the first view whose line starts with `head`, in the
// window's points: its frame, then through every line holding it, outwards.
Rect placeInOutline(const std::string& outline, const std::string& head) {
    const auto lines = viewLines(outline);
    size_t i = 0;
    while (i < lines.size() && lines[i].line.rfind(head, 0) != 0) ++i;
    if (i == lines.size()) {
        ADD_FAILURE() << "no line starts with " << head << " in\n" << outline;
        return Rect();
    }
    Rect r = lines[i].frame;
    for (size_t depth = lines[i].depth; depth > 0;) {
        while (lines[i].depth >= depth) --i;  // the nearest line above, one level out
        depth = lines[i].depth;
        const Printed& holder = lines[i];
        // The holder's content, less its scroll, through its scale, from its drawn top left.
        const Transform content = Transform::translate(-holder.offset.x, -holder.offset.y)
                                      .then(holder.transform)
                                      .then(Transform::translate(holder.frame.x(), holder.frame.y()));
        r = content.apply(r);
    }
    return r;
}

void expectSameRect(const Rect& a, const Rect& b, const std::string& what) {
    EXPECT_TRUE(std::abs(a.x() - b.x()) < 0.01 && std::abs(a.y() - b.y()) < 0.01 && std::abs(a.width() - b.width()) < 0.01 &&
                std::abs(a.height() - b.height()) < 0.01)
        << what << ": " << a.describe() << " against " << b.describe();
}

bool sameColour(uint32_t pixel, const Color& c) {
    auto near = [](int a, double b) { return std::abs(a - (int)std::lround(b * 255)) <= 2; };
    return near((pixel >> 24) & 0xFF, c.r) && near((pixel >> 16) & 0xFF, c.g) && near((pixel >> 8) & 0xFF, c.b);
}

std::shared_ptr<View> box(Rect frame, Color colour) {
    auto v = make<View>(frame);
    v->setBackgroundColor(colour);
    return v;
}

// A plain list of coloured rows under a coloured section header.
class ColouredRows : public TableViewDataSource, public TableViewDelegate {
public:
    Color row = Color::rgb(40, 160, 90), header = Color::rgb(200, 60, 40);
    long numberOfRowsInSection(TableView&, long) override { return 40; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath) override {
        auto cell = make<TableViewCell>();
        cell->setBackgroundColor(row);
        return cell;
    }
    double heightForHeaderInSection(TableView&, long) override { return 40; }
    std::shared_ptr<View> viewForHeaderInSection(TableView&, long) override {
        auto v = box(Rect(), header);
        v->setTag(77);
        return v;
    }
};

}  // namespace

// A plain table's section header, pinned at the list's top while its rows scroll
// under it, lies over those rows for all three: printed after them, touched, drawn.
TEST(TransformPlaces, APlainTablesPinnedHeaderLiesOverTheRowsUnderIt) {
    TestHost host(TestHost::Options::unlaunched());
    auto page = make<ViewController>();
    host.showPage(page, false);
    auto rows = std::make_shared<ColouredRows>();
    auto table = make<TableView>(page->view()->bounds(), TableViewStyle::Plain);
    table->setDataSource(rows);
    table->setDelegate(rows);
    page->view()->addSubview(table);
    host.settle();
    table->setContentOffset(Point{0, 250});
    auto header = table->headerViewForSection(0);
    ASSERT_TRUE(header);
    ASSERT_EQ(header->frame().y(), 250);  // pinned
    const Rect drawn = header->drawnFrameInRoot();
    const Point centre{drawn.midX(), drawn.midY()};
    std::vector<std::shared_ptr<TableViewCell>> under;
    for (auto& cell : table->visibleCells())
        if (cell->drawnFrameInRoot().contains(centre)) under.push_back(cell);
    ASSERT_EQ(under.size(), 1u) << "a row lies under the header's centre";

    // The outline prints a view after the views it lies over.
    const std::string outline = Outline::of(host.window());
    const size_t headerLine = outline.find("tag=77");
    const size_t rowLine = outline.find("TableViewCell " + under[0]->frame().describe());
    ASSERT_NE(headerLine, std::string::npos) << outline;
    ASSERT_NE(rowLine, std::string::npos) << outline;
    EXPECT_GT(headerLine, rowLine) << outline;
    expectSameRect(placeInOutline(outline, "View " + header->frame().describe()), drawn, "the header, printed");
    // The finger, and the picture.
    EXPECT_EQ(host.driver().viewAt(centre), header) << outline;
    const auto picture = Render::screen(host.window(), 2);
    EXPECT_TRUE(sameColour(picture.pixel((int)(centre.x * 2), (int)(centre.y * 2)), rows->header));
    const Point below{centre.x, drawn.maxY() + 10};
    EXPECT_TRUE(sameColour(picture.pixel((int)(below.x * 2), (int)(below.y * 2)), rows->row));
}

// Views moved, held by a moved view, scaled, held by a scaled view, and held by a
// scrolled list that moved: the outline, the finger and the picture find each at
// the same rect, and none of them where it was laid out.
TEST(TransformPlaces, TheOutlineTheFingerAndThePictureAgree) {
    struct Row {
        const char* name;
        // Builds the case on the page's view; answers the view to find, coloured `colour`.
        std::function<std::shared_ptr<View>(View& page, Color colour)> build;
        Rect drawn;  // in the page's view
    };
    const std::vector<Row> rows = {
        {"moved",
         [](View& page, Color colour) {
             auto v = box(Rect(20, 100, 80, 40), colour);
             v->setTransform(Transform::translate(0, -60));
             page.addSubview(v);
             return v;
         },
         Rect(20, 40, 80, 40)},
        {"held by a moved view",
         [](View& page, Color colour) {
             auto holder = make<View>(Rect(120, 200, 200, 100));
             holder->setTransform(Transform::translate(30, -50));
             auto v = box(Rect(10, 10, 60, 30), colour);
             holder->addSubview(v);
             page.addSubview(holder);
             return v;
         },
         Rect(160, 160, 60, 30)},
        {"scaled",
         [](View& page, Color colour) {
             auto v = box(Rect(100, 300, 100, 60), colour);
             v->setTransform(Transform::scale(0.5, 0.5));
             page.addSubview(v);
             return v;
         },
         Rect(125, 315, 50, 30)},
        {"held by a scaled view",
         [](View& page, Color colour) {
             auto holder = make<View>(Rect(0, 400, 200, 100));
             holder->setTransform(Transform::scale(0.5, 0.5));
             auto v = box(Rect(20, 20, 80, 40), colour);
             holder->addSubview(v);
             page.addSubview(holder);
             return v;
         },
         Rect(60, 435, 40, 20)},
        {"held by a scrolled list that moved",
         [](View& page, Color colour) {
             auto list = make<ScrollView>(Rect(200, 500, 150, 100));
             list->setContentSize(Size{150, 300});
             list->setTransform(Transform::translate(0, -20));
             auto v = box(Rect(0, 60, 100, 30), colour);
             list->addSubview(v);
             list->setContentOffset(Point{0, 50});
             page.addSubview(list);
             return v;
         },
         Rect(200, 490, 100, 30)},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        Row row = rows[i];
        TestHost host(TestHost::Options::unlaunched());
        auto page = make<ViewController>();
        host.showPage(page, false);
        const Color colour = Color::rgb(30 + 40 * (int)i, 200 - 30 * (int)i, 90);
        auto v = row.build(*page->view(), colour);
        host.settle();
        const Rect pageAt = page->view()->frameInRoot();
        row.drawn = row.drawn.offsetBy(pageAt.x(), pageAt.y());
        auto window = host.window();
        const std::string outline = Outline::of(window);

        // The outline, as a reader composes it, and the tree's own answer.
        const std::string head = "View " + v->drawnFrame().describe();
        expectSameRect(placeInOutline(outline, head), row.drawn, "printed");
        expectSameRect(v->drawnFrameInRoot(), row.drawn, "drawnFrameInRoot");
        // Laid out elsewhere, so finding it here is the transform's doing.
        EXPECT_NE(v->frameInRoot(), row.drawn) << outline;

        // The finger: on the printed rect's centre and just inside its corners.
        const Rect in = row.drawn.insetBy(1, 1);
        for (Point p : {Point{row.drawn.midX(), row.drawn.midY()}, Point{in.minX(), in.minY()}, Point{in.maxX(), in.maxY()}})
            EXPECT_EQ(host.driver().viewAt(p), v) << "at " << p.x << "," << p.y << "\n" << outline;
        const Point laidOut{v->frameInRoot().midX(), v->frameInRoot().midY()};
        if (!row.drawn.contains(laidOut)) {
            EXPECT_NE(host.driver().viewAt(laidOut), v) << "where it was laid out";
        }

        // The picture: its colour just inside the printed rect's edges, and not just outside them.
        const auto picture = Render::screen(window, 2);
        auto pixel = [&](double x, double y) { return picture.pixel((int)std::floor(x * 2), (int)std::floor(y * 2)); };
        for (Point p : {Point{row.drawn.midX(), row.drawn.midY()}, Point{in.minX(), in.minY()}, Point{in.maxX(), in.maxY()}})
            EXPECT_TRUE(sameColour(pixel(p.x, p.y), colour)) << "drawn at " << p.x << "," << p.y;
        const Rect out = row.drawn.insetBy(-1, -1);
        for (Point p : {Point{out.minX(), row.drawn.midY()}, Point{out.maxX(), row.drawn.midY()}, Point{row.drawn.midX(), out.minY()},
                        Point{row.drawn.midX(), out.maxY()}})
            EXPECT_FALSE(sameColour(pixel(p.x, p.y), colour)) << "not drawn at " << p.x << "," << p.y;
    }
}

// The older automatic-bidding page rises over the keyboard by a transform on its
// view: the outline prints it raised (that line alone moves), and the password
// field's printed spot is where the finger finds it, above the keyboard.
TEST(TransformPlaces, TheAutomaticBiddingPageRaisedOverTheKeyboard) {
    TestHost::Options options = TestHost::Options::unlaunched();
    options.width = 320;
    TestHost host(options);
    host.logIn();
    host.service().stub("GET", "/rest/user", okJson(R"("safePwdStatus":1)"));
    host.service().stub("GET", "/rest/zdtzTo", okJson(R"("ableMoney":"8000.00","autoTenderStatus":1)"));
    auto page = make<AutomaticBidViewController>();
    auto root = make<ViewController>();
    host.showPage(root);
    root->navigationController()->pushViewController(page, false);
    host.settle();
    // Typed once and left: the list has scrolled the field into view, the page is down.
    host.type("请输入交易密码", "1");
    host.driver().endEditing();
    ASSERT_TRUE(page->view()->transform().isIdentity());
    auto field = page->fourthCell->safeImage->textField;
    const Rect laidOut = page->view()->frame();
    const Rect fieldLaidOut = field->frameInRoot();
    const std::string lowered = Outline::of(host.window());

    host.type("请输入交易密码", "1");
    const double rise = Keyboard::shownFrame().y() - page->view()->frameInRoot().maxY();
    ASSERT_LT(rise, 0);
    ASSERT_EQ(page->view()->transform(), Transform::translate(0, rise));
    const std::string raised = Outline::of(host.window());

    // The page's view is printed raised; no other line moves.
    const std::string pageLine = "View " + laidOut.offsetBy(0, rise).describe();
    expectSameRect(placeInOutline(raised, pageLine), page->view()->frameInRoot().offsetBy(0, rise), "the page");
    const auto before = viewLines(lowered), after = viewLines(raised);
    ASSERT_EQ(before.size(), after.size()) << lowered << "\n" << raised;
    std::vector<std::string> moved;
    for (size_t i = 0; i < before.size(); ++i)
        if (before[i].line != after[i].line && before[i].line.find("placeholder=\"请输入交易密码\"") == std::string::npos)
            moved.push_back(before[i].line + " -> " + after[i].line);
    EXPECT_EQ(moved, std::vector<std::string>{"View " + laidOut.describe() + " -> " + pageLine});

    // The field: printed where it is drawn, above the keyboard, and the finger finds it there.
    const Rect printed = placeInOutline(raised, "TextField " + field->frame().describe());
    expectSameRect(printed, field->drawnFrameInRoot(), "the password field");
    expectSameRect(printed, fieldLaidOut.offsetBy(0, rise), "the password field, raised");
    EXPECT_LE(printed.maxY(), Keyboard::shownFrame().y() + 0.01);
    EXPECT_EQ(host.driver().viewAt(Point{printed.midX(), printed.midY()}), field) << raised;
    EXPECT_NE(host.driver().viewAt(Point{fieldLaidOut.midX(), fieldLaidOut.midY()}), field) << "where it was laid out";
}
