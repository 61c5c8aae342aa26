#include "invest/Invest.h"

namespace {
void take(const Value& dictionary, const char* key, Value& field) {
    const Value& v = dictionary[key];
    if (!v.isNil()) field = v;
}
}  // namespace

Invest::Invest(const Value& d) {
    take(d, "username", username);
    take(d, "money", money);
    take(d, "account", account);
    take(d, "status", status);
    take(d, "autoTenderStatus", autoTenderStatus);
    const Value& date = d["createDate"];
    if (date.isNumber() || (date.isString() && !date.rawString().empty())) createDate = date.doubleValue();
}
