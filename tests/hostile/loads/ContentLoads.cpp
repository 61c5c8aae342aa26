// The loads of the content pages, for the table of every live page's loads.
#include "../PageLoads.h"

namespace loads {

std::vector<Row> contentRows() {
    return {
        // The login probe: only a probe that said "R0001" lets a stored session invite.
        {.page = "MorePage",
         .load = "/userCenter",
         .controls = {{.tap = "邀请好友", .outcome = Outcome::ToldAndAskedAgain, .actsAfter = "/friendsList"}}},
        // A visitor is told to log in, whatever the probe answered.
        {.page = "MorePageLoggedOut",
         .load = "/userCenter",
         .controls = {{.tap = "邀请好友", .outcome = Outcome::ActsFromPage}}},
        // The lists and the pages they open: nothing on them acts on absent data.
        {.page = "Activities", .load = "/activity"},
        {.page = "ActivityDetail", .load = "/activity/1"},
        {.page = "Notices", .load = "/articleList/app_site_notice"},
        {.page = "NoticeArticle", .load = "/article/301"},
        {.page = "AboutUs", .load = "/articleList/app_user_hand"},
        {.page = "AboutUsArticle", .load = "/article/450"},
        {.page = "HelpCentre", .load = "/articleList/app_help_center"},
        {.page = "HelpArticle", .load = "/article/313"},

        // The older article pages (the runner opens them).
        {.page = "Older_GeneralViewController", .load = "/article/450"},
        {.page = "Older_WebDetailController", .load = "/article/301"},
        {.page = "Older_HelpDetailController", .load = "/article/311"},
        {.page = "Older_AboutUsDetailController", .load = "/article/321"},
    };
}

}  // namespace loads
