/*
 * Reads a top-up record from an answer item through a key-to-field table. Listed keys fill their
 * members directly, while createDate goes through RecordFields::time, which also sets
 * hasCreateDate.
 */
#include "ui/VoucherRecordModel.h"

#include "foundation/ValueFields.h"
#include "ui/RecordFields.h"

namespace {
// The keys of an item and the fields they go to.
const ValueFields<VoucherRecordModel>& fields() {
    // The table is a function-local static, so it is built once on first use and shared by every
    // later read.
    static const ValueFields<VoucherRecordModel> table{
        {"status", &VoucherRecordModel::status},
        {"createDate", [](VoucherRecordModel& r, const Value& v) { RecordFields::time(v, r.createDate, r.hasCreateDate); }},
        {"money", &VoucherRecordModel::money},
        {"reward", &VoucherRecordModel::reward},
        {"tradeNo", &VoucherRecordModel::tradeNo},
        {"type", &VoucherRecordModel::type},
        {"name", &VoucherRecordModel::name},
    };
    return table;
}
}  // namespace

VoucherRecordModel VoucherRecordModel::initWithDictionary(const Value& dictionary) {
    VoucherRecordModel record;
    fields().read(dictionary, record);
    return record;
}
