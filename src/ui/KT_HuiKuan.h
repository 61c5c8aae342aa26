#pragma once
// One repayment instalment the member receives: an item of "userRepaymentList"
// (GET /hkmx). Filled like every record (see InvestRecord.h).
#include "foundation/Value.h"

struct KT_HuiKuan {
    Value repaymentDate;     // milliseconds since 1970
    Value periods;           // instalments of the project
    Value repaymentPeriods;  // the number of this instalment
    Value borrowName;
    Value waitTotal;         // the instalment's amount
    Value waitInterest;      // its interest part
    Value repaymentStatus;   // 0 still to come, otherwise received

    static KT_HuiKuan initWithDictionary(const Value& dictionary);
};
