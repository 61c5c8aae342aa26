#include "invest/HomePageSecondModel.h"

#include <string_view>

namespace {
void take(const Value& dictionary, std::string_view key, Value& field) {
    const Value& v = dictionary[key];
    if (!v.isNil()) field = v;
}
}  // namespace

HomePageSecondModel::HomePageSecondModel(const Value& d) {
    take(d, "name", name);
    take(d, "baseApr", baseApr);
    take(d, "awardApr", awardApr);
    take(d, "timeLimit", timeLimit);
    take(d, "account", account);
    take(d, "schedule", schedule);
    take(d, "lowestAccount", lowestAccount);
    take(d, "verifyTime", verifyTime);
    take(d, "showBorrowStatus", showBorrowStatus);
    take(d, "businessType", businessType);
}
