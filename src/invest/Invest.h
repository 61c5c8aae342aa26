#pragma once
// Invest: one investment in a project, one dictionary of the investor list's
// "borrowTenderItemList". Texts and numbers are kept as sent (absent when the key
// is missing or null); the time is milliseconds since 1970, absent when the
// service sent none (or something that is not a number or a numeric text).
#include <optional>

#include "foundation/Value.h"

struct Invest {
    Value username;                  // shown as sent (the service masks it)
    std::optional<double> createDate;
    Value money;
    Value account;                   // the invested amount, shown as sent
    Value status;
    Value autoTenderStatus;

    Invest() = default;
    // initWithDictionary: keys without a field are ignored.
    explicit Invest(const Value& dictionary);
};
