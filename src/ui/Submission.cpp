#include "ui/Submission.h"

#include "components/StatusOverlay.h"
#include "foundation/Log.h"
#include "net/NetWorkingEngine.h"
#include "uikit/AlertView.h"

std::shared_ptr<NetWorkingEngine> Submission::engine(const ViewController* page, std::function<void(const Value&)> answered, std::function<void()> failed) {
    *inFlight_ = true;
    auto flag = inFlight_;
    return NetWorkingEngine::make(
        [flag, answered = std::move(answered)](const Value& answer) {
            *flag = false;
            if (answered) answered(answer);
        },
        [flag, page, failed = std::move(failed)](const NetError& error) {
            *flag = false;
            Log::f("%@", error.describe());
            StatusOverlay::dismiss(page);
            transport::tellFailure();
            if (failed) failed();
        });
}

namespace transport {
void tellFailure() { AlertView::show("提示", "获取数据失败,请检查您的网络", nullptr, "确定"); }

void tellNotReady(const std::function<void()>& fetch) {
    tellFailure();
    if (fetch) fetch();
}
}  // namespace transport
