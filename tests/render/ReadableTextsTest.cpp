// The check of unreadable texts on small screens made for each case: what it
// names (letters over letters, partly under a picture on their card, on a ring's
// band, out of their card, in their ground's colour) and what it leaves alone
// (a cover over the whole text, a menu opened over a card, a text inside a ring).
#include <gtest/gtest.h>

#include <functional>

#include "TestHost.h"
#include "components/ProgressRing.h"
#include "render/Render.h"
#include "uikit/ImageView.h"
#include "uikit/Label.h"
#include "uikit/Window.h"

namespace {

class Blank : public ViewController {
public:
    void loadView() override {
        auto v = make<View>(screenBounds());
        v->setBackgroundColor(Color::white());
        setView(v);
    }
};

std::shared_ptr<Label> text(const std::string& t, Rect frame, Color color = Color::black()) {
    auto l = make<Label>(frame);
    l->setText(t);
    l->setFont(Font::system(16));
    l->setTextColor(color);
    return l;
}

std::shared_ptr<View> card(Rect frame, Color color = Color::rgb(245, 245, 245)) {
    auto v = make<View>(frame);
    v->setBackgroundColor(color);
    return v;
}

struct Case {
    const char* name;
    std::function<void(View& page)> build;
    const char* text;  // the text named, or "" for none
    const char* why;   // the start of its reason
};

const Case kCases[] = {
    {"a dark text on white reads", [](View& p) { p.addSubview(text("可用余额", Rect(20, 100, 200, 22))); }, "", ""},
    {"white on white does not",
     [](View& p) { p.addSubview(text("会员中心", Rect(20, 100, 200, 22), Color::white())); }, "会员中心", "in the colour"},
    {"white on a light grey ground does not",
     [](View& p) {
         auto ground = card(Rect(20, 100, 100, 24), Color::rgb(236, 236, 238));
         ground->addSubview(text("加送", Rect(10, 0, 60, 24), Color::white()));
         p.addSubview(ground);
     },
     "加送", "in the colour"},
    {"white on a stand-in picture it lies on reads (the stand-in is dark)",
     [](View& p) {
         auto badge = make<ImageView>(Image::named("badge.png"));
         badge->setFrame(Rect(20, 100, 100, 24));
         badge->addSubview(text("加送", Rect(10, 0, 60, 24), Color::white()));
         p.addSubview(badge);
     },
     "", ""},
    {"a later text over an earlier one",
     [](View& p) {
         p.addSubview(text("按期付息", Rect(20, 100, 200, 22)));
         p.addSubview(text("+2.00%", Rect(40, 104, 100, 22)));
     },
     "+2.00%", "drawn over \"按期付息\""},
    {"a text running out of its card",
     [](View& p) {
         auto c = card(Rect(0, 80, 375, 40));
         c->addSubview(text("按期付息", Rect(20, 30, 200, 22)));
         p.addSubview(c);
     },
     "按期付息", "runs out of its card"},
    {"a picture on the same card over the start of a name",
     [](View& p) {
         auto c = card(Rect(0, 80, 375, 100));
         c->addSubview(text("新手专享标 第1期", Rect(16, 8, 200, 22)));
         auto fire = make<ImageView>(Image::named("fire.png"));
         fire->setFrame(Rect(0, 0, 36, 36));
         c->addSubview(fire);
         p.addSubview(c);
     },
     "新手专享标 第1期", "under ImageView"},
    {"a menu opened over a card hides what it covers on purpose",
     [](View& p) {
         auto c = card(Rect(0, 80, 375, 100));
         c->addSubview(text("按期付息", Rect(16, 8, 200, 22)));
         p.addSubview(c);
         p.addSubview(card(Rect(0, 90, 375, 300), Color::white()));
     },
     "", ""},
    {"a cover over the whole text hides it",
     [](View& p) {
         p.addSubview(text("立即投资", Rect(20, 100, 200, 22)));
         p.addSubview(card(Rect(0, 0, 375, 667), Color::rgb(40, 40, 40)));
     },
     "", ""},
    {"a percentage wider than its ring's hole",
     [](View& p) {
         auto ring = make<ProgressRing>(Rect(100, 100, 60, 60), ProgressRing::Style::Closed);
         ring->radiusPercent = 0.25;
         ring->loadIndicator();
         ring->addSubview(text("100%", Rect(0, 19, 60, 22)));
         p.addSubview(ring);
     },
     "100%", "on the ring"},
    {"a percentage inside its ring",
     [](View& p) {
         auto ring = make<ProgressRing>(Rect(100, 100, 60, 60), ProgressRing::Style::Closed);
         ring->radiusPercent = 0.5;
         ring->loadIndicator();
         auto l = text("76%", Rect(0, 19, 60, 22));
         l->setTextAlignment(TextAlignment::Center);
         ring->addSubview(l);
         p.addSubview(ring);
     },
     "", ""},
};

}  // namespace

TEST(ReadableTexts, NameWhatTheirPictureHidesAndOnlyThat) {
    for (auto& c : kCases) {
        TestHost::Options o;
        o.launch = false;
        TestHost host(o);
        auto page = make<Blank>();
        host.showPage(page, false);
        c.build(*page->view());
        const auto found = Render::unreadableTexts(host.window());
        std::string all;
        for (auto& f : found) all += Render::describe(f) + "\n";
        if (!*c.text) {
            EXPECT_TRUE(found.empty()) << c.name << ":\n" << all;
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.name << ":\n" << all;
        EXPECT_EQ(found[0].text, c.text) << c.name;
        EXPECT_EQ(found[0].why.rfind(c.why, 0), 0u) << c.name << ": " << found[0].why;
    }
}
