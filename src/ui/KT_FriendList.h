#pragma once
// One invited friend: an item of "friendList" (GET /friendsList). Filled like
// KT_HongBaoAward.
#include "foundation/Value.h"

struct KT_FriendList {
    Value createDate;   // when the friend registered, milliseconds since 1970
    Value username;
    Value uadSumMoney;  // the investment reward earned so far through this friend

    static KT_FriendList initWithDictionary(const Value& dictionary);
};
