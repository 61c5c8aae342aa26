#pragma once
// MyRedPackerInviteFriendsModel: one friend of the older friends list, an element of
// "friendList" (GET /friendsList with "pager.pageNumber").
// Every field keeps what the service sent (a text or a number); a missing key
// or a JSON null leaves it empty. Keys that name no field are dropped.
#include "foundation/Value.h"

struct MyRedPackerInviteFriendsModel {
    Value awardMoneyTj;  // kept, not shown
    Value awardMoneyTz;  // kept, not shown
    Value createDate;    // when the friend registered, milliseconds since 1970
    Value friendName;    // kept, not shown
    Value bdSumMoney;    // the friend's total investment; may be missing
    Value uadSumMoney;   // the investment award the friend brought; may be missing
    Value username;      // the friend's user name, the row's title

    static MyRedPackerInviteFriendsModel initWithDictionary(const Value& dictionary);
};
