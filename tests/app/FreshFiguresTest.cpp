// Figures fresh wherever they show. A submission that moves money or changes the
// account is answered (a success, a refusal, a result not known) while a page
// that shows what it may have changed is on screen below it: the member went
// back before the answer came. That page asks for its figures again, once,
// after the answer. A page away when the answer came asks when it shows again,
// and not twice. On the demo service, as a member meets it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../hostile/HostilePages.h"
#include "../hostile/OlderPages.h"
#include "TestHost.h"
#include "account/KT_AccountCenterViewController.h"
#include "account/KT_RealNameController.h"
#include "account/SafePasswordViewController.h"
#include "invest/AutomaticBidViewController.h"
#include "invest/KT_ZidongTouziController.h"
#include "rewards/MyRedPacketViewController.h"
#include "uikit/NavigationController.h"
#include "uikit/Nib.h"
#include "uikit/TextField.h"
#include "wallet/AddBankCardViewController.h"
#include "wallet/KT_AddbankViewController.h"
#include "wallet/KT_ChongzhiAndTixianController.h"
#include "wallet/KT_MyBankViewController.h"
#include "wallet/KT_MyPurseViewController.h"
#include "wallet/MyTopUpViewController.h"
#include "wallet/MyWithdrawDepositViewController.h"

