#include "ui/PageLoad.h"

#include "components/StatusOverlay.h"
#include "foundation/Log.h"
#include "net/NetWorkingEngine.h"
#include "ui/Envelope.h"
#include "ui/Session.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/ViewController.h"

namespace {
bool onScreen(ViewController& page) { return page.isViewLoaded() && page.view()->window(); }
}  // namespace

void PageLoad::start(ViewController* page, Request request) {
    request_ = std::move(request);
    page_ = page->shared_from_this();
    again();
}

void PageLoad::again() {
    quiet_ = false;
    send();
}

void PageLoad::send() {
    auto page = page_.lock();
    if (!page) return;
    const uint64_t generation = ++generation_;
    state_ = State::Loading;
    const bool overlay = !request_.overlay.empty();
    if (overlay) {
        if (request_.overlaySpins) StatusOverlay::showWithStatus(request_.overlay, page.get());
        else StatusOverlay::showInfoWithStatus(request_.overlay, page.get());
    }
    PageLoad* self = this;  // the page's own member, alive while the page is
    // The overlay goes before the page's handlers (which may show their own);
    // `ended` comes after them.
    auto dismiss = [page, overlay] {
        if (overlay) StatusOverlay::dismiss(page.get());
    };
    auto end = [self] {
        if (self->request_.ended) self->request_.ended();
    };
    NetWorkingEngine::make(
        [self, generation, dismiss, end](const Value& answer, const Session::SentWith& sentWith) {
            if (generation != self->generation_) return;  // a later load took over
            dismiss();
            if (!Session::current(sentWith)) return self->answeredForAnotherSession(end);
            const Verdict verdict = Envelope::read(answer);
            if (verdict == Verdict::SessionLost) {
                self->state_ = State::Refused;
                Session::endIfLost(answer, sentWith);
                end();
                return;
            }
            if (verdict == Verdict::Success || !self->request_.readsEnvelope) {
                self->data_ = answer;
                self->hasData_ = true;
                self->state_ = State::Arrived;
                if (self->request_.received) self->request_.received(answer);
                end();
                return;
            }
            self->state_ = State::Refused;
            if (self->request_.refused) self->request_.refused(answer);
            else Envelope::tell(answer, self->request_.refusal);
            end();
        },
        [page, self, generation, dismiss, end](const NetError& error) {
            if (generation != self->generation_) return;
            Log::f("%@", error.describe());
            dismiss();
            self->state_ = State::Failed;
            if (self->request_.tellsFailure && !self->quiet_ && onScreen(*page)) transport::tellFailure();
            if (self->request_.failed) self->request_.failed();
            end();
        })
        ->getString(request_.url);
}

void PageLoad::answeredForAnotherSession(const std::function<void()>& end) {
    // A session began or ended while the load was out: its answer says nothing
    // of the session now held. A page that stays across sessions asks again;
    // any other page was closed with its session, and its load ends with nothing.
    auto page = page_.lock();
    if (page && std::dynamic_pointer_cast<Session::Stays>(page)) return send();
    state_ = State::NotYet;
    end();
}

bool PageLoad::arrived() const {
    return state_ == State::Arrived || (state_ == State::Loading && hasData_);
}

bool PageLoad::ready() {
    if (arrived()) return true;
    transport::tellFailure();
    quiet_ = true;
    send();
    return false;
}
