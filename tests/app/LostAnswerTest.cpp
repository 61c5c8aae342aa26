// Every submission that moves money or changes the account, its answer lost:
// the service reads the request and closes the connection without a word. The
// request went out once (the page's loads kept a connection that it does not
// reuse), the member is told that its result is not known and where to look,
// never that it failed or succeeded, and the figures the page shows are asked
// for again. The page is then made anew where it stood, whatever it changes
// and wherever it kept its form: every field the member types in is empty (or
// holds what the fresh load put there, or what the page keeps), every switch,
// pick and choice shows the service's, a code can be asked for at once, one
// more tap sends nothing (also where the fresh load wrote the same text back),
// and the page shows the answer that came after; when that fresh load fails or
// is refused, it is told, and nothing read before shows. Its screen then is the
// screen of the page newly opened, and any page newly opened claims nothing
// before its loads came. Every page of the app that sends a request not harmless
// to send again has a row here; none is exempt.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../wallet/PayTestSupport.h"
#include "TestHost.h"
#include "account/ChangeSafePasswordViewController.h"
#include "account/ForgetLoginPasswordViewController.h"
#include "account/ForgetSafePasswordViewController.h"
#include "account/KT_ChangeJIaoyiPasswordController.h"
#include "account/KT_ChangeLoginPasswordViewController.h"
#include "account/KT_ForgotPasswordViewController.h"
#include "account/KT_RealNameController.h"
#include "account/RealNameViewController.h"
#include "account/RegisterViewController.h"
#include "account/SafePasswordViewController.h"
#include "account/SetLoginPasswordViewController.h"
#include "account/SmsCodePage.h"
#include "components/StatusOverlay.h"
#include "net/SessionKeys.h"
#include "invest/AutomaticBidViewController.h"
#include "invest/AutomaticMoneyCell.h"
#include "invest/InvestDetail.h"
#include "invest/KT_RedMoneyCell.h"
#include "invest/KT_RedMoneyViewController.h"
#include "invest/KT_SubscribeViewController.h"
#include "invest/KT_ZidongTouziController.h"
#include "invest/KT_ZidongTouziOneCell.h"
#include "ui/FreshForm.h"
#include "ui/Session.h"
#include "uikit/Nib.h"
#include "uikit/PickerView.h"
#include "uikit/TextField.h"
#include "wallet/AddBankCardViewController.h"
#include "wallet/KT_AddbankViewController.h"
#include "wallet/KT_ChongzhiAndTixianController.h"
#include "wallet/KT_MyPurseViewController.h"
#include "wallet/MyWithdrawDepositViewController.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "app/AppDelegate.h"
#include "app/KT_MyTabBarController.h"

using namespace paytest;

namespace {

struct Row {
    const char* name;
    const char* method;
    const char* path;
    // Stubs the page's loads, shows it and sets every control of its form.
    std::function<void(TestHost&)> open;
    const char* button;
    const char* told;
    // The loads asked for again once the member was told.
    std::vector<const char*> figures;
    bool loggedIn = true;
    // What the service answers the page's loads once it acted (stubbed before the tap).
    std::function<void(TestHost&)> actedOn{};
    // What the page shows then, beyond its empty fields: the fresh figures, nothing picked.
    std::function<void(TestHost&)> showsAfresh{};
    // Fields (by placeholder) the fresh load may fill again, or the page keeps, with what they hold.
    std::vector<std::pair<const char*, const char*>> refilled{};
    // Texts of the figures shown before the tap, which must not show once the fresh load failed.
    std::vector<const char*> before{};
    // What the page shows then, where its figures lie out of sight.
    std::function<void(TestHost&)> blanked{};
};

std::string packet(const std::string& id, const std::string& money) {
    return R"({"id":)" + id + R"(,"money":)" + money +
           R"(,"sourceString":"注册红包","isPc":1,"isApp":1,"limitStart":1,"limitEnd":360,"endTime":1769817600000,"overDays":10})";
}

std::string borrow(const std::string& open, const std::string& able, const std::string& packets) {
    return okJson(R"("id":1001,"lowestAccount":"100","balance":")" + open + R"(","awardScale":"1","userAbleMoney":")" + able +
                  R"(","userHongbaoItem":[)" + packets + "]");
}

// The older card binding's card answer: a card on record whose signing is pending.
const char* const kSigningCard =
    R"({"rcd":"R0001","status":0,"bankCardList":[{"bankId":"8","bankName":"中国建设银行"},{"bankId":"9","bankName":"中国银行"}],)"
    R"("realName":"王小明","idNo":"110101199001011234","cardNo":"6222020000000000018","bankId":"8","branch":"北京分行",)"
    R"("registerTime":1735660800000})";

// Pushed over a plain page on a stack whose bar is opaque, as the app's stacks are.
void show(TestHost& host, const std::shared_ptr<ViewController>& page) {
    auto opener = make<ViewController>();
    host.showPage(opener);
    opener->navigationController()->pushViewController(page, true);
    host.settle();
}

// Asks for a code as the member would: the countdown runs.
void askForCode(TestHost& host, const char* method, const char* path, const char* button) {
    host.service().stub(method, path, okJson());
    host.tap(button);
    auto page = std::dynamic_pointer_cast<SmsCodePage>(host.top());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->timer()) << host.screen();
}

