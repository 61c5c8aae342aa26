// Every submission that moves money or changes the account, its answer lost:
// the service reads the request and closes the connection without a word. The
// request went out once (the page's loads kept a connection that it does not
// reuse), the member is told that its result is not known and where to look,
// never that it failed or succeeded, and the figures the page shows are asked
// for again. A form that moves money or binds a card then holds nothing that
// would send the same request again: its amount, password or card number are
// empty, and one more tap sends nothing. A page of the app that sends such a
// request has a row here.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../wallet/PayTestSupport.h"
#include "TestHost.h"
#include "account/KT_ChangeJIaoyiPasswordController.h"
#include "account/KT_ChangeLoginPasswordViewController.h"
#include "account/KT_ForgotPasswordViewController.h"
#include "account/KT_RealNameController.h"
#include "account/RegisterViewController.h"
#include "account/SetLoginPasswordViewController.h"
#include "components/StatusOverlay.h"
#include "invest/InvestDetail.h"
#include "invest/KT_SubscribeViewController.h"
#include "invest/AutomaticBidViewController.h"
#include "invest/KT_ZidongTouziController.h"
#include "uikit/Nib.h"
#include "uikit/TextField.h"
#include "wallet/AddBankCardViewController.h"
#include "wallet/KT_AddbankViewController.h"
#include "wallet/KT_ChongzhiAndTixianController.h"
#include "wallet/MyWithdrawDepositViewController.h"

using namespace paytest;

