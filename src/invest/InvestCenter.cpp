#include "invest/InvestCenter.h"

#include "foundation/ValueFields.h"

namespace {
using F = InvestCenter::Field;

// The item's keys and the fields they go to.
const FieldKeys& keys() {
    static const FieldKeys table{
        {"id", F::kID},
        {"name", F::kName},
        {"type", F::kType},
        {"baseApr", F::kBaseApr},
        {"awardApr", F::kAwardApr},
        {"timeLimit", F::kTimeLimit},
        {"lowestAccount", F::kLowestAccount},
        {"schedule", F::kSchedule},
        {"account", F::kAccount},
        {"accountYes", F::kAccountYes},
        {"balance", F::kBalance},
        {"status", F::kStatus},
        {"apr", F::kApr},
        {"award", F::kAward},
        {"borImage", F::kBorImage},
        {"businessCode", F::kBusinessCode},
        {"businessType", F::kBusinessType},
        {"funds", F::kFunds},
        {"overDate", F::kOverDate},
        {"pwdFlg", F::kPwdFlg},
        {"showBorrowStatus", F::kShowBorrowStatus},
        {"showBorrowType", F::kShowBorrowType},
        {"tenderSize", F::kTenderSize},
        {"tenderSubject", F::kTenderSubject},
        {"validTime", F::kValidTime},
        {"verifyTime", F::kVerifyTime},
    };
    return table;
}
}  // namespace

// One pass over the members; a JSON null reads as a missing key (the field stays absent).
InvestCenter::InvestCenter(const Value& d)
    : dictionary_(d.isObject() ? d : Value()), fields_(keys(), dictionary_, Fields::NullIsAbsent) {}
