#include "ui/Submission.h"

#include "components/StatusOverlay.h"
#include "foundation/Log.h"
#include "net/NetWorkingEngine.h"
#include "ui/Envelope.h"
#include "ui/Session.h"
#include "uikit/AlertView.h"
#include "uikit/ViewController.h"

bool Submission::send(ViewController* page, Request request, const std::function<void(NetWorkingEngine&)>& sendOn) {
    if (*inFlight_) return false;
    *inFlight_ = true;
    auto flag = inFlight_;
    std::shared_ptr<ViewController> owner = page->shared_from_this();
    auto shared = std::make_shared<Request>(std::move(request));
    auto fail = [owner, shared](const std::string& why) {
        Log::f("%@", why);
        StatusOverlay::dismiss(owner.get());
        transport::tellFailure();
        if (shared->failed) shared->failed();
    };
    auto engine = NetWorkingEngine::make(
        [flag, owner, shared, fail](const Value& answer) {
            *flag = false;
            const Verdict verdict = Envelope::read(answer);
            if (verdict == Verdict::NotJson) return fail("the answer is not JSON");
            StatusOverlay::dismiss(owner.get());
            if (verdict == Verdict::SessionLost) {
                Session::endIfLost(answer);
                return;
            }
            if (verdict == Verdict::Success || !shared->readsEnvelope) {
                if (shared->success) shared->success(answer);
                return;
            }
            if (shared->refused) shared->refused(answer);
            else Envelope::tell(answer, shared->refusal);
        },
        [flag, fail](const NetError& error) {
            *flag = false;
            fail(error.describe());
        });
    sendOn(*engine);
    return true;
}

bool Submission::get(ViewController* page, const std::string& url, Request request) {
    return send(page, std::move(request), [&url](NetWorkingEngine& engine) {
        engine.getString(url, NetWorkingEngine::Sends::Once);
    });
}

bool Submission::post(ViewController* page, const std::string& url, const std::map<std::string, std::string>& fields,
                      Request request) {
    return send(page, std::move(request), [&](NetWorkingEngine& engine) { engine.postGetData(url, fields); });
}

namespace transport {
void tellFailure() { AlertView::show("提示", "获取数据失败,请检查您的网络", nullptr, "确定"); }
}  // namespace transport
