#pragma once
// MyRedPackerToRedPackerModel: one red packet of the older red-packet list, an element
// of "userHongbaoItem" (GET /hbList with "Status").
// Every field keeps what the service sent (a text or a number); a missing key
// or a JSON null leaves it empty. Keys that name no field are dropped.
#include "foundation/Value.h"

struct MyRedPackerToRedPackerModel {
    Value endTime;       // expiry time, milliseconds since 1970
    Value hbNo;          // the red packet's number
    Value sourceString;  // where it came from, shown as received
    Value overDays;      // days left before it expires, as the service counts them
    Value money;         // its amount, shown as received
    Value status;        // 0 not yet used, 1 used, 2 expired (read as an integer)

    static MyRedPackerToRedPackerModel initWithDictionary(const Value& dictionary);
};
