/*
 * Turns one element of "userHongbaoItem" into a MyRedPackerToRedPackerModel through a static table
 * of the six keys and the fields they fill.
 */
#include "rewards/MyRedPackerToRedPackerModel.h"

#include "foundation/ValueFields.h"

namespace {
// The keys of an item and the fields they go to.
const ValueFields<MyRedPackerToRedPackerModel>& fields() {
    // Made once on first use. initWithDictionary starts from an empty record, so a key absent from
    // the item leaves its field empty.
    static const ValueFields<MyRedPackerToRedPackerModel> table{
        {"endTime", &MyRedPackerToRedPackerModel::endTime},
        {"hbNo", &MyRedPackerToRedPackerModel::hbNo},
        {"sourceString", &MyRedPackerToRedPackerModel::sourceString},
        {"overDays", &MyRedPackerToRedPackerModel::overDays},
        {"money", &MyRedPackerToRedPackerModel::money},
        {"status", &MyRedPackerToRedPackerModel::status},
    };
    return table;
}
}  // namespace

MyRedPackerToRedPackerModel MyRedPackerToRedPackerModel::initWithDictionary(const Value& dictionary) {
    MyRedPackerToRedPackerModel record;
    fields().read(dictionary, record);
    return record;
}
