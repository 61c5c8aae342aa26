#pragma once
// KT_HotActive: one activity, an item of "activityList" (GET /activity). Every
// field keeps what the service sent (a text or a number); an absent key or a
// JSON null leaves it absent. "id" goes to `Id`; keys that name no field are
// dropped.
#include "foundation/Value.h"

struct KT_HotActive {
    Value imgApp;     // the list picture's path, relative to the picture base address
    Value startTime;  // milliseconds since 1970
    Value title;
    Value content;    // not read by the list
    Value Id;

    static KT_HotActive initWithDictionary(const Value& dictionary);
};