const std::vector<Row>& rows() {
    static const std::vector<Row> all = {
        {"investment", "POST", "/rest/investDo/1001",
         [](TestHost& host) {
             host.service().stub("GET", "/rest/borrow/1001", borrow("46000.00", "50000", packet("1", "20")));
             auto page = Nib::controller<KT_SubscribeViewController>("KT_SubscribeViewController");
             page->detail = InvestDetail::initWithDictionary(Value::parse(borrow("46000.00", "50000", packet("1", "20"))));
             show(host, page);
             host.type("请输入投资金额", "5000");
             host.driver().endEditing();
             // The 20 yuan packet chosen on the choice page.
             host.tap("使用红包");
             auto choice = host.top<KT_RedMoneyViewController>();
             ASSERT_TRUE(choice);
             auto row = std::dynamic_pointer_cast<KT_RedMoneyCell>(choice->tableView->cellForRowAtIndexPath(IndexPath{0, 0}));
             ASSERT_TRUE(row);
             host.driver().tapView(row->clickButton);
             host.back();
             ASSERT_EQ(page->hongbaoIdArray, std::vector<std::string>{"1"});
             host.type("请输入交易密码", "pw-9876");
         },
         "确认支付", "网络异常,投资结果未知,请稍后在我的钱袋的投资金额中查看", {"/rest/borrow/1001"}, true,
         // The service invested it: 5000 less open, the balance less 4980, the packet spent.
         [](TestHost& host) { host.service().stub("GET", "/rest/borrow/1001", borrow("41000.00", "45020", "")); },
         [](TestHost& host) {
             auto page = host.top<KT_SubscribeViewController>();
             ASSERT_TRUE(page);
             EXPECT_EQ(page->shengYuKeGouLabel->text(), "41000.00");
             EXPECT_EQ(page->AbleMoneyLabel->text(), "  *账户余额45020.00元  ");
             EXPECT_TRUE(page->hongbaoArray->empty());
             EXPECT_TRUE(page->hongbaoIdArray.empty());
             EXPECT_EQ(page->moneyNumLabel->text(), "0.00");
             EXPECT_EQ(page->residueMoney2Label->text(), "0.00");
         },
         {}, {"46000.00", "50000.00"}},
        {"withdrawal", "GET", "/rest/cashSave",
         [](TestHost& host) {
             host.service().stub("GET", "/rest/rechargeTo", rechargeTo());
             host.service().stub("GET", "/rest/cashTo", cashTo());
             show(host, make<KT_ChongzhiAndTixianController>());
             host.tap("提现");
             host.type("请输入转出金额", "100");
             host.type("请输入交易密码", "123456");
         },
         "确认提现", "网络异常,提现结果未知,请稍后在提现记录中查看", {"/rest/rechargeTo", "/rest/cashTo"}, true, {}, {}, {},
         {"500.00", "累计提现 1 笔", "尾号 4567"}},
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
         "申请提现", "网络异常,提现结果未知,请稍后在提现记录中查看", {"/rest/bankTo", "/rest/cashTo"}, true, {}, {}, {},
         {"5000.00", "4800.00"}},
        {"card binding", "POST", "/rest/bankSignSave",
         [](TestHost& host) {
             host.service().stub("GET", "/rest/bankTo",
                                 R"({"rcd":"R0001","status":1,"bankCardList":[{"bankId":"8","bankName":"中国建设银行"}],)"
                                 R"("realName":"王小明","idNo":"110101199001011234","cardNo":null,"registerTime":1735660800000})");
             auto page = make<KT_AddbankViewController>();
             show(host, page);
             host.type("请输入您的开户行", "北京分行");
             host.type("请输入银行卡号", "6222020000000000018");
             host.type("8~20个字符", "pay12345");
             // The bank, from the chooser.
             host.tap(page->btn->currentTitle());
             host.tap("中国建设银行");
             ASSERT_EQ(page->BankId, "8");
         },
         "确认", "网络异常,绑卡结果未知,请稍后在账户设置中查看", {"/rest/bankTo"}, true, {},
         [](TestHost& host) {
             auto page = host.top<KT_AddbankViewController>();
             ASSERT_TRUE(page);
             EXPECT_EQ(page->BankId, "");
             EXPECT_EQ(page->bankLabel->text(), "");
             // The card number's preview follows its field, emptied as by the delete key.
             EXPECT_EQ(page->bigLabel->text(), "");
         },
         {{"你的真实姓名", "王小明"}, {"你的真实身份证号码", "110101199001011234"}}, {"王小明"},
         // The banks on offer went with the answer that brought them.
         [](TestHost& host) {
             auto page = host.top<KT_AddbankViewController>();
             ASSERT_TRUE(page);
             EXPECT_TRUE(page->dataArray.empty());
             EXPECT_TRUE(page->dic.isAbsent());
         }},
        {"older card binding", "POST", "/rest/bankSignSave",
         [](TestHost& host) {
             host.service().stub("GET", "/rest/bankTo",
                                 R"({"rcd":"R0001","status":1,"bankCardList":[{"bankId":"8","bankName":"中国建设银行"}],)"
                                 R"("realName":"王小明","idNo":"110101199001011234","cardNo":null,"registerTime":1735660800000})");
             auto page = make<AddBankCardViewController>();
             show(host, page);
             host.type("请输入银行账号", "6222020000000000018");
             // The bank, turned to on the wheel that stands in for the field's keyboard.
             host.tap("请输入选择银行");
             ASSERT_TRUE(page->pickerView->pickRow(0, 0));
             ASSERT_EQ(host.driver().findField("请输入选择银行")->text(), "中国建设银行");
             host.type("请输入开户行", "北京分行");
         },
         "前往绑定", "网络异常,绑卡结果未知,请稍后在账户设置中查看", {"/rest/bankTo"}},
        // A signing pending: the load fills the whole form, and the member only taps.
        {"older card binding, signing pending", "POST", "/rest/bankSignSave",
         [](TestHost& host) {
             host.service().stub("GET", "/rest/bankTo", kSigningCard);
             show(host, make<AddBankCardViewController>());
             ASSERT_EQ(host.driver().findField("请输入银行账号")->text(), "6222020000000000018");
         },
         "签约中,再次绑定", "网络异常,绑卡结果未知,请稍后在账户设置中查看", {"/rest/bankTo"}, true, {}, {},
         {{"请输入银行账号", "6222020000000000018"}, {"请输入选择银行", "中国建设银行"}, {"请输入开户行", "北京分行"}},
         {"签约中,再次绑定", "6222020000000000018", "王小明"}},
        {"automatic investment", "POST", "/rest/zdtzSave",
         [](TestHost& host) {
             host.service().stub("GET", "/rest/zdtzTo", okJson(R"("autoTenderStatus":0,"ableMoney":"9000")"));
             auto page = Nib::controller<KT_ZidongTouziController>("KT_ZidongTouziController");
             show(host, page);
             // The rule turned on, a maximum of 800.
             auto row = std::dynamic_pointer_cast<KT_ZidongTouziOneCell>(page->tableView->cellForRowAtIndexPath(IndexPath{0, 0}));
             ASSERT_TRUE(row);
             host.driver().tapView(row->onSwitch);
             ASSERT_TRUE(page->OnSwitch);
             host.type("请输入单笔最高投资金额", "800");
             host.type("请输入交易密码", "pw-4321");
         },
         "保存设置", "网络异常,自动投资设置结果未知,请稍后在自动投资中查看", {"/rest/zdtzTo"}, true, {},
         // The service holds the rule off.
         [](TestHost& host) {
             auto page = host.top<KT_ZidongTouziController>();
             ASSERT_TRUE(page);
             EXPECT_FALSE(page->OnSwitch);
             EXPECT_EQ(page->cell->moneyLabel->text(), "");
         },
         {}, {},
         // Nothing of the rule read before, nor what the member set on it.
         [](TestHost& host) {
             auto page = host.top<KT_ZidongTouziController>();
             ASSERT_TRUE(page);
             EXPECT_TRUE(page->dic.isAbsent());
             EXPECT_FALSE(page->OnSwitch);
             EXPECT_EQ(page->cell->moneyLabel->text(), "");
         }},
        {"older automatic bidding", "POST", "/rest/zdtzSave",
         [](TestHost& host) {
             host.service().stub("GET", "/rest/user", okJson(R"("safePwdStatus":1)"));
             host.service().stub("GET", "/rest/zdtzTo",
                                 okJson(R"("autoTenderStatus":0,"autoTenderRule":1,"autoTenderMoneyTop":"0.00","ableMoney":"9000")"));
             auto page = make<AutomaticBidViewController>();
             show(host, page);
             // The rule on, a largest single amount of 800, what it leaves 100, a condition switched.
             host.driver().tapView(page->onSwitch);
             host.driver().tapView(page->thirdCell->oneSwitch);
             host.driver().clear("单笔最高限额");
             host.type("单笔最高限额", "800");
             host.driver().clear("保留金额");
             host.type("保留金额", "100");
             host.driver().endEditing();
             ASSERT_EQ(page->choices().top, "800");
             host.type("请输入交易密码", "pw-4321");
         },
         "保存", "网络异常,自动投标设置结果未知,请稍后在自动投标中查看", {"/rest/zdtzTo"}, true, {},
         // The service kept nothing: the rule off, its largest amount none.
         [](TestHost& host) {
             auto page = host.top<AutomaticBidViewController>();
             ASSERT_TRUE(page);
             EXPECT_FALSE(page->onSwitch->isOn()) << host.screen() << host.service().count("/rest/zdtzTo");
             EXPECT_FALSE(page->thirdCell->oneSwitch->isOn());
             EXPECT_EQ(page->secondCell->secondField->text(), "0.00");
             EXPECT_FALSE(page->choices().on || page->choices().top || page->choices().leave);
         },
         // The rule's bounds as the service left them (the lower ones have no placeholder).
         {{"", "不限"}, {"", ""}, {"不限", "0.00"}}, {},
         // The balance and the rule are off the page, and nothing the member set stands.
         [](TestHost& host) {
             auto page = host.top<AutomaticBidViewController>();
             ASSERT_TRUE(page);
             EXPECT_TRUE(page->dic.isAbsent());
             auto balance = std::dynamic_pointer_cast<AutomaticMoneyCell>(page->cellForRowAtIndexPath(*page->tableView(), IndexPath{0, 0}));
             ASSERT_TRUE(balance);
             EXPECT_EQ(balance->moneyLabel->text(), "");
             EXPECT_FALSE(page->onSwitch->isOn());
             EXPECT_FALSE(page->thirdCell->oneSwitch->isOn());
             EXPECT_FALSE(page->choices().on || page->choices().top || page->choices().leave);
         }},
        {"real-name verification", "POST", "/rest/userReal",
         [](TestHost& host) {
             host.service().stub("GET", "/rest/userCenter", okJson(R"("realStatus":0)"));
             show(host, make<KT_RealNameController>());
             host.type("你的真实姓名", "王小明");
             host.type("你的真实身份证号码", "110101199001011234");
             host.type("8~20个字符", "Pay-pass99");
         },
         "完成", "网络异常,实名认证结果未知,请稍后在我的钱袋中查看", {}},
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
         "确认", "网络异常,交易密码修改结果未知,请稍后使用新交易密码,如提示错误请用原交易密码", {}},
        {"transaction password recovery", "GET", "/rest/lostSafePwd",
         [](TestHost& host) {
             host.service().stub("GET", "/rest/userCenter", okJson(R"("username":"13800000000")"));
             show(host, make<KT_ForgotPasswordViewController>());
             host.type("请输入身份证后8位数", "01011234");
             askForCode(host, "POST", "/rest/sendPCodeb", "获取验证码");
             host.type("请输入短信验证码", "123456");
             host.type("请输入新的交易密码", "pay12345");
         },
         "确认", "网络异常,找回交易密码结果未知,请稍后使用新交易密码,如提示错误请重新获取验证码找回", {"/rest/userCenter"}},
        {"older real-name verification", "POST", "/rest/userReal",
         [](TestHost& host) {
             show(host, make<RealNameViewController>());
             host.type("请输入您的真实姓名", "王小明");
             host.type("请输入您的身份证号码", "110101199001011234");
         },
         "确定", "网络异常,实名认证结果未知,请稍后在我的钱袋中查看", {}},
        {"older transaction password change", "POST", "/rest/userSafePwdUpdate",
         [](TestHost& host) {
             show(host, make<ChangeSafePasswordViewController>());
             host.type("请输入原始密码", "123456");
             host.type("请输入交易密码", "pay12345");
             host.type("请重复交易密码", "pay12345");
         },
         "修改", "网络异常,交易密码修改结果未知,请稍后使用新交易密码,如提示错误请用原交易密码", {}},
        {"older transaction password set", "POST", "/rest/userSafePwdUpdate",
         [](TestHost& host) {
             show(host, make<SafePasswordViewController>());
             host.type("请输入交易密码", "pay12345");
             host.type("请重复交易密码", "pay12345");
         },
         "设置", "网络异常,交易密码设置结果未知,请稍后使用该交易密码,如提示未设置请重新设置", {}},
        // On the recovery road a password is set already: a retry would be told so.
        {"older transaction password set on recovery", "POST", "/rest/userSafePwdUpdate",
         [](TestHost& host) {
             show(host, make<ForgetSafePasswordViewController>());
             host.top()->navigationController()->pushViewController(
                 make<SafePasswordViewController>(SafePasswordViewController::Road::Recovery), false);
             host.settle();
             host.type("请输入交易密码", "pay12345");
             host.type("请重复交易密码", "pay12345");
         },
         "设置", "网络异常,交易密码设置结果未知,请稍后使用该交易密码,如提示错误请重新获取验证码找回", {}},
        {"older transaction password recovery", "POST", "/rest/lostSafePwd",
         [](TestHost& host) {
             show(host, make<ForgetSafePasswordViewController>());
             host.type("请输入登录密码", "abc12345");
             askForCode(host, "GET", "/rest/sendPCodeUser", "获取验证码");
             host.type("请输入短信验证码", "123456");
         },
         "重置交易密码", "网络异常,找回交易密码结果未知,请稍后重新获取短信验证码再试", {}},
        {"login password recovery", "POST", "/rest/checklogp",
         [](TestHost& host) {
             show(host, make<ForgetLoginPasswordViewController>());
             host.type("请输入手机号码", "13800000000");
             askForCode(host, "POST", "/rest/sendPCodeb", "获取验证码");
             host.type("请输入短信验证码", "123456");
         },
         "确认", "网络异常,找回登录密码结果未知,请稍后查看手机短信", {}, false},
        {"registration", "POST", "/rest/reg",
         [](TestHost& host) {
             show(host, make<RegisterViewController>());
             host.type("请输入手机号码", "13812345678");
             askForCode(host, "POST", "/rest/sendPCode", "发送短信验证码");
             host.type("请输入短信验证码", "123456");
             host.type("请输入登录密码", "abc12345");
             host.type("请重复输入登录密码", "abc12345");
         },
         "确定", "网络异常,注册结果未知,请稍后用该手机号登录查看", {}, false, {},
         // The phone the text points to stays; the code and the passwords go.
         [](TestHost& host) { EXPECT_EQ(host.driver().findField("请输入手机号码")->text(), "13812345678"); },
         {{"请输入手机号码", "13812345678"}}},
    };
    return all;
}

