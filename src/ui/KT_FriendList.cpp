#include "ui/KT_FriendList.h"

#include "foundation/ValueFields.h"

namespace {
// The keys of an item and the fields they go to.
const ValueFields<KT_FriendList>& fields() {
    static const ValueFields<KT_FriendList> table{
        {"createDate", &KT_FriendList::createDate},
        {"username", &KT_FriendList::username},
        {"uadSumMoney", &KT_FriendList::uadSumMoney},
    };
    return table;
}
}  // namespace

KT_FriendList KT_FriendList::initWithDictionary(const Value& dictionary) {
    KT_FriendList record;
    fields().read(dictionary, record);
    return record;
}
