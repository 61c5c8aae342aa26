#include "wallet/MyTopUpModel.h"

namespace {
std::string textOf(const Value& v) { return v.isString() || (v.isNumber() && !v.isBool()) ? v.stringValue() : std::string(); }
}  // namespace

std::shared_ptr<MyTopUpModel> MyTopUpModel::objectWithKeyValues(const Value& dictionary) {
    if (!dictionary.isObject()) return nullptr;
    auto model = std::make_shared<MyTopUpModel>();
    for (const auto& [key, value] : dictionary.members()) model->setValueForKey(value, key);
    return model;
}

void MyTopUpModel::setRisk_item(const Value& riskItem) {
    // The service sends the object as text; an object itself reads the same.
    risk_item_ = riskItem.isObject() ? riskItem.toJson() : textOf(riskItem);
    userMessageModel = UserMessageModel::objectWithKeyValues(riskItem);
}

void MyTopUpModel::setValueForKey(const Value& value, std::string_view key) {
    if (key == "risk_item") {
        setRisk_item(value);
        return;
    }
    const std::string v = textOf(value);
    if (key == "acct_name") acct_name = v;
    else if (key == "app_request") app_request = v;
    else if (key == "bg_color") bg_color = v;
    else if (key == "busi_partner") busi_partner = v;
    else if (key == "card_no") card_no = v;
    else if (key == "dt_order") dt_order = v;
    else if (key == "id_no") id_no = v;
    else if (key == "info_order") info_order = v;
    else if (key == "money_order") money_order = v;
    else if (key == "name_goods") name_goods = v;
    else if (key == "no_order") no_order = v;
    else if (key == "notify_url") notify_url = v;
    else if (key == "oid_partner") oid_partner = v;
    else if (key == "sign") sign = v;
    else if (key == "sign_type") sign_type = v;
    else if (key == "url_return") url_return = v;
    else if (key == "user_id") user_id = v;
    else if (key == "valid_order") valid_order = v;
}
