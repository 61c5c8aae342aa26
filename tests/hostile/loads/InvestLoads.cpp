// The loads of the investment pages, for the table of every live page's loads.
#include "../PageLoads.h"

namespace loads {

std::vector<Row> investRows() {
    return {
        // The home page: the featured card's button needs the index.
        {.page = "HomePage",
         .load = "/index",
         .controls = {{.tap = "立即投资", .outcome = Outcome::ToldAndAskedAgain, .actsAfter = "/borrow/1001"}}},
        {.page = "HomePage", .load = "/scrollpic"},
        {.page = "HomePage", .load = "/userCenter"},

        // The product list: its rows are what came; the filters act from the page.
        {.page = "ProductList", .load = "/borrow"},
        {.page = "ProductList", .load = "/userCenter"},

        // A product's detail, for a member: without the detail the member is not
        // taken for logged out, the button names no road but says the load failed,
        // and nothing it hands on is opened. (A refused detail is told again when
        // asked again, over the told alert: tried in the detail's own tests.)
        // Before any detail the figures show the empty record, "(null)" for the
        // amounts and the term.
        {.page = "ProductDetail",
         .load = "/borrow/1001",
         .controls = {{.tap = "加载失败,点击重新加载", .outcome = Outcome::ToldAndAskedAgain, .on = {Failure::Transport}},
                      {.tap = "项目材料公示", .outcome = Outcome::ToldAndAskedAgain, .on = {Failure::Transport}},
                      {.tap = "项目基本信息",
                       .outcome = Outcome::ToldAndAskedAgain,
                       .actsAfter = "/repaymentInfo/1001",
                       .on = {Failure::Transport}}},
         .showsNullWithoutData = true},
        // Without the real-name status the button does not send a verified member
        // to binding: it says the load failed, and a tap asks again.
        {.page = "ProductDetail",
         .load = "/userCenter",
         .controls = {{.tap = "加载失败,点击重新加载", .outcome = Outcome::ToldAndAskedAgain}}},
        // For a visitor: the rows and the login need nothing of the detail.
        {.page = "ProductDetailLoggedOut",
         .load = "/borrow/1001",
         .controls = {{.tap = "项目基本信息", .outcome = Outcome::ActsFromPage},
                      {.tap = "请先登录", .outcome = Outcome::ActsFromPage}},
         .showsNullWithoutData = true},
        {.page = "ProductDetailLoggedOut", .load = "/userCenter"},

        // The detail's sub-pages that load: nothing to tap that needs their data.
        {.page = "ProductInformation", .load = "/repaymentInfo/1001"},
        {.page = "InvestorList", .load = "/borrowTenderList/1001&pageNumber=1&pageSize=10&orderBy=&orderSort="},

        // The confirmation shown again asks for the balance: no investment is
        // compared with a balance that did not come.
        {.page = "InvestShownAgain",
         .load = "/borrow/1001",
         .controls = {{.tap = "确认支付",
                       .outcome = Outcome::ToldAndAskedAgain,
                       .form = {{"请输入投资金额", "1"}, {"请输入交易密码", "123456"}},
                       .actsAfter = "/investDo/1001"}}},

        // Automatic investment: nothing is saved before the member's settings came
        // (and the switch, which opens the maximum, shows no state before them:
        // it is not there to turn).
        {.page = "AutoInvest",
         .load = "/zdtzTo",
         .controls = {{.tap = "保存设置",
                       .outcome = Outcome::ToldAndAskedAgain,
                       .form = {{"请输入交易密码", "123456"}},
                       .actsAfter = "/zdtzSave"}},
         .refusalCloses = true},

        // The older pages (the runner opens them): the older automatic bid saves
        // nothing before the member's record and settings came.
        {.page = "Older_InvestRecordViewController", .load = "/tzjl"},
        // Its user record is read whatever the envelope: one without the
        // password's status asks to set one, and that leads away.
        {.page = "Older_AutomaticBidViewController",
         .load = "/user",
         .controls = {{.tap = "保存", .outcome = Outcome::ToldAndAskedAgain, .form = {{"请输入交易密码", "123456"}}}},
         .refusalCloses = true,
         .readsEnvelope = false},
        {.page = "Older_AutomaticBidViewController",
         .load = "/zdtzTo",
         .controls = {{.tap = "保存", .outcome = Outcome::ToldAndAskedAgain, .form = {{"请输入交易密码", "123456"}}}}},
    };
}

}  // namespace loads
