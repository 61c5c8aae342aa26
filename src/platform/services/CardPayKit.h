#pragma once
// CardPayKit: the bank-card payment kit of the second gateway. The app hands it
// an order that the app has signed (a dictionary of texts) and the page to
// present from; the kit then runs its own screens (the card and its SMS code)
// and ends with exactly one report to its delegate: a result code and a result
// dictionary. The kit closes its own screen before it reports, so the page is on
// screen again when it hears the result.
//
// Result codes: 0 the kit ran to the end (the dictionary's "result_pay" says how
// the payment stands: "SUCCESS", "PROCESSING", "FAILURE", "REFUND"), 1 failed,
// 2 cancelled by the person, 3 the kit could not start, 4 an error that the
// dictionary's "ret_msg" explains, 5 the payment went to the gateway and its
// answer never came (how it stands is not known: the card may have been
// charged). The dictionary also carries "ret_code".
//
// The host answers for the person and the gateway:
//   - finish(code, dictionary), or finish(Outcome) for the usual ends; each
//     reports once, later answers are ignored;
//   - or a tap on the screen's "确认支付" (pay; the outcome named by the setting
//     "cardpay.outcome": "failure", "processing", "unknown", or success
//     otherwise) and
//     "取消支付" (cancel).
// An order without a signature or without its merchant, number or amount is
// refused at once with code 4 (the gateway would refuse it).
//
// The kit keeps the order it was given (order()) for the host to read; its
// screen shows the card's last four digits only. The class-wide pay state is
// the kit's own setting (the app sets 1); it is recorded, nothing more.
#include <memory>
#include <string>

#include "foundation/Value.h"
#include "uikit/ViewController.h"

class CardPayKitDelegate {
public:
    virtual ~CardPayKitDelegate() = default;
    virtual void paymentEnd(long resultCode, const Value& resultDic) = 0;
};

class CardPayKit : public ViewController {
public:
    enum ResultCode : long { kSuccess = 0, kFail = 1, kCancel = 2, kInitFail = 3, kError = 4, kUnknown = 5 };
    enum class Outcome { Success, Processing, Failure, Cancel, Unknown };

    static void setPayState(int state);
    static int payState();

    void setDelegate(const std::shared_ptr<CardPayKitDelegate>& d) { delegate_ = d; }
    std::shared_ptr<CardPayKitDelegate> delegate() const { return delegate_.lock(); }

    // Presents the kit's screen from `page` with the signed order; false (and
    // nothing shown) without a page or when the kit was presented before. A page
    // that cannot show it (it presents something else) gets the report 3.
    bool presentPayment(const std::shared_ptr<ViewController>& page, const Value& signedOrder);
    const Value& order() const { return order_; }

    // The host's answer; false when the kit has already reported.
    bool finish(long resultCode, const Value& resultDic);
    bool finish(Outcome outcome);
    bool reported() const { return reported_; }

    void loadView() override;
    void viewDidAppear(bool animated) override;
    std::string className() const override { return "CardPayKit"; }

private:
    std::weak_ptr<CardPayKitDelegate> delegate_;
    Value order_;
    bool presented_ = false;
    bool reported_ = false;
    bool checked_ = false;
};
