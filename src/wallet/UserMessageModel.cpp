/*
 * Builds the risk record from a dictionary or from text that holds one. Text is parsed first, then
 * a table copies each of the seven keys into the text field of the same name through textOf.
 */
#include "wallet/UserMessageModel.h"

#include "foundation/ValueFields.h"

namespace {
std::string textOf(const Value& v) { return v.textValue(); }

// The record's keys and the texts they go to, as textOf reads them.
const ValueFields<UserMessageModel>& fields() {
    using U = UserMessageModel;
    static const ValueFields<U> table{
        {"frms_ware_category", {&U::frms_ware_category, textOf}},
        {"user_info_mercht_userno", {&U::user_info_mercht_userno, textOf}},
        {"user_info_dt_register", {&U::user_info_dt_register, textOf}},
        {"user_info_full_name", {&U::user_info_full_name, textOf}},
        {"user_info_id_no", {&U::user_info_id_no, textOf}},
        {"user_info_identify_type", {&U::user_info_identify_type, textOf}},
        {"user_info_identify_state", {&U::user_info_identify_state, textOf}},
    };
    return table;
}
}  // namespace

UserMessageModel UserMessageModel::objectWithKeyValues(const Value& dictionaryOrText) {
    UserMessageModel model;
    // A string is parsed as JSON, so the service's "risk_item" text and an already parsed object
    // are read the same way.
    const Value dictionary = dictionaryOrText.isString() ? Value::parse(dictionaryOrText.stringValue()) : dictionaryOrText;
    fields().read(dictionary, model);
    return model;
}