namespace {

struct Row {
    const char* name;
    const char* method;
    const char* path;
    // Stubs the page's loads, shows it and fills its form.
    std::function<void(TestHost&)> open;
    const char* button;
    const char* told;
    // The loads asked for again once the member was told.
    std::vector<const char*> figures;
    // A form that moves money or binds a card: the fields (by placeholder) that
    // would send it again, empty once the member was told.
    std::vector<const char*> armed{};
    bool loggedIn = true;
};

// Pushed over a plain page on a stack whose bar is opaque, as the app's stacks are.
void show(TestHost& host, const std::shared_ptr<ViewController>& page) {
    auto opener = make<ViewController>();
    host.showPage(opener);
    opener->navigationController()->pushViewController(page, true);
    host.settle();
}

const std::vector<Row>& rows() {
    static const std::vector<Row> all = {
        {"investment", "POST", "/rest/investDo/1001",
         [](TestHost& host) {
             host.service().stub("GET", "/rest/borrow/1001", okJson(R"("userAbleMoney":"5000")"));
             auto page = Nib::controller<KT_SubscribeViewController>("KT_SubscribeViewController");
             page->detail = InvestDetail::initWithDictionary(Value::parse(
                 R"({"id":1001,"lowestAccount":"100","balance":"46000.00","awardScale":"1","userAbleMoney":"5000","userHongbaoItem":[]})"));
             show(host, page);
             host.type("请输入投资金额", "1000");
             host.driver().endEditing();
             host.type("请输入交易密码", "pw-9876");
         },
         "确认支付", "网络异常,投资结果未知,请稍后在投资记录中查看", {"/rest/borrow/1001"},
         {"请输入投资金额", "请输入交易密码"}},
        {"withdrawal", "GET", "/rest/cashSave",
         [](TestHost& host) {
             host.service().stub("GET", "/rest/rechargeTo", rechargeTo());
             host.service().stub("GET", "/rest/cashTo", cashTo());
             show(host, make<KT_ChongzhiAndTixianController>());
             host.tap("提现");
             host.type("请输入转出金额", "100");
             host.type("请输入交易密码", "123456");
         },
         "确认提现", "网络异常,提现结果未知,请稍后在提现记录中查看", {"/rest/rechargeTo", "/rest/cashTo"},
         {"请输入转出金额", "请输入交易密码"}},
        {"older withdrawal", "GET", "/rest/cashSave",
         [](TestHost& host) {
             host.service().stub("GET", "/rest/bankTo", R"({"rcd":"R0001","status":1})");
             host.service().stub("GET", "/rest/cashTo",
                                 R"({"rcd":"R0001","ableMoney":"5000.00","cashMoney":"4800.00","cashChargeTimes":3,)"
                                 R"("userCashChargeTimes":1,"bankName":"中国建设银行","realname":"王小明","cardNo":"6217000010001234567"})");
             host.service().stub("GET", "/rest/cashChange", okJson());
             show(host, make<MyWithdrawDepositViewController>());
             host.type("请输入提现金额", "100");
             host.type("请输入交易密码", "123456");
         },
         "申请提现", "网络异常,提现结果未知,请稍后在提现记录中查看", {"/rest/cashTo"},
         {"请输入提现金额", "请输入交易密码"}},
        {"card binding", "POST", "/rest/bankSignSave",
         [](TestHost& host) {
             host.service().stub("GET", "/rest/bankTo",
                                 R"({"rcd":"R0001","status":1,"bankCardList":[{"bankId":"8","bankName":"中国建设银行"}],)"
                                 R"("realName":"王小明","idNo":"110101199001011234","cardNo":null,"registerTime":1735660800000})");
             auto page = make<KT_AddbankViewController>();
             show(host, page);
             page->twoView->textField->setText("北京分行");
             page->topView->textField->setText("6222020000000000018");
             page->threeView->textField->setText("pay12345");
             page->BankId = "8";
             page->bankLabel->setText("中国建设银行");
         },
         "确认", "网络异常,绑卡结果未知,请稍后在账户设置中查看", {}, {"请输入银行卡号", "8~20个字符"}},
        {"older card binding", "POST", "/rest/bankSignSave",
         [](TestHost& host) {
             host.service().stub("GET", "/rest/bankTo",
                                 R"({"rcd":"R0001","status":1,"bankCardList":[{"bankId":"8","bankName":"中国建设银行"}],)"
                                 R"("realName":"王小明","idNo":"110101199001011234","cardNo":null,"registerTime":1735660800000})");
             show(host, make<AddBankCardViewController>());
             host.type("请输入银行账号", "6222020000000000018");
             host.driver().findField("请输入选择银行")->setText("中国建设银行");
             host.type("请输入开户行", "北京分行");
         },
         "前往绑定", "网络异常,绑卡结果未知,请稍后在账户设置中查看", {}, {"请输入银行账号"}},
        {"automatic investment", "POST", "/rest/zdtzSave",
         [](TestHost& host) {
             host.service().stub("GET", "/rest/zdtzTo", okJson(R"("autoTenderStatus":0,"ableMoney":"9000")"));
             show(host, Nib::controller<KT_ZidongTouziController>("KT_ZidongTouziController"));
             host.type("请输入交易密码", "pw-4321");
         },
         "保存设置", "网络异常,自动投资设置结果未知,请稍后在自动投资中查看", {"/rest/zdtzTo"}, {"请输入交易密码"}},
        {"older automatic bidding", "POST", "/rest/zdtzSave",
         [](TestHost& host) {
             host.service().stub("GET", "/rest/user", okJson(R"("safePwdStatus":1)"));
             host.service().stub("GET", "/rest/zdtzTo", okJson(R"("autoTenderStatus":1,"ableMoney":"9000")"));
             show(host, make<AutomaticBidViewController>());
             host.type("请输入交易密码", "pw-4321");
         },
         "保存", "网络异常,自动投资设置结果未知,请稍后在自动投资中查看", {"/rest/zdtzTo"}, {"请输入交易密码"}},
        {"real-name verification", "POST", "/rest/userReal",
         [](TestHost& host) {
             host.service().stub("GET", "/rest/userCenter", okJson(R"("realStatus":0)"));
             show(host, make<KT_RealNameController>());
             host.type("你的真实姓名", "王小明");
             host.type("你的真实身份证号码", "110101199001011234");
             host.type("8~20个字符", "Pay-pass99");
         },
         "完成", "网络异常,实名认证结果未知,请稍后在账户设置中查看", {}},
        {"login password change", "GET", "/rest/userLoginPwdUpdate",
         [](TestHost& host) {
             show(host, make<KT_ChangeLoginPasswordViewController>());
             host.type("请输入原登录密码", "abc12345");
             host.type("请输入8~20位新登录密码", "newpass88");
             host.type("请再次输入新登录密码", "newpass88");
         },
         "确认", "网络异常,登录密码修改结果未知,请稍后用新密码登录查看", {}},
        {"older login password change", "POST", "/rest/userLoginPwdUpdate",
         [](TestHost& host) {
             show(host, make<SetLoginPasswordViewController>());
             host.type("请输入原登录密码", "abc12345");
             host.type("请输入新登录密码", "newpass88");
             host.type("请重复新登录密码", "newpass88");
         },
         "修改", "网络异常,登录密码修改结果未知,请稍后用新密码登录查看", {}},
        {"transaction password change", "GET", "/rest/userSafePwdUpdate",
         [](TestHost& host) {
             show(host, make<KT_ChangeJIaoyiPasswordController>());
             host.type("请输入原交易密码", "123456");
             host.type("请输入8~20位新交易密码", "pay12345");
             host.type("请再次输入新交易密码", "pay12345");
         },
         "确认", "网络异常,交易密码修改结果未知,请稍后在账户设置中查看", {}},
        {"transaction password recovery", "GET", "/rest/lostSafePwd",
         [](TestHost& host) {
             show(host, make<KT_ForgotPasswordViewController>());
             host.type("请输入身份证后8位数", "01011234");
             host.type("请输入短信验证码", "123456");
             host.type("请输入新的交易密码", "pay12345");
         },
         "确认", "网络异常,找回交易密码结果未知,请稍后在账户设置中查看", {}},
        {"registration", "POST", "/rest/reg",
         [](TestHost& host) {
             show(host, make<RegisterViewController>());
             host.type("请输入手机号码", "13812345678");
             host.type("请输入短信验证码", "123456");
             host.type("请输入登录密码", "abc12345");
             host.type("请重复输入登录密码", "abc12345");
         },
         "确定", "网络异常,注册结果未知,请稍后用该手机号登录查看", {}, {}, false},
    };
    return all;
}

}  // namespace