// Every page of the table as the app makes it, with the loads it sends as it
// opens (and as it opens again), and the purse, whose avatar upload is not
// harmless to send again either.
struct Made {
    const char* row;
    std::function<std::shared_ptr<ViewController>()> make;
    std::vector<const char*> loads;
    bool loggedIn = true;
    // Texts worked out from what the member typed or picked (see claims()).
    std::vector<std::string> worked{};
    // Sets on the page what it keeps when made again (anew()), as the lost-answer row set it.
    std::function<void(TestHost&)> kept{};
};

const std::vector<Made>& made() {
    static const std::vector<Made> all = {
        {"investment",
         [] {
             auto page = Nib::controller<KT_SubscribeViewController>("KT_SubscribeViewController");
             page->detail = InvestDetail::initWithDictionary(Value::parse(borrow("46000.00", "50000", packet("1", "20"))));
             return std::shared_ptr<ViewController>(page);
         },
         // The packets used and what is left to pay, of no amount and no packet.
         {"/rest/borrow/1001"}, true, {"0.00"}},
        // The segment stays: the withdrawal's records, where the member is sent, are its.
        {"withdrawal", [] { return std::shared_ptr<ViewController>(make<KT_ChongzhiAndTixianController>()); },
         {"/rest/rechargeTo", "/rest/cashTo"}, true, {}, [](TestHost& host) { host.tap("提现"); }},
        {"older withdrawal", [] { return std::shared_ptr<ViewController>(make<MyWithdrawDepositViewController>()); },
         {"/rest/bankTo", "/rest/cashTo"}},
        {"card binding", [] { return std::shared_ptr<ViewController>(make<KT_AddbankViewController>()); }, {"/rest/bankTo"}},
        {"older card binding", [] { return std::shared_ptr<ViewController>(make<AddBankCardViewController>()); }, {"/rest/bankTo"}},
        {"automatic investment",
         [] { return std::shared_ptr<ViewController>(Nib::controller<KT_ZidongTouziController>("KT_ZidongTouziController")); },
         {"/rest/zdtzTo"}},
        {"older automatic bidding", [] { return std::shared_ptr<ViewController>(make<AutomaticBidViewController>()); },
         {"/rest/user", "/rest/zdtzTo"}},
        {"real-name verification", [] { return std::shared_ptr<ViewController>(make<KT_RealNameController>()); }, {"/rest/userCenter"}},
        {"login password change", [] { return std::shared_ptr<ViewController>(make<KT_ChangeLoginPasswordViewController>()); }, {}},
        {"older login password change", [] { return std::shared_ptr<ViewController>(make<SetLoginPasswordViewController>()); }, {}},
        {"transaction password change", [] { return std::shared_ptr<ViewController>(make<KT_ChangeJIaoyiPasswordController>()); }, {}},
        {"transaction password recovery", [] { return std::shared_ptr<ViewController>(make<KT_ForgotPasswordViewController>()); },
         {"/rest/userCenter"}},
        {"older real-name verification", [] { return std::shared_ptr<ViewController>(make<RealNameViewController>()); }, {}},
        {"older transaction password change", [] { return std::shared_ptr<ViewController>(make<ChangeSafePasswordViewController>()); }, {}},
        {"older transaction password set", [] { return std::shared_ptr<ViewController>(make<SafePasswordViewController>()); }, {}},
        {"older transaction password recovery", [] { return std::shared_ptr<ViewController>(make<ForgetSafePasswordViewController>()); }, {}},
        {"login password recovery", [] { return std::shared_ptr<ViewController>(make<ForgetLoginPasswordViewController>()); }, {}, false},
        // The phone stays: the member is told to log in with it.
        {"registration", [] { return std::shared_ptr<ViewController>(make<RegisterViewController>()); }, {}, false, {},
         [](TestHost& host) { host.type("请输入手机号码", "13812345678"); }},
        {"purse", nullptr, {"/rest/userCenter"}},
    };
    return all;
}

