// Every list ends a lost session: an answer "U0000" removes the token and
// presents one login page, as the purse does. Lists that read their answers
// without the envelope do so instead of showing "nothing here"; lists that tell
// a refusal in an alert do so instead of the alert.
#include <gtest/gtest.h>

#include <functional>

#include "TestHost.h"
#include "account/KODULoginViewController.h"
#include "net/SessionKeys.h"
#include "rewards/KT_HongbaoAndJiangliViewController.h"
#include "rewards/KT_YaoqingFriendController.h"
#include "uikit/NavigationController.h"
#include "uikit/Nib.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"
#include "wallet/KT_HuiKuanController.h"
#include "wallet/KT_MoneyRecordController.h"
#include "wallet/KT_TixianRecordController.h"
#include "wallet/KT_TouziDetailViewController.h"

namespace {

// The answer every list receives in these cases: rcd "U0000" marks the lost session, and its rmg
// text must not surface in an alert, which the last check of the test verifies.
const char* const kLost = R"({"rcd":"U0000","rmg":"登录已失效"})";

struct LostCase {
    const char* name;
    const char* path;                            // the list's request, answered "U0000"
    std::function<void(TestHost&)> open;         // shows the list (and reaches its load)
};

// Walks the chain of presented controllers from the window's root. It counts each navigation
// controller whose first page is a login page, returns the last one found, and writes the tally to
// count, which starts at 0.
std::shared_ptr<KODULoginViewController> presentedLogin(TestHost& host, int& count) {
    std::shared_ptr<ViewController> top = host.window()->rootViewController();
    std::shared_ptr<KODULoginViewController> login;
    count = 0;
    while (auto presented = top->presentedViewController()) {
        top = presented;
        auto nav = std::dynamic_pointer_cast<NavigationController>(top);
        if (auto l = nav ? std::dynamic_pointer_cast<KODULoginViewController>(nav->viewControllers().front()) : nullptr) {
            login = l;
            ++count;
        }
    }
    return login;
}

class SessionLostList : public ::testing::TestWithParam<LostCase> {};

}  // namespace

// Each case logs in, answers the list's request with kLost, and then checks the token, the time
// flag, the login page and the absence of an alert.
TEST_P(SessionLostList, EndsTheSessionAndPresentsOneLoginPage) {
    const auto& c = GetParam();
    TestHost host;
    host.logIn();
    // The awards case opens the red-packet page first, so its load gets an empty list. In the
    // redPackets case, the next line stubs this same path again with kLost.
    host.service().stub("GET", "/rest/hbList", okJson(R"("userHongbaoItem":[])"));
    host.service().stub("GET", c.path, kLost);
    c.open(host);
    host.settle();
    // The check is "at least once", not "exactly once", so a list that asks again still passes.
    EXPECT_GE(host.service().count(c.path), 1u);
    EXPECT_FALSE(host.defaults().has(SessionKey::Token));
    EXPECT_EQ(host.defaults().string(SessionKey::TimeFlag), "down");
    int logins = 0;
    auto login = presentedLogin(host, logins);
    ASSERT_TRUE(login) << host.screen();
    // Exactly one login page: two lists or two answers must not stack a second login page.
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(host.top(), login);
    // A lost session reported as a refusal would leave an alert on top, and this message names
    // that case.
    EXPECT_FALSE(Application::shared().topAlert()) << "the lost session was told as a refusal\n" << host.screen();
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SessionLostList,
    ::testing::Values(
        LostCase{"redPackets", "/rest/hbList",
                 [](TestHost& h) { h.showPage(Nib::controller<KT_HongbaoAndJiangliViewController>("KT_HongbaoAndJiangliViewController")); }},
        LostCase{"awards", "/rest/awardCash",
                 [](TestHost& h) {
                     h.showPage(Nib::controller<KT_HongbaoAndJiangliViewController>("KT_HongbaoAndJiangliViewController"));
                     // The awards list has no page of its own; it is reached through the "奖励"
                     // segment of the red-packet page.
                     h.driver().segment("奖励");
                 }},
        LostCase{"friends", "/rest/friendsList",
                 [](TestHost& h) { h.showPage(Nib::controller<KT_YaoqingFriendController>("KT_YaoqingFriendController")); }},
        LostCase{"topUpRecords", "/rest/rechargeList",
                 [](TestHost& h) {
                     auto page = Nib::controller<KT_TixianRecordController>("KT_TixianRecordController");
                     // One controller serves both record lists; the title set before showing is
                     // all that differs between this case and the withdrawal case, and each case
                     // pairs it with its own path.
                     page->setTitle("充值记录");
                     h.showPage(page);
                 }},
        LostCase{"withdrawalRecords", "/rest/cashList",
                 [](TestHost& h) {
                     auto page = Nib::controller<KT_TixianRecordController>("KT_TixianRecordController");
                     page->setTitle("提现记录");
                     h.showPage(page);
                 }},
        LostCase{"repayments", "/rest/hkmx",
                 [](TestHost& h) { h.showPage(Nib::controller<KT_HuiKuanController>("KT_HuiKuanController")); }},
        LostCase{"fundRecords", "/rest/accountDetailList",
                 [](TestHost& h) { h.showPage(Nib::controller<KT_MoneyRecordController>("KT_MoneyRecordController")); }},
        LostCase{"ownInvestments", "/rest/tzjl",
                 [](TestHost& h) {
                     h.showPage(Nib::controller<KT_TouziDetailViewController>("KT_TouziDetailViewController"));
                 }}),
    [](const auto& info) { return std::string(info.param.name); });