TEST(LostAnswer, EverySubmissionThatChangesSomethingIsToldAsNotKnown) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        TestHost host;
        if (row.loggedIn) host.logIn();
        row.open(host);
        ASSERT_FALSE(host.alert()) << host.screen();
        std::vector<size_t> loads;
        for (const char* figure : row.figures) loads.push_back(host.service().count(figure));
        host.service().stubAnswer(row.method, row.path, FakeService::droppedAnswer());
        host.tap(row.button);
        // Once: the loads' kept connection is not reused, and nothing is sent again.
        EXPECT_EQ(host.service().count(row.path), 1u);
        ASSERT_TRUE(host.alert()) << host.screen();
        EXPECT_EQ(host.alert()->title(), "提示");
        EXPECT_EQ(host.alert()->message(), row.told);
        EXPECT_EQ(Application::shared().alerts().size(), 1u);
        EXPECT_FALSE(StatusOverlay::isVisible());
        for (size_t i = 0; i < row.figures.size(); ++i)
            EXPECT_EQ(host.service().count(row.figures[i]), loads[i] + 1) << row.figures[i];
        host.answer("确定");
        EXPECT_FALSE(host.alert());
        if (row.armed.empty()) continue;
        // Nothing typed would send it again: the member types again to send again.
        for (const char* field : row.armed) {
            auto typed = host.driver().findField(field);
            ASSERT_TRUE(typed) << field << "\n" << host.screen();
            EXPECT_EQ(typed->text(), "") << field;
        }
        host.tap(row.button);
        EXPECT_EQ(host.service().count(row.path), 1u) << host.screen();
    }
}

// A request that never reached the service (the connection refused) changed
// nothing there: it is told as the network's failure.
TEST(LostAnswer, ARequestThatNeverWentOutIsToldAsTheNetworksFailure) {
    const Row& withdrawal = rows()[1];
    TestHost host;
    host.logIn();
    withdrawal.open(host);
    host.service().stop();
    host.tap(withdrawal.button);
    ASSERT_TRUE(host.alert()) << host.screen();
    EXPECT_EQ(host.alert()->message(), "获取数据失败,请检查您的网络");
}
