/*
 * Reads the bank-card kit order from a dictionary. Eighteen keys become text through textOf, and
 * "risk_item" goes through setRisk_item, which stores it as text and builds the risk record from
 * the same value. Keys not in the table are not read.
 */
#include "wallet/MyTopUpModel.h"

#include "foundation/ValueFields.h"

namespace {
// Every text field converts through this one reader, so all eighteen follow the same rule.
std::string textOf(const Value& v) { return v.textValue(); }

// The order's keys and the fields they go to: texts as textOf reads them, and the risk record.
const ValueFields<MyTopUpModel>& fields() {
    using M = MyTopUpModel;
    static const ValueFields<M> table{
        {"acct_name", {&M::acct_name, textOf}},
        {"app_request", {&M::app_request, textOf}},
        {"bg_color", {&M::bg_color, textOf}},
        {"busi_partner", {&M::busi_partner, textOf}},
        {"card_no", {&M::card_no, textOf}},
        {"dt_order", {&M::dt_order, textOf}},
        {"id_no", {&M::id_no, textOf}},
        {"info_order", {&M::info_order, textOf}},
        {"money_order", {&M::money_order, textOf}},
        {"name_goods", {&M::name_goods, textOf}},
        {"no_order", {&M::no_order, textOf}},
        {"notify_url", {&M::notify_url, textOf}},
        {"oid_partner", {&M::oid_partner, textOf}},
        {"sign", {&M::sign, textOf}},
        {"sign_type", {&M::sign_type, textOf}},
        {"url_return", {&M::url_return, textOf}},
        {"user_id", {&M::user_id, textOf}},
        {"valid_order", {&M::valid_order, textOf}},
        {"risk_item", [](M& m, const Value& v) { m.setRisk_item(v); }},
    };
    return table;
}
}  // namespace

std::shared_ptr<MyTopUpModel> MyTopUpModel::objectWithKeyValues(const Value& dictionary) {
    // A non-dictionary gives null, not an empty order.
    if (!dictionary.isObject()) return nullptr;
    auto model = std::make_shared<MyTopUpModel>();
    fields().read(dictionary, *model);
    return model;
}

void MyTopUpModel::setRisk_item(const Value& riskItem) {
    // The service sends the object as text; an object itself reads the same.
    risk_item_ = riskItem.isObject() ? riskItem.toJson() : textOf(riskItem);
    // The record is built from the value as given, right after the text is stored, so both always
    // describe the same risk_item.
    userMessageModel = UserMessageModel::objectWithKeyValues(riskItem);
}

