#include "ui/KT_HongBaoAward.h"

#include "foundation/ValueFields.h"

namespace {
// The keys of an item and the fields they go to.
const ValueFields<KT_HongBaoAward>& fields() {
    static const ValueFields<KT_HongBaoAward> table{
        {"createDate", &KT_HongBaoAward::createDate},
        {"money", &KT_HongBaoAward::money},
        {"type", &KT_HongBaoAward::type},
        {"typeShow", &KT_HongBaoAward::typeShow},
        {"remark", &KT_HongBaoAward::remark},
    };
    return table;
}
}  // namespace

KT_HongBaoAward KT_HongBaoAward::initWithDictionary(const Value& dictionary) {
    KT_HongBaoAward record;
    fields().read(dictionary, record);
    return record;
}
