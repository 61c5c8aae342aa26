#include "invest/InvestCenter.h"

#include <string_view>

namespace {
// A JSON null reads as a missing key: the field stays unset.
void take(const Value& dictionary, std::string_view key, Value& field) {
    const Value& v = dictionary[key];
    if (!v.isNil()) field = v;
}
}  // namespace

InvestCenter::InvestCenter(const Value& d) {
    take(d, "id", ID);
    take(d, "name", name);
    take(d, "type", type);
    take(d, "baseApr", baseApr);
    take(d, "awardApr", awardApr);
    take(d, "timeLimit", timeLimit);
    take(d, "lowestAccount", lowestAccount);
    take(d, "schedule", schedule);
    take(d, "account", account);
    take(d, "accountYes", accountYes);
    take(d, "balance", balance);
    take(d, "status", status);
    take(d, "apr", apr);
    take(d, "award", award);
    take(d, "borImage", borImage);
    take(d, "businessCode", businessCode);
    take(d, "businessType", businessType);
    take(d, "funds", funds);
    take(d, "overDate", overDate);
    take(d, "pwdFlg", pwdFlg);
    take(d, "showBorrowStatus", showBorrowStatus);
    take(d, "showBorrowType", showBorrowType);
    take(d, "tenderSize", tenderSize);
    take(d, "tenderSubject", tenderSubject);
    take(d, "validTime", validTime);
    take(d, "verifyTime", verifyTime);
}
