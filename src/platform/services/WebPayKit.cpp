/*
 * Implements the payment screen's single report. finish marks the kit reported, tells the delegate
 * and dismisses the screen, and both buttons and the gateway reply lead into it. pay either
 * settles from settings or sends one confirmation request. While the request is out, confirming_
 * blocks a second pay and the cancel button until the reply arrives.
 */
#include "WebPayKit.h"

#include "foundation/Settings.h"
#include "foundation/Value.h"
#include "http/HttpClient.h"
#include "foundation/Text.h"
#include "uikit/Button.h"
#include "uikit/Label.h"

std::string WebPayKit::resultText(Outcome outcome) {
    switch (outcome) {
    case Outcome::Success: return "支付成功";
    case Outcome::Failure: return "支付失败";
    case Outcome::Cancel: return "支付已取消";
    case Outcome::Unknown: return "支付结果未知";
    }
    // Reached only for a value outside the four enumerators.
    return "支付失败";
}

WebPayKit::WebPayKit(std::string tradeToken, std::string businessFlag)
    : tradeToken_(std::move(tradeToken)), businessFlag_(std::move(businessFlag)) {}

bool WebPayKit::finish(Outcome outcome) {
    // Set before the delegate runs, so a finish called from inside callBack returns false.
    if (reported_) return false;
    reported_ = true;
    // The delegate may pop or present from its report: keep the screen alive meanwhile.
    auto self = std::static_pointer_cast<WebPayKit>(shared_from_this());
    if (auto d = delegate()) d->callBack(resultText(outcome));
    self->dismissViewControllerAnimated(true);
    return true;
}

void WebPayKit::pay() {
    // A second tap while a confirmation is in flight sends nothing.
    if (reported_ || confirming_) return;
    const std::string named = Settings::get("webpay.outcome", "success");
    if (named == "failure" || named == "unknown") {
        // Declined before it reached the gateway, or its answer lost.
        finish(named == "failure" ? Outcome::Failure : Outcome::Unknown);
        return;
    }
    std::string gateway = Settings::get("webpay.gateway", "");
    if (gateway.empty()) {
        finish(Outcome::Success);
        return;
    }
    while (!gateway.empty() && gateway.back() == '/') gateway.pop_back();
    confirming_ = true;
    HttpRequest request;
    request.method = "POST";
    request.url = gateway + "/confirm";
    request.form = {{"tradeNo", tradeToken_}};
    // The screen stays until the gateway has answered.
    auto self = std::static_pointer_cast<WebPayKit>(shared_from_this());
    HttpClient::shared().send(std::move(request), [self](const HttpResponse& response) {
        self->confirming_ = false;
        // Starts from how the request went; only a readable 200 answer can change it.
        Outcome outcome = response.neverSent() ? Outcome::Failure : Outcome::Unknown;
        if (response.transportOk && response.status == 200) {
            const Value answer = Value::parse(response.body);
            const Value& code = answer["retCode"];
            // A retCode that is missing or not a string leaves Unknown; any string other than
            // "0000" is a failure.
            if (code.isString()) outcome = code.stringValue() == "0000" ? Outcome::Success : Outcome::Failure;
        }
        // Returns false and does nothing if the host already called finish while the request was
        // out.
        self->finish(outcome);
    });
}

void WebPayKit::loadView() {
    auto root = make<View>(screenBounds());
    root->setBackgroundColor(Color::white());
    const Rect b = root->bounds();

    auto caption = make<Label>(Rect(0, 40, b.width(), 24));
    caption->setTextAlignment(TextAlignment::Center);
    caption->setText("网关支付");
    root->addSubview(caption);

    auto order = make<Label>(Rect(0, 74, b.width(), 20));
    order->setTextAlignment(TextAlignment::Center);
    order->setTextColor(Color::rgb(102, 102, 102));
    // Shows at most the last four characters of the token.
    order->setText("订单尾号 " + text::lastChars(tradeToken_, 4));
    root->addSubview(order);

    // Buttons hold the screen weakly, so a tap after it is gone does nothing.
    std::weak_ptr<WebPayKit> weak = std::static_pointer_cast<WebPayKit>(shared_from_this());
    auto pay = make<Button>(Rect(20, 130, b.width() - 40, 44), ButtonType::System);
    pay->setTitle("确认支付");
    pay->setTitleColor(Color::white());
    pay->setBackgroundColor(Color::rgb(0, 122, 255));
    pay->addTarget(this, "pay", [weak](Control&) {
        if (auto self = weak.lock()) self->pay();
    });
    root->addSubview(pay);

    auto cancel = make<Button>(Rect(20, 190, b.width() - 40, 44), ButtonType::System);
    cancel->setTitle("取消支付");
    cancel->addTarget(this, "cancel", [weak](Control&) {
        // Not while the gateway is taking the payment: it may be paid already.
        if (auto self = weak.lock(); self && !self->confirming_) self->finish(Outcome::Cancel);
    });
    root->addSubview(cancel);
    setView(root);
}
