#include "invest/InvestCenter.h"

#include "foundation/ValueFields.h"

InvestCenter::InvestCenter(const Value& d) {
    // One pass over the record's members; a JSON null reads as a missing key (the field stays unset).
    static const ValueFields<InvestCenter> fields{
        {"id", &InvestCenter::ID},
        {"name", &InvestCenter::name},
        {"type", &InvestCenter::type},
        {"baseApr", &InvestCenter::baseApr},
        {"awardApr", &InvestCenter::awardApr},
        {"timeLimit", &InvestCenter::timeLimit},
        {"lowestAccount", &InvestCenter::lowestAccount},
        {"schedule", &InvestCenter::schedule},
        {"account", &InvestCenter::account},
        {"accountYes", &InvestCenter::accountYes},
        {"balance", &InvestCenter::balance},
        {"status", &InvestCenter::status},
        {"apr", &InvestCenter::apr},
        {"award", &InvestCenter::award},
        {"borImage", &InvestCenter::borImage},
        {"businessCode", &InvestCenter::businessCode},
        {"businessType", &InvestCenter::businessType},
        {"funds", &InvestCenter::funds},
        {"overDate", &InvestCenter::overDate},
        {"pwdFlg", &InvestCenter::pwdFlg},
        {"showBorrowStatus", &InvestCenter::showBorrowStatus},
        {"showBorrowType", &InvestCenter::showBorrowType},
        {"tenderSize", &InvestCenter::tenderSize},
        {"tenderSubject", &InvestCenter::tenderSubject},
        {"validTime", &InvestCenter::validTime},
        {"verifyTime", &InvestCenter::verifyTime},
    };
    fields.read(d, *this);
}
