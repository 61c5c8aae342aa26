#pragma once
// MyRedPacketModel: the red-packet totals as a record of four texts. Nothing
// makes or reads it; the older red-packet centre keeps the whole answer instead.
#include <string>

struct MyRedPacketModel {
    std::string awardMoney;
    std::string awardMoneyTj;
    std::string awardMoneyTz;
    std::string friendsCount;
};
