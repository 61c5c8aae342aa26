#include "rewards/MyRedPackerInviteFriendsModel.h"

#include "wallet/RecordFields.h"

MyRedPackerInviteFriendsModel MyRedPackerInviteFriendsModel::initWithDictionary(const Value& dictionary) {
    MyRedPackerInviteFriendsModel record;
    for (const auto& [key, value] : dictionary.members()) record.setValueForKey(value, key);
    return record;
}

void MyRedPackerInviteFriendsModel::setValueForKey(const Value& value, std::string_view key) {
    if (key == "awardMoneyTj") awardMoneyTj = RecordFields::value(value);
    else if (key == "awardMoneyTz") awardMoneyTz = RecordFields::value(value);
    else if (key == "createDate") createDate = RecordFields::value(value);
    else if (key == "friendName") friendName = RecordFields::value(value);
    else if (key == "bdSumMoney") bdSumMoney = RecordFields::value(value);
    else if (key == "uadSumMoney") uadSumMoney = RecordFields::value(value);
    else if (key == "username") username = RecordFields::value(value);
    else setValueForUndefinedKey(value, key);
}
