#pragma once
// KT_Hongbao: one red packet of the rewards pages, an item of "userHongbaoItem"
// (GET /hbList). Every field keeps what the service sent (a text or a number);
// an absent key or a JSON null leaves it absent. Keys that name no field are
// dropped. (The investment page's red packet is another record, Hongbao.)
#include "foundation/Value.h"

struct KT_Hongbao {
    Value endTime;       // end of validity, milliseconds since 1970
    Value hbNo;          // the red packet's number
    Value money;         // its amount
    Value status;        // 0 not yet used, 1 used, anything else expired
    Value sourceString;  // where it came from
    Value isPc;          // 1: usable on the web site
    Value isApp;         // 1: usable in this app
    Value limitStart;    // shortest project term it serves, in days
    Value limitEnd;      // longest project term it serves, in days

    static KT_Hongbao initWithDictionary(const Value& dictionary);
};
