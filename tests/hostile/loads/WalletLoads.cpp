// The loads of the wallet pages, for the table of every live page's loads.
#include "../PageLoads.h"

namespace loads {

std::vector<Row> walletRows() {
    const std::vector<hostile::Field> topUpForm = {{"请输入充值金额", "100"}, {"请输入交易密码", "123456"}};
    const std::vector<hostile::Field> withdrawalForm = {{"请输入转出金额", "50"}, {"请输入交易密码", "123456"}};
    return {
        // The purse checks the session itself: any answer but "R0001" ends it while
        // the purse opens (the login page is what shows then); without an answer the
        // cover stays over a page that offers nothing.
        {.page = "Purse", .load = "/userCenter"},

        // The top-up and withdrawal page is one page in two modes. Without the bound
        // card no mode is drawn until a segment is tapped; a top-up is not ordered
        // from a card that never came. A refusal's alert leads out of the page.
        {.page = "TopUp",
         .load = "/rechargeTo",
         .controls = {{.tap = "提现", .outcome = Outcome::ActsFromPage},
                      {.tap = "充值", .outcome = Outcome::ActsFromPage},
                      {.tap = "确认充值", .outcome = Outcome::ToldAndAskedAgain, .form = topUpForm, .actsAfter = "/rechargeSave"}},
         .refusalCloses = true},
        // Without the withdrawal terms the withdrawal names no card and no fee, and
        // nothing is withdrawn until they came.
        {.page = "TopUp",
         .load = "/cashTo",
         .controls = {{.tap = "提现", .outcome = Outcome::ActsFromPage},
                      {.tap = "确认提现", .outcome = Outcome::ToldAndAskedAgain, .form = withdrawalForm, .actsAfter = "/cashSave"}}},

        // The binding form is completed from the member's card data, and the banks
        // to choose from come with it.
        {.page = "BindCard",
         .load = "/bankTo",
         .controls = {{.tap = "选择银行", .outcome = Outcome::ToldAndAskedAgain},
                      {.tap = "确认",
                       .outcome = Outcome::ToldAndAskedAgain,
                       .form = {{"8~20个字符", "pay12345"}},
                       .actsAfter = "/bankSignSave"}}},
        {.page = "BoundCard", .load = "/bankTo"},

        // The record lists: nothing but the list uses the page.
        {.page = "FundRecords", .load = "/accountDetailList"},
        {.page = "TopUpRecords", .load = "/rechargeList"},
        {.page = "WithdrawalRecords", .load = "/cashList"},
        {.page = "Repayments", .load = "/hkmx"},
        {.page = "OwnInvestments", .load = "/tzjl"},

        // The older pages (the runner opens them). The older withdrawal applies to
        // the card and against the balance its loads bring: not before they came.
        // A refused card load's alert leads out of the page.
        {.page = "Older_MyWithdrawDepositViewController",
         .load = "/bankTo",
         .controls = {{.tap = "申请提现",
                       .outcome = Outcome::ToldAndAskedAgain,
                       .form = {{"请输入提现金额", "50"}, {"请输入交易密码", "123456"}},
                       .actsAfter = "/cashSave"}},
         .refusalCloses = true},
        {.page = "Older_MyWithdrawDepositViewController",
         .load = "/cashTo",
         .controls = {{.tap = "申请提现",
                       .outcome = Outcome::ToldAndAskedAgain,
                       .form = {{"请输入提现金额", "50"}, {"请输入交易密码", "123456"}},
                       .actsAfter = "/cashSave"}}},
        // The older top-up orders from the bound card's answer; a refusal's alert
        // leads out of the page.
        {.page = "Older_MyTopUpViewController",
         .load = "/rechargeTo",
         .controls = {{.tap = "前往充值",
                       .outcome = Outcome::ToldAndAskedAgain,
                       .form = {{"请输入充值金额", "100"}, {"请输入交易密码", "123456"}},
                       .actsAfter = "/rechargeSave"}},
         .refusalCloses = true},
        // The older add-card page: the banks to choose from and the holder come with the load.
        {.page = "Older_AddBankCardViewController",
         .load = "/bankTo",
         .controls = {{.tap = "前往绑定", .outcome = Outcome::ToldAndAskedAgain},
                      {.tap = "请输入选择银行", .outcome = Outcome::ToldAndAskedAgain}}},
        {.page = "Older_ChangeBankCardViewController", .load = "/bankTo"},
        {.page = "Older_VoucherRecordViewController", .load = "/rechargeList"},
        {.page = "Older_WithdrawDepositVoucherViewController", .load = "/cashList"},
        {.page = "Older_MoneyRecordViewController", .load = "/accountDetailList"},
        {.page = "Older_ReturnMoneyDetailViewController", .load = "/hkmx"},
    };
}

}  // namespace loads
