/*
 * Builds an award record by passing each member of the dictionary to setValueForKey. createDate,
 * money, type, typeShow and remark are kept through RecordFields::value. Any other key goes to
 * setValueForUndefinedKey, and a key the dictionary lacks leaves its field as it was made.
 */
#include "rewards/KT_HongBaoAward.h"

#include "wallet/RecordFields.h"

KT_HongBaoAward KT_HongBaoAward::initWithDictionary(const Value& dictionary) {
    KT_HongBaoAward record;
    for (const auto& [key, value] : dictionary.members()) record.setValueForKey(value, key);
    return record;
}

void KT_HongBaoAward::setValueForKey(const Value& value, std::string_view key) {
    if (key == "createDate") createDate = RecordFields::value(value);
    else if (key == "money") money = RecordFields::value(value);
    else if (key == "type") type = RecordFields::value(value);
    else if (key == "typeShow") typeShow = RecordFields::value(value);
    else if (key == "remark") remark = RecordFields::value(value);
    else setValueForUndefinedKey(value, key);
}
