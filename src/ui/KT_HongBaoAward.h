#pragma once
// One cash award: an item of "cashList" (GET /awardCash). Every field keeps what
// the service sent (a text or a number); an absent key or a JSON null leaves it
// absent. Keys that name no field are dropped.
#include "foundation/Value.h"

struct KT_HongBaoAward {
    Value createDate;  // milliseconds since 1970
    Value money;       // the award's amount
    Value type;        // the award's kind as a code
    Value typeShow;    // the award's kind as a text
    Value remark;      // a description that may hold markup tags

    static KT_HongBaoAward initWithDictionary(const Value& dictionary);
};
