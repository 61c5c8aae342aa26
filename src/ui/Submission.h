#pragma once
// Submission: a page's request that moves money, sets a password, starts a
// session or saves a setting, and the in-flight rule that goes with it: while
// one is out, further taps are ignored (send answers false); its answer or its
// failure lets the next one through.
//
//   void MyPage::submit() {
//       if (submission.inFlight()) return;          // before the checks: a second tap does nothing
//       ...checks of what was typed...
//       StatusOverlay::showInfoWithStatus("数据提交中,请稍等", this);
//       submission.post(this, ServiceConfig::serviceBase() + "/zdtzSave", fields,
//                       {.success = [this](const Value& answer) { ...told success... }});
//   }
//
// The answer is read once through Envelope, after the page's overlay has been
// dismissed: "R0001" goes to `success`; "U0000" ends the session the request
// went out with, if it is still the one held (Session::endIfLost), and nothing
// else; "M0008_11" and "M00010" go to `refused` like any other
// code (Envelope::read tells them apart); `refused` defaults to the alert
// "提示" / "rmg" / "确定". The callbacks hold the page until the answer is handled.
//
// A submission, GET or POST, is sent once: the client never sends it again by
// itself. What went wrong is told from here, by where it went wrong:
//  - the request never went out (no such host, the connection refused): the
//    service did nothing, and the member is told so ("提示" /
//    "获取数据失败,请检查您的网络" / "确定");
//  - it went out and its answer never came (the connection closed, the time
//    limit) or came unreadable (an HTTP error status, a redirect, a body that is
//    not JSON): the service may have acted, so the member is told neither
//    failure (which invites paying again) nor success but that the result is not
//    known and where to see it ("提示" / "网络异常,<act>结果未知,请稍后<where>" /
//    "确定", the page naming `unknown`). Before that the page is made anew
//    (FreshForm.h): replaced where it stands by a new page made as it was made
//    (FreshForm::Anew, which every page sending such a request implements),
//    which loads as a newly opened page does, its old page's loads dropped.
//    Until each field that held text (but those the page `keeps`) holds text
//    again on the new page, and the member typed (or picked, or deleted) in
//    one of them, nothing is sent: a tap is told "提示" /
//    "请输入完整的信息" / "确定" (the page's own checks of an empty field, where
//    it has them, come first). A request that
//    does no harm when sent again (a code, a login, an order not yet paid:
//    `againIsHarmless`) is told as the network's failure instead, or as its
//    `failureMessage` when an answer came, and leaves the form as it is.
// Either way `failed` follows.
//
// What the request may change (`changes`: a balance, the card bound, a rule;
// Figures.h) is asked for again by every page that shows it, this one too,
// once an answer came (a success, a refusal, an outcome not known; not "U0000",
// not a request that never went out), after the page's handlers: its loads
// that name those kinds in `shows` are sent again (PageLoad.h).
//
// An answer speaks only to the session it went out with: when that session has
// ended (a logout, a lost session, another member logged in meanwhile), the
// answer, whatever it is (a success, a refusal, a failure, an outcome not
// known), is told to nobody and changes nothing on screen; only the overlay
// the page showed for it goes. The same holds the other way: a visitor's
// request (a login, a registration) answered once a session began elsewhere.
// Requests of an ended session do not hold the next one back.
//
// An upload (upload()) sends one multipart part through the request wrapper,
// which puts the token in the query. A request with `overlaps` may go out while
// others are out (a member who picks a second picture sends a second upload);
// each answer is handled as it comes.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "http/HttpClient.h"
#include "ui/Envelope.h"
#include "ui/Figures.h"
#include "ui/FreshForm.h"
#include "ui/Session.h"

class TextField;
class ViewController;

class Submission {
public:
    // How the member names what was submitted and where its result shows.
    struct Unknown {
        std::string act = "提交";      // "投资"
        std::string where = "查看";    // "在投资记录中查看"
    };

    struct Request {
        std::function<void(const Value& answer)> success{};
        // Any code but "R0001" and "U0000"; empty: told as `refusal` says.
        std::function<void(const Value& answer)> refused{};
        Refusal refusal = Refusal::Told;
        // After a failure or an outcome not known was told (`notKnown`: the
        // latter, the service may have acted).
        std::function<void(bool notKnown)> failed{};
        // What an outcome not known is told as.
        Unknown unknown{};
        // Sent again it does no harm: an answer lost is told as a failed transport.
        bool againIsHarmless = false;
        // What the request may change: the pages showing it ask for it again once an answer came.
        Figures::Kinds changes = 0;
        // The fields kept after an outcome not known (the page's anew() copies
        // their text; they hold nothing back): each named with the reason it
        // is safe to keep.
        std::vector<std::weak_ptr<TextField>> keeps{};
        // Whether the answer carries the envelope; without, any JSON answer but "U0000" is a success.
        bool readsEnvelope = true;
        // With `againIsHarmless`: what an answer that came but cannot be read (an
        // HTTP error status, a body that is not JSON) is told as; empty: the
        // transport-failure text.
        std::string failureMessage{};
        // Whether it may go out while others are out (and does not hold further ones back).
        bool overlaps = false;
    };

    // Whether a request of the session now held is out.
    bool inFlight() const;
    // Sends a GET (a form POST) for `page`; answers false, sending nothing, while one is out.
    bool get(ViewController* page, const std::string& url, Request request);
    bool post(ViewController* page, const std::string& url, const std::map<std::string, std::string>& fields, Request request);
    // Sends one multipart part, as post() sends a form.
    bool upload(ViewController* page, const std::string& url, HttpPart part, Request request);
private:
    bool send(ViewController* page, const std::string& url, Request request,
              const std::function<void(class NetWorkingEngine&)>& sendOn);
    // Shared with the request's callbacks, so an answer after the page is gone touches nothing freed.
    struct State {
        // The session period of each request out.
        std::vector<Session::Ticket> out;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// The transport-failure alert is in ui/TransportFailure.h.
namespace transport {
// The text of an outcome not known: "网络异常,<act>结果未知,请稍后<where>".
std::string unknownText(const Submission::Unknown& unknown);
// Its alert: "提示" / unknownText / "确定".
void tellUnknown(const Submission::Unknown& unknown);
}  // namespace transport
