#pragma once
// InvestDetail: one project's detail, made from the whole answer of
// "/borrow/<id>". Every field holds the value as the service sent it (a text or
// a number; absent when the key was missing or null, so readers see nil and
// never a null object); readers take its text ("%@", describe()) or its number
// (intValue, doubleValue). The key "id" goes to ID; keys without a field (the
// envelope's code and message, "borrowVerifyJson", "content", "borImage", ...)
// are ignored.
//
// The detail page draws it, and hands it on to the investment confirmation,
// which reads the minimum, the amount still open, the user's balance, red
// packets and red-packet share, and the id.
#include <memory>
#include <string_view>

#include "foundation/Value.h"

struct InvestDetail {
    Value account;           // the project's total amount
    Value balance;           // the amount still open for investment
    Value yearApr;
    Value showBorrowStatus;  // "募集中" while the project takes investments
    Value currentDate;
    Value funds;
    Value lowestAccount;     // the minimum of one investment
    Value timeLimit;         // the term in days
    Value mostAccount;
    Value styleName;         // the repayment method
    Value verifyTime;        // publish time, milliseconds since 1970
    Value showSchedule;      // share raised, percent
    Value overDate;
    Value userFlg;           // 1 when the request carried a live session, else 0
    Value userAbleMoney;     // the user's usable balance
    Value userHongbaoItem;   // the user's red packets (dictionaries)
    Value awardScale;        // percent of the amount red packets may cover
    Value ID;                // answer key "id"
    Value baseApr;           // base annual rate, percent
    Value awardApr;          // extra annual rate, percent

    InvestDetail() = default;
    // initWithDictionary:
    explicit InvestDetail(const Value& dictionary);
    static std::shared_ptr<InvestDetail> initWithDictionary(const Value& dictionary);

    // setValue:forKey: with setValue:forUndefinedKey: ("id" → ID, others ignored).
    void setValueForKey(std::string_view key, const Value& value);

    // What the readers see while a page has no record yet: every field nil.
    static const InvestDetail& empty();
};
using InvestDetailPtr = std::shared_ptr<InvestDetail>;