// The purse, the root of its tab, shown.
std::shared_ptr<KT_MyPurseViewController> showPurse(TestHost& host) {
    host.tab("我的钱袋");
    auto nav = std::dynamic_pointer_cast<NavigationController>(host.app()->tabBarController->viewControllers()[2]);
    return nav ? std::dynamic_pointer_cast<KT_MyPurseViewController>(nav->viewControllers().front()) : nullptr;
}

// Opens the page as the app does (the purse on its tab, any other pushed).
void open(TestHost& host, const Made& page) {
    if (page.make) show(host, page.make());
    else showPurse(host);
}

// What a page claims of the member while it has not heard from the service: a
// figure (a zero reads as the member's), a switch's state, a verdict on the
// account. `worked` are texts the page works out from what the member typed or
// picked (nothing yet), which claim nothing of the account.
std::vector<std::string> claims(const std::string& screen, const std::vector<std::string>& worked = {}) {
    std::vector<std::string> found;
    std::istringstream lines(screen);
    for (std::string line; std::getline(lines, line);) {
        const size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos) continue;
        if (line.compare(start, 7, "Switch ") == 0) found.push_back(line.substr(start));
        // The texts of the line, as quoted.
        for (size_t open = line.find('"'); open != std::string::npos; open = line.find('"', open + 1)) {
            size_t close = open + 1;
            while (close < line.size() && line[close] != '"') close += line[close] == '\\' ? 2 : 1;
            const std::string text = line.substr(open + 1, close - open - 1);
            // A placeholder is the page's hint, no claim.
            const bool placeholder = open >= 12 && line.compare(open - 12, 12, "placeholder=") == 0;
            open = close;
            if (placeholder || std::find(worked.begin(), worked.end(), text) != worked.end()) continue;
            static const std::regex zero("(^|[^0-9.])0\\.00");
            bool claimed = std::regex_search(text, zero);
            for (const char* claim : {"未认证", "已认证", "请先进行绑卡认证", "绑卡认证", "没有绑定银行卡", "不限"})
                claimed = claimed || text.find(claim) != std::string::npos;
            if (claimed) found.push_back(line.substr(start));
        }
    }
    return found;
}

