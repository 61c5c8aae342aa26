#include "content/KT_HotActive.h"

KT_HotActive KT_HotActive::initWithDictionary(const Value& dictionary) {
    KT_HotActive record;
    for (const auto& [key, value] : dictionary.members()) record.setValueForKey(value, key);
    return record;
}

void KT_HotActive::setValueForKey(const Value& value, std::string_view key) {
    Value kept = value.isNil() ? Value() : value;
    if (key == "imgApp") imgApp = kept;
    else if (key == "startTime") startTime = kept;
    else if (key == "title") title = kept;
    else if (key == "content") content = kept;
    else if (key == "id") Id = kept;
    else setValueForUndefinedKey(value, key);
}
