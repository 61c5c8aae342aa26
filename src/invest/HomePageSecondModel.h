#pragma once
// HomePageSecondModel: the home page's featured project, from the index answer's
// "indexBorrow". Values as sent; absent when missing or null; other keys ("id"
// too: the page keeps it itself) ignored.
#include "foundation/Value.h"

struct HomePageSecondModel {
    Value name;
    Value baseApr;        // base annual rate, percent
    Value awardApr;       // extra annual rate, percent
    Value timeLimit;      // term in days
    Value account;        // total amount, yuan
    Value schedule;       // funding progress, percent
    Value lowestAccount;  // minimum investment, yuan
    Value verifyTime, showBorrowStatus, businessType;

    HomePageSecondModel() = default;
    explicit HomePageSecondModel(const Value& dictionary);
};
