/*
 * Turns one element of the friends list answer into a MyRedPackerInviteFriendsModel. A single
 * static key-to-field table names the seven keys, and initWithDictionary fills a fresh record from
 * it.
 */
#include "rewards/MyRedPackerInviteFriendsModel.h"

#include "foundation/ValueFields.h"

namespace {
// The keys of an item and the fields they go to.
const ValueFields<MyRedPackerInviteFriendsModel>& fields() {
    // Built once, on the first call, and shared by every later read.
    static const ValueFields<MyRedPackerInviteFriendsModel> table{
        {"awardMoneyTj", &MyRedPackerInviteFriendsModel::awardMoneyTj},
        {"awardMoneyTz", &MyRedPackerInviteFriendsModel::awardMoneyTz},
        {"createDate", &MyRedPackerInviteFriendsModel::createDate},
        {"friendName", &MyRedPackerInviteFriendsModel::friendName},
        {"bdSumMoney", &MyRedPackerInviteFriendsModel::bdSumMoney},
        {"uadSumMoney", &MyRedPackerInviteFriendsModel::uadSumMoney},
        {"username", &MyRedPackerInviteFriendsModel::username},
    };
    return table;
}
}  // namespace

MyRedPackerInviteFriendsModel MyRedPackerInviteFriendsModel::initWithDictionary(const Value& dictionary) {
    MyRedPackerInviteFriendsModel record;
    fields().read(dictionary, record);
    return record;
}
