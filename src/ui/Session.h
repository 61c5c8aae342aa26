#pragma once
// Session: the one end of a session, and where the app presents a page over
// whatever shows.
//
// A session ends in one way, whoever learns of it: the settings logout, the
// more page's logout, the "tc" push and "U0000" in an answer to a request sent
// with the token now held (PageLoad, Pager::request, Submission, the probes,
// the logout and the app's reports call endIfLost with the token their request
// went out with, as the request wrapper hands it with the answer; the avatar's
// upload records it as a GET does). An answer to a visitor's request, or to a
// request of a session that has ended since, never ends the session now held.
// Ending:
//
//  - the token is removed (here and nowhere else) and "timeFlag" becomes "down",
//    so the purse, when it next appears, sends the member to the home tab;
//  - what was laid on the window for the member goes (WindowCovers), and so do
//    the alerts and sheets shown for the member (the share sheet, a page's
//    action sheets and alerts): the application serves the session as its party
//    (party(), which the app's delegate names), and the session's end tells it
//    that party left. A share or a photo pick started for the member completes
//    nothing after that. Those shown for a visitor stay;
//  - on every tab, each page above the tab's root that needs the session is
//    closed: the stack goes back to the page under the first such page. Pages
//    open to visitors (those deriving from Session::OpenToVisitors: the home
//    page, the product list, a product's detail, the articles) stay. Every page
//    that stays and derives from Session::Stays (the pages open to visitors, and
//    a tab's root that needs the session) hears sessionEnded() at once, to show
//    what a visitor sees. A presented page that needs the session is dismissed;
//  - at most one login page is presented (none when one is up already): end()
//    presents it, close() does not (the "tc" push offers it through its alert).
//
// The login page comes from one factory: the app names it with setLoginPage at
// start-up (the kit knows no page of the app), and every page that shows the
// login page asks for it here: presentLogin (presented on top, unless one is up)
// or pushLogin (onto a stack). The login page derives from Session::LoginPage.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"

class ViewController;
class NavigationController;
struct NetError;

namespace Session {

// A page that stays when a session ends (a tab's root) and hears of it.
class Stays {
public:
    virtual ~Stays() = default;
    // The session ended while the page stays open: show at once what a visitor
    // sees, nothing of the member who left (also while the next load is out).
    virtual void sessionEnded() {}
};

// A page a visitor may see without logging in: it stays when a session ends.
class OpenToVisitors : public Stays {};

// The app's login page (its navigation stack counts as the login page).
class LoginPage {
public:
    virtual ~LoginPage() = default;
    // What waits for a login on this page (openForMember's page): it runs once
    // the page has handed the member back after a login; a page closed without a
    // login drops it. A later one takes its place.
    void setAfterLogin(std::function<void()> then) { afterLogin_ = std::move(then); }

protected:
    // The page has handed the member back after a login (its stack dismissed, or
    // the new root up): what waited for the login runs, once no transition is
    // under way.
    void handedBack();

private:
    std::function<void()> afterLogin_;
};

// How the login page hands the member back after a login.
enum class LoginHandOff {
    PurseTab,  // a new four-tab root on the purse tab
    Opener,    // it dismisses itself; the opener refreshes when it shows again
    Notice,    // opened from a notice: its whole stack is dismissed
};
// The factory of the app's login page (the page itself, not in a stack).
void setLoginPage(std::function<std::shared_ptr<ViewController>(LoginHandOff)> factory);

// Whether a token is stored.
bool active();
// The party the application serves (Application::servedParty): the session
// held, one name for each session, never the token; "" while none is.
std::string party();
// A login or registration answer starts a session: when it succeeded and
// carries a usable "token" (a non-empty text or a number), removes "timeFlag",
// stores "userId" (removed when the answer has none) and "Token", and answers
// true. Otherwise stores nothing.
bool start(const Value& answer);
// The member logs out on `page`: the service hears of it ("/logout", sent once,
// with the token before it goes; its answer changes nothing), then the session
// ends as end() does.
void logout(const ViewController& page);
// A request of the app's own, for no page (the first-start report): a form
// posted to `url`, noted in the load log, its answer read for a lost session
// only (endIfLost: a form that names its device goes with no session, and its
// "U0000" ends none); nothing else of the answer, or of a failure, is handled.
void report(const std::string& url, const std::map<std::string, std::string>& form);
// The answer says the session is lost ("U0000").
bool lost(const Value& answer);
// The token a request went out with, as the request wrapper hands it with the
// answer (NetWorkingEngine::SentToken): empty for a visitor's request, absent
// for a request that carries no session.
using SentWith = std::optional<std::string>;
// The session period a request went out in: its ticket. A period begins and
// ends at every login and every logout (a session started, ended or its token
// replaced), so a visitor's time before a member's session is not the visitor's
// time after it. An answer, a success or a failure alike, is handled only in
// the period its request went out in (kit/Answer.h); in any other it is told
// to nobody.
class Ticket {
public:
    // The period now.
    static Ticket take();
    // Whether the period it was taken in is the one now.
    bool current() const;
    bool operator==(const Ticket&) const = default;

private:
    unsigned long period_ = 0;
};
// When the answer says the session is lost: ends the session when the request
// went out with the token now held, and answers true. "U0000" to a visitor's
// request, or to one of a session that has ended since, ends nothing and
// answers true as well. Any other answer: false.
bool endIfLost(const Value& answer, const SentWith& sentWith);
// Ends the session and presents one login page.
void end();
// Ends the session without presenting a login page.
void close();
// A login page is presented already (one is enough).
bool loginPresented();
// Presents the app's login page on top, in its own navigation stack, unless one
// is up already.
void presentLogin(LoginHandOff handOff = LoginHandOff::PurseTab);
// Pushes the app's login page onto `stack` (the bottom bar hidden), unless a
// login page is up already, presented or on that stack.
void pushLogin(const std::shared_ptr<NavigationController>& stack);
// Presents `page` from the top-most presented page of the window, once no
// transition is under way.
void presentOnTop(const std::shared_ptr<ViewController>& page);
// Whether `page` may show without a session: a page open to visitors, or a
// login page.
bool openWithoutSession(const ViewController& page);
// Opens a page a push or the runner names, as `open` does, while a session is
// held or when the page is open to visitors; a page that shows a member's data
// is never shown (and sends nothing) without a session: the login page is
// presented instead (handed back as `handOff` says; the one up already, if one
// is), and `open` runs once the member has logged in with it. Answers whether
// `open` ran now.
bool openForMember(const ViewController& page, LoginHandOff handOff, std::function<void()> open);

// The probe of the pages that only want to know whether a session holds: asks
// the user centre ("/userCenter") for `page` (noted in the load log; the answer
// holds the page). "U0000" stores `loggedOutMark` as "select" and calls
// state(false) (and ends the session the probe went out with), "R0001" calls
// state(true), any other answer nothing; a failed transport is logged behind
// `logPrefix`. An answer to a probe sent before a session began or ended is not
// handed on: the user centre is asked again.
void probeLoginState(const ViewController& page, std::function<void(bool loggedIn)> state,
                     const std::string& loggedOutMark, const std::string& logPrefix);
}  // namespace Session
