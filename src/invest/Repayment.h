#pragma once
// Repayment: one instalment of a project's repayment plan, one dictionary of the
// answer's "repaymentDetailList". Values are kept as sent (absent when the key is
// missing or null); keys without a field are ignored.
#include "foundation/Value.h"

struct Repayment {
    Value orderNum;          // the instalment's number
    Value repaymentDateInt;  // its day, counted in days
    Value account;           // total repayment
    Value capital;           // principal
    Value interest;          // interest

    Repayment() = default;
    explicit Repayment(const Value& dictionary);
};
