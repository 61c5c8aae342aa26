/*
 * Reads a red packet through a table of keys and fields. initWithDictionary starts from an empty
 * record and lets the table copy each listed key into its field.
 */
#include "rewards/KT_Hongbao.h"

#include "foundation/ValueFields.h"

namespace {
// The keys of an item and the fields they go to.
const ValueFields<KT_Hongbao>& fields() {
    // The table is built once, on the first call, and then shared by every read. A new field needs
    // its own row here to be read at all.
    static const ValueFields<KT_Hongbao> table{
        {"endTime", &KT_Hongbao::endTime},
        {"hbNo", &KT_Hongbao::hbNo},
        {"money", &KT_Hongbao::money},
        {"status", &KT_Hongbao::status},
        {"sourceString", &KT_Hongbao::sourceString},
        {"isPc", &KT_Hongbao::isPc},
        {"isApp", &KT_Hongbao::isApp},
        {"limitStart", &KT_Hongbao::limitStart},
        {"limitEnd", &KT_Hongbao::limitEnd},
    };
    return table;
}
}  // namespace

KT_Hongbao KT_Hongbao::initWithDictionary(const Value& dictionary) {
    KT_Hongbao record;
    fields().read(dictionary, record);
    return record;
}
