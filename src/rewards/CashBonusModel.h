#pragma once
// CashBonusModel: one cash award of the older cash-award page, an element of
// "cashList" (GET /awardCash with "pager.pageNumber").
// Every field keeps what the service sent (a text or a number); a missing key
// or a JSON null leaves it empty. Keys that name no field are dropped.
#include "foundation/Value.h"

struct CashBonusModel {
    Value createDate;  // when, milliseconds since 1970
    Value money;       // the amount
    Value remark;      // a remark that may hold markup tags
    Value typeShow;    // the kind as a text

    static CashBonusModel initWithDictionary(const Value& dictionary);
};
