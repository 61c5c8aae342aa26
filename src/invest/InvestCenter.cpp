#include "invest/InvestCenter.h"

#include <string_view>

#include "foundation/ValueFields.h"

const Value InvestCenter::kAbsent;

namespace {

using F = InvestCenter::Field;
constexpr int kNoField = -1;

// The field a key goes to, by the key's length first.
int fieldOf(std::string_view k) {
    switch (k.size()) {
        case 2: if (keyIs(k, "id")) return F::kID; break;
        case 3: if (keyIs(k, "apr")) return F::kApr; break;
        case 4:
            if (keyIs(k, "name")) return F::kName;
            if (keyIs(k, "type")) return F::kType;
            break;
        case 5:
            if (keyIs(k, "award")) return F::kAward;
            if (keyIs(k, "funds")) return F::kFunds;
            break;
        case 6:
            if (keyIs(k, "status")) return F::kStatus;
            if (keyIs(k, "pwdFlg")) return F::kPwdFlg;
            break;
        case 7:
            if (keyIs(k, "baseApr")) return F::kBaseApr;
            if (keyIs(k, "account")) return F::kAccount;
            if (keyIs(k, "balance")) return F::kBalance;
            break;
        case 8:
            if (keyIs(k, "awardApr")) return F::kAwardApr;
            if (keyIs(k, "schedule")) return F::kSchedule;
            if (keyIs(k, "borImage")) return F::kBorImage;
            if (keyIs(k, "overDate")) return F::kOverDate;
            break;
        case 9:
            if (keyIs(k, "timeLimit")) return F::kTimeLimit;
            if (keyIs(k, "validTime")) return F::kValidTime;
            break;
        case 10:
            if (keyIs(k, "accountYes")) return F::kAccountYes;
            if (keyIs(k, "tenderSize")) return F::kTenderSize;
            if (keyIs(k, "verifyTime")) return F::kVerifyTime;
            break;
        case 12:
            if (keyIs(k, "businessCode")) return F::kBusinessCode;
            if (keyIs(k, "businessType")) return F::kBusinessType;
            break;
        case 13:
            if (keyIs(k, "lowestAccount")) return F::kLowestAccount;
            if (keyIs(k, "tenderSubject")) return F::kTenderSubject;
            break;
        case 14: if (keyIs(k, "showBorrowType")) return F::kShowBorrowType; break;
        case 16: if (keyIs(k, "showBorrowStatus")) return F::kShowBorrowStatus; break;
        default: break;
    }
    return kNoField;
}

}  // namespace

InvestCenter::InvestCenter(const Value& d) : dictionary_(d.isObject() ? d : Value()) {
    // One pass over the members; a JSON null reads as a missing key (the field stays
    // absent), and of a key given twice the later value counts.
    for (const auto& [key, value] : dictionary_.members()) {
        if (value.isNil()) continue;
        if (const int f = fieldOf(key); f != kNoField) fields_[f] = &value;
    }
}
