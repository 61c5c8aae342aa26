// The kit's session (Session, with PageLoad, Pager, Submission and the probe):
// a session is ended only by an answer to a request sent with its own token;
// ending closes what needs the session (presented pages too), keeps and tells
// the pages that stay, and brings up one login page; a login answer starts a
// session only when it succeeded. Small fixture pages over the fake service,
// on virtual time; slow answers are held by the service until the test lets
// them come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestHost.h"
#include "foundation/Defaults.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/PageLoad.h"
#include "ui/Pager.h"
#include "ui/Session.h"
#include "ui/Submission.h"
#include "uikit/Application.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "uikit/ViewController.h"
#include "uikit/Window.h"

namespace {

const char* const kLost = R"({"rcd":"U0000","rmg":"请重新登录"})";
const char* const kOk = R"({"rcd":"R0001","list":[]})";

class FixtureLogin : public ViewController, public Session::LoginPage {
public:
    Session::LoginHandOff handOff = Session::LoginHandOff::PurseTab;
};

// A page with one of each of the kit's requests and a count of what it heard.
class KitPage : public ViewController {
public:
    PageLoad load;
    Pager pager;
    Submission submission;
    int received = 0, refused = 0, ended = 0, rows = 0, submitted = 0, submitRefused = 0;
    std::vector<bool> probed;

    void sendLoad() {
        load.start(this, {.url = ServiceConfig::serviceBase() + "/thing",
                          .received = [this](const Value&) { ++received; },
                          .refused = [this](const Value&) { ++refused; },
                          .ended = [this] { ++ended; }});
    }
    void sendList() {
        pager.setIsPullRefresh(true);
        pager.request(this, 1, {.url = ServiceConfig::serviceBase() + "/list",
                                .append = [this](const Value&) { return size_t(++rows); },
                                .rows = [this] { return size_t(rows); },
                                .refused = [this](const Value&) { ++refused; }});
    }
    void submit() {
        submission.post(this, ServiceConfig::serviceBase() + "/save", {{"a", "1"}},
                        {.success = [this](const Value&) { ++submitted; },
                         .refused = [this](const Value&) { ++submitRefused; }});
    }
    void probe() {
        Session::probeLoginState(*this, [this](bool in) { probed.push_back(in); }, "9", "probe: ");
    }
};

// The same page, open to visitors: it stays when a session ends and hears of it.
class VisitorPage : public KitPage, public Session::OpenToVisitors {
public:
    int heard = 0;
    void sessionEnded() override { ++heard; }
};

// A tab's root that needs the session: it stays, and hears of the end.
class MemberRoot : public ViewController, public Session::Stays {
public:
    int heard = 0;
    void sessionEnded() override { ++heard; }
};

// The app launched (the kit presents over the app's window), the fixture page
// then shown as the window's root, and a login page of the fixture's own.
struct Fixture {
    TestHost host;
    int loginsMade = 0;
    Fixture() {
        Session::setLoginPage([this](Session::LoginHandOff handOff) {
            ++loginsMade;
            auto login = make<FixtureLogin>();
            login->handOff = handOff;
            return login;
        });
    }
    ~Fixture() { Session::setLoginPage(nullptr); }

    std::string token() { return host.defaults().string(SessionKey::Token); }
    // The login pages presented, over the whole chain of presented pages.
    int loginsUp() {
        int n = 0;
        for (auto p = host.window()->rootViewController()->presentedViewController(); p; p = p->presentedViewController()) {
            auto nav = std::dynamic_pointer_cast<NavigationController>(p);
            if (nav && std::dynamic_pointer_cast<Session::LoginPage>(nav->viewControllers().front())) ++n;
        }
        return n;
    }
    void release(const char* body) {
        ASSERT_TRUE(host.service().releaseOldest(FakeService::json(body)));
        host.settle();
    }
};

std::string tokenOf(const FakeService::Request& r) {
    if (auto t = r.queryField("token")) return *t;
    return r.formField("token").value_or("(none)");
}

enum class Piece { Load, List, Submission, Probe };
const char* pathOf(Piece p) {
    switch (p) {
    case Piece::Load: return "/rest/thing";
    case Piece::List: return "/rest/list";
    case Piece::Submission: return "/rest/save";
    case Piece::Probe: return "/rest/userCenter";
    }
    return "";
}
void send(KitPage& page, Piece p) {
    switch (p) {
    case Piece::Load: return page.sendLoad();
    case Piece::List: return page.sendList();
    case Piece::Submission: return page.submit();
    case Piece::Probe: return page.probe();
    }
}

}  // namespace

