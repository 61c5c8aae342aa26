// A page's load of one answer (PageLoad): how each end is told, that the page
// hears of every end (its pull-to-refresh stops, also on a visitor's "U0000"),
// that a tap which asks for the data again is not told the same failure twice,
// and that a load dismisses only the overlay it showed. A small page over the
// fake service, on virtual time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHost.h"
#include "components/StatusOverlay.h"
#include "foundation/RunLoop.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/PageLoad.h"
#include "uikit/Application.h"
#include "uikit/Button.h"
#include "uikit/ViewController.h"

namespace {

// A page with one load and a button "保存" that needs its data.
class LoadPage : public ViewController {
public:
    PageLoad load;
    PageLoad::Request request;
    int ended = 0;
    int saved = 0;

    void viewDidLoad() override {
        ViewController::viewDidLoad();
        auto button = make<Button>();
        button->setTitle("保存");
        button->setFrame({20, 100, 200, 44});
        button->addTarget(this, "save", [this](Control&) {
            if (!load.ready()) return;
            ++saved;
        });
        view()->addSubview(button);
    }
    void startLoad() {
        PageLoad::Request r = request;
        r.url = ServiceConfig::serviceBase() + "/thing";
        r.ended = [this] { ++ended; };
        load.start(this, r);
    }
};

std::vector<std::string> alertTexts() {
    std::vector<std::string> out;
    for (const auto& alert : Application::shared().alerts()) {
        std::string line = alert->message() + " |";
        for (const auto& button : alert->buttonTitles()) line += " " + button;
        out.push_back(line);
    }
    return out;
}

using Texts = std::vector<std::string>;
const std::string kFailure = "获取数据失败,请检查您的网络 | 确定";

struct Fixture {
    TestHost host{TestHost::Options::unlaunched()};
    std::shared_ptr<LoadPage> page = make<LoadPage>();
    Fixture() { host.showPage(page); }
    void start() {
        page->startLoad();
        host.settle();
    }
    void dismissAlerts() {
        while (host.alert()) host.answer(host.alert()->buttonTitles().back());
    }
};

}  // namespace

TEST(PageLoad, EveryEndIsToldAsTheRequestSaysAndThePageHearsOfIt) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        bool token;
        Refusal refusal;
        bool tellsFailure;
        Texts told;
        PageLoad::State state;
    };
    const Case cases[] = {
        {"success", 200, R"({"rcd":"R0001","x":1})", true, Refusal::Told, false, {}, PageLoad::State::Arrived},
        {"refused", 200, R"({"rcd":"E1","rmg":"不行"})", true, Refusal::Told, false, {"不行 | 确定"}, PageLoad::State::Refused},
        {"refused, told with cancel", 200, R"({"rcd":"E1","rmg":"不行"})", true, Refusal::ToldWithCancel, false,
         {"不行 | 取消 确定"}, PageLoad::State::Refused},
        {"refused quietly", 200, R"({"rcd":"E1","rmg":"不行"})", true, Refusal::Quiet, false, {}, PageLoad::State::Refused},
        {"a visitor's U0000", 200, R"({"rcd":"U0000","rmg":"请登录"})", false, Refusal::Told, false, {}, PageLoad::State::Refused},
        {"failed, not told", 500, "down", true, Refusal::Told, false, {}, PageLoad::State::Failed},
        {"failed, told", 500, "down", true, Refusal::Told, true, {kFailure}, PageLoad::State::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        if (c.token) f.host.logIn();
        f.host.service().stubRaw("GET", "/rest/thing", c.status, "application/json", c.body);
        f.page->request.refusal = c.refusal;
        f.page->request.tellsFailure = c.tellsFailure;
        f.start();
        EXPECT_EQ(alertTexts(), c.told);
        EXPECT_EQ(f.page->ended, 1);
        EXPECT_EQ(f.page->load.state(), c.state);
        EXPECT_EQ(f.page->load.arrived(), c.state == PageLoad::State::Arrived);
    }
}

TEST(PageLoad, ATapWhileTheDataIsMissingIsToldOnceAndAsksAgain) {
    Fixture f;
    f.host.logIn();
    f.host.service().stubRaw("GET", "/rest/thing", 500, "text/plain", "down");
    f.page->request.tellsFailure = true;
    f.start();
    f.dismissAlerts();

    // The tap tells the failure; the load it asks for fails again and is not told twice.
    f.host.tap("保存");
    EXPECT_EQ(alertTexts(), (Texts{kFailure}));
    EXPECT_EQ(f.host.service().count("/rest/thing"), 2u);
    EXPECT_EQ(f.page->saved, 0);
    f.dismissAlerts();

    // Refused on asking again: the service's reason is news and is told.
    f.host.service().stub("GET", "/rest/thing", R"({"rcd":"E1","rmg":"不行"})");
    f.host.tap("保存");
    EXPECT_EQ(alertTexts(), (Texts{kFailure, "不行 | 确定"}));
    f.dismissAlerts();

    // Once the data came, the tap acts and asks for nothing.
    f.host.service().stub("GET", "/rest/thing", R"({"rcd":"R0001"})");
    f.host.tap("保存");
    f.dismissAlerts();
    const size_t asked = f.host.service().count("/rest/thing");
    f.host.tap("保存");
    EXPECT_EQ(f.page->saved, 1);
    EXPECT_TRUE(alertTexts().empty());
    EXPECT_EQ(f.host.service().count("/rest/thing"), asked);

    // A later start tells its failure again.
    f.host.service().stubRaw("GET", "/rest/thing", 500, "text/plain", "down");
    f.start();
    EXPECT_EQ(alertTexts(), (Texts{kFailure}));
}

TEST(PageLoad, ALoadDismissesOnlyTheOverlayItShowed) {
    Fixture f;
    f.host.service().stub("GET", "/rest/thing", R"({"rcd":"R0001"})");

    // The page's own notice outlives a load that shows none.
    StatusOverlay::showInfoWithStatus("提交中", f.page.get());
    f.start();
    EXPECT_EQ(StatusOverlay::text(), "提交中");
    StatusOverlay::dismiss();

    // A load's own overlay shows while it is out, spinning when asked to, and goes with it.
    f.host.service().hang("GET", "/rest/thing");
    f.page->request.overlay = "数据加载中";
    f.page->request.overlaySpins = true;
    f.page->startLoad();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return f.host.service().hanging() == 1u; }));
    EXPECT_EQ(StatusOverlay::text(), "数据加载中");
    EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Spinner);
    f.host.service().release(FakeService::json(R"({"rcd":"R0001"})"));
    f.host.settle();
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_EQ(f.page->ended, 2);
}