const Row& row(const std::string& name) {
    for (const Row& candidate : rows())
        if (candidate.name == name) return candidate;
    throw std::runtime_error("no row " + name);
}

// Answers every alert up, the top one first; answers what they said.
std::vector<std::string> answerAll(TestHost& host) {
    std::vector<std::string> told;
    while (host.alert()) {
        told.push_back(host.alert()->message());
        host.answer("确定");
    }
    return told;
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
        if (row.actedOn) row.actedOn(host);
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
        auto page = host.top();
        ASSERT_TRUE(page);
        // As newly opened: every field the member types in empty, or holding what the fresh load put there.
        const auto fields = FreshForm::typedFields(*page);
        EXPECT_FALSE(fields.empty());
        for (const auto& field : fields) {
            bool asLoaded = field->text().empty();
            for (const auto& [placeholder, text] : row.refilled)
                asLoaded = asLoaded || (field->placeholder() == placeholder && field->text() == text);
            EXPECT_TRUE(asLoaded) << field->placeholder() << " holds \"" << field->text() << "\"";
        }
        // A code can be asked for at once: the one typed may be spent.
        if (auto codes = std::dynamic_pointer_cast<SmsCodePage>(page)) {
            EXPECT_FALSE(codes->timer());
            EXPECT_EQ(codes->number(), SmsCountdown::kSeconds);
        }
        if (row.showsAfresh) row.showsAfresh(host);
        // One more tap sends nothing.
        host.tap(row.button);
        EXPECT_EQ(host.service().count(row.path), 1u) << host.screen();
    }
}

