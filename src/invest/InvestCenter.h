#pragma once
// InvestCenter: one project of the product list, one dictionary of the list
// answer's "borrowItemList". Every field is the value as the service sent it (a
// text or a number; absent when the key was missing or null); readers coerce
// (stringValue, floatValue, describe). The key "id" goes to ID; keys without a
// field are ignored.
//
// The record holds its dictionary (shared with the answer, not copied) and finds
// its fields in one pass over the members when it is made: a field is a reference
// into the dictionary, so making, copying or moving a record copies none of them.
#include "foundation/Value.h"
#include "foundation/ValueFields.h"

class InvestCenter {
public:
    enum Field : unsigned char {
        kID, kName, kType, kBaseApr, kAwardApr, kTimeLimit, kLowestAccount, kSchedule,
        kAccount, kAccountYes, kBalance, kStatus,
        kApr, kAward, kBorImage, kBusinessCode, kBusinessType, kFunds, kOverDate, kPwdFlg, kShowBorrowStatus,
        kShowBorrowType, kTenderSize, kTenderSubject, kValidTime, kVerifyTime,
        kFieldCount
    };

    InvestCenter() = default;
    // initWithDictionary:
    explicit InvestCenter(const Value& dictionary);

    const Value& field(Field f) const { return fields_[f]; }

    const Value& ID() const { return field(kID); }
    const Value& name() const { return field(kName); }
    const Value& type() const { return field(kType); }                    // "16" marks a newcomer project
    const Value& baseApr() const { return field(kBaseApr); }              // base annual rate, percent
    const Value& awardApr() const { return field(kAwardApr); }            // extra annual rate, percent
    const Value& timeLimit() const { return field(kTimeLimit); }          // term in days
    const Value& lowestAccount() const { return field(kLowestAccount); }  // minimum investment, yuan
    const Value& schedule() const { return field(kSchedule); }            // funding progress, percent
    const Value& account() const { return field(kAccount); }
    const Value& accountYes() const { return field(kAccountYes); }
    const Value& balance() const { return field(kBalance); }
    const Value& status() const { return field(kStatus); }
    const Value& apr() const { return field(kApr); }
    const Value& award() const { return field(kAward); }
    const Value& borImage() const { return field(kBorImage); }
    const Value& businessCode() const { return field(kBusinessCode); }
    const Value& businessType() const { return field(kBusinessType); }
    const Value& funds() const { return field(kFunds); }
    const Value& overDate() const { return field(kOverDate); }
    const Value& pwdFlg() const { return field(kPwdFlg); }
    const Value& showBorrowStatus() const { return field(kShowBorrowStatus); }
    const Value& showBorrowType() const { return field(kShowBorrowType); }
    const Value& tenderSize() const { return field(kTenderSize); }
    const Value& tenderSubject() const { return field(kTenderSubject); }
    const Value& validTime() const { return field(kValidTime); }
    const Value& verifyTime() const { return field(kVerifyTime); }

private:
    using Fields = ValueRefs<kFieldCount>;
    Value dictionary_;  // keeps what fields_ points into
    Fields fields_;
};
