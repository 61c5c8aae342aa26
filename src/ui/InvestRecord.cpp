/*
 * Turns one service dictionary into an InvestRecord through a static table that maps each key to
 * its field. Only createDate goes through RecordFields::time, which fills the time and its
 * presence flag together.
 */
#include "ui/InvestRecord.h"

#include "foundation/ValueFields.h"
#include "ui/RecordFields.h"

namespace {
// The keys of an item and the fields they go to.
const ValueFields<InvestRecord>& fields() {
    // A function-local static: it is built on the first call and shared by every later read.
    static const ValueFields<InvestRecord> table{
        {"borrowName", &InvestRecord::borrowName},
        {"tenderAccount", &InvestRecord::tenderAccount},
        {"borrowAccount", &InvestRecord::borrowAccount},
        {"apr", &InvestRecord::apr},
        {"createDate", [](InvestRecord& r, const Value& v) { RecordFields::time(v, r.createDate, r.hasCreateDate); }},
        {"borrowStatusShow", &InvestRecord::borrowStatusShow},
        {"borrowStatus", &InvestRecord::borrowStatus},
        {"interest", &InvestRecord::interest},
    };
    return table;
}
}  // namespace

InvestRecord InvestRecord::initWithDictionary(const Value& dictionary) {
    InvestRecord record;
    fields().read(dictionary, record);
    return record;
}
