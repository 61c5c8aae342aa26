#pragma once
// One movement of the member's funds: an item of "userAccDetailList"
// (GET /accountDetailList). Filled like every record (see InvestRecord.h).
#include "foundation/Value.h"

struct MoneyRecord {
    Value ableMoney;                   // available balance after the movement
    Value investorCollectionCapital;
    Value investorCollectionInterest;
    double createDate = 0;             // milliseconds since 1970
    bool hasCreateDate = false;
    Value money;                       // the amount moved
    Value remark;
    Value total;
    Value typeShow;                    // the kind of movement as a text
    Value unableMoney;
    Value sign;                        // 1 money in, -1 money out

    static MoneyRecord initWithDictionary(const Value& dictionary);
};
