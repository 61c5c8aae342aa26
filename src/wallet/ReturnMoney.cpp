/*
 * Reads one repayment instalment from a service dictionary through a table that maps each key to
 * its field. Most keys copy their value as sent, while repaymentDate goes through
 * RecordFields::time, which fills the date and its presence flag together.
 */
#include "wallet/ReturnMoney.h"

#include "foundation/ValueFields.h"
#include "ui/RecordFields.h"

namespace {
// The keys of an item and the fields they go to.
const ValueFields<ReturnMoney>& fields() {
    // Built once on first use and shared by every later read.
    static const ValueFields<ReturnMoney> table{
        {"borrowName", &ReturnMoney::borrowName},
        {"repaymentStatusShow", &ReturnMoney::repaymentStatusShow},
        {"repaymentDate", [](ReturnMoney& r, const Value& v) { RecordFields::time(v, r.repaymentDate, r.hasRepaymentDate); }},
        {"serviceCharge", &ReturnMoney::serviceCharge},
        {"waitAccount", &ReturnMoney::waitAccount},
        {"waitInterest", &ReturnMoney::waitInterest},
        {"waitTotal", &ReturnMoney::waitTotal},
        {"periods", &ReturnMoney::periods},
        {"repaymentPeriods", &ReturnMoney::repaymentPeriods},
    };
    return table;
}
}  // namespace

ReturnMoney ReturnMoney::initWithDictionary(const Value& dictionary) {
    ReturnMoney record;
    fields().read(dictionary, record);
    return record;
}
