#pragma once
// The payment page "支付页面": posts the gateway order form that the service
// issued (for a top-up or a card binding) to the gateway address the service
// named, hands the gateway's trade token to the web payment kit and shows the
// kit's one result. Whatever the result, its alert leads back to the root of
// the tab's stack, so neither this page nor the page that opened it stays.
//
// Openers (the top-up page, the binding page) use pageForAnswer() with their
// "R0001" answer and push the page.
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
#include "uikit/AlertView.h"
#include "uikit/ViewController.h"
#include "wallet/KT_WebPayModel.h"

class KT_WebPayController : public ViewController, public WebPayKitDelegate, public AlertViewDelegate {
public:
    static constexpr const char* kFailureText = "创建订单号失败";
    static constexpr const char* kBusinessFlag = "true";

    // The page for a service answer: the form from its "reqData", `dic` the answer.
    static std::shared_ptr<KT_WebPayController> pageForAnswer(const Value& answer);

    std::shared_ptr<KT_WebPayModel> webPayModel;
    Value dic;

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
