/*
 * Turns one item of the withdrawal list into a WithdrawDepositVoucherModel through a shared
 * key-to-member table.
 */
#include "ui/WithdrawDepositVoucherModel.h"

#include "foundation/ValueFields.h"

namespace {
// The keys of an item and the fields they go to.
const ValueFields<WithdrawDepositVoucherModel>& fields() {
    // Built once, on the first call, and shared by every read.
    static const ValueFields<WithdrawDepositVoucherModel> table{
        {"bankName", &WithdrawDepositVoucherModel::bankName},
        {"branch", &WithdrawDepositVoucherModel::branch},
        {"cardNo", &WithdrawDepositVoucherModel::cardNo},
        {"createDate", &WithdrawDepositVoucherModel::createDate},
        {"fee", &WithdrawDepositVoucherModel::fee},
        {"money", &WithdrawDepositVoucherModel::money},
        {"rechargeDate", &WithdrawDepositVoucherModel::rechargeDate},
        {"status", &WithdrawDepositVoucherModel::status},
        {"statusShow", &WithdrawDepositVoucherModel::statusShow},
    };
    return table;
}
}  // namespace

WithdrawDepositVoucherModel WithdrawDepositVoucherModel::initWithDictionary(const Value& dictionary) {
    WithdrawDepositVoucherModel record;
    // The table maps each listed key of the dictionary onto its member of record; a record starts
    // default-made, so status is 0 until read.
    fields().read(dictionary, record);
    return record;
}
