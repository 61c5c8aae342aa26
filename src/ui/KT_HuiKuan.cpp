/*
 * Builds a KT_HuiKuan from one service dictionary through a static table that copies each of seven
 * keys straight into its Value field. Keys the table does not name are ignored.
 */
#include "ui/KT_HuiKuan.h"

#include "foundation/ValueFields.h"

namespace {
// The keys of an item and the fields they go to.
const ValueFields<KT_HuiKuan>& fields() {
    // Built once on the first call and shared by every later read.
    static const ValueFields<KT_HuiKuan> table{
        {"repaymentDate", &KT_HuiKuan::repaymentDate},
        {"periods", &KT_HuiKuan::periods},
        {"repaymentPeriods", &KT_HuiKuan::repaymentPeriods},
        {"borrowName", &KT_HuiKuan::borrowName},
        {"waitTotal", &KT_HuiKuan::waitTotal},
        {"waitInterest", &KT_HuiKuan::waitInterest},
        {"repaymentStatus", &KT_HuiKuan::repaymentStatus},
    };
    return table;
}
}  // namespace

KT_HuiKuan KT_HuiKuan::initWithDictionary(const Value& dictionary) {
    KT_HuiKuan record;
    fields().read(dictionary, record);
    return record;
}
