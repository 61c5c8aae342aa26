#include "ui/PageLoad.h"

#include "components/StatusOverlay.h"
#include "foundation/Log.h"
#include "net/NetWorkingEngine.h"
#include "ui/Envelope.h"
#include "ui/Session.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/ViewController.h"

void PageLoad::start(ViewController* page, Request request) {
    request_ = std::move(request);
    page_ = page->shared_from_this();
    again();
}

void PageLoad::again() {
    auto page = page_.lock();
    if (!page) return;
    const uint64_t generation = ++generation_;
    state_ = State::Loading;
    if (!request_.overlay.empty()) StatusOverlay::showInfoWithStatus(request_.overlay, page.get());
    PageLoad* self = this;  // the page's own member, alive while the page is
    NetWorkingEngine::make(
        [page, self, generation](const Value& answer) {
            if (generation != self->generation_) return;  // a later load took over
            StatusOverlay::dismiss(page.get());
            const Verdict verdict = Envelope::read(answer);
            if (verdict == Verdict::SessionLost) {
                self->state_ = State::Refused;
                Session::endIfLost(answer);
                return;
            }
            if (verdict == Verdict::Success || !self->request_.readsEnvelope) {
                self->data_ = answer;
                self->hasData_ = true;
                self->state_ = State::Arrived;
                if (self->request_.received) self->request_.received(answer);
                return;
            }
            self->state_ = State::Refused;
            if (self->request_.refused) self->request_.refused(answer);
            else AlertView::show("提示", Envelope::message(answer), nullptr, "确定");
        },
        [page, self, generation](const NetError& error) {
            if (generation != self->generation_) return;
            Log::f("%@", error.describe());
            StatusOverlay::dismiss(page.get());
            self->state_ = State::Failed;
            if (self->request_.tellsFailure) transport::tellFailure();
            if (self->request_.failed) self->request_.failed();
        })
        ->getString(request_.url);
}

bool PageLoad::arrived() const {
    return state_ == State::Arrived || (state_ == State::Loading && hasData_);
}

bool PageLoad::ready() {
    if (arrived()) return true;
    transport::tellFailure();
    again();
    return false;
}