namespace {

// What a page shows, or a submission may change.
enum What : unsigned { Money = 1, Account = 2, Rule = 4 };

// Pushes `page` on the stack of the page on top.
void pushOnTop(TestHost& host, const std::shared_ptr<ViewController>& page) {
    page->hidesBottomBarWhenPushed = true;
    host.top()->navigationController()->pushViewController(page, true);
    host.settle();
}

struct Submitting {
    const char* name;
    // Opens the page on the stack of the page on top and fills its form.
    std::function<void(TestHost&)> open;
    const char* method;
    const char* path;  // as the service sees it
    const char* button;
    unsigned changes;
    int backs = 1;  // back taps from the form to the page it was opened over
};

struct Load {
    const char* path;  // as the service sees it
    unsigned shows;    // what its answer shows
    // Its answer fills a form the member edits: a refusal, which changed
    // nothing, leaves what the member set.
    bool fillsForm = false;
    // How many lists of the page ask for it (one for each of its tabs).
    size_t lists = 1;
};

struct Watcher {
    const char* name;
    // Shows the page (over an opener page).
    std::function<void(TestHost&)> show;
    std::vector<Load> loads;
    unsigned shows() const {
        unsigned all = 0;
        for (auto& l : loads) all |= l.shows;
        return all;
    }
};

const std::vector<Submitting>& submissions() {
    static const std::vector<Submitting> all = {
        {"investment",
         [](TestHost& h) {
             pushOnTop(h, hostile::productDetail());
             h.tap("立即投资");
             h.type("请输入投资金额", "2000");
             h.type("请输入交易密码", DemoState::kDemoPayPassword);
         },
         "POST", "/rest/investDo/1001", "确认支付", Money, 2},
        {"withdrawal",
         [](TestHost& h) {
             pushOnTop(h, make<KT_ChongzhiAndTixianController>());
             h.tap("提现");
             h.type("请输入转出金额", "100");
             h.type("请输入交易密码", DemoState::kDemoPayPassword);
         },
         "GET", "/rest/cashSave", "确认提现", Money},
        {"older withdrawal",
         [](TestHost& h) {
             pushOnTop(h, make<MyWithdrawDepositViewController>());
             h.type("请输入提现金额", "100");
             h.type("请输入交易密码", DemoState::kDemoPayPassword);
         },
         "GET", "/rest/cashSave", "申请提现", Money},
        {"card binding",
         [](TestHost& h) {
             pushOnTop(h, make<KT_AddbankViewController>());
             h.type("8~20个字符", "pay12345");
         },
         "POST", "/rest/bankSignSave", "确认", Account},
        {"older card binding",
         [](TestHost& h) { pushOnTop(h, make<AddBankCardViewController>()); }, "POST", "/rest/bankSignSave", "前往绑定",
         Account},
        {"real-name verification",
         [](TestHost& h) {
             pushOnTop(h, make<KT_RealNameController>());
             h.type("你的真实姓名", "王小明");
             h.type("你的真实身份证号码", "110101199001011234");
             h.type("8~20个字符", "Pay-pass99");
         },
         "POST", "/rest/userReal", "完成", Account},
        {"transaction password set",
         [](TestHost& h) {
             pushOnTop(h, make<SafePasswordViewController>());
             h.type("请输入交易密码", "pay12345");
             h.type("请重复交易密码", "pay12345");
         },
         "POST", "/rest/userSafePwdUpdate", "设置", Account},
        {"automatic investment",
         [](TestHost& h) {
             pushOnTop(h, Nib::controller<KT_ZidongTouziController>("KT_ZidongTouziController"));
             h.type("请输入交易密码", DemoState::kDemoPayPassword);
         },
         "POST", "/rest/zdtzSave", "保存设置", Rule},
        {"older automatic bidding",
         [](TestHost& h) {
             pushOnTop(h, make<AutomaticBidViewController>());
             h.type("请输入交易密码", DemoState::kDemoPayPassword);
         },
         "POST", "/rest/zdtzSave", "保存", Rule},
    };
    return all;
}

// Opens the page of that name as a member opens it (hostile::allPages()).
std::function<void(TestHost&)> opened(const char* name) {
    return [name](TestHost& h) {
        for (const hostile::Page& p : hostile::allPages()) {
            if (p.name != name) continue;
            h.launch();
            if (!p.atLaunch && h.showing("关闭")) h.tap("关闭");
            if (p.prepare) p.prepare(h);
            p.open(h);
            h.settle();
            return;
        }
        FAIL() << "no page " << name;
    };
}

const std::vector<Watcher>& watchers() {
    static const std::vector<Watcher> all = {
        // The lists whose rows show money: their first page is asked for again.
        {"product list", opened("ProductList"), {{"/rest/borrow", Money}}},
        {"investor list", opened("InvestorList"),
         {{"/rest/borrowTenderList/1001&pageNumber=1&pageSize=10&orderBy=&orderSort=", Money}}},
        {"fund records", opened("FundRecords"), {{"/rest/accountDetailList", Money}}},
        {"top-up records", opened("TopUpRecords"), {{"/rest/rechargeList", Money}}},
        {"withdrawal records", opened("WithdrawalRecords"), {{"/rest/cashList", Money}}},
        {"repayments", opened("Repayments"), {{"/rest/hkmx", Money}}},
        {"own investments", opened("OwnInvestments"), {{"/rest/tzjl", Money}}},
        {"red packets list", opened("RedPackets"), {{"/rest/hbList", Money, false, 3}}},  // unused, used, expired
        {"awards", opened("Awards"), {{"/rest/awardCash", Money}}},
        {"older investment records", opened("Older_InvestRecordViewController"), {{"/rest/tzjl", Money}}},
        {"older fund records", opened("Older_MoneyRecordViewController"), {{"/rest/accountDetailList", Money}}},
        {"older withdrawal records", opened("Older_WithdrawDepositVoucherViewController"), {{"/rest/cashList", Money}}},
        {"older repayments", opened("Older_ReturnMoneyDetailViewController"), {{"/rest/hkmx", Money}}},
        {"older cash bonus", opened("Older_CashBonusViewController"), {{"/rest/awardCash", Money}}},
        {"older red packets list", opened("Older_MyRedPackerToRedPackerViewController"), {{"/rest/hbList", Money}}},
        {"older red packet detail", opened("Older_MyRedPackerCheckDetailViewController"), {{"/rest/hongbaoList", Money}}},
        {"purse", [](TestHost& h) { hostile::pushOverOpener(h, make<KT_MyPurseViewController>()); },
         {{"/rest/userCenter", Money | Account}}},
        {"top-up and withdrawal", [](TestHost& h) { hostile::pushOverOpener(h, make<KT_ChongzhiAndTixianController>()); },
         {{"/rest/rechargeTo", Money | Account}, {"/rest/cashTo", Money}}},
        {"product detail", [](TestHost& h) { hostile::pushOverOpener(h, hostile::productDetail()); },
         {{"/rest/borrow/1001", Money}, {"/rest/userCenter", Account}}},
        {"investment confirmation",
         [](TestHost& h) {
             hostile::pushOverOpener(h, hostile::productDetail());
             h.tap("立即投资");
         },
         {{"/rest/borrow/1001", Money}}},
        {"account settings", [](TestHost& h) { hostile::pushOverOpener(h, make<KT_AccountCenterViewController>()); },
         {{"/rest/user", Account}}},
        {"bound card", [](TestHost& h) { hostile::pushOverOpener(h, make<KT_MyBankViewController>()); },
         {{"/rest/bankTo", Account}}},
        {"older withdrawal", [](TestHost& h) { hostile::pushOverOpener(h, make<MyWithdrawDepositViewController>()); },
         {{"/rest/cashTo", Money | Account}}},
        {"older top-up", [](TestHost& h) { hostile::pushOverOpener(h, make<MyTopUpViewController>()); },
         {{"/rest/rechargeTo", Money | Account}}},
        {"red packets", [](TestHost& h) { hostile::pushOverOpener(h, make<MyRedPacketViewController>()); },
         {{"/rest/hongbaoTo", Money}}},
        {"automatic investment",
         [](TestHost& h) { hostile::pushOverOpener(h, Nib::controller<KT_ZidongTouziController>("KT_ZidongTouziController")); },
         {{"/rest/zdtzTo", Money | Rule, true}}},
        // The rule is asked for once the user record came: after it, too.
        {"older automatic bidding", [](TestHost& h) { hostile::pushOverOpener(h, make<AutomaticBidViewController>()); },
         {{"/rest/user", Account, true}, {"/rest/zdtzTo", Money | Rule | Account, true}}},
    };
    return all;
}

enum class Outcome { Success, Refusal, NotKnown };

struct Case {
    const Submitting* submitting;
    const Watcher* watcher;
    Outcome outcome;
};

const char* outcomeName(Outcome o) {
    switch (o) {
    case Outcome::Success: return "Success";
    case Outcome::Refusal: return "Refusal";
    case Outcome::NotKnown: return "NotKnown";
    }
    return "";
}

// Every submission with every page showing what it may change, accepted; and
// every submission answered in each way below the first such page.
std::vector<Case> cases() {
    std::vector<Case> out;
    for (auto& s : submissions()) {
        bool first = true;
        for (auto& w : watchers()) {
            if ((s.changes & w.shows()) == 0) continue;
            if (first)
                for (Outcome o : {Outcome::Refusal, Outcome::NotKnown}) out.push_back({&s, &w, o});
            out.push_back({&s, &w, Outcome::Success});
            first = false;
        }
    }
    return out;
}

std::string nameOf(const ::testing::TestParamInfo<Case>& info) {
    std::string name = std::string(info.param.submitting->name) + "_" + info.param.watcher->name + "_" +
                       outcomeName(info.param.outcome);
    for (auto& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.submitting->name << " below " << c.watcher->name << ", " << outcomeName(c.outcome);
}

}  // namespace

class FreshFigures : public ::testing::TestWithParam<Case> {};

TEST_P(FreshFigures, ThePageBelowAsksForItsFiguresOnceTheAnswerCame) {
    const Case& c = GetParam();
    TestHost host{TestHost::Options::unlaunched()};
    hostile::HostileService service(host);
    c.watcher->show(host);
    hostile::answerModals(host);
    auto watcher = host.top();
    c.submitting->open(host);
    ASSERT_NE(host.top(), watcher) << host.screen();
    host.service().hang(c.submitting->method, c.submitting->path);
    host.tap(c.submitting->button);
    ASSERT_EQ(host.service().heldCount(), 1u) << host.screen();
    // Back on the page below before the answer came: it shows what it had.
    for (int i = 0; i < c.submitting->backs; ++i) host.back();
    hostile::answerModals(host);
    ASSERT_EQ(host.top(), watcher) << host.screen();
    std::vector<size_t> before;
    for (auto& load : c.watcher->loads) before.push_back(host.service().count(load.path));

    switch (c.outcome) {
    case Outcome::Success: host.service().releaseOldest(FakeService::json(R"({"rcd":"R0001","rmg":"成功"})")); break;
    case Outcome::Refusal: host.service().releaseOldest(FakeService::json(R"({"rcd":"E0007","rmg":"余额不足"})")); break;
    case Outcome::NotKnown: host.service().releaseOldest(FakeService::droppedAnswer()); break;
    }
    host.settle();
    // What the answer may have changed, once; nothing else.
    for (size_t i = 0; i < c.watcher->loads.size(); ++i) {
        const Load& load = c.watcher->loads[i];
        const bool keeps = load.fillsForm && c.outcome == Outcome::Refusal;
        const size_t asked = (load.shows & c.submitting->changes) && !keeps ? load.lists : 0;
        EXPECT_EQ(host.service().count(load.path), before[i] + asked) << load.path << "\n" << host.screen();
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, FreshFigures, ::testing::ValuesIn(cases()), nameOf);

// The member's case: on the demo, a withdrawal of 100 whose answer is slow; back
// on the purse before it came, the purse shows the balance after it once it
// came, without leaving the tab.
TEST(FreshFiguresOnTheDemo, ThePurseShowsTheBalanceAfterAWithdrawalAnsweredWhileItShows) {
    TestHost host{TestHost::Options::unlaunched()};
    hostile::HostileService service(host);
    host.launch();
    hostile::answerModals(host);
    host.tab(2);
    ASSERT_TRUE(host.showing("50000.00元")) << host.screen();
    host.tap("充值提现");
    host.tap("提现");
    host.type("请输入转出金额", "100");
    host.type("请输入交易密码", DemoState::kDemoPayPassword);
    host.service().hang("GET", "/rest/cashSave");
    host.tap("确认提现");
    host.back();
    ASSERT_TRUE(host.showing("50000.00元")) << host.screen();
    host.service().releaseOldest(service.demoAnswer(host.service().held().front()));
    host.settle();
    ASSERT_TRUE(host.alert()) << host.screen();
    host.answer("确定");
    EXPECT_TRUE(host.showing("49900.00元")) << host.screen();
    EXPECT_FALSE(host.showing("50000.00元"));
}

// Away when the answer came (another tab, below in a stack): each page asks
// when it shows again, once. The home page, which loads only when first shown,
// asks too; the purse, which checks as it shows, does not ask a second time.
TEST(FreshFiguresOnTheDemo, PagesAwayAskOnceWhenTheyShowAgain) {
    TestHost host{TestHost::Options::unlaunched()};
    hostile::HostileService service(host);
    host.launch();
    hostile::answerModals(host);
    host.tab(2);
    host.tab(1);
    // An investment from the product list's stack: the home tab and the purse tab are away.
    pushOnTop(host, hostile::productDetail());
    host.tap("立即投资");
    host.type("请输入投资金额", "2000");
    host.type("请输入交易密码", DemoState::kDemoPayPassword);
    const size_t index = host.service().count("/rest/index");
    const size_t purse = host.service().count("/rest/userCenter");
    const auto asked = [&host](bool detail) {
        size_t n = 0;
        for (const auto& r : host.service().requests())
            if (detail ? r.path.rfind("/rest/borrow/", 0) == 0 : r.path == "/rest/borrow") ++n;
        return n;
    };
    const size_t details = asked(true), list = asked(false);
    host.tap("确认支付");
    ASSERT_TRUE(host.alert()) << host.screen();
    EXPECT_EQ(host.alert()->message(), "项目投资成功");
    // Nothing away is asked while it is away; the confirmation closing on the
    // alert asks for nothing more, the detail below it once.
    EXPECT_EQ(host.service().count("/rest/index"), index);
    EXPECT_EQ(host.service().count("/rest/userCenter"), purse);
    EXPECT_EQ(asked(true), details);
    host.answer("确定");
    EXPECT_EQ(asked(true), details + 1);
    host.back();  // the detail, back to the list
    // The list's own first page as it shows again is the one asked for.
    EXPECT_EQ(asked(false), list + 1);
    host.tab(0L);
    hostile::answerModals(host);
    EXPECT_EQ(host.service().count("/rest/index"), index + 1);
    // The purse's own check as it shows, not a second one besides.
    const size_t shown = host.service().count("/rest/userCenter");
    host.tab(2);
    EXPECT_EQ(host.service().count("/rest/userCenter"), shown + 1);
    host.tab(0L);
    EXPECT_EQ(host.service().count("/rest/index"), index + 1);
}

// A list below the form that moved money, answered while the form still shows:
// the list asks for its first page when it shows again, once, and not while it
// is away.
TEST(FreshFiguresOnTheDemo, AListBelowAsksForItsFirstPageWhenItShowsAgain) {
    TestHost host{TestHost::Options::unlaunched()};
    hostile::HostileService service(host);
    opened("FundRecords")(host);
    auto records = host.top();
    const size_t asked = host.service().count("/rest/accountDetailList");
    ASSERT_GE(asked, 1u);
    pushOnTop(host, make<KT_ChongzhiAndTixianController>());
    host.tap("提现");
    host.type("请输入转出金额", "100");
    host.type("请输入交易密码", DemoState::kDemoPayPassword);
    host.tap("确认提现");
    ASSERT_TRUE(host.alert()) << host.screen();
    EXPECT_EQ(host.alert()->message(), "提现申请成功");
    host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/accountDetailList"), asked) << "asked while away";
    host.back();
    ASSERT_EQ(host.top(), records) << host.screen();
    EXPECT_EQ(host.service().count("/rest/accountDetailList"), asked + 1);
    std::string query;
    for (auto& r : host.service().requests())
        if (r.path == "/rest/accountDetailList") query = r.query;
    EXPECT_NE(query.find("pager.pageNumber=1&"), std::string::npos) << query;
    host.settle();
    EXPECT_EQ(host.service().count("/rest/accountDetailList"), asked + 1) << "asked twice";
}
