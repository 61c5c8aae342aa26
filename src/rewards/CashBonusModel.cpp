#include "rewards/CashBonusModel.h"

#include "wallet/RecordFields.h"

CashBonusModel CashBonusModel::initWithDictionary(const Value& dictionary) {
    CashBonusModel record;
    for (const auto& [key, value] : dictionary.members()) record.setValueForKey(value, key);
    return record;
}

void CashBonusModel::setValueForKey(const Value& value, std::string_view key) {
    if (key == "createDate") createDate = RecordFields::value(value);
    else if (key == "money") money = RecordFields::value(value);
    else if (key == "remark") remark = RecordFields::value(value);
    else if (key == "typeShow") typeShow = RecordFields::value(value);
    else setValueForUndefinedKey(value, key);
}
