#include "wallet/KT_BankModel.h"

KT_BankModel KT_BankModel::initWithDictionary(const Value& dictionary) {
    KT_BankModel bank;
    for (const auto& [key, value] : dictionary.members()) bank.setValueForKey(value, key);
    return bank;
}

void KT_BankModel::setValueForKey(const Value& value, std::string_view key) {
    if (key == "bankId") bankId = value.stringValue();
    else if (key == "bankName") bankName = value.stringValue();
}
