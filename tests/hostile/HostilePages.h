#pragma once
// The pages that send requests, and how to reach each of them in a TestHost as a
// person would: the steps before it (answered normally by the demo service),
// the step that opens it, and, for the pages with a form, what to type and which
// button submits it. The hostile-service suite and the page fuzzer both walk it.
//
// Header only, so the fuzz target can use it without a library of its own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HostileService.h"
#include "TestHost.h"
#include "account/ChangeSafePasswordViewController.h"
#include "account/ForgetSafePasswordViewController.h"
#include "account/KT_AccountCenterViewController.h"
#include "account/KT_RealNameController.h"
#include "account/RealNameViewController.h"
#include "account/SafePasswordViewController.h"
#include "account/SetLoginPasswordViewController.h"
#include "invest/KT_InvestmentRecordViewController.h"
#include "invest/KT_ItemMaterialPublicityViewController.h"
#include "invest/KT_ProductDetailViewController.h"
#include "invest/KT_ProductMessageViewController.h"
#include "invest/KT_ZidongTouziController.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"
#include "uikit/Nib.h"
#include "uikit/NavigationController.h"
#include "uikit/ViewController.h"
#include "wallet/KT_AddbankViewController.h"
#include "wallet/KT_ChongzhiAndTixianController.h"
#include "wallet/KT_HuiKuanController.h"
#include "wallet/KT_MoneyRecordController.h"
#include "wallet/KT_TixianRecordController.h"
#include "wallet/KT_TouziDetailViewController.h"

