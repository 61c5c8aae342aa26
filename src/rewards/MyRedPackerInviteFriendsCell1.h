#pragma once
// MyRedPackerInviteFriendsCell1: the friends list's name of the titled value row
// of MyRedPackerCheckDetailCell1 (the same row); no page creates it.
#include "rewards/MyRedPackerCheckDetailCell1.h"

class MyRedPackerInviteFriendsCell1 : public MyRedPackerCheckDetailCell1 {
public:
    using MyRedPackerCheckDetailCell1::MyRedPackerCheckDetailCell1;
    std::string className() const override { return "MyRedPackerInviteFriendsCell1"; }
};
