#include "invest/InvestCenter.h"

#include <cstring>
#include <string_view>

const Value InvestCenter::kAbsent;

namespace {

using F = InvestCenter::Field;
constexpr int kNoField = -1;

// `key` (of the literal's length, checked by the caller) is the literal: a
// comparison of a known size, made in a few word compares rather than a call.
template <size_t N>
bool is(std::string_view key, const char (&literal)[N]) {
    return std::memcmp(key.data(), literal, N - 1) == 0;
}

// The field a key goes to, by the key's length first.
int fieldOf(std::string_view k) {
    switch (k.size()) {
        case 2: if (is(k, "id")) return F::kID; break;
        case 3: if (is(k, "apr")) return F::kApr; break;
        case 4:
            if (is(k, "name")) return F::kName;
            if (is(k, "type")) return F::kType;
            break;
        case 5:
            if (is(k, "award")) return F::kAward;
            if (is(k, "funds")) return F::kFunds;
            break;
        case 6:
            if (is(k, "status")) return F::kStatus;
            if (is(k, "pwdFlg")) return F::kPwdFlg;
            break;
        case 7:
            if (is(k, "baseApr")) return F::kBaseApr;
            if (is(k, "account")) return F::kAccount;
            if (is(k, "balance")) return F::kBalance;
            break;
        case 8:
            if (is(k, "awardApr")) return F::kAwardApr;
            if (is(k, "schedule")) return F::kSchedule;
            if (is(k, "borImage")) return F::kBorImage;
            if (is(k, "overDate")) return F::kOverDate;
            break;
        case 9:
            if (is(k, "timeLimit")) return F::kTimeLimit;
            if (is(k, "validTime")) return F::kValidTime;
            break;
        case 10:
            if (is(k, "accountYes")) return F::kAccountYes;
            if (is(k, "tenderSize")) return F::kTenderSize;
            if (is(k, "verifyTime")) return F::kVerifyTime;
            break;
        case 12:
            if (is(k, "businessCode")) return F::kBusinessCode;
            if (is(k, "businessType")) return F::kBusinessType;
            break;
        case 13:
            if (is(k, "lowestAccount")) return F::kLowestAccount;
            if (is(k, "tenderSubject")) return F::kTenderSubject;
            break;
        case 14: if (is(k, "showBorrowType")) return F::kShowBorrowType; break;
        case 16: if (is(k, "showBorrowStatus")) return F::kShowBorrowStatus; break;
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
