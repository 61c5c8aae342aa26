/*
 * Builds the bank-card kit's payment page from a service answer: pageForAnswer reads "reqData"
 * into the model, and setMyTopUpModel rebuilds orderParam and signs it with the key from Settings.
 * The first viewDidAppear hands the signed order to the kit once. The kit's paymentEnd marks money
 * and account figures as changed and shows a result alert, and closing it pops the page.
 */
#include "wallet/CardPayViewController.h"

#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "ui/BackButton.h"
#include "ui/ClosesItself.h"
#include "ui/Figures.h"
#include "ui/WeakCall.h"
#include "uikit/Button.h"
#include "uikit/NavigationController.h"
#include "wallet/CardPayUtil.h"

namespace {

// No setting, or an empty one, means no signing at all.
std::optional<std::string> signingKey() {
    auto key = Settings::get(CardPayViewController::kSigningKeySetting);
    if (!key || key->empty()) return std::nullopt;
    // Registered with Log as a secret before it is handed on.
    Log::addSecret(*key);  // whatever may print it later
    return key;
}

}  // namespace

std::shared_ptr<CardPayViewController> CardPayViewController::pageForAnswer(const Value& answer) {
    auto page = make<CardPayViewController>();
    page->setMyTopUpModel(MyTopUpModel::objectWithKeyValues(answer["reqData"]));
    return page;
}

void CardPayViewController::payOrder(ViewController& opener, const Value& answer, const Submission::Unknown& unknown) {
    auto page = pageForAnswer(answer);
    // An answer without "reqData" to read gives no model: an alert, and no page is opened.
    if (!page->myTopUpModel) {
        // "R0001" and nothing to pay: no payment page.
        Log::line("card pay: answer without an order");
        AlertView::show("提示", "支付异常", nullptr, "确定");
        return;
    }
    // Kept for the message of a result that is not known.
    page->unknown = unknown;
    kit::goOn(opener, page);
}

void CardPayViewController::setMyTopUpModel(std::shared_ptr<MyTopUpModel> model) {
    myTopUpModel = std::move(model);
    // Cleared first, so a new model never keeps the old order or signature.
    orderParam = Value();
    signedOrder_ = Value();
    if (!myTopUpModel) return;
    createOrder();
    auto key = signingKey();
    // signedOrder_ then stays empty, and pay shows kUnavailableText instead of opening the kit.
    if (!key) {
        Log::line("card pay: no signing key set");
        return;
    }
    CardPayUtil util;
    signedOrder_ = util.signedOrderDic(orderParam, *key);
}

void CardPayViewController::createOrder() {
    if (!myTopUpModel) return;
    const MyTopUpModel& m = *myTopUpModel;
    const UserMessageModel& r = m.userMessageModel;
    // Missing values stay empty texts: the signing leaves them out.
    orderParam = Value::object({
        {"sign_type", m.sign_type},
        {"sign", m.sign},
        {"busi_partner", m.busi_partner},
        {"dt_order", m.dt_order},
        {"money_order", m.money_order},
        {"notify_url", m.notify_url},
        {"no_order", m.no_order},
        {"name_goods", m.name_goods},
        {"info_order", m.info_order},
        {"valid_order", m.valid_order},
        {"risk_item", r.user_info_dt_register},
        {"user_id", m.user_id},
        {"id_no", r.user_info_id_no},
        {"acct_name", m.acct_name},
        {"flag_modify", "0"},
        {"card_no", m.card_no},
        {"oid_partner", m.oid_partner},
    });
}

void CardPayViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(245, 245, 245));
    configurationNavigationController();
}

void CardPayViewController::configurationNavigationController() {
    BackButton::install(*this, weakCall(this, &CardPayViewController::cancelAction));
    setTitle("连连支付页面");
}

void CardPayViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // Also called when the kit's screen closes: the order goes over once.
    if (handedOver_) return;
    handedOver_ = true;
    pay();
}

void CardPayViewController::pay() {
    if (!myTopUpModel) {
        showResult("支付异常");
        return;
    }
    // Only a signed order goes to the kit.
    if (!signedOrder_.isObject()) {
        showResult(kUnavailableText);
        return;
    }
    sdk = make<CardPayKit>();
    sdk->setDelegate(selfAs<CardPayKitDelegate>());
    CardPayKit::setPayState(1);
    sdk->presentPayment(shared_from_this(), signedOrder_);
}

std::string CardPayViewController::messageForResult(long resultCode, const Value& resultDic,
                                                    const Submission::Unknown& unknown) {
    // Each kit code maps to one message; a success is read further by "result_pay".
    switch (resultCode) {
    case CardPayKit::kSuccess: {
        const Value& state = resultDic["result_pay"];
        const std::string pay = state.isString() ? state.stringValue() : std::string();
        if (pay == "SUCCESS") return "支付成功";
        if (pay == "PROCESSING") return "支付单处理中";
        if (pay == "FAILURE") return "支付单失败";
        if (pay == "REFUND") return "支付单已退款";
        // A state the kit does not name is no success, and no failure either.
        return transport::unknownText(unknown);
    }
    case CardPayKit::kUnknown: return transport::unknownText(unknown);
    case CardPayKit::kFail: return "支付失败";
    case CardPayKit::kCancel: return "支付取消";
    case CardPayKit::kInitFail: return "sdk初始化异常";
    case CardPayKit::kError: {
        const Value& message = resultDic["ret_msg"];
        // The kit's own message when it has one, else the generic one.
        return message.isString() && !message.stringValue().empty() ? message.stringValue() : std::string("支付异常");
    }
    default: return "支付异常";
    }
}

void CardPayViewController::paymentEnd(long resultCode, const Value& resultDic) {
    // Whatever the kit says, the balance (a top-up) or the card (a binding's debit) may have changed.
    Figures::changed(Figures::Money | Figures::Account);
    // Uses the unknown handed in by payOrder.
    showResult(messageForResult(resultCode, resultDic, unknown));
}

void CardPayViewController::showResult(const std::string& message) {
    // With this page as delegate, closing the alert pops the page.
    AlertView::show("结果", message, selfAs<AlertViewDelegate>(), "确认");
}

void CardPayViewController::alertViewDidDismissWithButtonIndex(AlertView&, long) { cancelAction(); }

void CardPayViewController::cancelAction() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}
