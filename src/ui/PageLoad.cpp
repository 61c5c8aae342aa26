#include "ui/PageLoad.h"

#include <algorithm>
#include <utility>

#include "components/StatusOverlay.h"
#include "foundation/Log.h"
#include "net/NetWorkingEngine.h"
#include "ui/Answer.h"
#include "ui/Envelope.h"
#include "ui/FreshForm.h"
#include "ui/LoadLog.h"
#include "ui/Session.h"
#include "ui/TransportFailure.h"
#include "uikit/AlertView.h"
#include "uikit/ViewController.h"

namespace {
const char* const kWaitingNotice = "数据加载中,请稍后";

uint64_t lastRound = 0;
uint64_t sharedRound = 0;  // while a Round lives: the round its sends share

// Sends made while one lives share a round (nested: the outer one's).
class Round {
public:
    explicit Round(uint64_t round = 0) : outer_(sharedRound) {
        if (!sharedRound) sharedRound = round ? round : ++lastRound;
    }
    ~Round() { sharedRound = outer_; }
    Round(const Round&) = delete;
    Round& operator=(const Round&) = delete;

private:
    uint64_t outer_;
};
}  // namespace

bool PageLoad::sentSince(const PageLoad& other) const {
    return adopted_ && state_ != State::NotYet && round_ >= other.round_;
}

std::vector<PageLoad*>& PageLoad::all() {
    static std::vector<PageLoad*> loads;
    return loads;
}

PageLoad::~PageLoad() {
    auto& loads = all();
    loads.erase(std::remove(loads.begin(), loads.end(), this), loads.end());
}

void PageLoad::drop(const ViewController& page) {
    // A copy: a reset may end a waiting tap, whose handler may start or drop loads.
    const std::vector<PageLoad*> loads = all();
    for (PageLoad* load : loads)
        if (load->page_.lock().get() == &page) load->reset();
}

void PageLoad::firstFailed(const std::function<void()>& tell) {
    auto page = page_.lock();
    if (firstFailureTold_ || !page || !kit::onScreen(*page)) return;
    firstFailureTold_ = true;
    tell();
    askQuietly();
}

void PageLoad::start(ViewController* page, Request request) {
    adopt(page, std::move(request));
    again();
}

void PageLoad::prepare(ViewController* page, Request request) { adopt(page, std::move(request)); }

void PageLoad::adopt(ViewController* page, Request request) {
    request_ = std::move(request);
    page_ = page->shared_from_this();
    adopted_ = true;
    if (!answered_ && FreshForm::madeAnew(*page)) asFirst_ = true;
    auto& loads = all();
    if (std::find(loads.begin(), loads.end(), this) == loads.end()) loads.push_back(this);
    figures_.watch(request_.shows, [this](const Figures::Change& change) { figuresChanged(change); });
}

void PageLoad::again() {
    quiet_ = false;
    send();
}

void PageLoad::reset() {
    ++generation_;  // the answer under way is dropped
    auto page = page_.lock();
    if (state_ == State::Loading && overlayShown_) kit::dismissOwn(page.get(), request_.overlay);
    waiting_.drop(page.get());
    state_ = State::NotYet;
    adopted_ = false;
    whenShown_.fresh();
    overlayShown_ = false;
    data_ = Value();
    refusal_ = Value();
    quiet_ = false;
    asFirst_ = false;
    firstFailureTold_ = false;
}

void PageLoad::figuresChanged(const Figures::Change& change) {
    // Sent after the answer came: it shows what the submission left.
    if (!adopted_ || sentAt_ > change.answeredAt) return;
    // Nothing changed that the member's form would show: what they set stays.
    if (change.refusal && request_.fillsForm) return;
    auto page = page_.lock();
    if (!page) return;
    // Every load asked again at once for one answer goes in one round.
    static uint64_t roundAnswered = 0, roundOf = 0;
    if (roundOf == 0 || roundAnswered != change.answeredAt) {
        roundAnswered = change.answeredAt;
        roundOf = ++lastRound;
    }
    const Round together(roundOf);
    // Out since before the answer: its answer may show the figures from before.
    if (state_ == State::Loading) return send(overlayShown_);
    if (kit::onScreen(*page)) return askQuietly();
    // Away: asked when the page shows again, after the page's own loads (which,
    // if they include this one, leave nothing to ask).
    whenShown_.askWhenShown(*page, [this] { askQuietly(); });
}

void PageLoad::askQuietly() {
    quiet_ = true;
    send(false);
}

