// The loads of the rewards pages, for the table of every live page's loads.
#include "../PageLoads.h"

namespace loads {

std::vector<Row> rewardsRows() {
    return {
        // The share needs the invitation link that comes with the friends list.
        {.page = "Invitation",
         .load = "/friendsList",
         .controls = {{.tap = "邀请好友一起理财", .outcome = Outcome::ToldAndAskedAgain}},
         .readsEnvelope = false},
        // The three red-packet states and the awards: lists only.
        {.page = "RedPackets", .load = "/hbList"},
        {.page = "Awards", .load = "/awardCash"},

        // The older pages (the runner opens them): the older red-packet centre's
        // invitation link comes with its summary.
        {.page = "Older_MyRedPacketViewController",
         .load = "/hongbaoTo",
         .controls = {{.tap = "邀请好友一起理财", .outcome = Outcome::ToldAndAskedAgain}},
         // Its rows print what the summary lacks as the Part does.
         .showsNullWithoutData = true,
         .readsEnvelope = false},
        {.page = "Older_MyRedPackerToRedPackerViewController", .load = "/hbList"},
        {.page = "Older_MyRedPackerCheckDetailViewController", .load = "/hongbaoList"},
        {.page = "Older_MyRedPackerInviteFriendsViewController", .load = "/friendsList"},
        {.page = "Older_CashBonusViewController", .load = "/awardCash"},
    };
}

}  // namespace loads
