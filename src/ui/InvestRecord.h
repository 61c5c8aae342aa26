#pragma once
// One of the member's own investments: an item of "userTenderList" (GET /tzjl).
// Value fields keep what the service sent (a text or a number); an absent key or
// a JSON null leaves them absent, which "%@" prints as "(null)" and the number
// readings take as 0. Keys that name no field (an item's "id", say) are dropped.
#include "foundation/Value.h"

struct InvestRecord {
    Value borrowName;        // the project's name
    Value tenderAccount;     // the amount invested
    Value borrowAccount;     // the project's total amount
    Value apr;               // annual rate in percent
    double createDate = 0;   // milliseconds since 1970; 0 when absent or null
    bool hasCreateDate = false;  // whether the service sent a time at all
    Value borrowStatusShow;  // the project's state as a text
    Value borrowStatus;      // the project's state as a code
    Value interest;          // the investment's interest

    static InvestRecord initWithDictionary(const Value& dictionary);
};
