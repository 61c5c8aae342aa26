#include "wallet/ReturnMoney.h"

#include "wallet/RecordFields.h"

ReturnMoney ReturnMoney::initWithDictionary(const Value& dictionary) {
    ReturnMoney record;
    for (const auto& [key, value] : dictionary.members()) record.setValueForKey(value, key);
    return record;
}

void ReturnMoney::setValueForKey(const Value& value, std::string_view key) {
    if (key == "borrowName") borrowName = RecordFields::value(value);
    else if (key == "repaymentStatusShow") repaymentStatusShow = RecordFields::value(value);
    else if (key == "repaymentDate") RecordFields::time(value, repaymentDate, hasRepaymentDate);
    else if (key == "serviceCharge") serviceCharge = RecordFields::value(value);
    else if (key == "waitAccount") waitAccount = RecordFields::value(value);
    else if (key == "waitInterest") waitInterest = RecordFields::value(value);
    else if (key == "waitTotal") waitTotal = RecordFields::value(value);
    else if (key == "periods") periods = RecordFields::value(value);
    else if (key == "repaymentPeriods") repaymentPeriods = RecordFields::value(value);
    else setValueForUndefinedKey(value, key);
}