// "U0000" ends the session only when it answers a request sent with the token
// now held. For each of the kit's requests on a page open to visitors: the
// request goes out, the session changes while it is out, then "U0000" comes.
TEST(Session, OnlyAnAnswerToTheSessionsOwnRequestEndsIt) {
    struct Case {
        const char* what;
        const char* tokenBefore;  // "" a visitor
        bool logoutAndLogin;      // while the request is out: the session ends, another begins
        bool loginWhileOut;       // while the request is out: a visitor logs in
        bool ends;
    };
    const Case cases[] = {
        {"the session's own request", "T-OLD", false, false, true},
        {"a visitor's request, answered after a login finished", "", false, true, false},
        {"an older session's request, answered after a logout and a new login", "T-OLD", true, false, false},
    };
    for (Piece piece : {Piece::Load, Piece::List, Piece::Submission, Piece::Probe}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(pathOf(piece)) + ": " + c.what);
            Fixture f;
            auto page = make<VisitorPage>();
            f.host.showPage(page);
            if (*c.tokenBefore) f.host.logIn(c.tokenBefore);
            f.host.service().hang("*", pathOf(piece));
            send(*page, piece);
            f.host.settle();
            ASSERT_EQ(f.host.service().heldCount(), 1u);
            // A visitor's GET says "(null)"; a visitor's form carries no token.
            const char* visitor = piece == Piece::Submission ? "(none)" : "(null)";
            EXPECT_EQ(tokenOf(f.host.service().held().front()), *c.tokenBefore ? c.tokenBefore : visitor);

            if (c.logoutAndLogin) Session::close();
            if (c.logoutAndLogin || c.loginWhileOut) {
                ASSERT_TRUE(Session::start(Value::parse(R"({"rcd":"R0001","token":"T-NEW","userId":"7"})")));
            }
            const int heardBefore = page->heard;
            f.release(kLost);

            if (c.ends) {
                EXPECT_EQ(f.token(), "") << f.host.screen();
                EXPECT_EQ(f.loginsUp(), 1);
                EXPECT_EQ(page->heard, heardBefore + 1);
                continue;
            }
            EXPECT_EQ(f.token(), "T-NEW") << "a newer session was ended\n" << f.host.screen();
            EXPECT_EQ(f.loginsUp(), 0);
            EXPECT_EQ(page->heard, heardBefore);
            EXPECT_EQ(page->refused + page->submitRefused, 0) << "nothing is told of another session's answer";
            if (piece == Piece::Submission) {
                // A submission is never sent again by itself.
                EXPECT_EQ(f.host.service().count(pathOf(piece)), 1u);
                continue;
            }
            // A load of a page that stays asks again, under the session now held,
            // and what comes is the page's.
            ASSERT_EQ(f.host.service().heldCount(), 1u) << "not asked again";
            EXPECT_EQ(tokenOf(f.host.service().held().front()), "T-NEW");
            f.release(piece == Piece::Probe ? R"({"rcd":"R0001"})" : kOk);
            EXPECT_EQ(f.token(), "T-NEW");
            EXPECT_EQ(page->received + page->rows + (int)page->probed.size(), 1);
            if (piece == Piece::Probe) {
                EXPECT_EQ(page->probed, std::vector<bool>{true});
            }
        }
    }
}

