#pragma once
// Answer: the one path every request of the kit is answered through, a page's
// load (PageLoad), a list's page (Pager) and a submission (Submission) alike.
//
// A request takes the session period it goes out in (Session::Ticket). What
// comes back, an answer or a failure, is read here once and handed to one of
// the handlers:
//  - `wanted` false: a later request of the same load took over; dropped, unseen;
//  - `settled` then runs for every answer still wanted (overlays, the notice of
//    a waiting tap, the in-flight mark go whatever the answer says);
//  - the period ended (a login or a logout since, a visitor's too): `toNobody`,
//    with how it ended, and nothing else: it is told to nobody and changes
//    nothing on screen; what the service may have changed is for the caller to
//    have asked again (Figures);
//  - "U0000": `lost` (what the kit keeps of the request), then the session the
//    request went out with ends, if it is the one held (Session::endIfLost),
//    then `afterLost` (what the page hears);
//  - a body that is not JSON (a form POST's answer): `notJson` where given, else
//    `refused`;
//  - "R0001", or any answer when the request `readsEnvelope` not: `success`;
//  - any other code: `refused`;
//  - no answer to read (never sent, the connection closed, an error status, the
//    time limit): `failed`.
#include <functional>
#include <memory>

#include "foundation/Value.h"
#include "ui/Envelope.h"
#include "ui/Session.h"

class NetWorkingEngine;
struct NetError;

namespace kit {

// How a request ended, for a handler that hears only that.
enum class Ending { Success, Refused, SessionLost, NotJson, Failed, NeverSent };

// Whether the service may have acted on a request that ended so.
inline bool mayHaveActed(Ending ending) { return ending != Ending::SessionLost && ending != Ending::NeverSent; }

struct Answers {
    bool readsEnvelope = true;
    std::function<bool()> wanted{};
    std::function<void()> settled{};
    std::function<void(Ending)> toNobody{};
    std::function<void(const Value& answer)> lost{};
    std::function<void()> afterLost{};
    std::function<void(const Value& answer)> notJson{};
    std::function<void(const Value& answer)> success{};
    std::function<void(const Value& answer)> refused{};
    std::function<void(const NetError& error)> failed{};
};

// A request wrapper whose answer goes the one path above, in the period now.
std::shared_ptr<NetWorkingEngine> answeredThrough(Answers answers);

}  // namespace kit
