#include "invest/Hongbao.h"

namespace {
void take(const Value& dictionary, const char* key, Value& field) {
    const Value& v = dictionary[key];
    if (!v.isNil()) field = v;
}
}  // namespace

Hongbao::Hongbao(const Value& d) {
    take(d, "id", ID);
    take(d, "hbNo", hbNo);
    take(d, "money", money);
    take(d, "overDays", overDays);
    take(d, "source", source);
    take(d, "sourceString", sourceString);
    take(d, "startTime", startTime);
    take(d, "endTime", endTime);
    take(d, "status", status);
    take(d, "userId", userId);
    take(d, "isPc", isPc);
    take(d, "isApp", isApp);
    take(d, "limitStart", limitStart);
    take(d, "limitEnd", limitEnd);
}
