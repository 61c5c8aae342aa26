#include "wallet/KT_WebPayModel.h"

#include "wallet/RecordFields.h"

const char* const KT_WebPayModel::kFieldNames[10] = {"back_url",    "data_content", "data_type",    "input_charset",
                                                     "language",    "member_id",    "terminal_id",  "txn_sub_type",
                                                     "txn_type",    "version"};

std::shared_ptr<KT_WebPayModel> KT_WebPayModel::objectWithKeyValues(const Value& dictionary) {
    if (!dictionary.isObject()) return nullptr;
    auto model = std::make_shared<KT_WebPayModel>();
    for (const auto& [key, value] : dictionary.members()) model->setValueForKey(value, key);
    return model;
}

void KT_WebPayModel::setValueForKey(const Value& value, std::string_view key) {
    const Value v = RecordFields::value(value);
    if (key == "version") version = v;
    else if (key == "input_charset") input_charset = v;
    else if (key == "language") language = v;
    else if (key == "terminal_id") terminal_id = v;
    else if (key == "txn_type") txn_type = v;
    else if (key == "txn_sub_type") txn_sub_type = v;
    else if (key == "member_id") member_id = v;
    else if (key == "data_type") data_type = v;
    else if (key == "data_content") data_content = v;
    else if (key == "back_url") back_url = v;
}

const Value& KT_WebPayModel::field(std::string_view name) const {
    static const Value absent;
    if (name == "version") return version;
    if (name == "input_charset") return input_charset;
    if (name == "language") return language;
    if (name == "terminal_id") return terminal_id;
    if (name == "txn_type") return txn_type;
    if (name == "txn_sub_type") return txn_sub_type;
    if (name == "member_id") return member_id;
    if (name == "data_type") return data_type;
    if (name == "data_content") return data_content;
    if (name == "back_url") return back_url;
    return absent;
}

bool KT_WebPayModel::complete() const {
    for (const char* name : kFieldNames) {
        const Value& v = field(name);
        // A true/false or a nested list is not a form value the gateway could read back.
        if (!(v.isString() || (v.isNumber() && !v.isBool()))) return false;
    }
    return true;
}

std::map<std::string, std::string> KT_WebPayModel::form() const {
    std::map<std::string, std::string> out;
    for (const char* name : kFieldNames) out[name] = field(name).stringValue();
    return out;
}