namespace hostile {

// The submission went out and no answer came that could be read: its result is
// not known, and the form stands as newly opened.
inline bool resultNotKnown(const Case& c) { return c.refusal && !c.envelopeRefused && c.kind != Kind::Refused; }

struct Field {
    std::string field;  // placeholder or label
    std::string text;
};

struct Page {
    std::string name;
    bool loggedIn = true;
    bool atLaunch = false;  // the page shows with the app (the home tab): hostile from the launch on
    std::function<void(TestHost&)> prepare{};  // steps before the page opens
    std::function<void(TestHost&)> open;     // the step that opens it
    std::vector<Field> form{};                 // typed before submitting
    std::string submit{};                      // the button that sends the form; empty: no form
    // Whether the page's Part ends the session on that answer (the token removed).
    std::function<bool(const Case&)> endsSession{};
    // Whether the page clears the typed form on that answer to the submission
    // (a refusal that reached it as an envelope, say); by default it stands as
    // newly opened when the result is not known, unless sending it again does
    // no harm (`againIsHarmless`: a login, a code), and keeps it otherwise.
    std::function<bool(const Case&)> clearsForm{};
    bool againIsHarmless = false;
    std::string pageClass{};  // the class, where the runner's list of older pages names it too
    bool hasForm() const { return !submit.empty(); }
    bool clears(const Case& c) const { return clearsForm ? clearsForm(c) : !againIsHarmless && resultNotKnown(c); }
};

// A 2xx body that is not JSON reaches a form POST's success callback as no
// value (a GET's failure callback instead).
inline bool reachesFormPostAsNothing(const Case& c) {
    return c.kind == Kind::NotJson || c.kind == Kind::EmptyBody || c.kind == Kind::Huge;
}


// Answers every alert and action sheet on screen with its first button (the
// cancel one where there is one), and closes the home page's notice, as a
// person getting rid of them would. False when an alert has no button or they
// keep coming.
inline bool answerModals(TestHost& host) {
    for (int i = 0; i < 6; ++i) {
        auto& app = Application::shared();
        if (!app.topAlert() && !app.topSheet() && host.showing("关闭")) {
            host.tap("关闭");  // the home page's notice over the window
        } else if (auto alert = app.topAlert()) {
            if (alert->buttonTitles().empty()) return false;
            host.answer(alert->buttonTitles().front());
        } else if (auto sheet = app.topSheet()) {
            long cancel = sheet->cancelButtonIndex();
            host.answer(sheet->buttonTitleAtIndex(cancel >= 0 ? cancel : 0));
        } else {
            return true;
        }
    }
    return false;
}

// A page that stands for whichever page opens the page under test.
class OpenerPage : public ViewController {
public:
    void viewDidLoad() override { setTitle("上一页"); }
};

// Pushes `page` over an opener page, as the pages that open it do (bottom bar hidden).
inline void pushOverOpener(TestHost& host, const std::shared_ptr<ViewController>& page) {
    auto opener = make<OpenerPage>();
    host.showPage(opener);
    page->hidesBottomBarWhenPushed = true;
    opener->navigationController()->pushViewController(page, true);
    host.settle();
}

// The same, one page deeper: for the older pages whose back button goes back to
// the second page of the stack.
inline void pushAsThirdPage(TestHost& host, const std::shared_ptr<ViewController>& page) {
    auto opener = make<OpenerPage>();
    host.showPage(opener);
    auto nav = opener->navigationController();
    auto second = make<OpenerPage>();
    second->hidesBottomBarWhenPushed = true;
    nav->pushViewController(second, false);
    page->hidesBottomBarWhenPushed = true;
    nav->pushViewController(page, true);
    host.settle();
}

inline std::shared_ptr<KT_ProductDetailViewController> productDetail(const std::string& id = "1001",
                                                                    const std::string& name = "新手专享标 第1期") {
    auto page = Nib::controller<KT_ProductDetailViewController>("KT_ProductDetailViewController");
    page->idString = id;
    page->nameString = name;
    return page;
}

// The registry. Pages still being finished are added at the end (see extraPages()).
inline std::vector<Page> pages() {
    std::vector<Page> all;
    auto add = [&](Page p) { all.push_back(std::move(p)); };
    auto none = [](TestHost&) {};

    // ---- the tabs
    add({.name = "HomePage", .atLaunch = true, .open = none});
    add({.name = "ProductList", .open = [](TestHost& h) { h.tab(1); }});
    add({.name = "Purse",
         .open = [](TestHost& h) { h.tab(2); },
         // Any answer but "R0001" ends the session; a failure does not.
         .endsSession = [](const Case& c) { return c.envelopeRefused; }});

    // ---- login, registration, login-password recovery (logged out, from the purse's login gate)
    add({.name = "Login",
         .loggedIn = false,
         .open = [](TestHost& h) { h.tab(2); },
         .form = {{"请输入手机号码", "13800000000"}, {"请输入登录密码", "abc12345"}},
         .submit = "登录",
         .againIsHarmless = true});
    add({.name = "RegisterSms",
         .loggedIn = false,
         .prepare = [](TestHost& h) { h.tab(2); },
         .open = [](TestHost& h) { h.tap("立即注册"); },
         .form = {{"请输入手机号码", "13912345678"}},
         .submit = "发送短信验证码",
         .againIsHarmless = true});
    add({.name = "Register",
         .loggedIn = false,
         .prepare = [](TestHost& h) { h.tab(2); },
         .open = [](TestHost& h) { h.tap("立即注册"); },
         .form = {{"请输入手机号码", "13912345678"},
                  {"请输入短信验证码", "123456"},
                  {"请输入登录密码", "pass1234"},
                  {"请重复输入登录密码", "pass1234"}},
         .submit = "确定"});
    add({.name = "ForgetLoginPasswordSms",
         .loggedIn = false,
         .prepare = [](TestHost& h) { h.tab(2); },
         .open = [](TestHost& h) { h.tap("忘记密码"); },
         .form = {{"请输入手机号码", "13800000000"}},
         .submit = "获取验证码",
         .againIsHarmless = true});
    add({.name = "ForgetLoginPassword",
         .loggedIn = false,
         .prepare = [](TestHost& h) { h.tab(2); },
         .open = [](TestHost& h) { h.tap("忘记密码"); },
         .form = {{"请输入手机号码", "13800000000"}, {"请输入短信验证码", "123456"}},
         .submit = "确认"});

    // ---- account settings and passwords (logged in)
    auto settings = [](TestHost& h) { pushOverOpener(h, make<KT_AccountCenterViewController>()); };
    add({.name = "AccountCenter", .open = settings, .pageClass = "KT_AccountCenterViewController"});
    add({.name = "ChangeLoginPassword",
         .prepare = settings,
         .open = [](TestHost& h) { h.tap("修改登录密码"); },
         .form = {{"请输入原登录密码", "abc12345"},
                  {"请输入8~20位新登录密码", "abc123456"},
                  {"请再次输入新登录密码", "abc123456"}},
         .submit = "确认"});
    add({.name = "ChangeTransactionPassword",
         .prepare = settings,
         .open = [](TestHost& h) { h.tap("修改交易密码"); },
         .form = {{"请输入原交易密码", "123456"}, {"请输入8~20位新交易密码", "pay12345"}, {"请再次输入新交易密码", "pay12345"}},
         .submit = "确认"});
    add({.name = "ForgotTransactionPasswordSms",
         .prepare = [settings](TestHost& h) {
             settings(h);
             h.tap("修改交易密码");
         },
         .open = [](TestHost& h) { h.tap("忘记交易密码"); },
         .submit = "获取验证码",
         .againIsHarmless = true});
    add({.name = "ForgotTransactionPassword",
         .prepare = [settings](TestHost& h) {
             settings(h);
             h.tap("修改交易密码");
         },
         .open = [](TestHost& h) { h.tap("忘记交易密码"); },
         .form = {{"请输入身份证后8位数", "01011234"}, {"请输入短信验证码", "123456"}, {"请输入新的交易密码", "pay12345"}},
         .submit = "确认"});
    add({.name = "RealName",
         .open = [](TestHost& h) {
             auto page = make<KT_RealNameController>();
             page->setFlagstr("bank");
             pushOverOpener(h, page);
         },
         .form = {{"你的真实姓名", "王小明"}, {"你的真实身份证号码", "110101199001011234"}, {"8~20个字符", "Pay-pass99"}},
         .submit = "完成"});

    // ---- the older account pages (no page opens them)
    add({.name = "Older_SetLoginPassword",
         .open = [](TestHost& h) { pushOverOpener(h, make<SetLoginPasswordViewController>()); },
         .form = {{"请输入原登录密码", "abc12345"}, {"请输入新登录密码", "abc123456"}, {"请重复新登录密码", "abc123456"}},
         .submit = "修改",
         .pageClass = "SetLoginPasswordViewController"});
    auto changeSafe = [](TestHost& h) {
        auto page = make<ChangeSafePasswordViewController>();
        page->setPhoneNumber("13800000000");
        pushOverOpener(h, page);
    };
    add({.name = "Older_ChangeSafePassword",
         .open = changeSafe,
         .form = {{"请输入原始密码", "123456"}, {"请输入交易密码", "pay12345"}, {"请重复交易密码", "pay12345"}},
         .submit = "修改",
         .pageClass = "ChangeSafePasswordViewController"});
    auto forgetSafe = [](TestHost& h) {
        auto page = make<ForgetSafePasswordViewController>();
        page->setPhoneNumber("13800000000");
        pushOverOpener(h, page);
    };
    add({.name = "Older_ForgetSafePasswordSms", .open = forgetSafe, .submit = "获取验证码", .againIsHarmless = true});
    add({.name = "Older_ForgetSafePassword",
         .open = forgetSafe,
         .form = {{"请输入登录密码", "abc12345"}, {"请输入短信验证码", "123456"}},
         .submit = "重置交易密码",
         .pageClass = "ForgetSafePasswordViewController"});
    add({.name = "Older_SafePassword",
         .open = [](TestHost& h) { pushOverOpener(h, make<SafePasswordViewController>()); },
         .form = {{"请输入交易密码", "pay12345"}, {"请重复交易密码", "pay12345"}},
         .submit = "设置",
         .pageClass = "SafePasswordViewController"});
    add({.name = "Older_RealName",
         .open = [](TestHost& h) { pushAsThirdPage(h, make<RealNameViewController>()); },
         .form = {{"请输入您的真实姓名", "王小明"}, {"请输入您的身份证号码", "110101199001011234"}},
         .submit = "确定",
         .pageClass = "RealNameViewController"});

    // ---- products and investing
    add({.name = "ProductDetail", .open = [](TestHost& h) { pushOverOpener(h, productDetail()); }});
    add({.name = "ProductDetailLoggedOut", .loggedIn = false, .open = [](TestHost& h) { pushOverOpener(h, productDetail()); }});
    add({.name = "ProductInformation",
         .open = [](TestHost& h) {
             auto page = Nib::controller<KT_ProductMessageViewController>("KT_ProductMessageViewController");
             page->aID = "1001";
             page->baseInfo = "借款用途:经营扩张。";
             pushOverOpener(h, page);
         }});
    add({.name = "ProductMaterials",
         .prepare = [](TestHost& h) { pushOverOpener(h, productDetail()); },
         .open = [](TestHost& h) { h.tap("项目材料公示"); }});
    add({.name = "InvestorList",
         .open = [](TestHost& h) {
             auto page = Nib::controller<KT_InvestmentRecordViewController>("KT_InvestmentRecordViewController");
             page->ID = "1001";
             pushOverOpener(h, page);
         }});
    add({.name = "Invest",
         .prepare = [](TestHost& h) { pushOverOpener(h, productDetail()); },
         .open = [](TestHost& h) { h.tap("立即投资"); },
         .form = {{"请输入投资金额", "2000"}, {"请输入交易密码", "123456"}},
         .submit = "确认支付"});
    add({.name = "AutoInvest",
         .open = [](TestHost& h) {
             pushOverOpener(h, Nib::controller<KT_ZidongTouziController>("KT_ZidongTouziController"));
         },
         .form = {{"请输入交易密码", "123456"}},
         .submit = "保存设置"});
    // The confirmation shown again (back from the red-packet choice): it asks for the balance again.
    add({.name = "InvestShownAgain",
         .prepare =
             [](TestHost& h) {
                 pushOverOpener(h, productDetail());
                 h.tap("立即投资");
                 h.tap("使用红包");
             },
         .open = [](TestHost& h) { h.back(); },
         .form = {{"请输入投资金额", "1"}, {"请输入交易密码", "123456"}},
         .submit = "确认支付"});

    // ---- records
    add({.name = "FundRecords",
         .open = [](TestHost& h) { pushOverOpener(h, Nib::controller<KT_MoneyRecordController>("KT_MoneyRecordController")); }});
    for (const char* title : {"充值记录", "提现记录"}) {
        add({.name = title == std::string("充值记录") ? "TopUpRecords" : "WithdrawalRecords",
             .open = [title](TestHost& h) {
                 auto page = Nib::controller<KT_TixianRecordController>("KT_TixianRecordController");
                 page->setTitle(title);
                 pushOverOpener(h, page);
             }});
    }
    add({.name = "Repayments",
         .open = [](TestHost& h) { pushOverOpener(h, Nib::controller<KT_HuiKuanController>("KT_HuiKuanController")); }});
    add({.name = "OwnInvestments",
         .open = [](TestHost& h) {
             pushOverOpener(h, Nib::controller<KT_TouziDetailViewController>("KT_TouziDetailViewController"));
         }});

    // ---- top-up, withdrawal, bank cards
    auto topUp = [](TestHost& h) { pushOverOpener(h, make<KT_ChongzhiAndTixianController>()); };
    // Both clear the amount and the password on any answer but a transport failure;
    // the top-up's form POST reads a body that is not JSON as such an answer.
    add({.name = "TopUp",
         .open = topUp,
         .form = {{"请输入充值金额", "100"}, {"请输入交易密码", "123456"}},
         .submit = "确认充值",
         .clearsForm = [](const Case& c) { return c.envelopeRefused || reachesFormPostAsNothing(c); }});
    add({.name = "Withdrawal",
         .prepare = topUp,
         .open = [](TestHost& h) { h.tap("提现"); },
         .form = {{"请输入转出金额", "50"}, {"请输入交易密码", "123456"}},
         .submit = "确认提现",
         .clearsForm = [](const Case& c) { return c.envelopeRefused || resultNotKnown(c); }});
    add({.name = "BindCard",
         .open = [](TestHost& h) { pushOverOpener(h, make<KT_AddbankViewController>()); },
         .form = {{"8~20个字符", "pay12345"}},
         .submit = "确认",
         .pageClass = "KT_AddbankViewController"});
    add({.name = "BoundCard",
         .prepare = settings,
         .open = [](TestHost& h) { h.tap("绑定认证"); }});

    // ---- the more tab and the content pages it opens
    auto more = [](TestHost& h) { h.tab(3); };
    add({.name = "MorePage", .open = more});
    add({.name = "MorePageLoggedOut", .loggedIn = false, .open = more});
    add({.name = "Activities", .prepare = more, .open = [](TestHost& h) { h.tap("活动中心"); }});
    add({.name = "ActivityDetail",
         .prepare = [more](TestHost& h) {
             more(h);
             h.tap("活动中心");
         },
         .open = [](TestHost& h) { h.tap("新手注册送88元红包"); }});
    add({.name = "Notices", .prepare = more, .open = [](TestHost& h) { h.tap("消息公告"); }});
    add({.name = "NoticeArticle",
         .prepare = [more](TestHost& h) {
             more(h);
             h.tap("消息公告");
         },
         .open = [](TestHost& h) { h.tap("系统升级维护公告"); }});
    add({.name = "AboutUs", .prepare = more, .open = [](TestHost& h) { h.tap("关于我们"); }});
    add({.name = "AboutUsArticle",
         .prepare = [more](TestHost& h) {
             more(h);
             h.tap("关于我们");
         },
         .open = [](TestHost& h) { h.tap("联系我们"); }});
    add({.name = "HelpCentre", .prepare = more, .open = [](TestHost& h) { h.tap("帮助中心"); }});
    add({.name = "HelpArticle",
         .prepare = [more](TestHost& h) {
             more(h);
             h.tap("帮助中心");
         },
         .open = [](TestHost& h) { h.tap("红包如何使用?"); }});
    add({.name = "Invitation", .prepare = more, .open = [](TestHost& h) { h.tap("邀请好友"); }});

    // ---- red packets and awards (from the purse)
    auto purse = [](TestHost& h) { h.tab(2); };
    add({.name = "RedPackets", .prepare = purse, .open = [](TestHost& h) { h.tap("红包及奖励"); }});
    add({.name = "Awards",
         .prepare = [purse](TestHost& h) {
             purse(h);
             h.tap("红包及奖励");
         },
         .open = [](TestHost& h) { h.tap("奖励"); }});
    return all;
}

}  // namespace hostile
