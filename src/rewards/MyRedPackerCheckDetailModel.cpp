#include "rewards/MyRedPackerCheckDetailModel.h"

#include "wallet/RecordFields.h"

MyRedPackerCheckDetailModel MyRedPackerCheckDetailModel::initWithDictionary(const Value& dictionary) {
    MyRedPackerCheckDetailModel record;
    for (const auto& [key, value] : dictionary.members()) record.setValueForKey(value, key);
    return record;
}

void MyRedPackerCheckDetailModel::setValueForKey(const Value& value, std::string_view key) {
    if (key == "ableAwardMoney") ableAwardMoney = RecordFields::value(value);
    else if (key == "createDate") createDate = RecordFields::value(value);
    else if (key == "money") money = RecordFields::value(value);
    else if (key == "signFlg") signFlg = RecordFields::value(value);
    else if (key == "type") type = RecordFields::value(value);
    else if (key == "typeShow") typeShow = RecordFields::value(value);
    else if (key == "hbNo") hbNo = RecordFields::value(value);
    else setValueForUndefinedKey(value, key);
}
