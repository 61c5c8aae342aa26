/*
 * Builds a friend record by passing each member of the dictionary to setValueForKey. createDate,
 * username and uadSumMoney are kept through RecordFields::value, and every other key goes to
 * setValueForUndefinedKey.
 */
#include "rewards/KT_FriendList.h"

#include "wallet/RecordFields.h"

KT_FriendList KT_FriendList::initWithDictionary(const Value& dictionary) {
    KT_FriendList record;
    for (const auto& [key, value] : dictionary.members()) record.setValueForKey(value, key);
    return record;
}

void KT_FriendList::setValueForKey(const Value& value, std::string_view key) {
    if (key == "createDate") createDate = RecordFields::value(value);
    else if (key == "username") username = RecordFields::value(value);
    else if (key == "uadSumMoney") uadSumMoney = RecordFields::value(value);
    else setValueForUndefinedKey(value, key);
}
