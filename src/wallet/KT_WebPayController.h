#pragma once
// The payment page "支付页面": posts the gateway order form that the service
// issued (for a top-up or a card binding) to the gateway address the service
// named, hands the gateway's trade token to the web payment kit and shows the
// kit's one result. Whatever the result, its alert leads back to the root of
// the tab's stack, so neither this page nor the page that opened it stays.
//
// Openers (the top-up page, the binding page) hand their "R0001" answer to
// payOrder(): an answer without the order form or the gateway address opens no
// page and is told as the failure it is ("提示" / "创建订单号失败").
//
// A payment whose end the gateway did not tell (the kit's "unknown": its
// confirmation went out and no answer came) is told as not known, with where to
// see it (`unknown`, the opener's), and leads back to the root as the others do;
// the root asks for its figures again when it shows. Every result counts as a
// change of the balance and the card (Figures.h), for the pages that show them.
//
// The form goes to the gateway as exactly its ten fields: the request wrapper
// adds the session token only to the service's own address, and the gateway
// address must be an http or https URL. A form, address or trade token that is
// missing ends the payment in an alert instead of a request; a failed transport,
// or a gateway answer that is not JSON, is told as a transport failure. The
// form is posted once per page.
#include <memory>
#include <string>

#include "foundation/Value.h"
#include "services/WebPayKit.h"
#include "ui/Submission.h"
#include "ui/UnknownOutcomes.h"
#include "uikit/AlertView.h"
#include "uikit/ViewController.h"
#include "wallet/KT_WebPayModel.h"

class KT_WebPayController : public ViewController, public WebPayKitDelegate, public AlertViewDelegate {
public:
    static constexpr const char* kFailureText = "创建订单号失败";
    static constexpr const char* kBusinessFlag = "true";

    // The page for a service answer: the form from its "reqData", `dic` the answer.
    static std::shared_ptr<KT_WebPayController> pageForAnswer(const Value& answer);
    // Whether the answer carries an order to pay: the whole form and a gateway address.
    static bool hasOrder(const Value& answer);
    // Pushes the page for the answer on the opener's stack, or tells that no order was made.
    static void payOrder(ViewController& opener, const Value& answer, const Submission::Unknown& unknown);

    std::shared_ptr<KT_WebPayModel> webPayModel;
    Value dic;
    // What a payment whose end is not known is told as.
    Submission::Unknown unknown = unknownOutcome::kTopUp;

    void viewDidLoad() override;
    void loadData();
    void cancelAction();
    void callBack(const std::string& result) override;
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;

    bool posting() const { return payment_.inFlight(); }

private:
    void endPayment(const std::string& message);
    void presentKit(const std::string& tradeToken);
    bool posted_ = false;
    Submission payment_;
};
