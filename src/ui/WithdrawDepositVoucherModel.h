#pragma once
// One of the member's withdrawals: an item of "userCashList" (GET /cashList).
// Unlike the other records its times are value fields (read as doubles by the
// rows), and `status` is its one number field. Filled like every record (see
// InvestRecord.h).
#include "foundation/Value.h"

struct WithdrawDepositVoucherModel {
    Value bankName;
    Value branch;
    Value cardNo;            // the receiving card; rows show its last four characters
    Value createDate;        // milliseconds since 1970
    Value fee;
    Value money;
    Value rechargeDate;      // when the withdrawal was handled
    long long status = 0;    // 0 to 4
    Value statusShow;        // the state as the service words it

    static WithdrawDepositVoucherModel initWithDictionary(const Value& dictionary);
};
