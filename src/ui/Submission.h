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
// "提示" / "rmg" / "确定". A failed transport, or a body that is not JSON, is
// logged and told ("提示" / "获取数据失败,请检查您的网络" / "确定") from here, then
// goes to `failed`. The callbacks hold the page until the answer is handled.
// A submission, GET or POST, is sent once: the client never sends it again by
// itself, so an answer that never came is a failure told here.
//
// An upload (upload()) sends one multipart part through the request wrapper,
// which puts the token in the query. A request with `overlaps` may go out while
// others are out (a member who picks a second picture sends a second upload);
// each answer is handled as it comes. forget() drops the answers of everything
// out, for a page that shows nothing more of them (a session that ended).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "foundation/Value.h"
#include "http/HttpClient.h"
#include "ui/Envelope.h"

class ViewController;

class Submission {
public:
    struct Request {
        std::function<void(const Value& answer)> success{};
        // Any code but "R0001" and "U0000"; empty: told as `refusal` says.
        std::function<void(const Value& answer)> refused{};
        Refusal refusal = Refusal::Told;
        // After a failed transport (or an answer that is not JSON) was told.
        std::function<void()> failed{};
        // Whether the answer carries the envelope; without, any JSON answer but "U0000" is a success.
        bool readsEnvelope = true;
        // What an answer that came but cannot be read (an HTTP error status, a
        // body that is not JSON) is told as; empty: the transport-failure text.
        std::string failureMessage{};
        // Whether it may go out while others are out (and does not hold further ones back).
        bool overlaps = false;
    };

    bool inFlight() const { return state_->out > 0; }
    // Sends a GET (a form POST) for `page`; answers false, sending nothing, while one is out.
    bool get(ViewController* page, const std::string& url, Request request);
    bool post(ViewController* page, const std::string& url, const std::map<std::string, std::string>& fields, Request request);
    // Sends one multipart part, as post() sends a form.
    bool upload(ViewController* page, const std::string& url, HttpPart part, Request request);
    // The answers of the requests out are not handled (their overlay is not touched).
    void forget();

private:
    bool send(ViewController* page, const std::string& url, Request request,
              const std::function<void(class NetWorkingEngine&)>& sendOn);
    // Shared with the request's callbacks, so an answer after the page is gone touches nothing freed.
    struct State {
        int out = 0;              // requests out
        uint64_t generation = 0;  // forget() moves it on
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

namespace transport {
// The transport-failure alert: "提示" / "获取数据失败,请检查您的网络" / "确定".
void tellFailure();
}  // namespace transport
