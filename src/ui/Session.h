#pragma once
// Session: what every page does the same way when a session ends, and where the
// app presents a page over whatever shows.
//
//  - presentOnTop: presents from the top-most presented page of the app's window
//    (a page that already presents refuses a second presentation); while a
//    presentation is running, after it ends.
//  - end: the session is gone (the service answered "U0000", or the member
//    logged out): the token is removed, "timeFlag" becomes "down" and the login
//    page is presented on top, as the purse does.
//  - returnPurseToRoot: the purse tab's stack back at its root, so that no page
//    of an ended session stays on it; the purse's own session check then asks
//    for a login when the member comes back to it.
//  - probe, probeLoginState: the user-centre request the pages send to learn
//    whether the session holds.
#include <functional>
#include <memory>
#include <string>

#include "foundation/Value.h"

class ViewController;
struct NetError;

namespace Session {
// The answer carries the session-lost code "U0000".
bool lost(const Value& answer);
// When the answer says the session is lost, ends it and answers true.
bool endIfLost(const Value& answer);
void end();
// A login page is presented already (one is enough).
bool loginPresented();
void presentOnTop(const std::shared_ptr<ViewController>& page);
void returnPurseToRoot();

// Asks the user centre ("/userCenter") about the session: `answered` gets the
// answer, `failed` a failed transport.
void probe(std::function<void(const Value&)> answered, std::function<void(const NetError&)> failed);
// The probe of the pages that only want to know whether a session holds:
// "U0000" stores `loggedOutMark` as "select" and calls state(false), "R0001"
// calls state(true), any other answer nothing; a failed transport is logged
// behind `logPrefix`.
void probeLoginState(std::function<void(bool loggedIn)> state, const std::string& loggedOutMark,
                     const std::string& logPrefix);
}  // namespace Session
