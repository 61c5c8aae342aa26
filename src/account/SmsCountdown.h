#pragma once
// The SMS-code countdown of every page that sends verification codes
// (registration, login-password recovery, both transaction-password recovery
// pages): a send button and a countdown label that share one place on the page.
//
// The page asks the service for a code through request(); when the service
// confirms, the notice "验证码已发出" shows and the countdown starts: a
// repeating one-second timer runs countdown(). On each tick the button loses
// its frame and stops taking touches, the label takes the place and shows the
// seconds left as "%ldS" ("59S" on the first tick, one second after the
// confirmation, down to "1S"). The sixtieth tick stops the timer, hides the label
// (empty frame) and brings the button back, titled "重新发送" and taking touches.
// The label never shows "0S".
//
// There is one countdown per page: a confirmation that arrives while a countdown
// runs restarts it from 60 (the old timer is invalidated first), so two timers
// never run at once. The timer holds the countdown weakly; when its page (the
// owner) goes, the countdown goes and its timer stops.
//
// A code request is one at a time (a tap while one is out sends nothing); the
// service's refusal shows its message under "提示" with "取消" and "确定", and a
// failed transport is told as every submission's is.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "foundation/RunLoop.h"
#include "ui/Submission.h"
#include "uikit/Button.h"
#include "uikit/Geometry.h"
#include "uikit/Label.h"

class ViewController;

class SmsCountdown : public std::enable_shared_from_this<SmsCountdown> {
public:
    static constexpr long long kSeconds = 60;

    // `place` is the frame button and label take, in their common superview;
    // `labelCornerRadius` rounds the label while it shows.
    SmsCountdown(std::shared_ptr<Button> button, std::shared_ptr<Label> label, Rect place, double labelCornerRadius);
    ~SmsCountdown();
    void didMake() {}

    // Asks for a code on `page`'s behalf: a form POST of `fields` to `url`. On the
    // service's confirmation the notice shows, `confirmed` runs (when given) and
    // the countdown starts.
    void request(ViewController* page, const std::string& url, const std::map<std::string, std::string>& fields,
                 std::function<void()> confirmed = nullptr);

    // The service confirmed a code request: count down from 60 (again).
    void start();
    // One tick; the timer's action.
    void countdown();
    // Stops a running countdown and shows the button again (the page is leaving, say).
    void stop();

    // Seconds left; 60 whenever no countdown runs.
    long long number() const { return number_; }
    // The running countdown's timer, or null.
    std::shared_ptr<Timer> timer() const { return timer_; }
    bool running() const { return timer_ && timer_->isValid(); }

    std::shared_ptr<Button> button() const { return button_; }
    std::shared_ptr<Label> label() const { return label_; }

private:
    void showButton();
    std::shared_ptr<Button> button_;
    std::shared_ptr<Label> label_;
    Rect place_;
    double labelCornerRadius_;
    long long number_ = kSeconds;
    std::shared_ptr<Timer> timer_;
    Submission submission_;
};
