#pragma once
// PageLoad: a page's load of one answer (its settings, its summary, the terms of
// a form), knowing whether its data has come.
//
//   class MyPage : public ViewController {
//       PageLoad settings;
//       void viewWillAppear(bool animated) override {
//           ViewController::viewWillAppear(animated);
//           settings.start(this, {.url = ServiceConfig::serviceBase() + "/zdtzTo",
//                                 .overlay = "数据加载中,请稍后",
//                                 .received = [this](const Value& answer) { ...fill the page... }});
//       }
//       void save() {
//           if (!settings.ready()) return;   // not come yet, failed or refused: told and asked again
//           ...build the request from settings.data()...
//       }
//   };
//
// Every answer is read once through Envelope: "R0001" goes to `received` (the
// data is kept and the load has arrived), "U0000" ends a held session (Session)
// and the load is refused, any other answer goes to `refused` (by default told
// as `refusal` says) and the load is refused. A failed transport is logged and
// goes to `failed`; with `tellsFailure` it is also told at once, while the page
// is still on screen. Whatever the end, `ended` is called last (where a page
// stops its pull-to-refresh), and the overlay the load showed is dismissed.
//
// A load that ready() asked for again does not tell its failure: the tap has
// told it already. Its refusal is told (the service's reason is news); a page's
// own `refused` can ask askedAgain() to say less.
//
// Only the latest start counts: an answer of a load that a later start replaced
// is dropped. So is an answer to a load sent before a session began or ended
// (Session::current): a page that stays across sessions (Session::Stays) asks
// for it again under the session now held; on any other page the load ends. The callbacks hold the page, so it lives until its answer has been
// handled (as on the phone); `this` in the handlers is then always valid.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Value.h"
#include "ui/Envelope.h"

class ViewController;

class PageLoad {
public:
    enum class State { NotYet, Loading, Arrived, Failed, Refused };
    struct Request {
        std::string url;
        // The overlay shown while the load is out; none when empty. Spinning:
        // StatusOverlay::showWithStatus, else showInfoWithStatus.
        std::string overlay{};
        bool overlaySpins = false;
        // Whether a failed transport is told at once (else only when a control asks).
        bool tellsFailure = false;
        // Whether the answer carries the envelope; without, any answer but "U0000" is received.
        bool readsEnvelope = true;
        std::function<void(const Value& answer)> received{};
        // Any other code; empty: told as `refusal` says.
        std::function<void(const Value& answer)> refused{};
        Refusal refusal = Refusal::Told;
        // After a failed transport was handled.
        std::function<void()> failed{};
        // After any end of the load (received, refused, failed, the session lost).
        std::function<void()> ended{};
    };

    // Sends the load for `page` (the request is kept for asking again).
    void start(ViewController* page, Request request);
    // Sends the last load again.
    void again();
    // Whether the load out (or the one whose answer is being handled) was asked
    // for again by ready(), which has told the user already.
    bool askedAgain() const { return quiet_; }

    State state() const { return state_; }
    // The data of the last answer received; absent until one has come.
    const Value& data() const { return data_; }
    // Whether the data a control needs is there: received, and not failed or
    // refused since (a load still out after an earlier one arrived counts).
    bool arrived() const;
    // The guard of a control that needs the data: answers true when it has
    // arrived; otherwise tells the transport-failure alert, asks again and
    // answers false (the tap after that answer acts).
    bool ready();

private:
    Request request_;
    std::weak_ptr<ViewController> page_;
    State state_ = State::NotYet;
    bool hasData_ = false;
    Value data_;
    uint64_t generation_ = 0;
    bool quiet_ = false;
    void send();
    void answeredForAnotherSession(const std::function<void()>& end);
};
