#pragma once
// Session: the one end of a session, and where the app presents a page over
// whatever shows.
//
// A session ends in one way, whoever learns of it: the settings logout, the
// more page's logout, the "tc" push and "U0000" in any answer (PageLoad,
// Pager::request and Submission call endIfLost for every answer). Ending:
//
//  - the token is removed (here and nowhere else) and "timeFlag" becomes "down",
//    so the purse, when it next appears, sends the member to the home tab;
//  - on every tab, each page above the tab's root that needs the session is
//    closed: the stack goes back to the page under the first such page. Pages
//    open to visitors (those deriving from Session::OpenToVisitors: the home
//    page, the product list, a product's detail, the articles) stay and hear
//    sessionEnded(), to show themselves as logged out. A presented page that
//    needs the session is dismissed;
//  - at most one login page is presented (none when one is up already): end()
//    presents it, close() does not (the "tc" push offers it through its alert).
//
// The kit knows no page of the app: the app names its login page with
// setLoginPage at start-up, and the login page derives from Session::LoginPage.
#include <functional>
#include <memory>
#include <string>

#include "foundation/Value.h"

class ViewController;
struct NetError;

namespace Session {

// A page a visitor may see without logging in: it stays when a session ends.
class OpenToVisitors {
public:
    virtual ~OpenToVisitors() = default;
    // The session ended while the page stays open: show it as logged out.
    virtual void sessionEnded() {}
};

// The app's login page (its navigation stack counts as the login page).
class LoginPage {
public:
    virtual ~LoginPage() = default;
};

// The factory of the login page, in a navigation stack ready to present.
void setLoginPage(std::function<std::shared_ptr<ViewController>()> factory);

// Whether a token is stored.
bool active();
// A login or registration answer starts a session: when it succeeded and
// carries a usable "token" (a non-empty text or a number), removes "timeFlag",
// stores "userId" (removed when the answer has none) and "Token", and answers
// true. Otherwise stores nothing.
bool start(const Value& answer);
// The member logs out: the service hears of it ("/logout", sent with the token
// before it goes; its answer changes nothing), then the session ends as end() does.
void logout();
// The answer says the session is lost ("U0000").
bool lost(const Value& answer);
// When the answer says the session is lost and a session was held, ends it and
// answers true. A visitor's "U0000" (no token stored) ends nothing and answers true.
bool endIfLost(const Value& answer);
// Ends the session and presents one login page.
void end();
// Ends the session without presenting a login page.
void close();
// A login page is presented already (one is enough).
bool loginPresented();
// Presents the app's login page on top, unless one is up already.
void presentLogin();
// Presents `page` from the top-most presented page of the window, once no
// transition is under way.
void presentOnTop(const std::shared_ptr<ViewController>& page);

// Asks the user centre ("/userCenter") about the session: `answered` gets the
// answer, `failed` a failed transport.
void probe(std::function<void(const Value&)> answered, std::function<void(const NetError&)> failed);
// The probe of the pages that only want to know whether a session holds:
// "U0000" stores `loggedOutMark` as "select" and calls state(false) (and ends
// a stored session), "R0001" calls state(true), any other answer nothing; a
// failed transport is logged behind `logPrefix`.
void probeLoginState(std::function<void(bool loggedIn)> state, const std::string& loggedOutMark,
                     const std::string& logPrefix);
}  // namespace Session