void PageLoad::send(bool overlay) {
    auto page = page_.lock();
    if (!page) return;
    const uint64_t generation = ++generation_;
    sentAt_ = Figures::mark();
    round_ = sharedRound ? sharedRound : ++lastRound;
    whenShown_.fresh();
    state_ = State::Loading;
    overlay = overlay && !request_.overlay.empty();
    overlayShown_ = overlay;
    if (overlay) {
        if (request_.overlaySpins) StatusOverlay::showWithStatus(request_.overlay, page.get());
        else StatusOverlay::showInfoWithStatus(request_.overlay, page.get());
    }
    LoadLog::started(*page, request_.url, LoadLog::Kind::Load);
    PageLoad* self = this;  // the page's own member, alive while the page is
    // The overlays go before the page's handlers (which may show their own);
    // `ended` comes after them, and a waiting tap acts or is told last.
    auto end = [self] {
        if (self->request_.ended) self->request_.ended();
    };
    auto engine = kit::answeredThrough({
        .readsEnvelope = request_.readsEnvelope,
        .wanted = [self, generation] { return generation == self->generation_; },  // a later load took over
        .settled =
            [self, page, overlay, text = request_.overlay] {
                if (overlay) kit::dismissOwn(page.get(), text);
                self->waiting_.dismissNotice(page.get());
            },
        .toNobody = [self, end](kit::Ending) { self->answeredForAnotherSession(end); },
        .lost =
            [self, page](const Value& answer) {
                self->state_ = State::Refused;
                self->refusal_ = answer;
                self->waiting_.drop(page.get());
            },
        .afterLost =
            [self, end] {
                if (self->request_.sessionLost) self->request_.sessionLost();
                end();
            },
        .success =
            [self, page, end](const Value& answer) {
                self->data_ = answer;
                self->state_ = State::Arrived;
                self->asFirst_ = false;
                self->answered_ = true;
                if (self->request_.received) self->request_.received(answer);
                end();
                self->waiting_.arrived(page.get());
            },
        .refused =
            [self, page, end](const Value& answer) {
                self->state_ = State::Refused;
                self->refusal_ = answer;
                const kit::AlertWatch watch;
                if (self->request_.refused) self->request_.refused(answer);
                else if (!self->quiet_ && kit::onScreen(*page)) Envelope::tell(answer, self->request_.refusal);
                end();
                const bool told = watch.told() || self->waiting_.holding();
                self->waiting_.ended(page.get(), watch.told(), [answer] { Envelope::tell(answer, Refusal::Told); });
                if (self->asFirst_ && !told) self->firstFailed([answer] { Envelope::tell(answer, Refusal::Told); });
            },
        .failed =
            [self, page, end](const NetError& error) {
                Log::f("%@", error.describe());
                self->state_ = State::Failed;
                const kit::AlertWatch watch;
                // A page made anew tells its loads' failures once however many failed.
                if (self->request_.tellsFailure && !self->quiet_ && kit::onScreen(*page) &&
                    !(self->asFirst_ && transport::failureShowing()))
                    transport::tellFailure();
                if (self->request_.failed) self->request_.failed();
                end();
                const bool told = watch.told() || self->waiting_.holding();
                self->waiting_.ended(page.get(), watch.told(), [] { transport::tellFailure(); });
                if (self->asFirst_ && !told) self->firstFailed([] {
                    if (!transport::failureShowing()) transport::tellFailure();
                });
            },
    });
    engine->getString(request_.url);
}

void PageLoad::answeredForAnotherSession(const std::function<void()>& end) {
    // A session began or ended while the load was out: its answer says nothing
    // of the session now held. A page that stays across sessions asks again;
    // any other page was closed with its session, and its load ends with nothing.
    auto page = page_.lock();
    if (page && std::dynamic_pointer_cast<Session::Stays>(page)) return send();
    state_ = State::NotYet;
    if (page) waiting_.drop(page.get());
    end();
}

bool PageLoad::arrived() const { return state_ == State::Arrived; }

bool PageLoad::ready(std::function<void()> then) {
    auto page = page_.lock();
    // What shows changed while the page was away: the tap waits for it.
    if (page && whenShown_.stale() && state_ != State::Loading) askQuietly();
    if (arrived()) return true;
    if (!page) return false;  // nothing was ever asked for
    switch (state_) {
    case State::Loading:
        waiting_.hold(*page, std::move(then), request_.overlay.empty() ? kWaitingNotice : request_.overlay);
        return false;
    case State::Refused:
        Envelope::tell(refusal_, Refusal::Told);
        break;
    default:
        transport::tellFailure();
        break;
    }
    quiet_ = true;
    send();
    return false;
}