// An answer that comes for a session that has ended, to a page that needed it
// (closed with its session), is dropped: nothing of it shows, nothing is told,
// nothing is sent again, and its load has ended.
TEST(Session, AnAnswerForAnEndedSessionOnAPageThatNeededItIsDropped) {
    for (Piece piece : {Piece::Load, Piece::List}) {
        SCOPED_TRACE(pathOf(piece));
        Fixture f;
        auto root = make<VisitorPage>();
        f.host.showPage(root);
        f.host.logIn("T-OLD");
        auto page = make<KitPage>();
        root->navigationController()->pushViewController(page, false);
        f.host.service().hang("GET", pathOf(piece));
        send(*page, piece);
        f.host.settle();
        Session::close();
        f.host.settle();
        EXPECT_EQ(root->navigationController()->viewControllers().size(), 1u);
        f.release(kOk);
        EXPECT_EQ(page->received + page->rows, 0);
        EXPECT_EQ(f.host.service().count(pathOf(piece)), 1u);
        if (piece == Piece::Load) {
            EXPECT_EQ(page->ended, 1);
            EXPECT_FALSE(page->load.arrived());
        }
    }
}

// Ending closes every page of the session, presented ones too, keeps the pages
// that stay and tells each of them once, and presents one login page on top.
TEST(Session, EndingClosesTheSessionsPagesEverywhereAndTellsThoseThatStay) {
    Fixture f;
    auto tabs = make<TabBarController>();
    auto purseRoot = make<MemberRoot>();
    auto visitorRoot = make<VisitorPage>();
    auto visitorAbove = make<VisitorPage>();
    auto member = make<KitPage>();
    tabs->setViewControllers({NavigationController::withRoot(visitorRoot), NavigationController::withRoot(purseRoot)});
    f.host.showPage(tabs, false);
    f.host.logIn("T");
    visitorRoot->navigationController()->pushViewController(visitorAbove, false);
    visitorRoot->navigationController()->pushViewController(make<ViewController>(), false);
    purseRoot->navigationController()->pushViewController(make<ViewController>(), false);
    // A page of the session presented over the tabs, whose load says the session is lost.
    auto presented = NavigationController::withRoot(member);
    tabs->presentViewController(presented, false);
    f.host.service().stub("GET", "/rest/thing", kLost);
    member->sendLoad();
    f.host.settle();

    EXPECT_EQ(f.token(), "");
    EXPECT_EQ(visitorRoot->navigationController()->viewControllers().size(), 2u);
    EXPECT_EQ(purseRoot->navigationController()->viewControllers().size(), 1u);
    EXPECT_EQ(visitorRoot->heard, 1);
    EXPECT_EQ(visitorAbove->heard, 1);
    EXPECT_EQ(purseRoot->heard, 1);
    // The presented page of the session is gone; the login page is on top, alone.
    auto top = tabs->presentedViewController();
    ASSERT_TRUE(top) << f.host.screen();
    auto loginStack = std::dynamic_pointer_cast<NavigationController>(top);
    ASSERT_TRUE(loginStack);
    EXPECT_TRUE(std::dynamic_pointer_cast<FixtureLogin>(loginStack->viewControllers().front()))
        << "a presented page of the ended session stays under the login page\n" << f.host.screen();
    EXPECT_FALSE(top->presentedViewController());
    EXPECT_EQ(f.loginsUp(), 1);
}

// At most one login page: a session that ends while one is up (opened by a
// page for a member whose detail said otherwise) brings up no second.
TEST(Session, AnEndWhileALoginPageIsUpBringsUpNoSecond) {
    Fixture f;
    auto page = make<VisitorPage>();
    f.host.showPage(page);
    f.host.logIn("T");
    Session::presentLogin(Session::LoginHandOff::Opener);
    f.host.settle();
    ASSERT_EQ(f.loginsUp(), 1);
    f.host.service().stub("GET", "/rest/thing", kLost);
    page->sendLoad();
    f.host.settle();
    EXPECT_EQ(f.token(), "");
    EXPECT_EQ(f.loginsUp(), 1) << f.host.screen();
    EXPECT_EQ(f.loginsMade, 1);
    // A page pushing the login page while one is up pushes none.
    Session::pushLogin(page->navigationController());
    EXPECT_EQ(page->navigationController()->viewControllers().size(), 1u);
    EXPECT_EQ(f.loginsMade, 1);
}

