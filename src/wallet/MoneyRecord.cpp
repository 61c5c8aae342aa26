/*
 * Builds a fund record by handing each member of the dictionary to setValueForKey. That method
 * routes the ten known keys into fields and passes any other key to setValueForUndefinedKey.
 */
#include "wallet/MoneyRecord.h"

#include "wallet/RecordFields.h"

MoneyRecord MoneyRecord::initWithDictionary(const Value& dictionary) {
    MoneyRecord record;
    // The record starts default-built, so a key the dictionary lacks keeps its default.
    for (const auto& [key, value] : dictionary.members()) record.setValueForKey(value, key);
    return record;
}

void MoneyRecord::setValueForKey(const Value& value, std::string_view key) {
    if (key == "ableMoney") ableMoney = RecordFields::value(value);
    else if (key == "investorCollectionCapital") investorCollectionCapital = RecordFields::value(value);
    else if (key == "investorCollectionInterest") investorCollectionInterest = RecordFields::value(value);
    else if (key == "createDate") RecordFields::time(value, createDate, hasCreateDate);
    else if (key == "money") money = RecordFields::value(value);
    else if (key == "remark") remark = RecordFields::value(value);
    else if (key == "total") total = RecordFields::value(value);
    else if (key == "typeShow") typeShow = RecordFields::value(value);
    else if (key == "unableMoney") unableMoney = RecordFields::value(value);
    else if (key == "sign") sign = RecordFields::value(value);
    else setValueForUndefinedKey(value, key);
}
