#pragma once
// One repayment instalment the user receives, as the older repayment list reads
// it: an item of "userRepaymentList" (GET /hkmx). Value fields keep what the
// service sent (empty when missing or null); repaymentDate is the double reading
// of its value (0, and not present, when missing or null).
#include "foundation/Value.h"

struct ReturnMoney {
    Value borrowName;
    Value repaymentStatusShow;
    double repaymentDate = 0;      // milliseconds since 1970
    bool hasRepaymentDate = false;
    Value serviceCharge;
    Value waitAccount;
    Value waitInterest;
    Value waitTotal;
    Value periods;
    Value repaymentPeriods;

    static ReturnMoney initWithDictionary(const Value& dictionary);
};
