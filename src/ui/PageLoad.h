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
// and the load is refused, any other answer goes to `refused` (by default the
// alert "提示" / "rmg" / "确定") and the load is refused. A failed transport is
// logged and goes to `failed`; with `tellsFailure` it is also told at once. The
// page's overlay is dismissed when the load ends, whatever the end.
//
// Only the latest start counts: an answer of a load that a later start replaced
// is dropped. The callbacks hold the page, so it lives until its answer has been
// handled (as on the phone); `this` in the handlers is then always valid.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Value.h"

class ViewController;

class PageLoad {
public:
    enum class State { NotYet, Loading, Arrived, Failed, Refused };
    struct Request {
        std::string url;
        // The overlay shown while the load is out (StatusOverlay::showInfoWithStatus); none when empty.
        std::string overlay{};
        // Whether a failed transport is told at once (else only when a control asks).
        bool tellsFailure = false;
        // Whether the answer carries the envelope; without, any answer but "U0000" is received.
        bool readsEnvelope = true;
        std::function<void(const Value& answer)> received{};
        // Any other code; empty: the alert "提示" / "rmg" / "确定".
        std::function<void(const Value& answer)> refused{};
        // After a failed transport was handled.
        std::function<void()> failed{};
    };

    // Sends the load for `page` (the request is kept for asking again).
    void start(ViewController* page, Request request);
    // Sends the last load again.
    void again();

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
};
