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
//           if (!settings.ready([this] { save(); })) return;   // waits, or told and asked again
//           ...build the request from settings.data()...
//       }
//   };
//
// Every answer is read once through Envelope: "R0001" goes to `received` (the
// data is kept and the load has arrived), "U0000" ends a held session (Session)
// and the load is refused, any other answer goes to `refused` (by default told
// as `refusal` says) and the load is refused. A failed transport is logged and
// goes to `failed`; with `tellsFailure` it is also told at once. A load tells
// its end (a failure, a refusal told by default) only while its page is on
// screen: nothing is told over the page the member went on to. Whatever the
// end, `ended` is called last (where a page stops its pull-to-refresh), and the
// overlay the load showed is dismissed, if it is still the one showing.
//
// A control that needs the data asks ready(then):
//  - the data of the last load is there: true, the control acts;
//  - a load is out, the first or a reload: the tap waits for it under a spinner
//    notice (the load's own text, else "数据加载中,请稍后"), so that what the
//    member sets is never put back by an answer that comes after it; when the
//    data comes `then` runs (the control acts, if its page is still on screen),
//    when the load fails or is refused its end is told once (not again if the
//    load's own handling told it); a later tap while one waits takes its place,
//    and nothing is sent again;
//  - the last load failed: the transport-failure alert, and the load is asked
//    for again;
//  - the last load was refused: the service's reason ("提示" / "rmg" / "确定"),
//    and the load is asked for again.
// The load asked for again does not tell its own end by default (the tap told
// one already; the next tap tells the new one); a page's own `refused` can ask
// askedAgain() to say less. `then` is kept by the load: capture the page as
// `this` or weakly.
//
// What the answer shows (`shows`, Figures.h) is asked for again when a
// submission that may change it was answered, unless this load went out after
// that answer came (nor, for a load that fills a form, after a refusal):
//  - a load still out is sent again (its answer may show the figures from
//    before): as it was, with its overlay;
//  - on a page on screen the load is sent again quietly: no overlay, and its end
//    is told only to a tap that waits for it;
//  - a page not on screen asks when it shows again: its own load as it appears,
//    else this one, quietly, right after its viewDidAppear; a control that needs
//    the data before then waits for it to be asked again.
// A load only prepared (prepare(): a page that shows figures handed to it, and
// loads them itself only later) is asked for the same way.
//
// A page made anew after an outcome not known (FreshForm.h) loads as any newly
// opened page does; until a load of it has had its first answer, a failure or
// a refusal of it that the page's own handling told nothing of is told once
// while the page is on screen, as a tap would be told (the transport-failure
// alert, or the service's reason), and it is asked for again, quietly. The
// page it replaced has its loads dropped (drop()).
//
// A load that another's answer starts (the figures once the card is known) asks
// sentSince(other) first: loads asked again together (as first, or for one
// answer's figures) are sent in one round, and whichever answer comes first, the
// other's answer does not send the chained load a second time.
//
// Only the latest start counts: an answer of a load that a later start (or
// reset()) replaced is dropped. So is an answer, or a failure, of a load sent in
// a session period that has ended (Session::Ticket): a page that stays across sessions
// (Session::Stays) asks for it again under the session now held; on any other
// page the load ends. The callbacks hold the page, so it lives until its answer
// has been handled (as on the phone); `this` in the handlers is then always valid.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "ui/Envelope.h"
#include "ui/Figures.h"
#include "ui/WaitingTap.h"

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
        // What the answer shows that a submission may change: asked for again after one.
        Figures::Kinds shows = 0;
        // Its answer fills what the member edits (a rule's switches and fields): a
        // refusal, which changed nothing, does not ask for it over what the member set.
        bool fillsForm = false;
        std::function<void(const Value& answer)> received{};
        // Any other code; empty: told as `refusal` says.
        std::function<void(const Value& answer)> refused{};
        Refusal refusal = Refusal::Told;
        // After an answer "U0000" was handled (a held session ended; a visitor's ends nothing).
        std::function<void()> sessionLost{};
        // After a failed transport was handled.
        std::function<void()> failed{};
        // After any end of the load (received, refused, failed, the session lost).
        std::function<void()> ended{};
    };

    // Sends the load for `page` (the request is kept for asking again).
    void start(ViewController* page, Request request);
    // Keeps the load for `page` without sending it: sent by again(), or when what
    // it shows changed (the page shows figures it was handed until then).
    void prepare(ViewController* page, Request request);
    // Sends the last load again.
    void again();
    // Drops every load of `page` (reset()): a page replaced by a new one.
    static void drop(const ViewController& page);
    // Drops the load: an answer under way is not handled, the data is forgotten
    // (the state is NotYet), a waiting tap does nothing and nothing is asked for
    // again until the next start. For a page that shows nothing more of what it
    // loaded (a session that ended).
    void reset();
    // Whether the load out (or the one whose answer is being handled) was asked
    // for again by ready(), which has told the user already, or quietly, after a
    // submission: either way the page tells nothing of its end.
    bool askedAgain() const { return quiet_; }
    // Whether this load went out with `other`'s last sending (in the same round:
    // both asked again for one answer, or as first) or after it: an answer of
    // `other` that would start this load need not.
    bool sentSince(const PageLoad& other) const;

    PageLoad() = default;
    ~PageLoad();
    PageLoad(const PageLoad&) = delete;
    PageLoad& operator=(const PageLoad&) = delete;

    State state() const { return state_; }
    // The data of the last answer received; absent until one has come.
    const Value& data() const { return data_; }
    // Whether the data a control needs is there: the last load's answer received
    // (while a reload is out, not yet).
    bool arrived() const;
    // The guard of a control that needs the data (see above): true when it is
    // there; otherwise false, and the tap waits for the load under way (`then`
    // runs once the data came) or is told how the last load ended, and the load
    // is asked for again.
    bool ready(std::function<void()> then);

private:
    Request request_;
    std::weak_ptr<ViewController> page_;
    State state_ = State::NotYet;
    bool adopted_ = false;  // a request to ask again (start or prepare, no reset since)
    Value data_;
    Value refusal_;  // the last refused answer, for a tap that asks
    uint64_t generation_ = 0;
    uint64_t sentAt_ = 0;     // the mark of the load out or last sent (Figures::mark)
    uint64_t round_ = 0;      // the round it was last sent in (sentSince)
    bool quiet_ = false;
    // Of a page made anew, until its first answer came: a failure of it is told once (above).
    bool asFirst_ = false;
    bool firstFailureTold_ = false;
    bool answered_ = false;  // an answer was received since the page adopted it
    bool overlayShown_ = false;  // the load out showed the request's overlay
    Figures::WhenShown whenShown_;  // what shows changed while the page was away
    WaitingTap waiting_;
    Figures::Watch figures_;
    // Takes the request as `page`'s own (to send, and to ask again).
    void adopt(ViewController* page, Request request);
    void send(bool overlay = true);
    // Every load alive, for drop().
    static std::vector<PageLoad*>& all();
    void answeredForAnotherSession(const std::function<void()>& end);
    // A submission that may change what the answer shows was answered.
    void figuresChanged(const Figures::Change& change);
    void askQuietly();
    // A first sending of a page made anew failed or was refused: told once (page on screen) and asked again.
    void firstFailed(const std::function<void()>& tell);
};
