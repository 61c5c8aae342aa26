#include "wallet/KT_BankModel.h"

#include "foundation/ValueFields.h"

namespace {
// The keys of an item and the fields they go to.
const ValueFields<KT_BankModel>& fields() {
    static const ValueFields<KT_BankModel> table{
        {"bankId", &KT_BankModel::bankId},
        {"bankName", &KT_BankModel::bankName},
    };
    return table;
}
}  // namespace

KT_BankModel KT_BankModel::initWithDictionary(const Value& dictionary) {
    KT_BankModel bank;
    fields().read(dictionary, bank);
    return bank;
}
