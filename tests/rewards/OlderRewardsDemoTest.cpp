// The demo service's endpoints of the older red-packet pages, and the older
// forms of the red-packet, award and friends lists beside their live forms.
#include <gtest/gtest.h>

#include "LoggedInDemo.h"

#include "foundation/Value.h"

namespace {

// Checks the demo service's answers for the older red-packet, friends and award endpoints against
// each other and against the live request forms of the same lists. Each test uses LoggedInDemo's
// get, which returns a parsed Value for a path. The calls passing false as a second argument
// expect rcd "U0000" where the plain calls get "R0001".
class OlderRewardsDemo : public LoggedInDemo {};

}  // namespace

TEST_F(OlderRewardsDemo, TheCentreTotalsAddUpTheRedPackets) {
    // The centre totals answer with rcd "R0001" and must match the lists the demo also serves.
    Value totals = get("/rest/hongbaoTo");
    EXPECT_EQ(totals["rcd"].stringValue(), "R0001");
    Value unused = get("/rest/hbList?Status=0&pager.pageNumber=1");
    double held = 0;
    // hbMoney must equal the sum of money over the unused packets on page 1, and the total
    // received must be at least that sum plus the total used.
    for (const auto& h : unused["userHongbaoItem"].elements()) held += h["money"].doubleValue();
    EXPECT_DOUBLE_EQ(totals["hbMoney"].doubleValue(), held);
    EXPECT_GE(totals["sumGetHbMoney"].doubleValue(), held + totals["sumUseHbMoney"].doubleValue());
    // The friend count and tgNo in the totals must match the first friends page of ten.
    EXPECT_EQ(totals["friendsCount"].intValue(), (int)get("/rest/friendsList?pageNumber=1&pageSize=10")["friendList"].size());
    EXPECT_EQ(totals["tgNo"].stringValue(), get("/rest/friendsList?pageNumber=1&pageSize=10")["tgNo"].stringValue());
    EXPECT_EQ(get("/rest/hongbaoTo", false)["rcd"].stringValue(), "U0000");
}

TEST_F(OlderRewardsDemo, TheLedgerIsNewestFirstWithSignedEntries) {
    Value ledger = get("/rest/hongbaoList?pager.pageNumber=1&orderBy=create_date&orderSort=DESC");
    const auto& list = ledger["userHongbaoList"].elements();
    ASSERT_FALSE(list.empty());
    // Each createDate is no later than the one before it, so the ledger runs newest first.
    for (size_t i = 1; i < list.size(); ++i) EXPECT_GE(list[i - 1]["createDate"].doubleValue(), list[i]["createDate"].doubleValue());
    for (const auto& e : list) {
        EXPECT_TRUE(e["signFlg"].isNumber());
        EXPECT_FALSE(e["typeShow"].stringValue().empty());
        EXPECT_FALSE(e["money"].stringValue().empty());
    }
    // A page far past the data answers with an empty list, not an error.
    EXPECT_EQ(get("/rest/hongbaoList?pager.pageNumber=9")["userHongbaoList"].size(), 0u);
    EXPECT_EQ(get("/rest/hongbaoList?pager.pageNumber=1", false)["rcd"].stringValue(), "U0000");
}

TEST_F(OlderRewardsDemo, OlderFormsAddWhatTheOlderPagesReadAndLiveFormsStayAsTheyWere) {
    // Red packets: both forms list the same packets, each with its days left.
    Value older = get("/rest/hbList?Status=0&pager.pageNumber=1");
    // The older form uses Status and pager.pageNumber, the live form status, pageNumber and
    // pageSize; the two item arrays must be equal as whole values.
    Value live = get("/rest/hbList?status=0&pageNumber=1&pageSize=10");
    ASSERT_GT(older["userHongbaoItem"].size(), 0u);
    EXPECT_EQ(older["userHongbaoItem"], live["userHongbaoItem"]);
    for (const auto& h : older["userHongbaoItem"].elements()) EXPECT_GE(h["overDays"].intValue(), 0);

    // Friends: the older form adds the friend's investment; the live form does not.
    Value olderFriends = get("/rest/friendsList?pager.pageNumber=1");
    Value liveFriends = get("/rest/friendsList?pageNumber=1&pageSize=10");
    ASSERT_EQ(olderFriends["friendList"].size(), liveFriends["friendList"].size());
    bool anyInvested = false;
    for (size_t i = 0; i < olderFriends["friendList"].size(); ++i) {
        const Value& f = olderFriends["friendList"][i];
        EXPECT_EQ(f["username"], liveFriends["friendList"][i]["username"]);
        EXPECT_TRUE(f.has("friendName"));
        anyInvested = anyInvested || f.has("bdSumMoney");
        EXPECT_FALSE(liveFriends["friendList"][i].has("bdSumMoney"));
    }
    EXPECT_TRUE(anyInvested);

    // Awards: the older form is ordered as asked, with the totals.
    Value awards = get("/rest/awardCash?pager.pageNumber=1&orderBy=createDate&orderSort=DESC");
    EXPECT_TRUE(awards.has("sumCashMoney"));
    const auto& cash = awards["cashList"].elements();
    // Award cash entries must be in non-increasing createDate order, and the live form must return
    // as many entries as the older one.
    for (size_t i = 1; i < cash.size(); ++i) EXPECT_GE(cash[i - 1]["createDate"].doubleValue(), cash[i]["createDate"].doubleValue());
    EXPECT_EQ(get("/rest/awardCash?pageNumber=1&pageSize=10")["cashList"].size(), cash.size());
    EXPECT_EQ(get("/rest/awardCash?pager.pageNumber=1", false)["rcd"].stringValue(), "U0000");
}