// The fresh load fails as well (the network still down): that is told as any
// failed load is, the load is asked for again, and none of the figures shown
// before the tap shows as the member's meanwhile.
TEST(LostAnswer, AFreshLoadThatFailsIsToldAndShowsNothingFromBefore) {
    for (const Row& row : rows()) {
        if (row.before.empty() && !row.blanked) continue;
        SCOPED_TRACE(row.name);
        TestHost host;
        if (row.loggedIn) host.logIn();
        row.open(host);
        ASSERT_FALSE(host.alert()) << host.screen();
        for (const char* figure : row.before) ASSERT_NE(host.screen().find(figure), std::string::npos) << figure;
        const size_t firstLoads = host.service().count(row.figures.front());
        host.service().stubAnswer(row.method, row.path, FakeService::droppedAnswer());
        for (const char* figure : row.figures) host.service().stubRaw("GET", figure, 502, "text/html", "bad gateway");
        host.tap(row.button);
        // Told as the page newly opened tells it (the kit tells it where the
        // page does not), once however many of its loads failed, over the
        // outcome not known.
        const std::vector<std::string> told = answerAll(host);
        ASSERT_EQ(told.size(), 2u);
        EXPECT_NE(told.front(), row.told);
        EXPECT_EQ(told.back(), row.told);
        EXPECT_GE(host.service().count(row.figures.front()), firstLoads + 1);
        const std::string screen = host.screen();
        for (const char* figure : row.before) EXPECT_EQ(screen.find(figure), std::string::npos) << figure << "\n" << screen;
        if (row.blanked) row.blanked(host);
        // A tap now sends nothing: the form waits to be typed again, or the figures to come
        // (a button that named what was read before names it no more).
        if (host.showing(row.button)) host.tap(row.button);
        answerAll(host);
        EXPECT_EQ(host.service().count(row.path), 1u) << host.screen();
    }
}

// An answer speaks only to the session it went out with: held until the member
// logged out (and, in turn, another member logged in), whatever it says is told
// to nobody. A visitor's form (a registration) answered once a member logged in
// meanwhile is told to nobody either.
TEST(LostAnswer, AnAnswerAfterItsMemberLeftIsToldToNobody) {
    const std::vector<std::pair<const char*, FakeService::Answer>> answers = {
        {"a success", FakeService::json(R"({"rcd":"R0001","rmg":"成功","token":"NEW-T0KEN"})")},
        {"a refusal", FakeService::json(R"({"rcd":"E1","rmg":"交易密码错误"})")},
        {"the answer lost", FakeService::droppedAnswer()},
    };
    for (const Row& row : rows()) {
        for (const bool anotherMember : {false, true}) {
            for (const auto& [what, answer] : answers) {
                SCOPED_TRACE(std::string(row.name) + ", " + what + (anotherMember ? ", another member in" : ", logged out"));
                TestHost host;
                if (row.loggedIn) host.logIn();
                row.open(host);
                ASSERT_FALSE(host.alert()) << host.screen();
                host.service().hang(row.method, row.path);
                host.tap(row.button);
                ASSERT_EQ(host.service().heldCount(), 1u) << host.screen();
                if (row.loggedIn) Session::close();
                if (anotherMember || !row.loggedIn) host.logIn("OTHER-T0KEN", "2002");
                host.settle();
                host.service().release(answer);
                host.settle();
                EXPECT_FALSE(host.alert()) << host.alert()->message();
                EXPECT_FALSE(StatusOverlay::isVisible());
                EXPECT_EQ(host.defaults().string(SessionKey::Token), anotherMember || !row.loggedIn ? "OTHER-T0KEN" : "");
            }
        }
    }
}

// A request that never reached the service (the connection refused) changed
// nothing there: it is told as the network's failure.
TEST(LostAnswer, ARequestThatNeverWentOutIsToldAsTheNetworksFailure) {
    const Row& withdrawal = row("withdrawal");
    TestHost host;
    host.logIn();
    withdrawal.open(host);
    host.service().stop();
    host.tap(withdrawal.button);
    ASSERT_TRUE(host.alert()) << host.screen();
    EXPECT_EQ(host.alert()->message(), "获取数据失败,请检查您的网络");
}

// A page whose figures wait on another answer (the withdrawal's terms once the
// card is known, the rule once the transaction password is): asked as new
// together, the chained load goes out once whichever answer comes first.
TEST(LostAnswer, AChainedLoadAskedAsNewGoesOnceWhicheverAnswerComesFirst) {
    struct Chain {
        const char* row;
        const char* first;   // its answer starts the other
        const char* second;
        std::string firstAnswer;
        std::string secondAnswer;
    };
    const std::vector<Chain> chains = {
        {"older withdrawal", "/rest/bankTo", "/rest/cashTo", R"({"rcd":"R0001","status":1})",
         R"({"rcd":"R0001","ableMoney":"5000.00","cashMoney":"4800.00"})"},
        {"older automatic bidding", "/rest/user", "/rest/zdtzTo", okJson(R"("safePwdStatus":1)"),
         okJson(R"("autoTenderStatus":1,"ableMoney":"9000")")},
    };
    for (const Chain& chain : chains) {
        for (const bool firstComesLast : {true, false}) {
            SCOPED_TRACE(std::string(chain.row) + (firstComesLast ? ": its own answer last" : ": its own answer first"));
            const Row& form = row(chain.row);
            TestHost host;
            host.logIn();
            form.open(host);
            const size_t first = host.service().count(chain.first);
            const size_t second = host.service().count(chain.second);
            ASSERT_EQ(second, 1u);
            host.service().stubAnswer(form.method, form.path, FakeService::droppedAnswer());
            const char* held = firstComesLast ? chain.first : chain.second;
            host.service().hang("GET", held);
            host.tap(form.button);
            ASSERT_TRUE(host.alert()) << host.screen();
            host.answer("确定");
            ASSERT_EQ(host.service().heldCount(), 1u);
            const std::string& answer = firstComesLast ? chain.firstAnswer : chain.secondAnswer;
            host.service().release(FakeService::json(answer));
            host.settle();
            EXPECT_EQ(host.service().count(chain.first), first + 1);
            EXPECT_EQ(host.service().count(chain.second), second + 1);
            EXPECT_FALSE(host.alert()) << host.screen();
            // Shown again as usual, the chain runs again whole.
            host.service().stub("GET", held, answer);
            host.service().clearRequests();
            auto nav = host.top()->navigationController();
            ASSERT_TRUE(nav);
            nav->pushViewController(make<ViewController>(), false);
            host.settle();
            nav->popViewControllerAnimated(false);
            host.settle();
            EXPECT_EQ(host.service().count(chain.first), 1u);
            EXPECT_EQ(host.service().count(chain.second), 1u) << host.screen();
        }
    }
}

