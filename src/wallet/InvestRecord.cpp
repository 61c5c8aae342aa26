/*
 * Builds an investment record from a service dictionary. Each member is passed by key to
 * setValueForKey, which routes it to one field and hands unknown keys to setValueForUndefinedKey.
 */
#include "wallet/InvestRecord.h"

#include "wallet/RecordFields.h"

InvestRecord InvestRecord::initWithDictionary(const Value& dictionary) {
    InvestRecord record;
    for (const auto& [key, value] : dictionary.members()) record.setValueForKey(value, key);
    return record;
}

void InvestRecord::setValueForKey(const Value& value, std::string_view key) {
    if (key == "borrowName") borrowName = RecordFields::value(value);
    else if (key == "tenderAccount") tenderAccount = RecordFields::value(value);
    else if (key == "borrowAccount") borrowAccount = RecordFields::value(value);
    else if (key == "apr") apr = RecordFields::value(value);
    else if (key == "createDate") RecordFields::time(value, createDate, hasCreateDate);
    else if (key == "borrowStatusShow") borrowStatusShow = RecordFields::value(value);
    else if (key == "borrowStatus") borrowStatus = RecordFields::value(value);
    else if (key == "interest") interest = RecordFields::value(value);
    else setValueForUndefinedKey(value, key);
}
