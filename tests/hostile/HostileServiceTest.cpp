// Every page that sends requests, answered by a hostile service: each page of the
// registry × each hostile class, once while the page loads (every request from
// its opening on) and, for the pages with a form, once more on the submission
// alone (the page loaded and filled normally first). Each case checks that the
// app neither crashes nor trips the sanitizers, that the page still answers
// taps, that the session goes on unless the page's rule ends it on that answer,
// and that a refused submission keeps what was typed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "HeapPeak.h"
#include "HostilePages.h"
#include "HostileService.h"
#include "OlderPages.h"
#include "TestHost.h"
#include "net/SessionKeys.h"
#include "uikit/Application.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "uikit/TextField.h"
#include "uikit/Window.h"

using namespace hostile;

namespace {

enum class Phase { Open, Submit };

// What one of the bounded classes may add to the heap while a page meets it:
// the cap on an answer's body (16 MB) for each of the few answers a page waits
// for at once (the home page four at its launch), and room for the page's own
// work; well below the 128 MB a single bomb unpacks to without the cap.
constexpr size_t kHeapGrowthBound = 112u * 1024 * 1024;

struct Combination {
    Page page;
    Case hostileCase;
    Phase phase;
};

std::vector<Combination> combinations() {
    std::vector<Combination> out;
    for (auto& page : allPages())
        for (auto& c : cases()) {
            out.push_back({page, c, Phase::Open});
            if (page.hasForm()) out.push_back({page, c, Phase::Submit});
        }
    return out;
}

std::string nameOf(const ::testing::TestParamInfo<Combination>& info) {
    std::string name = info.param.page.name + "_" + info.param.hostileCase.name +
                       (info.param.phase == Phase::Open ? "_Open" : "_Submit");
    for (auto& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

void collectFields(const std::shared_ptr<View>& view, std::vector<std::shared_ptr<TextField>>& out) {
    if (!view) return;
    if (auto field = std::dynamic_pointer_cast<TextField>(view)) out.push_back(field);
    for (auto& sub : view->subviews()) collectFields(sub, out);
}

// Gets rid of every alert and action sheet on screen as a person would; one
// without a button, or alerts that keep coming, fail the case.
void dismissModals(TestHost& host) {
    if (!answerModals(host)) FAIL() << "an alert cannot be left, or alerts keep coming\n" << host.screen();
}

// The page on top takes a tap: its back button leaves it, or, for a tab's root,
// another tab shows. A page that left by itself has left its opener on top.
void expectAnswersTaps(TestHost& host) {
    ASSERT_FALSE(host.screen().empty());
    auto before = host.top();
    ASSERT_TRUE(before) << host.screen();
    if (std::dynamic_pointer_cast<OpenerPage>(before)) return;
    auto nav = host.driver().topNavigation();
    const bool presented = before->presentingViewController() != nullptr ||
                           (nav && nav->presentingViewController() != nullptr);
    if ((nav && nav->viewControllers().size() > 1) || presented) {
        // An outside party's screen (the payment kit) is left by its own button.
        for (const char* leave : {"取消支付", "关闭"})
            if (host.showing(leave)) {
                host.tap(leave);
                dismissModals(host);
                EXPECT_NE(host.top(), before) << "\"" << leave << "\" did nothing\n" << host.screen();
                return;
            }
        host.back();
        EXPECT_NE(host.top(), before) << "the back button did nothing\n" << host.screen();
        return;
    }
    auto tabs = before->tabBarController();
    if (!tabs && nav) tabs = nav->tabBarController();
    ASSERT_TRUE(tabs) << "neither a back button nor a tab to tap\n" << host.screen();
    // Not the purse tab: it would ask for the user centre again.
    const long target = tabs->selectedIndex() == 1 ? 3 : 1;
    host.tab(target);
    EXPECT_EQ(tabs->selectedIndex(), target) << host.screen();
}

// Names the combination when a case fails (its name says it too).
void PrintTo(const Combination& k, std::ostream* os) {
    *os << k.page.name << " × " << k.hostileCase.name << (k.phase == Phase::Open ? " while loading" : " on submitting");
}

class HostileServiceTest : public ::testing::TestWithParam<Combination> {};

TEST_P(HostileServiceTest, PageSurvivesTheAnswer) {
    const Combination& k = GetParam();
    const Page& page = k.page;
    const Case& c = k.hostileCase;

    TestHost host(TestHost::Options::unlaunched());
    HostileService service(host, page.loggedIn);
    const std::string token = host.defaults().string(SessionKey::Token);
    if (boundedMemory(c.kind)) compressedBomb();  // made before the heap is watched
    std::unique_ptr<HeapPeak> heap;
    if (boundedMemory(c.kind)) heap = std::make_unique<HeapPeak>();

    if (k.phase == Phase::Open && page.atLaunch) service.setCase(&c);
    host.launch();
    // The home page's notice covers the window at every launch on the demo's answers.
    if (!service.currentCase() && host.showing("关闭")) host.tap("关闭");
    if (page.prepare) page.prepare(host);
    if (k.phase == Phase::Open) service.setCase(&c);
    page.open(host);
    auto opened = host.top();
    if (std::getenv("HOSTILE_DEBUG")) std::cerr << "--- opened\n" << host.screen();

    if (k.phase == Phase::Submit) {
        ASSERT_FALSE(host.alert()) << "the page loaded with an alert on the demo's answers\n" << host.screen();
        for (auto& f : page.form) host.type(f.field, f.text);
        host.driver().endEditing();
        service.setCase(&c);
        host.tap(page.submit);
    } else if (page.hasForm()) {
        // Loaded on hostile answers, the form is still sent where the page is still there.
        // What the answers left of the form is filled (a page may build it from them).
        dismissModals(host);
        if (host.top() == opened) {
            for (auto& f : page.form) {
                try {
                    host.type(f.field, f.text);
                } catch (const DriverError&) {
                }
            }
            host.driver().endEditing();
            if (host.showing(page.submit)) host.tap(page.submit);
        }
    }
    host.advance(1.0);  // delayed pops, fading notices, the first countdown ticks
    EXPECT_GT(service.requestsMet(), 0u) << "no request met the hostile answer\n" << host.screen();

    // The session goes on unless the page's rule ends it on this answer; logged
    // out, a refused answer logs nobody in.
    if (page.loggedIn) {
        const bool ends = page.endsSession && page.endsSession(c);
        EXPECT_EQ(host.defaults().string(SessionKey::Token), ends ? std::string() : token);
    } else if (c.refusal) {
        EXPECT_EQ(host.defaults().string(SessionKey::Token), "");
    }

    // A refused submission keeps what was typed.
    if (k.phase == Phase::Submit && c.refusal && !page.clears(c)) {
        std::vector<std::shared_ptr<TextField>> fields;
        collectFields(opened->view(), fields);
        for (auto& f : page.form) {
            bool kept = false;
            for (auto& field : fields) kept = kept || field->text() == f.text;
            EXPECT_TRUE(kept) << "\"" << f.field << "\" lost \"" << f.text << "\"\n" << host.screen();
        }
    }

    if (heap) {
        const size_t growth = heap->growth();
        EXPECT_LT(growth, kHeapGrowthBound) << "the heap grew by " << growth / (1024 * 1024) << " MB";
    }

    // Back to the demo's answers: the page takes taps.
    service.setCase(nullptr);
    dismissModals(host);
    expectAnswersTaps(host);
}

INSTANTIATE_TEST_SUITE_P(Pages, HostileServiceTest, ::testing::ValuesIn(combinations()), nameOf);

}  // namespace

// The older pages the table leaves out send nothing, opened and left a while on
// the demo's answers (pictures included): one that starts to send belongs in the
// table again.
TEST(HostileService, TheOlderPagesLeftOutSendNothing) {
    std::set<std::string> found;
    for (auto& page : olderPages(pages())) {
        if (!sendsNothing(page)) continue;
        found.insert(page.name);
        SCOPED_TRACE(page.name);
        TestHost host(TestHost::Options::unlaunched());
        HostileService service(host, page.loggedIn);
        host.launch();
        if (host.showing("关闭")) host.tap("关闭");
        host.settle();
        const size_t before = host.service().requests().size();
        page.open(host);
        host.advance(1.0);
        const auto journal = host.service().requests();
        std::string sent;
        for (size_t i = before; i < journal.size(); ++i) sent += "\n  " + journal[i].method + " " + journal[i].path;
        EXPECT_EQ(journal.size(), before) << page.name << " sent requests:" << sent;
    }
    // Each page named as sending nothing is one the runner opens.
    EXPECT_EQ(found.size(), olderPagesSendingNothing().size());
}

// A 5 MB answer that is JSON all along is read whole: the login's refusal,
// whose 5 MB message goes into an alert. (Failures here print no screen: it
// would hold the message.)
TEST(HostileService, AFiveMegabyteEnvelopeIsReadWholeAndItsMessageShown) {
    Page page;
    for (auto& p : pages())
        if (p.name == "Login") page = p;
    ASSERT_TRUE(page.open);
    TestHost host(TestHost::Options::unlaunched());
    HostileService service(host, page.loggedIn);
    host.launch();
    if (host.showing("关闭")) host.tap("关闭");
    page.open(host);
    for (auto& f : page.form) host.type(f.field, f.text);
    service.setAnswerer([](const FakeService::Request&, const FakeService::Answer& normal) {
        bool ok = false;
        Value base = Value::parse(normal.body, &ok);
        if (!ok) return normal;
        FakeService::Answer a = normal;
        a.status = 200;
        a.body = hugeJson(base);
        return a;
    });
    host.tap(page.submit);
    EXPECT_EQ(service.hostileAnswers(), 1u);
    auto alert = host.alert();
    ASSERT_TRUE(alert);
    EXPECT_GE(alert->message().size(), 5u * 1024 * 1024);
    EXPECT_EQ(host.defaults().string(SessionKey::Token), "");
    service.setAnswerer(nullptr);
    host.answer(alert->buttonTitles().front());
    EXPECT_FALSE(host.alert());
    EXPECT_TRUE(host.showing("登录"));
}
