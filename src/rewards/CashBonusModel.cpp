#include "rewards/CashBonusModel.h"

#include "foundation/ValueFields.h"

namespace {
// The keys of an item and the fields they go to.
const ValueFields<CashBonusModel>& fields() {
    static const ValueFields<CashBonusModel> table{
        {"createDate", &CashBonusModel::createDate},
        {"money", &CashBonusModel::money},
        {"remark", &CashBonusModel::remark},
        {"typeShow", &CashBonusModel::typeShow},
    };
    return table;
}
}  // namespace

CashBonusModel CashBonusModel::initWithDictionary(const Value& dictionary) {
    CashBonusModel record;
    fields().read(dictionary, record);
    return record;
}
