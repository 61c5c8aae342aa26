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
    };
}

}  // namespace loads
