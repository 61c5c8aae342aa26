#pragma once
// Hongbao: one red packet offered at investment, one dictionary of the detail
// answer's "userHongbaoItem". Values are kept as sent (texts or numbers; absent
// when missing or null); "id" goes to ID; other keys without a field are ignored.
// `dianji` is the page's own mark: chosen on the red-packet choice page.
// (The rewards pages have their own red-packet record, KT_Hongbao.)
#include <memory>
#include <vector>

#include "foundation/Value.h"

struct Hongbao {
    Value ID;            // sent with the investment
    Value hbNo;
    Value money;         // value in yuan
    Value overDays;      // days of validity left
    Value source;
    Value sourceString;  // where it came from, as text
    Value startTime;
    Value endTime;       // end of validity, milliseconds since 1970
    Value status;
    Value userId;
    Value isPc;          // 1: may be spent on the web site
    Value isApp;         // 1: may be spent in this app
    Value limitStart;    // shortest project term (days) it may be spent on
    Value limitEnd;      // longest
    bool dianji = false;

    Hongbao() = default;
    explicit Hongbao(const Value& dictionary);
    // Whether it can be chosen: without an id the service could not be told which one.
    bool hasID() const { return !ID.stringValue().empty(); }
};
using HongbaoPtr = std::shared_ptr<Hongbao>;
// The one list the confirmation and the choice page share (marks live in the records).
using HongbaoList = std::vector<HongbaoPtr>;
