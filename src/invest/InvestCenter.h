#pragma once
// InvestCenter: one project of the product list, one dictionary of the list
// answer's "borrowItemList". Every field holds the value as the service sent it
// (a text or a number; absent when the key was missing or null); readers coerce
// (stringValue, floatValue, describe). The key "id" goes to ID; keys without a
// field are ignored.
#include "foundation/Value.h"

struct InvestCenter {
    Value ID;
    Value name;
    Value type;           // "16" marks a newcomer project
    Value baseApr;        // base annual rate, percent
    Value awardApr;       // extra annual rate, percent
    Value timeLimit;      // term in days
    Value lowestAccount;  // minimum investment, yuan
    Value schedule;       // funding progress, percent
    Value account, accountYes, balance, status;
    Value apr, award, borImage, businessCode, businessType, funds, overDate, pwdFlg, showBorrowStatus,
        showBorrowType, tenderSize, tenderSubject, validTime, verifyTime;

    InvestCenter() = default;
    // initWithDictionary:
    explicit InvestCenter(const Value& dictionary);
};
