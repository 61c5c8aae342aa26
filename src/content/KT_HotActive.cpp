#include "content/KT_HotActive.h"

#include "foundation/ValueFields.h"

namespace {
// The keys of an item and the fields they go to.
const ValueFields<KT_HotActive>& fields() {
    static const ValueFields<KT_HotActive> table{
        {"imgApp", &KT_HotActive::imgApp},
        {"startTime", &KT_HotActive::startTime},
        {"title", &KT_HotActive::title},
        {"content", &KT_HotActive::content},
        {"id", &KT_HotActive::Id},
    };
    return table;
}
}  // namespace

KT_HotActive KT_HotActive::initWithDictionary(const Value& dictionary) {
    KT_HotActive record;
    fields().read(dictionary, record);
    return record;
}
