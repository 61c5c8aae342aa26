// The loads of the investment pages, for the table of every live page's loads.
#include "../PageLoads.h"

namespace loads {

std::vector<Row> investRows() {
    return {
        // Automatic investment: nothing is saved before the member's settings came.
        {.page = "AutoInvest",
         .load = "/zdtzTo",
         .controls = {{.tap = "保存设置",
                       .outcome = Outcome::ToldAndAskedAgain,
                       .form = {{"请输入交易密码", "123456"}},
                       .actsAfter = "/zdtzSave"}},
         .refusalCloses = true},
    };
}

}  // namespace loads
