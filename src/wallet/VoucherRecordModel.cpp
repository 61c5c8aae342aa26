/*
 * Reads a top-up record key by key. initWithDictionary hands each member of the dictionary to
 * setValueForKey, which stores the seven known keys through RecordFields and passes any other key
 * to setValueForUndefinedKey.
 */
#include "wallet/VoucherRecordModel.h"

#include "wallet/RecordFields.h"

VoucherRecordModel VoucherRecordModel::initWithDictionary(const Value& dictionary) {
    VoucherRecordModel record;
    for (const auto& [key, value] : dictionary.members()) record.setValueForKey(value, key);
    return record;
}

void VoucherRecordModel::setValueForKey(const Value& value, std::string_view key) {
    if (key == "status") status = RecordFields::value(value);
    else if (key == "createDate") RecordFields::time(value, createDate, hasCreateDate);
    else if (key == "money") money = RecordFields::value(value);
    else if (key == "reward") reward = RecordFields::value(value);
    else if (key == "tradeNo") tradeNo = RecordFields::value(value);
    else if (key == "type") type = RecordFields::value(value);
    else if (key == "name") name = RecordFields::value(value);
    else setValueForUndefinedKey(value, key);
}
