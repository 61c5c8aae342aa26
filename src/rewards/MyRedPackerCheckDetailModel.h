#pragma once
// MyRedPackerCheckDetailModel: one entry of the red-packet ledger, an element of
// "userHongbaoList" (GET /hongbaoList): red-packet money that came in or went out.
// Every field keeps what the service sent (a text or a number); a missing key
// or a JSON null leaves it empty. Keys that name no field are dropped.
#include "foundation/Value.h"

struct MyRedPackerCheckDetailModel {
    Value ableAwardMoney;  // kept, not shown
    Value createDate;      // when, milliseconds since 1970
    Value money;           // the amount, without sign
    Value signFlg;         // 1 or more money in, 0 or less money out (read as an integer)
    Value type;            // the kind as a code, kept
    Value typeShow;        // the kind as a text, the row's title
    Value hbNo;            // the red packet concerned; may be missing

    static MyRedPackerCheckDetailModel initWithDictionary(const Value& dictionary);
};