// The login page comes from the one factory, told how to hand the member back;
// presented in its own stack, or pushed with the bottom bar hidden.
TEST(Session, TheLoginPageComesFromTheFactory) {
    Fixture f;
    auto page = make<VisitorPage>();
    f.host.showPage(page);
    Session::presentLogin(Session::LoginHandOff::Notice);
    f.host.settle();
    auto stack = std::dynamic_pointer_cast<NavigationController>(page->navigationController()->presentedViewController());
    ASSERT_TRUE(stack);
    auto login = std::dynamic_pointer_cast<FixtureLogin>(stack->viewControllers().front());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->handOff, Session::LoginHandOff::Notice);
    EXPECT_EQ(stack->modalTransitionStyle, ModalTransitionStyle::CoverVertical);
    stack->dismissViewControllerAnimated(false);
    f.host.settle();

    Session::pushLogin(page->navigationController());
    f.host.settle();
    auto pushed = std::dynamic_pointer_cast<FixtureLogin>(page->navigationController()->topViewController());
    ASSERT_TRUE(pushed);
    EXPECT_TRUE(pushed->hidesBottomBarWhenPushed);
    EXPECT_EQ(pushed->handOff, Session::LoginHandOff::PurseTab);
    // One is up on that stack: a second push adds none.
    Session::pushLogin(page->navigationController());
    EXPECT_EQ(page->navigationController()->viewControllers().size(), 2u);
    EXPECT_EQ(f.loginsMade, 2);
}

// "U0000" to a submission ends the session and is nothing else: no refusal.
TEST(Session, ASubmissionsLostSessionIsNotAlsoARefusal) {
    Fixture f;
    auto page = make<VisitorPage>();
    f.host.showPage(page);
    f.host.logIn("T");
    f.host.service().stub("POST", "/rest/save", kLost);
    page->submit();
    f.host.settle();
    EXPECT_EQ(f.token(), "");
    EXPECT_EQ(page->submitRefused, 0) << "the lost session was also handled as a refusal";
    EXPECT_FALSE(f.host.alert()) << f.host.screen();
    EXPECT_EQ(f.loginsUp(), 1);
    EXPECT_FALSE(page->submission.inFlight());
}

// A login or registration answer starts a session only when it succeeded and
// carries a usable token; the session it starts keeps no id of the member before.
TEST(Session, OnlyASucceededAnswerWithAUsableTokenStartsASession) {
    struct Case {
        const char* answer;
        const char* token;   // stored after; "" none
        const char* userId;  // stored after; "" none
    };
    // The member before left "999" behind.
    const Case cases[] = {
        {R"({"rcd":"R0001","token":"T1","userId":"5"})", "T1", "5"},
        {R"({"rcd":"R0001","token":12345,"userId":6})", "12345", "6"},
        // A new member whose answer names no id is not taken for the one before.
        {R"({"rcd":"R0001","token":"T4"})", "T4", ""},
        {R"({"rcd":"R0001","token":"T5","userId":null})", "T5", ""},
        {R"({"rcd":"E0002","rmg":"密码错误","token":"T2"})", "", "999"},
        {R"({"rcd":"U0000","token":"T3"})", "", "999"},
        {R"({"rcd":"R0001","token":""})", "", "999"},
        {R"({"rcd":"R0001","token":null})", "", "999"},
        {R"({"rcd":"R0001"})", "", "999"},
        {R"(["R0001"])", "", "999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Fixture f;
        f.host.defaults().setObject("down", SessionKey::TimeFlag);
        f.host.defaults().setObject("999", SessionKey::UserId);
        const bool started = Session::start(Value::parse(c.answer));
        EXPECT_EQ(started, *c.token != 0);
        EXPECT_EQ(f.token(), c.token);
        EXPECT_EQ(f.host.defaults().string(SessionKey::UserId), c.userId);
        EXPECT_EQ(Session::active(), *c.token != 0);
        // A refused answer changes nothing of what is stored.
        EXPECT_EQ(f.host.defaults().has(SessionKey::TimeFlag), *c.token == 0);
    }
}
