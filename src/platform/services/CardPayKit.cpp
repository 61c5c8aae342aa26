/*
 * Runs the bank-card payment screen and turns the host's answers into the single delegate report.
 * presentPayment stores the order and presents the kit, and viewDidAppear checks the order once.
 * The screen's buttons, the host and the two posted checks all end in finish(long, Value), whose
 * reported_ flag lets only the first answer through. The posted checks hold weak pointers, so a
 * kit that is already gone is left alone.
 */
#include "CardPayKit.h"

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "foundation/Text.h"
#include "uikit/Button.h"
#include "uikit/Label.h"
#include "uikit/TextField.h"

namespace {

// Shared by every kit in the process; it stays 0 until setPayState is called.
int g_payState = 0;

// A field of the order as text ("" for anything but a text or a number).
std::string field(const Value& order, const char* key) {
    return order[key].textValue();
}

// What the gateway needs before it takes an order at all.
bool acceptable(const Value& order) {
    // All four must be non-empty text; a field holding an object or an array reads as "" and so
    // refuses the order.
    for (const char* key : {"sign", "oid_partner", "no_order", "money_order"})
        if (field(order, key).empty()) return false;
    return true;
}

}  // namespace

void CardPayKit::setPayState(int state) { g_payState = state; }
int CardPayKit::payState() { return g_payState; }

bool CardPayKit::presentPayment(const std::shared_ptr<ViewController>& page, const Value& signedOrder) {
    // presented_ is set before presenting, so a second call is refused even when the first
    // presentation never showed.
    if (!page || presented_) return false;
    presented_ = true;
    order_ = signedOrder;
    auto self = std::static_pointer_cast<CardPayKit>(shared_from_this());
    page->presentViewController(self, true);
    // The presentation may wait for a transition under way; once that is over, a
    // kit that is still not on screen (the page presents something else) cannot start.
    std::weak_ptr<CardPayKit> weak = self;
    // Runs on the next main-loop turn; if the kit has reported by then, or has a presenting
    // controller, nothing happens; otherwise the delegate hears 3 with ret_code 1002.
    RunLoop::main().post([weak] {
        auto kit = weak.lock();
        if (kit && !kit->reported_ && !kit->presentingViewController())
            kit->finish(kInitFail, Value::object({{"ret_code", "1002"}, {"ret_msg", "支付控件无法显示"}}));
    });
    return true;
}

bool CardPayKit::finish(long resultCode, const Value& resultDic) {
    // Only the first answer counts: later calls, the posted checks among them, return false.
    if (reported_) return false;
    reported_ = true;
    // The screen goes first, so the page that hears the result is on screen.
    auto self = std::static_pointer_cast<CardPayKit>(shared_from_this());
    // The local shared pointer keeps the kit alive while dismissal drops the presenter's hold and
    // the delegate runs.
    if (presentingViewController()) dismissViewControllerAnimated(true);
    if (auto d = delegate()) d->paymentEnd(resultCode, resultDic);
    return true;
}

bool CardPayKit::finish(Outcome outcome) {
    // Every outcome echoes the order's number and amount; e.g. Processing reports code 0 with
    // result_pay PROCESSING and ret_code 0000, while Failure and Cancel share ret_code 1006 and
    // differ only in the code, 1 or 2.
    Value dic = Value::object({{"no_order", field(order_, "no_order")}, {"money_order", field(order_, "money_order")}});
    switch (outcome) {
    case Outcome::Success:
        dic.set("result_pay", "SUCCESS").set("ret_code", "0000").set("ret_msg", "交易成功");
        return finish(kSuccess, dic);
    case Outcome::Processing:
        dic.set("result_pay", "PROCESSING").set("ret_code", "0000").set("ret_msg", "交易处理中");
        return finish(kSuccess, dic);
    case Outcome::Failure:
        dic.set("ret_code", "1006").set("ret_msg", "交易失败");
        return finish(kFail, dic);
    case Outcome::Cancel:
        dic.set("ret_code", "1006").set("ret_msg", "用户取消");
        return finish(kCancel, dic);
    case Outcome::Unknown:
        dic.set("ret_code", "9999").set("ret_msg", "网络异常,交易结果未知");
        return finish(kUnknown, dic);
    }
    return false;
}

void CardPayKit::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // Checked on the first appearance only; a later reappearance, after something presented over
    // it closes, does not report again.
    if (checked_) return;
    checked_ = true;
    if (acceptable(order_)) return;
    Log::line("card pay: order refused (fields missing)");
    // Reported on the next turn: the presentation has finished by then.
    std::weak_ptr<CardPayKit> weak = std::static_pointer_cast<CardPayKit>(shared_from_this());
    RunLoop::main().post([weak] {
        if (auto self = weak.lock())
            self->finish(kError, Value::object({{"ret_code", "1001"}, {"ret_msg", "商户请求参数校验错误"}}));
    });
}

void CardPayKit::loadView() {
    auto root = make<View>(screenBounds());
    root->setBackgroundColor(Color::white());
    const double width = root->bounds().width();

    auto line = [&](double y, const std::string& text, Color color) {
        auto label = make<Label>(Rect(20, y, width - 40, 22));
        label->setText(text);
        label->setTextColor(color);
        root->addSubview(label);
    };
    const Color grey = Color::rgb(102, 102, 102);
    line(40, "银行卡支付", Color::black());
    line(74, "订单金额 ￥" + field(order_, "money_order"), Color::black());
    line(100, "商品名称 " + field(order_, "name_goods"), grey);
    const std::string card = field(order_, "card_no");
    line(126, card.empty() ? std::string("银行卡 未指定") : "银行卡 尾号" + text::lastChars(card, 4), grey);

    auto code = make<TextField>(Rect(20, 160, width - 40, 40));
    code->setPlaceholder("请输入短信验证码");
    code->keyboardType = KeyboardType::NumberPad;
    root->addSubview(code);

    std::weak_ptr<CardPayKit> weak = std::static_pointer_cast<CardPayKit>(shared_from_this());
    auto pay = make<Button>(Rect(20, 220, width - 40, 44), ButtonType::System);
    pay->setTitle("确认支付");
    pay->setTitleColor(Color::white());
    pay->setBackgroundColor(Color::rgb(0, 122, 255));
    pay->addTarget(this, "pay", [weak](Control&) {
        auto self = weak.lock();
        if (!self) return;
        // Read at tap time; any value other than the three named, an unset one included, ends as
        // Success.
        const std::string outcome = Settings::get("cardpay.outcome", "success");
        if (outcome == "failure") self->finish(Outcome::Failure);
        else if (outcome == "processing") self->finish(Outcome::Processing);
        else if (outcome == "unknown") self->finish(Outcome::Unknown);
        else self->finish(Outcome::Success);
    });
    root->addSubview(pay);

    auto cancel = make<Button>(Rect(20, 280, width - 40, 44), ButtonType::System);
    cancel->setTitle("取消支付");
    cancel->addTarget(this, "cancel", [weak](Control&) {
        if (auto self = weak.lock()) self->finish(Outcome::Cancel);
    });
    root->addSubview(cancel);
    setView(root);
}
