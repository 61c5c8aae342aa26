#include "invest/InvestDetail.h"

InvestDetail::InvestDetail(const Value& dictionary) {
    for (const auto& [key, value] : dictionary.members()) setValueForKey(key, value);
}

std::shared_ptr<InvestDetail> InvestDetail::initWithDictionary(const Value& dictionary) {
    return std::make_shared<InvestDetail>(dictionary);
}

void InvestDetail::setValueForKey(std::string_view key, const Value& value) {
    // A JSON null reads as a missing key: the field stays as it was (nil).
    if (value.isNil()) return;
    struct Field { std::string_view key; Value InvestDetail::*member; };
    static const Field fields[] = {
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
    for (const auto& f : fields) {
        if (f.key == key) {
            this->*(f.member) = value;
            return;
        }
    }
}

const InvestDetail& InvestDetail::empty() {
    static const InvestDetail none;
    return none;
}
