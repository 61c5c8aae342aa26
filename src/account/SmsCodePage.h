#pragma once
// SmsCodePage: what a page that sends SMS codes (registration, login-password
// and transaction-password recovery) holds of its countdown (SmsCountdown.h),
// made when the page lays out its rows, and what it shows of it.
//
// The countdown is part of the form: after a submission whose outcome is not
// known the code typed may have been spent, and the page made anew
// (FreshForm.h) has its button back at once: a new code can be asked for
// without waiting the minute out.
#include <memory>

#include "account/SmsCountdown.h"

class SmsCodePage {
public:
    virtual ~SmsCodePage() = default;

    // Seconds left in the countdown (60 when none runs) and its timer.
    long long number() const { return sms_ ? sms_->number() : SmsCountdown::kSeconds; }
    std::shared_ptr<Timer> timer() const { return sms_ ? sms_->timer() : nullptr; }
    std::shared_ptr<SmsCountdown> smsCountdown() const { return sms_; }
    // One tick of the countdown.
    void countdown() {
        if (sms_) sms_->countdown();
    }

protected:
    std::shared_ptr<SmsCountdown> sms_;
};
