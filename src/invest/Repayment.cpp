#include "invest/Repayment.h"

namespace {
void take(const Value& dictionary, const char* key, Value& field) {
    const Value& v = dictionary[key];
    if (!v.isNil()) field = v;
}
}  // namespace

Repayment::Repayment(const Value& d) {
    take(d, "orderNum", orderNum);
    take(d, "repaymentDateInt", repaymentDateInt);
    take(d, "account", account);
    take(d, "capital", capital);
    take(d, "interest", interest);
}
