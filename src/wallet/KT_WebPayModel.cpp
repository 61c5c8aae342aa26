/*
 * Reads the gateway form from a dictionary into ten Value fields by key, then hands the fields out
 * by name. complete() and form() both walk kFieldNames and reach each member through field(),
 * which maps a name to its member with a parallel array. The two arrays must keep the same order,
 * so a name always reaches the member it names.
 */
#include "wallet/KT_WebPayModel.h"

#include "foundation/ValueFields.h"

// Alphabetical order. The members[] array in field() follows it index by index, so adding a field
// means extending both arrays, the fields() table and every count of 10.
const char* const KT_WebPayModel::kFieldNames[10] = {"back_url",    "data_content", "data_type",    "input_charset",
                                                     "language",    "member_id",    "terminal_id",  "txn_sub_type",
                                                     "txn_type",    "version"};

namespace {
using W = KT_WebPayModel;
// The form's keys and the fields they go to.
const ValueFields<W>& fields() {
    // This is a function-local static, so it is built once, on the first read.
    static const ValueFields<W> table{
        {"version", &W::version},
        {"input_charset", &W::input_charset},
        {"language", &W::language},
        {"terminal_id", &W::terminal_id},
        {"txn_type", &W::txn_type},
        {"txn_sub_type", &W::txn_sub_type},
        {"member_id", &W::member_id},
        {"data_type", &W::data_type},
        {"data_content", &W::data_content},
        {"back_url", &W::back_url},
    };
    return table;
}
}  // namespace

std::shared_ptr<KT_WebPayModel> KT_WebPayModel::objectWithKeyValues(const Value& dictionary) {
    // A null, a list or a text yields null rather than an empty model, so hasOrder and loadData
    // treat the whole form as missing.
    if (!dictionary.isObject()) return nullptr;
    auto model = std::make_shared<KT_WebPayModel>();
    fields().read(dictionary, *model);
    return model;
}

const Value& KT_WebPayModel::field(std::string_view name) const {
    // It is returned by reference, so it must outlive the call, and a static does. Any name that
    // is not one of the ten reads as this value.
    static const Value absent;
    // In the order of kFieldNames.
    static const Value W::*const members[10] = {&W::back_url,    &W::data_content, &W::data_type,    &W::input_charset,
                                                &W::language,    &W::member_id,    &W::terminal_id,  &W::txn_sub_type,
                                                &W::txn_type,    &W::version};
    // A linear scan of ten names. For example, "language" matches at index 4 and returns
    // this->language.
    for (size_t i = 0; i < 10; ++i)
        if (name == kFieldNames[i]) return this->*members[i];
    return absent;
}

bool KT_WebPayModel::complete() const {
    for (const char* name : kFieldNames) {
        // The first field that is not text fails the whole form, and the loop stops there.
        const Value& v = field(name);
        // A true/false or a nested list is not a form value the gateway could read back.
        if (!v.isText()) return false;
    }
    return true;
}

std::map<std::string, std::string> KT_WebPayModel::form() const {
    std::map<std::string, std::string> out;
    // The keys come only from kFieldNames, so the map holds exactly ten entries, sorted by
    // std::map.
    for (const char* name : kFieldNames) out[name] = field(name).stringValue();
    return out;
}
