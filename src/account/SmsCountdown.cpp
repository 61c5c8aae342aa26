/*
 * Asks the service for an SMS code, then runs a repeating one-second timer that swaps the send
 * button for a counting label and back. request() posts through the countdown's own Submission.
 * Its success shows the notice, runs the caller's hook and calls start(), which makes the timer
 * again. Each tick calls countdown(); when number_ reaches zero, or on stop(), showButton() gives
 * the shared place back to the button.
 */
#include "account/SmsCountdown.h"

#include "components/StatusOverlay.h"
#include "foundation/Format.h"
#include "ui/Envelope.h"
#include "uikit/AlertView.h"

SmsCountdown::SmsCountdown(std::shared_ptr<Button> button, std::shared_ptr<Label> label, Rect place,
                           double labelCornerRadius)
    : button_(std::move(button)), label_(std::move(label)), place_(place), labelCornerRadius_(labelCornerRadius) {}

SmsCountdown::~SmsCountdown() {
    if (timer_) timer_->invalidate();
}

void SmsCountdown::request(ViewController* page, const std::string& url, const std::map<std::string, std::string>& fields,
                           std::function<void()> confirmed) {
    // Held weakly so a pending answer does not keep the countdown alive. If the page and its
    // countdown are gone by then, the notice and the hook still run, but no timer starts.
    std::weak_ptr<SmsCountdown> weak = shared_from_this();
    submission_.post(page, url, fields,
                     {.success =
                          [weak, page, confirmed = std::move(confirmed)](const Value&) {
                              StatusOverlay::showImage(nullptr, "\n  验证码已发出  \n", page);
                              if (confirmed) confirmed();
                              if (auto self = weak.lock()) self->start();
                          },
                      .refusal = Refusal::ToldWithCancel,
                      .againIsHarmless = true});
}

void SmsCountdown::start() {
    // One countdown at a time: a second confirmation starts the one countdown again.
    if (timer_) timer_->invalidate();
    // A restart counts the full 60 again, not what was left.
    number_ = kSeconds;
    std::weak_ptr<SmsCountdown> weak = shared_from_this();
    // The timer holds only a weak reference; the destructor invalidates it, so no tick reaches a
    // destroyed countdown.
    timer_ = Timer::scheduled(1.0, true, [weak](Timer&) {
        if (auto self = weak.lock()) self->countdown();
    });
}

// The button is hidden and the label placed on every tick, not only the first, so a tick after a
// restart finds the same layout.
void SmsCountdown::countdown() {
    if (button_) {
        button_->setFrame(Rect());
        button_->setUserInteractionEnabled(false);
    }
    if (label_) {
        label_->setFrame(place_);
        label_->layer().cornerRadius = labelCornerRadius_;
        label_->setClipsToBounds(true);
    }
    // Decrement before showing. The first tick goes 60 to 59 and shows "59S". The sixtieth tick
    // goes 1 to 0 and sets "0S", but showButton empties the label's frame in that same tick.
    --number_;
    if (label_) label_->setText(format("%ldS", number_));
    if (number_ <= 0) {
        if (timer_) timer_->invalidate();
        timer_.reset();
        showButton();
        if (button_) button_->setTitle("重新发送");
        // Back to 60, so number() reads 60 while no countdown runs.
        number_ = kSeconds;
    }
}

void SmsCountdown::stop() {
    // With no countdown running, this does nothing: the button keeps its frame and its title.
    if (!timer_) return;
    timer_->invalidate();
    timer_.reset();
    showButton();
    number_ = kSeconds;
}

void SmsCountdown::showButton() {
    if (label_) label_->setFrame(Rect());
    if (button_) {
        button_->setFrame(place_);
        button_->setUserInteractionEnabled(true);
    }
}
