/*
 * Builds one withdrawal record from a keyed dictionary. initWithDictionary starts from an empty
 * record and passes every member to setValueForKey. That method fills the matching field: status
 * is read as an integer, every other known key goes through RecordFields::value, and an unknown
 * key goes to setValueForUndefinedKey.
 */
#include "wallet/WithdrawDepositVoucherModel.h"

#include "wallet/RecordFields.h"

WithdrawDepositVoucherModel WithdrawDepositVoucherModel::initWithDictionary(const Value& dictionary) {
    WithdrawDepositVoucherModel record;
    // Members are applied in order, so a key that came twice would leave the later value in the
    // record.
    for (const auto& [key, value] : dictionary.members()) record.setValueForKey(value, key);
    return record;
}

void WithdrawDepositVoucherModel::setValueForKey(const Value& value, std::string_view key) {
    if (key == "bankName") bankName = RecordFields::value(value);
    else if (key == "branch") branch = RecordFields::value(value);
    else if (key == "cardNo") cardNo = RecordFields::value(value);
    else if (key == "createDate") createDate = RecordFields::value(value);
    else if (key == "fee") fee = RecordFields::value(value);
    else if (key == "money") money = RecordFields::value(value);
    else if (key == "rechargeDate") rechargeDate = RecordFields::value(value);
    else if (key == "status") status = value.longLongValue();
    else if (key == "statusShow") statusShow = RecordFields::value(value);
    else setValueForUndefinedKey(value, key);
}
