#include "wallet/UserMessageModel.h"

namespace {
std::string textOf(const Value& v) { return v.isString() || (v.isNumber() && !v.isBool()) ? v.stringValue() : std::string(); }
}  // namespace

UserMessageModel UserMessageModel::objectWithKeyValues(const Value& dictionaryOrText) {
    UserMessageModel model;
    const Value dictionary = dictionaryOrText.isString() ? Value::parse(dictionaryOrText.stringValue()) : dictionaryOrText;
    for (const auto& [key, value] : dictionary.members()) model.setValueForKey(value, key);
    return model;
}

void UserMessageModel::setValueForKey(const Value& value, std::string_view key) {
    const std::string v = textOf(value);
    if (key == "frms_ware_category") frms_ware_category = v;
    else if (key == "user_info_mercht_userno") user_info_mercht_userno = v;
    else if (key == "user_info_dt_register") user_info_dt_register = v;
    else if (key == "user_info_full_name") user_info_full_name = v;
    else if (key == "user_info_id_no") user_info_id_no = v;
    else if (key == "user_info_identify_type") user_info_identify_type = v;
    else if (key == "user_info_identify_state") user_info_identify_state = v;
}
