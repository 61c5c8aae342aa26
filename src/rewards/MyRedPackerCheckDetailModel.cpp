/*
 * Turns one ledger item into a MyRedPackerCheckDetailModel through a key-to-member table. Each
 * listed key is copied into its Value member; the record starts default, so members whose keys are
 * missing stay empty.
 */
#include "rewards/MyRedPackerCheckDetailModel.h"

#include "foundation/ValueFields.h"

namespace {
// The keys of an item and the fields they go to.
const ValueFields<MyRedPackerCheckDetailModel>& fields() {
    // Built once on first call and shared by every read.
    static const ValueFields<MyRedPackerCheckDetailModel> table{
        {"ableAwardMoney", &MyRedPackerCheckDetailModel::ableAwardMoney},
        {"createDate", &MyRedPackerCheckDetailModel::createDate},
        {"money", &MyRedPackerCheckDetailModel::money},
        {"signFlg", &MyRedPackerCheckDetailModel::signFlg},
        {"type", &MyRedPackerCheckDetailModel::type},
        {"typeShow", &MyRedPackerCheckDetailModel::typeShow},
        {"hbNo", &MyRedPackerCheckDetailModel::hbNo},
    };
    return table;
}
}  // namespace

MyRedPackerCheckDetailModel MyRedPackerCheckDetailModel::initWithDictionary(const Value& dictionary) {
    MyRedPackerCheckDetailModel record;
    fields().read(dictionary, record);
    return record;
}
