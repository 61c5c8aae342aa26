#include "invest/InvestDetail.h"

#include "foundation/ValueFields.h"

namespace {
// The answer's keys and the fields they go to ("id" → ID).
const ValueFields<InvestDetail>& fields() {
    static const ValueFields<InvestDetail> table{
        {"account", &InvestDetail::account},
        {"balance", &InvestDetail::balance},
        {"yearApr", &InvestDetail::yearApr},
        {"showBorrowStatus", &InvestDetail::showBorrowStatus},
        {"currentDate", &InvestDetail::currentDate},
        {"funds", &InvestDetail::funds},
        {"lowestAccount", &InvestDetail::lowestAccount},
        {"timeLimit", &InvestDetail::timeLimit},
        {"mostAccount", &InvestDetail::mostAccount},
        {"styleName", &InvestDetail::styleName},
        {"verifyTime", &InvestDetail::verifyTime},
        {"showSchedule", &InvestDetail::showSchedule},
        {"overDate", &InvestDetail::overDate},
        {"userFlg", &InvestDetail::userFlg},
        {"userAbleMoney", &InvestDetail::userAbleMoney},
        {"userHongbaoItem", &InvestDetail::userHongbaoItem},
        {"awardScale", &InvestDetail::awardScale},
        {"id", &InvestDetail::ID},
        {"baseApr", &InvestDetail::baseApr},
        {"awardApr", &InvestDetail::awardApr},
    };
    return table;
}
}  // namespace

// One pass over the answer's members, each as setValueForKey takes it.
InvestDetail::InvestDetail(const Value& dictionary) { fields().read(dictionary, *this); }

std::shared_ptr<InvestDetail> InvestDetail::initWithDictionary(const Value& dictionary) {
    return std::make_shared<InvestDetail>(dictionary);
}

void InvestDetail::setValueForKey(std::string_view key, const Value& value) {
    // A JSON null reads as a missing key: the field stays as it was (nil).
    fields().set(*this, key, value);
}

const InvestDetail& InvestDetail::empty() {
    static const InvestDetail none;
    return none;
}
