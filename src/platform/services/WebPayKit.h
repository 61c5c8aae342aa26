#pragma once
// WebPayKit: the payment gateway's web payment kit, the screen on which a person
// pays an order that the gateway has already created. The app makes the kit's
// screen with the two inputs the gateway hands out (the trade token of the order
// and a business flag), sets a delegate and presents the screen modally. What
// happens on the screen is the gateway's business; the app learns the outcome
// from exactly one report, the delegate's callBack with a result text, after
// which the kit closes its own screen (animated). The app never dismisses it.
//
// The host answers for the person and the gateway:
//   - finish(Outcome): success, failure, cancel or unknown (the payment went to
//     the gateway and how it ended was never told), each reported once with its
//     result text (resultText); later answers are ignored;
//   - or a tap on the screen's buttons "确认支付" (pay) and "取消支付" (cancel).
//     "确认支付" pays with the outcome named by the setting "webpay.outcome"
//     ("failure" makes the gateway decline, "unknown" loses its answer; anything
//     else succeeds).
// An order is paid at the gateway only when the payer confirms on this screen.
// Where the setting "webpay.gateway" names the gateway's address (the runner's
// demo gateway), "确认支付" confirms the order there (a form POST of "tradeNo" to
// "<gateway>/confirm", no session token) and reports success only when the
// gateway answers retCode "0000"; another retCode, or a confirmation that never
// went out (no connection to be had), is a failure; a confirmation that went out
// and got no answer it could read (the connection closed, the time limit, an
// error status) is unknown: the gateway may have taken the money. Taps
// meanwhile are ignored. A cancel, a decline or a screen left unanswered tells the
// gateway nothing: the order stays unpaid. Without that setting the kit settles
// nothing anywhere and only reports, as the tests' fake gateways expect.
// Without a delegate the report goes nowhere and the screen still closes.
//
// The kit keeps what it was given (tradeToken, businessFlag) for the host to
// read. The trade token names one order at the gateway; it is not a session
// secret, but the screen shows only its last four characters.
#include <memory>
#include <string>

#include "uikit/ViewController.h"

class WebPayKitDelegate {
public:
    virtual ~WebPayKitDelegate() = default;
    virtual void callBack(const std::string& result) = 0;
};

class WebPayKit : public ViewController {
public:
    enum class Outcome { Success, Failure, Cancel, Unknown };
    // The result text the kit reports for an outcome.
    static std::string resultText(Outcome outcome);

    WebPayKit() = default;
    WebPayKit(std::string tradeToken, std::string businessFlag);

    const std::string& tradeToken() const { return tradeToken_; }
    const std::string& businessFlag() const { return businessFlag_; }
    void setDelegate(const std::shared_ptr<WebPayKitDelegate>& d) { delegate_ = d; }
    std::shared_ptr<WebPayKitDelegate> delegate() const { return delegate_.lock(); }

    // The host's answer; false when the kit has already reported.
    bool finish(Outcome outcome);
    bool reported() const { return reported_; }
    // "确认支付": pays as described above.
    void pay();

    void loadView() override;
    std::string className() const override { return "WebPayKit"; }

private:
    std::string tradeToken_;
    std::string businessFlag_;
    std::weak_ptr<WebPayKitDelegate> delegate_;
    bool reported_ = false;
    bool confirming_ = false;  // the confirmation is on its way to the gateway
};
