#pragma once
// Submission: the in-flight rule of the submissions that move money, set a
// password or start a session. While one request is out, further taps are
// ignored; its answer or its failure lets the next one through. A failed
// transport is logged, hides the status overlay and is told to the user
// ("提示" / "获取数据失败,请检查您的网络" / "确定").
//
//   void MyPage::submit() {
//       if (submission.inFlight()) return;
//       ...checks...
//       submission.engine(this, [self](const Value& answer) { ...the answer... })
//           ->postGetData(url, fields);
//   }
//
// The flag is shared with the request's callbacks, so an answer that arrives
// after the page is gone touches nothing freed.
#include <functional>
#include <memory>

#include "foundation/Value.h"

class NetWorkingEngine;
class ViewController;

class Submission {
public:
    bool inFlight() const { return *inFlight_; }
    // Marks one request in flight and answers its wrapper: `answered` gets the
    // answer, `failed` (when given) runs after a failed transport was handled.
    // `page` is the page submitting: a failure hides only the overlay it shows.
    std::shared_ptr<NetWorkingEngine> engine(const ViewController* page, std::function<void(const Value&)> answered, std::function<void()> failed = nullptr);

private:
    std::shared_ptr<bool> inFlight_ = std::make_shared<bool>(false);
};

namespace transport {
// The transport-failure alert: "提示" / "获取数据失败,请检查您的网络" / "确定".
void tellFailure();
// A tap that cannot act yet: tells the transport-failure alert and asks again
// for what the tap waits for.
void tellNotReady(const std::function<void()>& fetch);
}  // namespace transport