// Each page of the table newly opened, its loads held (not yet answered): it
// shows nothing it has not heard, no figure, no switch on or off, no verdict on
// the account.
TEST(LostAnswer, APageNewlyOpenedClaimsNothingBeforeItsLoadsCame) {
    for (const Made& page : made()) {
        SCOPED_TRACE(page.row);
        TestHost host;
        if (page.loggedIn) host.logIn();
        for (const char* load : page.loads) host.service().hang("GET", load);
        open(host, page);
        EXPECT_EQ(claims(host.screen(), page.worked), std::vector<std::string>{}) << host.screen();
        host.service().release();
        host.settle();
    }
}

// The purse's rows that need the summary wait for it: a verified member is never
// asked to verify because it had not come.
TEST(LostAnswer, ThePursesRowsWaitForTheSummary) {
    for (const char* rowTitle : {"充值提现", "自动投资"}) {
        SCOPED_TRACE(rowTitle);
        TestHost host;
        host.logIn();
        host.service().stub("GET", "/rest/userCenter", okJson(R"("username":"13800000000","realStatus":1,"ableMoney":"48000.00")"));
        host.service().stub("GET", "/rest/rechargeTo", rechargeTo());
        host.service().stub("GET", "/rest/cashTo", cashTo());
        host.service().stub("GET", "/rest/zdtzTo", okJson(R"("autoTenderStatus":1,"ableMoney":"9000")"));
        auto purse = showPurse(host);
        ASSERT_TRUE(purse);
        ASSERT_TRUE(host.showing("48000.00元")) << host.screen();
        // A reload out (an answer elsewhere changed the figures): the tap waits for it.
        host.service().hang("GET", "/rest/userCenter");
        Figures::changed(Figures::Account, Figures::mark());
        host.settle();
        ASSERT_EQ(host.service().heldCount(), 1u);
        const auto before = host.top();
        host.tap(rowTitle);
        EXPECT_FALSE(host.alert()) << host.alert()->message();
        EXPECT_EQ(host.top(), before);
        host.service().release(FakeService::json(okJson(R"("username":"13800000000","realStatus":1,"ableMoney":"48000.00")")));
        host.settle();
        EXPECT_FALSE(host.alert()) << host.alert()->message();
        EXPECT_NE(host.top(), before) << host.screen();
    }
}

// After an outcome not known the page is the page as newly opened, the same
// state by the same code: with its fresh loads failing, its screen (once what
// was told is answered) is the screen of the page the kit makes again, newly
// opened with its loads failing, on every page of the table (the purse after
// an avatar upload too); so it shows nothing the member typed, picked or read
// before.
TEST(LostAnswer, AfterAnOutcomeNotKnownThePageIsThePageNewlyOpened) {
    const auto failing = [](TestHost& host, const Made& page) {
        for (const char* load : page.loads) host.service().stubRaw("GET", load, 502, "text/html", "bad gateway");
    };
    for (const Made& page : made()) {
        SCOPED_TRACE(page.row);
        std::string after;
        {
            TestHost host;
            if (page.loggedIn) host.logIn();
            if (page.make) {
                const Row& form = row(page.row);
                form.open(host);
                ASSERT_FALSE(host.alert()) << host.screen();
                host.service().stubAnswer(form.method, form.path, FakeService::droppedAnswer());
                failing(host, page);
                host.tap(form.button);
            } else {
                host.service().stub("GET", "/rest/userCenter",
                                    okJson(R"("username":"13800000000","realStatus":1,"realName":"王小明","ableMoney":"48000.00")"));
                auto purse = showPurse(host);
                ASSERT_TRUE(purse);
                ASSERT_TRUE(host.showing("138****0000")) << host.screen();
                host.service().stubAnswer("POST", "/rest/upHeadImg", FakeService::droppedAnswer());
                failing(host, page);
                purse->upload("imgFile", "userAvatar", "image/jpeg", "JPEG");
                host.settle();
            }
            const std::vector<std::string> told = answerAll(host);
            ASSERT_FALSE(told.empty());
            EXPECT_NE(told.back().find("结果未知"), std::string::npos) << told.back();
            after = host.screen();
        }
        std::string newlyOpened;
        {
            TestHost host;
            if (page.loggedIn) host.logIn();
            failing(host, page);
            if (page.make) {
                auto made = page.make();
                auto anew = std::dynamic_pointer_cast<FreshForm::Anew>(made);
                ASSERT_TRUE(anew) << "a page whose submission may not go twice says how it is made again";
                if (page.kept) {
                    show(host, made);
                    answerAll(host);
                    page.kept(host);
                    answerAll(host);
                }
                show(host, anew->anew());
            } else {
                showPurse(host);
            }
            answerAll(host);
            newlyOpened = host.screen();
        }
        EXPECT_EQ(after, newlyOpened);
    }
}

