/*
 * Builds a MoneyRecord from one item of a service answer. A table, built once on first use, maps
 * each key to its member. createDate goes through RecordFields::time, which also gets
 * hasCreateDate. initWithDictionary starts from a default record and lets the table read the item
 * into it.
 */
#include "ui/MoneyRecord.h"

#include "foundation/ValueFields.h"
#include "ui/RecordFields.h"

namespace {
// The keys of an item and the fields they go to.
const ValueFields<MoneyRecord>& fields() {
    // A function-local static, so every call shares one table.
    static const ValueFields<MoneyRecord> table{
        {"ableMoney", &MoneyRecord::ableMoney},
        {"investorCollectionCapital", &MoneyRecord::investorCollectionCapital},
        {"investorCollectionInterest", &MoneyRecord::investorCollectionInterest},
        {"createDate", [](MoneyRecord& r, const Value& v) { RecordFields::time(v, r.createDate, r.hasCreateDate); }},
        {"money", &MoneyRecord::money},
        {"remark", &MoneyRecord::remark},
        {"total", &MoneyRecord::total},
        {"typeShow", &MoneyRecord::typeShow},
        {"unableMoney", &MoneyRecord::unableMoney},
        {"sign", &MoneyRecord::sign},
    };
    return table;
}
}  // namespace

MoneyRecord MoneyRecord::initWithDictionary(const Value& dictionary) {
    MoneyRecord record;
    fields().read(dictionary, record);
    return record;
}
