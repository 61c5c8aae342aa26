#include "rewards/KT_Hongbao.h"

KT_Hongbao KT_Hongbao::initWithDictionary(const Value& dictionary) {
    KT_Hongbao record;
    for (const auto& [key, value] : dictionary.members()) record.setValueForKey(value, key);
    return record;
}

void KT_Hongbao::setValueForKey(const Value& value, std::string_view key) {
    Value kept = value.isNil() ? Value() : value;
    if (key == "endTime") endTime = kept;
    else if (key == "hbNo") hbNo = kept;
    else if (key == "money") money = kept;
    else if (key == "status") status = kept;
    else if (key == "sourceString") sourceString = kept;
    else if (key == "isPc") isPc = kept;
    else if (key == "isApp") isApp = kept;
    else if (key == "limitStart") limitStart = kept;
    else if (key == "limitEnd") limitEnd = kept;
    else setValueForUndefinedKey(value, key);
}
