// Runs the table of every live page's loads (PageLoads.h): each row's load fails
// in each way, and each control that needs its data is tapped.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "HostilePages.h"
#include "HostileService.h"
#include "OlderPages.h"
#include "PageLoads.h"
#include "TestHost.h"
#include "net/SessionKeys.h"
#include "ui/Session.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "uikit/Window.h"

using namespace loads;

namespace {

const char* const kToldFailure = "获取数据失败,请检查您的网络";
const char* const kToldReason = "服务维护中";  // the refusal's "rmg" (failing() below)

struct Combination {
    Row row;
    Failure failure;
};

std::vector<Combination> combinations() {
    std::vector<Row> rows;
    for (auto part : {accountRows, investRows, walletRows, rewardsRows, contentRows})
        for (auto& row : part()) rows.push_back(row);
    std::vector<Combination> out;
    for (auto& row : rows)
        for (Failure f : {Failure::Transport, Failure::Refusal, Failure::SessionLost}) out.push_back({row, f});
    return out;
}

const char* failureName(Failure f) {
    switch (f) {
    case Failure::Transport: return "Transport";
    case Failure::Refusal: return "Refusal";
    case Failure::SessionLost: return "SessionLost";
    }
    return "";
}

std::string nameOf(const ::testing::TestParamInfo<Combination>& info) {
    std::string name = info.param.row.page + "_" + info.param.row.load + "_" + failureName(info.param.failure);
    for (auto& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

void PrintTo(const Combination& k, std::ostream* os) {
    *os << k.row.page << " × " << k.row.load << " × " << failureName(k.failure);
}

hostile::Page pageNamed(const std::string& name) {
    for (auto& p : hostile::allPages())
        if (p.name == name) return p;
    return {};
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

FakeService::Answer failing(Failure f) {
    switch (f) {
    case Failure::Transport: return FakeService::json("{\"error\":\"down\"}", 500);
    case Failure::Refusal: return FakeService::json(R"({"rcd":"E0009","rmg":"服务维护中"})");
    case Failure::SessionLost: return FakeService::json(R"({"rcd":"U0000","rmg":"请重新登录"})");
    }
    return {};
}

// The service's requests (under "/rest") from `from` on, as paths after "/rest".
std::vector<std::string> restPaths(TestHost& host, size_t from) {
    std::vector<std::string> out;
    auto all = host.service().requests();
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].path.rfind("/rest/", 0) == 0) out.push_back(all[i].path.substr(5));
    return out;
}

void answerAllAlerts(TestHost& host) { hostile::answerModals(host); }

bool openToVisitors(const std::shared_ptr<ViewController>& page) {
    return std::dynamic_pointer_cast<Session::OpenToVisitors>(page) || std::dynamic_pointer_cast<Session::LoginPage>(page);
}

// Every page above a tab's root is open to visitors; presented stacks hold the
// login page or pages open to visitors; answers the number of login pages up.
int expectNoSessionPageLeft(TestHost& host) {
    auto root = host.window()->rootViewController();
    int logins = 0;
    for (auto p = root ? root->presentedViewController() : nullptr; p; p = p->presentedViewController()) {
        auto nav = std::dynamic_pointer_cast<NavigationController>(p);
        std::vector<std::shared_ptr<ViewController>> stack = nav ? nav->viewControllers() : std::vector<std::shared_ptr<ViewController>>{p};
        if (!stack.empty() && std::dynamic_pointer_cast<Session::LoginPage>(stack.front())) ++logins;
        for (auto& page : stack)
            EXPECT_TRUE(openToVisitors(page)) << "a presented page of the ended session stays\n" << host.screen();
    }
    std::vector<std::shared_ptr<ViewController>> roots{root};
    if (auto tabs = std::dynamic_pointer_cast<TabBarController>(root)) roots = tabs->viewControllers();
    for (auto& tab : roots)
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(tab)) {
            for (size_t i = 1; i < nav->viewControllers().size(); ++i) {
                EXPECT_TRUE(openToVisitors(nav->viewControllers()[i]))
                    << "a page of the ended session stays on a tab\n" << host.screen();
            }
        }
    return logins;
}

class PageLoadsTest : public ::testing::TestWithParam<Combination> {};

TEST_P(PageLoadsTest, NoControlActsOnAbsentData) {
    const Row& row = GetParam().row;
    const Failure failure = GetParam().failure;
    hostile::Page page = pageNamed(row.page);
    ASSERT_TRUE(page.open) << "no page \"" << row.page << "\" in the registry";

    TestHost host(TestHost::Options::unlaunched());
    hostile::HostileService service(host, page.loggedIn);
    bool failingNow = true;
    auto failOnly = [&](bool on) {
        failingNow = on;
        if (!on) return service.setAnswerer(nullptr);
        service.setAnswerer([load = row.load, failure](const FakeService::Request& r, const FakeService::Answer& normal) {
            return endsWith(r.path, load) ? failing(failure) : normal;
        });
    };
    if (page.atLaunch) failOnly(true);
    host.launch();
    if (!page.atLaunch && host.showing("关闭")) host.tap("关闭");
    if (page.prepare) page.prepare(host);
    failOnly(true);
    const size_t before = host.service().requests().size();
    page.open(host);
    auto opened = host.top();
    auto sent = restPaths(host, before);
    const bool loadSent = std::find(sent.begin(), sent.end(), row.load) != sent.end() ||
                          (page.atLaunch && !restPaths(host, 0).empty());
    if (row.sentOnOpening) {
        ASSERT_TRUE(loadSent) << row.load << " was not asked for on opening\n" << host.screen();
    }
    if (std::getenv("HOSTILE_DEBUG")) std::cerr << "--- opened\n" << host.screen();

    if (failure == Failure::SessionLost) {
        if (!row.sentOnOpening) {
            answerAllAlerts(host);
            for (auto& c : row.controls) {
                for (auto& f : c.form) host.type(f.field, f.text);
                if (host.showing(c.tap)) host.tap(c.tap);
                break;
            }
        }
        if (!page.loggedIn) return;
        EXPECT_EQ(host.defaults().string(SessionKey::Token), "") << host.screen();
        EXPECT_EQ(expectNoSessionPageLeft(host), 1) << "one login page\n" << host.screen();
        // Closing the login page leaves the member on a page that makes sense.
        failOnly(false);
        answerAllAlerts(host);
        host.back();
        answerAllAlerts(host);
        auto top = host.top();
        ASSERT_TRUE(top) << host.screen();
        EXPECT_FALSE(std::dynamic_pointer_cast<Session::LoginPage>(top)) << host.screen();
        auto tabs = std::dynamic_pointer_cast<TabBarController>(host.window()->rootViewController());
        if (tabs) {
            EXPECT_NE(tabs->selectedIndex(), 2) << "the purse of an ended session shows\n" << host.screen();
        }
        return;
    }

    answerAllAlerts(host);
    if (failure == Failure::Refusal && row.refusalCloses) {
        EXPECT_NE(host.top(), opened) << "the refused page stays\n" << host.screen();
        return;
    }
    ASSERT_EQ(host.top(), opened) << "the page left by itself\n" << host.screen();
    if (!row.showsNullWithoutData) {
        EXPECT_FALSE(host.showing("(null)")) << host.screen();
    }

    // Types the control's input and taps it (or ends the editing, where that is
    // the act): answers the requests the act sent.
    // The act itself: the tap, or the end of editing where that is the act.
    auto act = [&](const loads::Control& c) {
        host.driver().endEditing();
        if (c.tap.empty()) host.settle();
        else host.tap(c.tap);
    };
    std::set<const loads::Control*> prepared;  // `before` runs once per control
    auto fillAndTap = [&](const loads::Control& c) {
        if (prepared.insert(&c).second)
            for (auto& b : c.before) host.tap(b);
        for (auto& f : c.form) host.type(f.field, f.text);
        const size_t at = host.service().requests().size();
        act(c);
        return restPaths(host, at);
    };
    // After a refused load a tap tells the service's reason; after a failed one, the network.
    const bool toldReason = failure == Failure::Refusal && row.readsEnvelope;
    for (const loads::Control& c : row.controls) {
        if (std::find(c.on.begin(), c.on.end(), failure) == c.on.end()) continue;
        SCOPED_TRACE("tap \"" + (c.tap.empty() ? c.name : c.tap) + "\"");
        failOnly(true);
        auto after = fillAndTap(c);
        auto alert = host.alert();
        if (c.outcome == Outcome::ToldAndAskedAgain) {
            ASSERT_TRUE(alert) << "nothing was told\n" << host.screen();
            EXPECT_EQ(alert->message(), toldReason ? kToldReason : kToldFailure) << host.screen();
            EXPECT_EQ(Application::shared().alerts().size(), 1u) << "told more than once\n" << host.screen();
            EXPECT_NE(std::find(after.begin(), after.end(), row.load), after.end()) << row.load << " was not asked for again";
            for (auto& path : after) EXPECT_EQ(path, row.load) << "a request built without the data went out";
        } else if (alert) {
            EXPECT_EQ(alert->message().find("成功"), std::string::npos) << "a success was shown\n" << host.screen();
        }
        answerAllAlerts(host);
        // The service answers again: the data comes, and the control acts (tried
        // for the row's last control and those that send something: the data
        // then stays, and a later control of the row would find it).
        const bool last = &c == &row.controls.back();
        if (c.outcome == Outcome::ToldAndAskedAgain && (last || !c.actsAfter.empty()) && host.top() == opened &&
            (c.tap.empty() || host.showing(c.tap))) {
            failOnly(false);
            act(c);  // told once more, and asked again: this time it comes
            answerAllAlerts(host);
            // The data may have made the control something else (a button's new title).
            const bool stillThere = c.tap.empty() || host.showing(c.tap);
            auto acted = stillThere ? fillAndTap(c) : std::vector<std::string>{};
            if (!stillThere) {
                EXPECT_TRUE(c.actsAfter.empty()) << "\"" << c.tap << "\" is gone once the data came\n" << host.screen();
            } else if (!c.actsAfter.empty()) {
                EXPECT_NE(std::find(acted.begin(), acted.end(), c.actsAfter), acted.end())
                    << "the tap did not act once the data came\n" << host.screen();
            } else if (auto told = host.alert()) {
                EXPECT_NE(told->message(), kToldFailure) << "told a failure once the data came\n" << host.screen();
                EXPECT_NE(told->message(), kToldReason) << host.screen();
            }
            answerAllAlerts(host);
            failOnly(true);
        }
        if (host.top() != opened) break;
    }
    // Whatever the answers, the page can be left.
    failOnly(false);
    answerAllAlerts(host);
    auto top = host.top();
    if (top == opened && opened->navigationController() && opened->navigationController()->viewControllers().size() > 1) {
        host.back();
        EXPECT_NE(host.top(), opened) << "the back button did nothing\n" << host.screen();
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageLoadsTest, ::testing::ValuesIn(combinations()), nameOf);

}  // namespace
