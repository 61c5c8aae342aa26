#include "ui/Submission.h"

#include "components/StatusOverlay.h"
#include "foundation/Log.h"
#include "net/NetWorkingEngine.h"
#include "ui/Envelope.h"
#include "ui/FreshForm.h"
#include "ui/LoadLog.h"
#include "ui/Session.h"
#include "ui/TransportFailure.h"
#include "uikit/AlertView.h"
#include "uikit/ViewController.h"

bool Submission::send(ViewController* page, const std::string& url, Request request,
                      const std::function<void(NetWorkingEngine&)>& sendOn) {
    if (state_->out > 0 && !request.overlaps) return false;
    if (FreshForm::retyped(state_->emptied)) {
        state_->emptied.clear();
    } else {
        // What the service may have acted on is not sent again untyped.
        StatusOverlay::dismiss(page);
        AlertView::show("提示", "请输入完整的信息", nullptr, "确定");
        return false;
    }
    ++state_->out;
    auto state = state_;
    const uint64_t generation = state->generation;
    std::shared_ptr<ViewController> owner = page->shared_from_this();
    auto shared = std::make_shared<Request>(std::move(request));
    // Whether the answer is still this page's to handle (forget() was not called since).
    auto current = [state, generation] {
        if (generation != state->generation) return false;
        --state->out;
        return true;
    };
    // `sent`: the request went out (the service may have acted); `answered`: an answer came, unreadable.
    // `answeredAt`: the mark taken as the answer (or the failure) came.
    auto fail = [state, owner, shared](const std::string& why, bool sent, bool answered, uint64_t answeredAt) {
        Log::f("%@", why);
        StatusOverlay::dismiss(owner.get());
        const bool known = !sent || shared->againIsHarmless;
        // The service may have acted: the form stands as newly opened, and
        // nothing it held sends the request a second time.
        if (!known) state->emptied = FreshForm::standAsNew(*owner, shared->keeps);
        if (known && answered && !shared->failureMessage.empty()) AlertView::show("提示", shared->failureMessage, nullptr, "确定");
        else if (known) transport::tellFailure();
        else transport::tellUnknown(shared->unknown);
        if (shared->failed) shared->failed(!known);
        if (!known) Figures::changed(shared->changes, answeredAt);
    };
    LoadLog::started(*page, url, LoadLog::Kind::Submission);
    auto engine = NetWorkingEngine::make(
        [current, owner, shared, fail](const Value& answer, const Session::SentWith& sentWith) {
            if (!current()) return;
            const uint64_t answeredAt = Figures::mark();
            const Verdict verdict = Envelope::read(answer);
            if (verdict == Verdict::NotJson) return fail("the answer is not JSON", true, true, answeredAt);
            StatusOverlay::dismiss(owner.get());
            if (verdict == Verdict::SessionLost) {
                // The session it went out with is lost: ended, if it is still the one held.
                Session::endIfLost(answer, sentWith);
                return;
            }
            const bool success = verdict == Verdict::Success || !shared->readsEnvelope;
            if (success) {
                if (shared->success) shared->success(answer);
            } else if (shared->refused) {
                shared->refused(answer);
            } else {
                Envelope::tell(answer, shared->refusal);
            }
            Figures::changed(shared->changes, answeredAt, !success);
        },
        [current, fail](const NetError& error) {
            if (!current()) return;
            fail(error.describe(), !error.neverSent, error.status != 0, Figures::mark());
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

void Submission::forget() {
    ++state_->generation;
    state_->out = 0;
    state_->emptied.clear();
}

namespace transport {
std::string unknownText(const Submission::Unknown& unknown) {
    return "网络异常," + unknown.act + "结果未知,请稍后" + unknown.where;
}

void tellUnknown(const Submission::Unknown& unknown) { AlertView::show("提示", unknownText(unknown), nullptr, "确定"); }
}  // namespace transport