// The fresh load refused (not failed) after an outcome not known: told once
// over the outcome's alert, as a tap would be told, also where the page as
// newly opened tells a refusal nothing.
TEST(LostAnswer, AFreshLoadRefusedIsTold) {
    for (const Row& row : rows()) {
        if (row.figures.empty()) continue;
        SCOPED_TRACE(row.name);
        TestHost host;
        if (row.loggedIn) host.logIn();
        row.open(host);
        ASSERT_FALSE(host.alert()) << host.screen();
        host.service().stubAnswer(row.method, row.path, FakeService::droppedAnswer());
        for (const char* figure : row.figures) host.service().stub("GET", figure, R"({"rcd":"E9","rmg":"系统维护中"})");
        host.tap(row.button);
        const std::vector<std::string> told = answerAll(host);
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.back(), row.told);
        EXPECT_NE(std::find(told.begin(), told.end(), "系统维护中"), told.end()) << host.screen();
    }
}

namespace {
// A page the member went on to while an answer was out, with a field typed in.
class ElsewherePage : public ViewController {
public:
    std::shared_ptr<TextField> field = make<TextField>(Rect(20, 100, 200, 40));
    void viewDidLoad() override {
        ViewController::viewDidLoad();
        setTitle("别处");
        field->setPlaceholder("别处的字段");
        view()->addSubview(field);
    }
};
}  // namespace

// An answer acts on its own page: the page that sent it closes itself, or
// leads on, only where it stands. The page the member went on to meanwhile
// stays on top with what was typed on it, whatever the answer and whatever
// its alerts' buttons do.
TEST(LostAnswer, AnAnswerClosesOnlyItsOwnPage) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        TestHost host;
        if (row.loggedIn) host.logIn();
        row.open(host);
        ASSERT_FALSE(host.alert()) << host.screen();
        auto own = host.top();
        host.service().hang(row.method, row.path);
        host.tap(row.button);
        ASSERT_EQ(host.service().heldCount(), 1u) << host.screen();
        auto elsewhere = make<ElsewherePage>();
        own->navigationController()->pushViewController(elsewhere, false);
        host.settle();
        host.type("别处的字段", "还在");
        host.service().clearStubs();
        host.service().release(FakeService::json(R"({"rcd":"R0001","rmg":"成功"})"));
        host.settle();
        for (int i = 0; i < 4 && host.alert(); ++i) {
            host.answer(host.alert()->buttonTitles().back());
            host.advance(1);
        }
        EXPECT_EQ(host.top(), elsewhere) << host.screen();
        EXPECT_EQ(elsewhere->field->text(), "还在");
    }
}

// Each unknown text names a place or a step, and following it shows the
// outcome: the purse's 投资金额 lists the investment, the purse's verification
// button the verified name, the older bidding's own page the rule the service
// holds, and the recovery road leads back to the code that recovers again.
TEST(LostAnswer, FollowingTheTextFindsTheOutcome) {
    const char* const kVerified = R"({"rcd":"R0001","username":"13800000000","realStatus":1,"realName":"王小明",)"
                                  R"("totalIncome":0,"tenderMoney":5000,"repaymentMoney":0,"ableMoney":"45020.00"})";
    auto purse = [&](TestHost& host) {
        host.service().stub("GET", "/rest/userCenter", kVerified);
        host.showPage(Nib::controller<KT_MyPurseViewController>("KT_MyPurseViewController"));
        host.settle();
    };
    const std::map<std::string, std::function<void(TestHost&)>> follow = {
        {"investment",
         [&](TestHost& host) {
             host.service().stubPrefix("GET", "/rest/tzjl",
                                       R"({"rcd":"R0001","userTenderList":[{"borrowName":"新手专享标 第1期","account":"5000.00",)"
                                       R"("addtime":1765497600000,"status":1}]})");
             purse(host);
             host.tap("投资金额(元)");
             ASSERT_EQ(host.top()->title(), "投资记录") << host.screen();
             EXPECT_NE(host.screen().find("新手专享标 第1期"), std::string::npos) << host.screen();
         }},
        {"real-name verification",
         [&](TestHost& host) {
             purse(host);
             EXPECT_NE(host.screen().find("王小明"), std::string::npos) << host.screen();
         }},
        {"older automatic bidding",
         [&](TestHost& host) { EXPECT_EQ(host.top()->title(), "自动投标") << host.screen(); }},
        {"older transaction password set on recovery",
         [&](TestHost& host) {
             host.back();
             ASSERT_TRUE(host.top<ForgetSafePasswordViewController>()) << host.screen();
             EXPECT_TRUE(host.driver().find("获取验证码")) << host.screen();
         }},
    };
    size_t followed = 0;
    for (const Row& row : rows()) {
        auto how = follow.find(row.name);
        if (how == follow.end()) continue;
        SCOPED_TRACE(row.name);
        ++followed;
        TestHost host;
        if (row.loggedIn) host.logIn();
        row.open(host);
        host.service().stubAnswer(row.method, row.path, FakeService::droppedAnswer());
        if (row.actedOn) row.actedOn(host);
        host.tap(row.button);
        ASSERT_TRUE(host.alert()) << host.screen();
        ASSERT_EQ(host.alert()->message(), row.told);
        host.answer("确定");
        how->second(host);
    }
    EXPECT_EQ(followed, follow.size());
}
