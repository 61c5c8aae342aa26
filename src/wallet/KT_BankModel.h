#pragma once
// One bank the binding page offers: an element of the "bankCardList" of
// GET /bankTo. Both values are kept as text (a number sent for an id reads as
// its text, so ids compare as text); a missing or null value is empty.
#include <string>
#include "foundation/Value.h"

struct KT_BankModel {
    std::string bankId;
    std::string bankName;

    static KT_BankModel initWithDictionary(const Value& dictionary);
};
