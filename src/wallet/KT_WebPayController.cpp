#include "wallet/KT_WebPayController.h"

#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/Url.h"
#include "ui/BackButton.h"
#include "ui/ClosesItself.h"
#include "ui/Envelope.h"
#include "ui/Figures.h"
#include "ui/WeakCall.h"
#include "uikit/Button.h"
#include "uikit/NavigationController.h"

namespace {
bool isWebAddress(const std::string& url) {
    const std::string scheme = Url::scheme(url);
    return (scheme == "http" || scheme == "https") && !Url::host(url).empty();
}
}  // namespace

std::shared_ptr<KT_WebPayController> KT_WebPayController::pageForAnswer(const Value& answer) {
    auto page = make<KT_WebPayController>();
    page->webPayModel = KT_WebPayModel::objectWithKeyValues(answer["reqData"]);
    page->dic = answer;
    return page;
}

bool KT_WebPayController::hasOrder(const Value& answer) {
    auto model = KT_WebPayModel::objectWithKeyValues(answer["reqData"]);
    return model && model->complete() && isWebAddress(answer["postUrl"].textValue());
}

void KT_WebPayController::payOrder(ViewController& opener, const Value& answer, const Submission::Unknown& unknown) {
    if (!hasOrder(answer)) {
        // "R0001" and nothing to pay: no order was made, whatever the message says.
        Log::f("payment answer without an order form");
        AlertView::show("提示", kFailureText, nullptr, "确定");
        return;
    }
    auto page = pageForAnswer(answer);
    page->unknown = unknown;
    kit::goOn(opener, page);
}

void KT_WebPayController::viewDidLoad() {
    ViewController::viewDidLoad();
    BackButton::install(*this, weakCall(this, &KT_WebPayController::cancelAction));
    setTitle("支付页面");
    loadData();
}

void KT_WebPayController::endPayment(const std::string& message) {
    AlertView::show("提示", message.empty() ? std::string(kFailureText) : message, nullptr, "确定");
}

void KT_WebPayController::loadData() {
    if (posted_) return;  // one order, one post
    posted_ = true;
    const std::string postUrl = dic["postUrl"].textValue();
    if (!webPayModel || !webPayModel->complete() || !isWebAddress(postUrl)) {
        // Nothing that could be paid: say what the service said, if anything.
        Log::f("payment form or gateway address missing");
        endPayment(Envelope::messageOrEmpty(dic));
        return;
    }
    // The address is the gateway's own, used as given; the wrapper sends the
    // session token only to the service's address, so the form stays ten fields.
    // The gateway's answer is no envelope of the service: its "retCode" says.
    payment_.post(this, postUrl, webPayModel->form(),
                  {.success =
                       [this](const Value& answer) {
                           const Value& code = answer["retCode"];
                           if (code.isString() && code.stringValue() == "0000") {
                               const std::string tradeToken = answer["tradeNo"].textValue();
                               if (!tradeToken.empty()) {
                                   presentKit(tradeToken);
                                   return;
                               }
                           }
                           endPayment(answer["retMsg"].textValue());
                       },
                   // Nothing is paid before the kit's screen: another order does no harm.
                   .againIsHarmless = true,
                   .readsEnvelope = false});
}

void KT_WebPayController::presentKit(const std::string& tradeToken) {
    // Left before the gateway answered: no payment screen over a page that is gone.
    if (!isVisible()) {
        Log::f("gateway answered after the payment page was left");
        return;
    }
    auto kit = make<WebPayKit>(tradeToken, kBusinessFlag);
    kit->setDelegate(selfAs<WebPayKitDelegate>());
    presentViewController(kit, true);
}

void KT_WebPayController::callBack(const std::string& result) {
    // Whatever the kit says, the balance (a top-up) or the card (a binding's debit) may have changed.
    Figures::changed(Figures::Money | Figures::Account);
    // Told "failed", a member who was charged would pay again.
    if (result == WebPayKit::resultText(WebPayKit::Outcome::Unknown))
        AlertView::show("提示", transport::unknownText(unknown), selfAs<AlertViewDelegate>(), "确定");
    else
        AlertView::show("提示", format("支付结果:%@", result), selfAs<AlertViewDelegate>(), "确定");
}

void KT_WebPayController::alertViewClickedButtonAtIndex(AlertView&, long) { kit::closeItself(*this, kit::Back::ToRoot); }

void KT_WebPayController::cancelAction() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
