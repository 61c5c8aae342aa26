#pragma once
// One of the member's top-ups: an item of "userRechargesList" (GET /rechargeList).
// Filled like every record (see InvestRecord.h).
#include "foundation/Value.h"

struct VoucherRecordModel {
    Value status;            // 1: a completed top-up
    double createDate = 0;   // milliseconds since 1970
    bool hasCreateDate = false;
    Value money;             // the amount topped up
    Value reward;
    Value tradeNo;
    Value type;              // 1 online, anything else offline
    Value name;              // the name shown for the top-up

    static VoucherRecordModel initWithDictionary(const Value& dictionary);
};
