#pragma once
// The foundation's own: where the parts of one read answer live. A record list of a
// hundred records would otherwise cost some thousand small allocations to read and as
// many to release; here its texts and containers are kept in a few blocks, released
// together when the last Value sharing the answer goes. (Not for the app's code.)
#include <deque>
#include <memory>
#include <string>

#include "Value.h"

struct JsonArena : std::enable_shared_from_this<JsonArena> {
    std::deque<std::string> strings;
    std::deque<Value::Members> objects;
    std::deque<Value::Elements> arrays;
};

// Later duplicates of a key win, in the place of the first.
void dedupeMembers(Value::Members& m);
