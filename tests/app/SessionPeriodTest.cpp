// Every request carries the session period it went out in, and its answer,
// a success or a failure, is handled only in that period: a page's load, a
// list's page and a submission alike. A period begins and ends at every login
// and logout, so a visitor's request answered after a member's session began,
// or began and ended, speaks to nobody either. What a submission may have
// changed is still asked for again by the pages that show it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestHost.h"
#include "components/StatusOverlay.h"
#include "foundation/RunLoop.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/Figures.h"
#include "ui/PageLoad.h"
#include "ui/Pager.h"
#include "ui/Session.h"
#include "ui/Submission.h"
#include "uikit/Application.h"
#include "uikit/ViewController.h"

namespace {

// A page with one of each kind of request, counting what its handlers heard.
class KitPage : public ViewController {
public:
    PageLoad load;
    Pager pager;
    Submission submission;
    std::vector<Value> rows;
    int heard = 0;  // any handler of the page but `ended`

    void startLoad() {
        load.start(this, {.url = ServiceConfig::serviceBase() + "/thing",
                          .tellsFailure = true,
                          .received = [this](const Value&) { ++heard; },
                          .sessionLost = [this] { ++heard; },
                          .failed = [this] { ++heard; }});
    }
    void loadList() {
        pager.request(this, pager.loadNew(),
                      {.url = ServiceConfig::serviceBase() + "/list?pageNumber=1",
                       .clear = [this] { rows.clear(); },
                       .append =
                           [this](const Value& answer) {
                               for (auto& item : answer["items"].elements()) rows.push_back(item);
                               return answer["items"].size();
                           },
                       .rows = [this] { return rows.size(); },
                       .failureAlert = "数据请求错误"});
    }
    void submit() {
        StatusOverlay::showInfoWithStatus("数据提交中,请稍等", this);
        submission.post(this, ServiceConfig::serviceBase() + "/save", {{"a", "1"}},
                        {.success = [this](const Value&) { ++heard; },
                         .failed = [this](bool) { ++heard; },
                         .changes = Figures::Money});
    }
};

enum class Kind { Load, List, Submission };

struct Way {
    const char* what;
    std::function<void(TestHost&)> before;  // the session the request goes out in
    std::function<void(TestHost&)> after;   // what happens while it is out
    const char* tokenAfter;                 // the token held once the answer came
};

struct Answer {
    const char* what;
    std::function<FakeService::Answer()> answer;
    bool mayHaveActed;  // a submission's figures are asked for again
};

}  // namespace

TEST(SessionPeriod, AnAnswerIsHandledOnlyInThePeriodItsRequestWentOutIn) {
    const std::vector<Way> ways = {
        {"a member, logged out", [](TestHost& h) { h.logIn("T-ONE"); }, [](TestHost&) { Session::close(); }, ""},
        {"a member, another logged in",
         [](TestHost& h) { h.logIn("T-ONE"); },
         [](TestHost& h) {
             Session::close();
             h.logIn("T-TWO", "2002");
         },
         "T-TWO"},
        {"a visitor, a session began", [](TestHost&) {}, [](TestHost& h) { h.logIn("T-TWO", "2002"); }, "T-TWO"},
        {"a visitor, a session began and ended",
         [](TestHost&) {},
         [](TestHost& h) {
             Session::start(Value::parse(R"({"rcd":"R0001","token":"T-TWO","userId":"2002"})"));
             Session::close();
         },
         ""},
    };
    const std::vector<Answer> answers = {
        {"a success", [] { return FakeService::json(R"({"rcd":"R0001","items":[{"a":1}]})"); }, true},
        {"a refusal", [] { return FakeService::json(R"({"rcd":"E1","rmg":"不行"})"); }, true},
        {"the session lost", [] { return FakeService::json(R"({"rcd":"U0000","rmg":"请登录"})"); }, false},
        {"the answer lost", [] { return FakeService::droppedAnswer(); }, true},
        {"an error status", [] { return FakeService::json("<html>", 500); }, true},
    };
    const std::vector<std::pair<Kind, const char*>> kinds = {
        {Kind::Load, "a page's load"}, {Kind::List, "a list's page"}, {Kind::Submission, "a submission"}};
    for (const auto& [kind, kindName] : kinds) {
        for (const Way& way : ways) {
            for (const Answer& a : answers) {
                SCOPED_TRACE(std::string(kindName) + ", " + way.what + ", " + a.what);
                TestHost host{TestHost::Options::unlaunched()};
                auto page = make<KitPage>();
                way.before(host);
                host.showPage(page);
                auto& service = host.service();
                const char* path = kind == Kind::Load ? "/rest/thing" : kind == Kind::List ? "/rest/list" : "/rest/save";
                service.hang(kind == Kind::Submission ? "POST" : "GET", path);
                int changed = 0;
                Figures::Watch watch;
                watch.watch(Figures::Money, [&](const Figures::Change&) { ++changed; });
                if (kind == Kind::Load) page->startLoad();
                if (kind == Kind::List) page->loadList();
                if (kind == Kind::Submission) page->submit();
                ASSERT_TRUE(RunLoop::main().runUntil([&] { return service.hanging() == 1u; }));
                way.after(host);
                // A request of the period now is not held back by the old one.
                EXPECT_FALSE(page->submission.inFlight());
                service.clearStubs();
                service.stub(kind == Kind::Submission ? "POST" : "GET", path, R"({"rcd":"E9","rmg":"又问了"})");
                service.releaseOldest(a.answer());
                host.settle();
                EXPECT_FALSE(host.alert()) << host.alert()->message();
                EXPECT_EQ(page->heard, 0);
                EXPECT_TRUE(page->rows.empty());
                EXPECT_FALSE(StatusOverlay::isVisible());
                EXPECT_EQ(host.defaults().string(SessionKey::Token), way.tokenAfter);
                EXPECT_NE(page->load.state(), PageLoad::State::Refused);
                EXPECT_NE(page->load.state(), PageLoad::State::Failed);
                EXPECT_EQ(changed, kind == Kind::Submission && a.mayHaveActed ? 1 : 0);
            }
        }
    }
}

// The visitor's time before a session is not the visitor's time after it: a
// visitor's submission answered after a member logged in and out starts
// nothing, and one of the period now still goes out and is answered.
TEST(SessionPeriod, AVisitorsPeriodEndsWithTheSessionThatFollowsIt) {
    TestHost host{TestHost::Options::unlaunched()};
    auto page = make<KitPage>();
    host.showPage(page);
    const Session::Ticket visitor = Session::Ticket::take();
    EXPECT_TRUE(visitor.current());
    Session::start(Value::parse(R"({"rcd":"R0001","token":"T-ONE"})"));
    EXPECT_FALSE(visitor.current());
    const Session::Ticket member = Session::Ticket::take();
    Session::close();
    EXPECT_FALSE(visitor.current());
    EXPECT_FALSE(member.current());
    EXPECT_TRUE(Session::Ticket::take().current());
    // A token put in place by other means begins a period too.
    const Session::Ticket before = Session::Ticket::take();
    host.logIn("T-TWO");
    EXPECT_FALSE(before.current());

    host.service().stub("POST", "/rest/save", R"({"rcd":"R0001"})");
    page->submit();
    host.settle();
    EXPECT_EQ(page->heard, 1);
}
