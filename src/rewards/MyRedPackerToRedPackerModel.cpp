#include "rewards/MyRedPackerToRedPackerModel.h"

#include "wallet/RecordFields.h"

MyRedPackerToRedPackerModel MyRedPackerToRedPackerModel::initWithDictionary(const Value& dictionary) {
    MyRedPackerToRedPackerModel record;
    for (const auto& [key, value] : dictionary.members()) record.setValueForKey(value, key);
    return record;
}

void MyRedPackerToRedPackerModel::setValueForKey(const Value& value, std::string_view key) {
    if (key == "endTime") endTime = RecordFields::value(value);
    else if (key == "hbNo") hbNo = RecordFields::value(value);
    else if (key == "sourceString") sourceString = RecordFields::value(value);
    else if (key == "overDays") overDays = RecordFields::value(value);
    else if (key == "money") money = RecordFields::value(value);
    else if (key == "status") status = RecordFields::value(value);
    else setValueForUndefinedKey(value, key);
}
