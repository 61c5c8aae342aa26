/*
 * Builds a KT_HuiKuan from a dictionary by handing each member to setValueForKey, which stores the
 * seven keys it knows through RecordFields::value and passes any other key to
 * setValueForUndefinedKey.
 */
#include "wallet/KT_HuiKuan.h"

#include "wallet/RecordFields.h"

KT_HuiKuan KT_HuiKuan::initWithDictionary(const Value& dictionary) {
    KT_HuiKuan record;
    // A field whose key the dictionary lacks keeps the value of a default-constructed record.
    for (const auto& [key, value] : dictionary.members()) record.setValueForKey(value, key);
    return record;
}

void KT_HuiKuan::setValueForKey(const Value& value, std::string_view key) {
    // Keys must match exactly, case included.
    if (key == "repaymentDate") repaymentDate = RecordFields::value(value);
    else if (key == "periods") periods = RecordFields::value(value);
    else if (key == "repaymentPeriods") repaymentPeriods = RecordFields::value(value);
    else if (key == "borrowName") borrowName = RecordFields::value(value);
    else if (key == "waitTotal") waitTotal = RecordFields::value(value);
    else if (key == "waitInterest") waitInterest = RecordFields::value(value);
    else if (key == "repaymentStatus") repaymentStatus = RecordFields::value(value);
    else setValueForUndefinedKey(value, key);
}
