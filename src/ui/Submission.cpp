#include "ui/Submission.h"

#include <algorithm>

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

bool Submission::inFlight() const {
    return std::any_of(state_->out.begin(), state_->out.end(), [](const Session::Ticket& t) { return t.current(); });
}

bool Submission::send(ViewController* page, const std::string& url, Request request,
                      const std::function<void(NetWorkingEngine&)>& sendOn) {
    if (inFlight() && !request.overlaps) return false;
    // A page whose submission may not go twice is made anew after an outcome not known.
    // (One that is not is held as it stands, and says so: the lost-answer table covers every page.)
    if (!request.againIsHarmless && !dynamic_cast<FreshForm::Anew*>(page))
        Log::f("%@ sends a submission not harmless to send again and cannot be made anew", page->className());
    // (A request harmless to send again, a code or a check, goes all the same.)
    if (!request.againIsHarmless && FreshForm::holds(*page)) {
        // What the service may have acted on is not sent again untouched.
        StatusOverlay::dismiss(page);
        AlertView::show("提示", "请输入完整的信息", nullptr, "确定");
        return false;
    }
    if (!request.againIsHarmless) FreshForm::sent(*page);
    const Session::Ticket ticket = Session::Ticket::take();
    state_->out.push_back(ticket);
    auto state = state_;
    std::shared_ptr<ViewController> owner = page->shared_from_this();
    auto shared = std::make_shared<Request>(std::move(request));
    // `sent`: the request went out (the service may have acted); `answered`: an answer came, unreadable.
    // `answeredAt`: the mark taken as the answer (or the failure) came.
    auto fail = [owner, shared, ticket](const std::string& why, bool sent, bool answered, uint64_t answeredAt) {
        Log::f("%@", why);
        const bool known = !sent || shared->againIsHarmless;
        // The service may have acted: the page is made anew, and nothing it
        // held sends the request a second time (in the session period it went out in).
        if (!known) FreshForm::makeAnew(*owner, shared->keeps, ticket);
        if (known && answered && !shared->failureMessage.empty()) AlertView::show("提示", shared->failureMessage, nullptr, "确定");
        else if (known) transport::tellFailure();
        else transport::tellUnknown(shared->unknown);
        if (shared->failed) shared->failed(!known);
        if (!known) Figures::changed(shared->changes, answeredAt);
    };
    LoadLog::started(*page, url, LoadLog::Kind::Submission);
    auto engine = kit::answeredThrough({
        .readsEnvelope = shared->readsEnvelope,
        // The request is no longer out, and the page's overlay goes, whatever its answer.
        .settled =
            [state, ticket, owner] {
                auto at = std::find(state->out.begin(), state->out.end(), ticket);
                if (at != state->out.end()) state->out.erase(at);
                StatusOverlay::dismiss(owner.get());
            },
        // Its session period ended: told to nobody; what the service may have
        // changed is still asked for again by the pages that show it (the open
        // amount on the home page).
        .toNobody =
            [shared](kit::Ending ending) {
                if (kit::mayHaveActed(ending)) Figures::changed(shared->changes, Figures::mark(), ending == kit::Ending::Refused);
            },
        // "U0000": the session it went out with ends, if it is still the one held (the path does it).
        .notJson = [fail](const Value&) { fail("the answer is not JSON", true, true, Figures::mark()); },
        .success =
            [shared](const Value& answer) {
                const uint64_t answeredAt = Figures::mark();
                if (shared->success) shared->success(answer);
                Figures::changed(shared->changes, answeredAt);
            },
        .refused =
            [shared](const Value& answer) {
                const uint64_t answeredAt = Figures::mark();
                if (shared->refused) shared->refused(answer);
                else Envelope::tell(answer, shared->refusal);
                Figures::changed(shared->changes, answeredAt, true);
            },
        .failed = [fail](const NetError& error) { fail(error.describe(), !error.neverSent, error.status != 0, Figures::mark()); },
    });
    sendOn(*engine);
    return true;
}

bool Submission::get(ViewController* page, const std::string& url, Request request) {
    return send(page, url, std::move(request), [&url](NetWorkingEngine& engine) {
        engine.getString(url, NetWorkingEngine::Sends::Once);
    });
}

bool Submission::post(ViewController* page, const std::string& url, const std::map<std::string, std::string>& fields,
                      Request request) {
    return send(page, url, std::move(request), [&](NetWorkingEngine& engine) { engine.postGetData(url, fields); });
}

bool Submission::upload(ViewController* page, const std::string& url, HttpPart part, Request request) {
    return send(page, url, std::move(request), [&](NetWorkingEngine& engine) { engine.upload(url, std::move(part)); });
}

namespace transport {
std::string unknownText(const Submission::Unknown& unknown) {
    return "网络异常," + unknown.act + "结果未知,请稍后" + unknown.where;
}

void tellUnknown(const Submission::Unknown& unknown) { AlertView::show("提示", unknownText(unknown), nullptr, "确定"); }
}  // namespace transport
