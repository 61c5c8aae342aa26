// The purse: the session check on every appearance, the summary and its routes.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "WalletTestSupport.h"
#include "account/KODULoginViewController.h"
#include "account/KT_AccountCenterViewController.h"
#include "app/AppDelegate.h"
#include "app/KT_MyTabBarController.h"
#include "components/StatusOverlay.h"
#include "foundation/RunLoop.h"
#include "invest/KT_ZidongTouziController.h"
#include "net/SessionKeys.h"
#include "ui/Session.h"
#include "uikit/Application.h"
#include "rewards/KT_HongbaoAndJiangliViewController.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "wallet/KT_AddbankViewController.h"
#include "wallet/KT_ChongzhiAndTixianController.h"
#include "ui/KT_FourthCell.h"
#include "wallet/KT_HuiKuanController.h"
#include "wallet/KT_MoneyRecordController.h"
#include "wallet/KT_MyPurseViewController.h"
#include "wallet/KT_MyfirstCell.h"
#include "ui/KT_RealNameCell.h"
#include "wallet/KT_ThriedCell.h"
#include "wallet/KT_TouziDetailViewController.h"

namespace {

const char* const kVerified = R"({"rcd":"R0001","rmg":"成功","username":"13800000000","litpic":"/upload/a.png",
    "realStatus":1,"realName":"王小明","totalIncome":0.5,"tenderMoney":11000,"tenderTime":1765497600000,
    "repaymentMoney":10250.456,"repaymentTime":1768089600000,"ableMoney":"1200.5"})";

class Purse : public ::testing::Test {
protected:
    // Logs in and opens the purse tab on an answer.
    std::shared_ptr<KT_MyPurseViewController> open(const std::string& answer = kVerified) {
        host.logIn();
        host.service().stub("GET", "/rest/userCenter", answer);
        host.tab("我的钱袋");
        return purse();
    }
    std::shared_ptr<KT_MyPurseViewController> purse() {
        auto nav = std::dynamic_pointer_cast<NavigationController>(host.app()->tabBarController->viewControllers()[2]);
        return std::dynamic_pointer_cast<KT_MyPurseViewController>(nav->viewControllers().front());
    }
    std::shared_ptr<NavigationController> purseNav() {
        return std::dynamic_pointer_cast<NavigationController>(host.app()->tabBarController->viewControllers()[2]);
    }
    template <typename T>
    std::shared_ptr<T> cell(long section, long row = 0) {
        return std::dynamic_pointer_cast<T>(purse()->tableView->cellForRowAtIndexPath(IndexPath::forRow(row, section)));
    }
    // Another tab and back: the purse checks again.
    void reappear() {
        host.tab(1);
        host.tab("我的钱袋");
    }
    std::shared_ptr<ViewController> presentedRoot() {
        auto presented = std::dynamic_pointer_cast<NavigationController>(host.app()->tabBarController->presentedViewController());
        if (!presented) presented = std::dynamic_pointer_cast<NavigationController>(purse()->presentedViewController());
        return presented ? presented->viewControllers().front() : nullptr;
    }

    PinnedTimeZone zone{"Asia/Shanghai"};
    TestHost host;
};

}  // namespace

TEST_F(Purse, ShowsTheSummaryOfASessionThatHolds) {
    auto page = open();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->navigationItem().title, "会员中心");
    EXPECT_FALSE(page->BackView->superview());
    EXPECT_EQ(host.defaults().string(SessionKey::Select), "2");
    EXPECT_EQ(page->nameLabel->text(), "138****0000");
    EXPECT_EQ(page->signBtn->currentTitle(), "王小明");
    EXPECT_FALSE(page->signBtn->enabled());
    EXPECT_EQ(page->iconImage->imageURL(), host.pictureBase() + "/upload/a.png");
    EXPECT_EQ(cell<KT_MyfirstCell>(0)->moneyLabel->text(), "0.50");
    auto figures = cell<KT_ThriedCell>(1);
    ASSERT_TRUE(figures);
    EXPECT_EQ(figures->accountMoney->text(), "11000.00");
    EXPECT_EQ(figures->hongbaoLabel->text(), "10250.46");
    EXPECT_EQ(figures->six->text(), "12/12");
    EXPECT_EQ(figures->five->text(), "01/11");
    auto balance = cell<KT_RealNameCell>(2, 0);
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->nameLabel->text(), "充值提现");
    EXPECT_EQ(balance->statueLabel->text(), "1200.5元");
    EXPECT_FALSE(balance->statueImage->image());  // no "not verified" mark beside the balance
    std::vector<std::string> menu;
    for (long row = 1; row < 4; ++row) menu.push_back(cell<KT_FourthCell>(2, row)->nameLabel->text());
    EXPECT_EQ(menu, (std::vector<std::string>{"红包及奖励", "资金记录", "自动投资"}));
    // The bar is see-through while the purse shows.
    auto bar = purseNav()->navigationBar();
    ASSERT_TRUE(bar->backgroundImage);
    EXPECT_EQ(bar->backgroundImage->name(), "");
}

TEST_F(Purse, MissingNullAndOddFiguresShowAsNothingOrZero) {
    open(R"({"rcd":"R0001","totalIncome":null,"tenderMoney":null,"tenderTime":null,"repaymentMoney":"abc",
             "realStatus":null,"username":null})");
    auto page = purse();
    EXPECT_EQ(cell<KT_MyfirstCell>(0)->moneyLabel->text(), "0.00");
    auto figures = cell<KT_ThriedCell>(1);
    EXPECT_EQ(figures->accountMoney->text(), "0.00");
    EXPECT_EQ(figures->hongbaoLabel->text(), "0.00");
    EXPECT_EQ(figures->six->text(), "");         // null time: nothing
    EXPECT_EQ(figures->five->text(), "");        // absent time: nothing either, never "01/01"
    EXPECT_EQ(cell<KT_RealNameCell>(2, 0)->statueLabel->text(), "0.00元");
    EXPECT_EQ(page->nameLabel->text(), "");
    EXPECT_EQ(page->signBtn->currentTitle(), "绑卡认证");
    EXPECT_TRUE(page->signBtn->enabled());
    EXPECT_EQ(page->iconImage->image()->name(), "loginli.png");

    // Income of 0 and absent read "0.00" too; a later check refreshes every figure.
    host.service().stub("GET", "/rest/userCenter", R"({"rcd":"R0001","totalIncome":0})");
    reappear();
    EXPECT_EQ(cell<KT_MyfirstCell>(0)->moneyLabel->text(), "0.00");
}

TEST_F(Purse, ALaterSummaryReplacesEveryFigureAndKeepsTheAvatarWhileItsAddressStays) {
    host.service().stubRaw("GET", "/mobile/upload/a.png", 200, "image/png", "PNG-A");
    host.service().stubRaw("GET", "/mobile/upload/b.png", 200, "image/png", "PNG-B");
    auto page = open();
    auto avatar = page->iconImage->image();
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->data(), "PNG-A");

    host.service().stub("GET", "/rest/userCenter", R"({"rcd":"R0001","username":"13911112222","litpic":"/upload/a.png",
        "realStatus":1,"realName":"李四","totalIncome":"7.125","tenderMoney":"300","tenderTime":1767196800000,
        "repaymentMoney":0.005,"repaymentTime":null,"ableMoney":88})");
    reappear();
    EXPECT_EQ(page->nameLabel->text(), "139****2222");
    EXPECT_EQ(page->signBtn->currentTitle(), "李四");
    // A half cent goes away from zero, read from the decimals sent (printf's binary gave 7.12 here but 0.01 below).
    EXPECT_EQ(cell<KT_MyfirstCell>(0)->moneyLabel->text(), "7.13");
    auto figures = cell<KT_ThriedCell>(1);
    EXPECT_EQ(figures->accountMoney->text(), "300.00");
    EXPECT_EQ(figures->hongbaoLabel->text(), "0.01");
    EXPECT_EQ(figures->six->text(), "01/01");
    EXPECT_EQ(figures->five->text(), "");
    EXPECT_EQ(cell<KT_RealNameCell>(2, 0)->statueLabel->text(), "88元");
    // The same address: the picture already shown stays, fetched once.
    EXPECT_EQ(page->iconImage->image(), avatar);
    EXPECT_EQ(host.service().count("/mobile/upload/a.png"), 1u);
    host.tap("充值提现");
    auto topUp = std::dynamic_pointer_cast<KT_ChongzhiAndTixianController>(purseNav()->topViewController());
    ASSERT_TRUE(topUp) << host.screen();
    EXPECT_EQ(topUp->money, "88元");
    while (auto other = host.alert()) other->dismissWithClickedButtonIndex(0);
    purseNav()->popToRootViewControllerAnimated(false);
    host.settle();
    while (auto other = host.alert()) other->dismissWithClickedButtonIndex(0);

    // Another address: its picture replaces the old one.
    host.service().stub("GET", "/rest/userCenter", R"({"rcd":"R0001","litpic":"/upload/b.png"})");
    reappear();
    EXPECT_EQ(page->iconImage->imageURL(), host.pictureBase() + "/upload/b.png");
    ASSERT_TRUE(page->iconImage->image());
    EXPECT_EQ(page->iconImage->image()->data(), "PNG-B");
    EXPECT_EQ(cell<KT_MyfirstCell>(0)->moneyLabel->text(), "0.00");
    EXPECT_EQ(cell<KT_ThriedCell>(1)->six->text(), "");
    EXPECT_EQ(cell<KT_RealNameCell>(2, 0)->statueLabel->text(), "0.00元");
}

TEST_F(Purse, TheIncomeCaptionsAreMeasuredAgainWhenTheirTextOrFontChanges) {
    open();
    auto income = cell<KT_MyfirstCell>(0);
    ASSERT_TRUE(income);
    auto secondCaptionAt = [&] {
        income->layoutSubviews();
        return income->two->frame().minX();
    };
    const double before = secondCaptionAt();
    EXPECT_DOUBLE_EQ(before, 15 + TextMetrics::width("累计收益", income->one->font()) + 2);
    income->one->setText("累计收益总额");
    const double longer = secondCaptionAt();
    EXPECT_DOUBLE_EQ(longer, 15 + TextMetrics::width("累计收益总额", income->one->font()) + 2);
    income->one->setFont(Font::system(income->one->font().size * 2));
    EXPECT_GT(secondCaptionAt(), longer);
}

// The header lives in the table's top inset, above the rows: on its first
// showing the table is scrolled to it, so a new member sees "绑卡认证" unscrolled.
TEST_F(Purse, TheHeaderShowsWhenThePageFirstAppears) {
    auto page = open(R"({"rcd":"R0001","rmg":"成功","username":"13600000000","realStatus":0,"ableMoney":"0"})");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->signBtn->currentTitle(), "绑卡认证");
    auto table = page->tableView;
    EXPECT_GT(table->contentInset.top, 0);
    EXPECT_DOUBLE_EQ(table->contentOffset().y, -table->contentInset.top);
    const Rect shown = table->bounds();
    for (const auto& part : std::initializer_list<std::shared_ptr<View>>{page->iconImage, page->nameLabel, page->signBtn}) {
        const Rect band = part->superview()->frame(), r = part->frame();
        const double top = band.minY() + r.minY(), bottom = band.minY() + r.maxY();
        EXPECT_GE(top, shown.minY()) << part->className() << " " << r.describe() << " above the table's shown part " << shown.describe();
        EXPECT_LE(bottom, shown.maxY()) << part->className() << " " << r.describe();
    }
    // The rows follow the header, in sight too.
    EXPECT_LE(cell<KT_RealNameCell>(2, 0)->frame().maxY(), shown.maxY());
}

TEST_F(Purse, AnAnswerThatComesAfterThePurseWasLeftLeavesTheNextPagesBar) {
    auto page = open();
    auto nav = purseNav();
    host.service().hang("GET", "/rest/userCenter");
    auto other = make<ViewController>();
    other->hidesBottomBarWhenPushed = true;
    nav->pushViewController(other, false);
    nav->popViewControllerAnimated(false);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u; }));
    // The member leaves for the settings before the check answers.
    ASSERT_TRUE(page->navigationItem().rightBarButtonItem->tap());
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return nav->topViewController() != page; }));
    host.service().stubAnswer("GET", "/rest/userCenter", FakeService::json(kVerified));
    host.service().release(FakeService::json(kVerified));
    host.settle();
    EXPECT_EQ(page->nameLabel->text(), "138****0000");
    ASSERT_TRUE(nav->navigationBar()->backgroundImage);
    EXPECT_EQ(nav->navigationBar()->backgroundImage->name(), "Top_Article.png") << host.screen();
    // Back on the purse, the bar is see-through again.
    nav->popToRootViewControllerAnimated(false);
    host.settle();
    EXPECT_EQ(nav->navigationBar()->backgroundImage->name(), "");
}

TEST(PurseName, MaskWorksOnShortAndMissingNames) {
    struct Case { Value name; const char* shown; } cases[] = {
        {Value("abcdefghijk"), "abc****hijk"}, {Value("13800000000"), "138****0000"}, {Value(13800000000LL), "138****0000"},
        {Value("abcde"), "abc****"},           {Value("abcd"), "abc****"},          {Value("abc"), "abc"},
        {Value(""), ""},                       {Value::null(), ""},                 {Value(), ""},
        {Value("王小明先生你好"), "王小明****"}, {Value("abcdefg"), "abc****"},  {Value("ab王cdefgh"), "ab王****gh"},
        {Value("a😀bcdefg"), "a😀****fg"},   {Value(-1234.5), "-12****"},
    };
    for (auto& c : cases) EXPECT_EQ(KT_MyPurseViewController::maskedName(c.name), c.shown) << c.name.describe();
}

struct GateCase {
    const char* realStatus;  // JSON
    bool verified;
};

class PurseGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(PurseGate, TopUpAndAutomaticInvestmentOpenOnlyForAVerifiedMember) {
    auto c = GetParam();
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/userCenter",
                        std::string(R"({"rcd":"R0001","realName":"王小明","ableMoney":1200.5,"realStatus":)") + c.realStatus + "}");
    host.tab("我的钱袋");
    auto nav = std::dynamic_pointer_cast<NavigationController>(host.app()->tabBarController->viewControllers()[2]);
    auto page = std::dynamic_pointer_cast<KT_MyPurseViewController>(nav->viewControllers().front());
    EXPECT_EQ(page->signBtn->currentTitle(), c.verified ? "王小明" : "绑卡认证");
    EXPECT_EQ(page->signBtn->enabled(), !c.verified);

    host.tap("充值提现");
    if (c.verified) {
        auto topUp = std::dynamic_pointer_cast<KT_ChongzhiAndTixianController>(nav->topViewController());
        ASSERT_TRUE(topUp) << host.screen();
        EXPECT_EQ(topUp->money, "1200.5元");
        EXPECT_TRUE(topUp->hidesBottomBarWhenPushed);
        // The top-up page loads on its own; whatever it says is closed before going on.
        while (auto other = host.alert()) other->dismissWithClickedButtonIndex(0);
        nav->popToRootViewControllerAnimated(false);
        host.settle();
        while (auto other = host.alert()) other->dismissWithClickedButtonIndex(0);
        host.tap("自动投资");
        EXPECT_TRUE(std::dynamic_pointer_cast<KT_ZidongTouziController>(nav->topViewController())) << host.screen();
        return;
    }
    auto alert = host.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "提示");
    EXPECT_EQ(alert->message(), "请先进行绑卡认证");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    host.answer("取消");
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    host.tap("自动投资");
    host.answer("确定");
    EXPECT_TRUE(std::dynamic_pointer_cast<KT_AddbankViewController>(nav->topViewController())) << host.screen();
    nav->popToRootViewControllerAnimated(false);
    host.settle();
    host.tap("绑卡认证");
    auto bind = std::dynamic_pointer_cast<KT_AddbankViewController>(nav->topViewController());
    ASSERT_TRUE(bind);
    EXPECT_EQ(bind->chongzhi, "");
}

INSTANTIATE_TEST_SUITE_P(States, PurseGate,
                         ::testing::Values(GateCase{"1", true}, GateCase{"\"1\"", true}, GateCase{"null", false},
                                           GateCase{"2", false}, GateCase{"0", false}, GateCase{"\"x\"", false}));

TEST_F(Purse, ARefusedCheckEndsTheSessionAndTheHomeTabTakesOver) {
    auto page = open();
    // (Away first: the product list's own probe would meet the answer and end the session.)
    host.tab(1);
    host.service().stub("GET", "/rest/userCenter", R"({"rcd":"U0000","rmg":"登录已失效"})");
    host.tab("我的钱袋");
    EXPECT_FALSE(host.defaults().has(SessionKey::Token));
    EXPECT_EQ(host.defaults().string(SessionKey::TimeFlag), "down");
    auto login = std::dynamic_pointer_cast<KODULoginViewController>(presentedRoot());
    ASSERT_TRUE(login) << host.screen();
    EXPECT_EQ(login->PushMessage, "");
    EXPECT_EQ(login->navigationController()->lastTransitionStyle(), ModalTransitionStyle::CoverVertical);
    // Nothing of the member who left stays under the login page.
    EXPECT_EQ(page->nameLabel->text(), "");
    EXPECT_TRUE(page->BackView->superview());

    // Closing the login without logging in: the purse hands over to the home tab
    // without checking again (a check would meet the refusal and present the
    // login once more), and the home tab clears the flag.
    host.back();
    EXPECT_EQ(host.app()->tabBarController->selectedIndex(), 0);
    EXPECT_FALSE(presentedRoot()) << host.screen();
    EXPECT_FALSE(host.defaults().has(SessionKey::TimeFlag));
    // Without a token the purse tab now asks for a login first.
    host.tab("我的钱袋");
    EXPECT_TRUE(std::dynamic_pointer_cast<KODULoginViewController>(presentedRoot()));
    EXPECT_EQ(host.app()->tabBarController->selectedIndex(), 0);
}

TEST_F(Purse, WithTimeFlagDownItSendsTheUserHomeWithoutACheck) {
    open();
    host.tab(1);
    host.defaults().setObject("down", SessionKey::TimeFlag);
    // A check of the purse would meet this refusal and end the session (the home
    // page's probe, which runs now, leaves a session be on any code but "U0000").
    host.service().stub("GET", "/rest/userCenter", R"({"rcd":"E0009","rmg":"服务维护中"})");
    host.tab("我的钱袋");
    EXPECT_EQ(host.app()->tabBarController->selectedIndex(), 0);
    EXPECT_TRUE(host.defaults().has(SessionKey::Token));
    EXPECT_FALSE(presentedRoot());
}

TEST_F(Purse, NoAnswerIsNoRefusalTheSessionStays) {
    auto page = open();
    for (int status : {0, 500}) {
        if (status) host.service().stubRaw("GET", "/rest/userCenter", status, "text/plain", "down");
        else host.service().stubRaw("GET", "/rest/userCenter", 200, "text/html", "<html>maintenance</html>");
        reappear();
        EXPECT_TRUE(host.defaults().has(SessionKey::Token));
        EXPECT_FALSE(host.defaults().has(SessionKey::TimeFlag));
        EXPECT_FALSE(presentedRoot());
        EXPECT_FALSE(host.alert()) << host.screen();
        EXPECT_FALSE(StatusOverlay::isVisible());
        EXPECT_EQ(page->nameLabel->text(), "138****0000");
        EXPECT_EQ(host.app()->tabBarController->selectedIndex(), 2);
    }
}

TEST_F(Purse, TheCoverStaysUntilTheFirstGoodAnswer) {
    host.logIn();
    host.service().stubRaw("GET", "/rest/userCenter", 503, "text/plain", "busy");
    host.tab("我的钱袋");
    auto page = purse();
    EXPECT_TRUE(page->BackView->superview());
    EXPECT_TRUE(page->dic.isAbsent());
    // A finger on a row hits the cover: the tap is refused and names it.
    try {
        host.tap("充值提现");
        ADD_FAILURE() << "tapped through the cover";
    } catch (const DriverError& e) {
        std::string why = e.what();
        EXPECT_EQ(why.rfind("cannot tap Label \"充值提现\": View holding \"加载失败,点击重新加载\" in [KT_MyPurseViewController] lies over it\n", 0), 0u) << why;
    }
    EXPECT_FALSE(host.alert());
    EXPECT_EQ(purseNav()->topViewController(), page);
    host.service().stub("GET", "/rest/userCenter", kVerified);
    reappear();
    EXPECT_FALSE(page->BackView->superview());
    host.tap("充值提现");
    EXPECT_TRUE(std::dynamic_pointer_cast<KT_ChongzhiAndTixianController>(purseNav()->topViewController())) << host.screen();
}

// A first check that fails is told on the cover, which says how to try again: a
// tap on it checks again (the session and the tab stay).
TEST_F(Purse, AFailedFirstCheckIsToldAndATapOnTheCoverChecksAgain) {
    host.logIn();
    host.service().stubRaw("GET", "/rest/userCenter", 503, "text/plain", "busy");
    host.tab("我的钱袋");
    auto page = purse();
    EXPECT_FALSE(host.alert()) << host.screen();
    EXPECT_TRUE(page->BackView->superview());
    EXPECT_TRUE(host.showing("加载失败,点击重新加载"));
    EXPECT_TRUE(host.defaults().has(SessionKey::Token));

    // Failing again, the line is back.
    const size_t checks = host.service().count("/rest/userCenter");
    host.tap("加载失败,点击重新加载");
    EXPECT_EQ(host.service().count("/rest/userCenter"), checks + 1);
    EXPECT_FALSE(host.alert());
    EXPECT_TRUE(host.showing("加载失败,点击重新加载"));
    // The cover without the line (as it first shows) does not check.
    page->reloadLabel->setHidden(true);
    host.driver().tapView(page->BackView);
    EXPECT_EQ(host.service().count("/rest/userCenter"), checks + 1);
    page->reloadLabel->setHidden(false);

    host.service().stub("GET", "/rest/userCenter", kVerified);
    host.tap("加载失败,点击重新加载");
    EXPECT_FALSE(host.alert());
    EXPECT_FALSE(page->BackView->superview());
    EXPECT_EQ(page->nameLabel->text(), "138****0000");
    EXPECT_EQ(host.app()->tabBarController->selectedIndex(), 2);
}

// Only the latest check counts: an older check's answer that comes after a newer
// one is dropped.
TEST_F(Purse, AnOlderChecksAnswerIsDropped) {
    auto page = open();
    host.service().hang("GET", "/rest/userCenter");
    page->viewWillAppear(false);  // a check held by the service
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u; }));
    host.service().stub("GET", "/rest/userCenter", R"({"rcd":"R0001","username":"13911112222"})");
    page->viewWillAppear(false);  // a newer one, answered at once
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return page->nameLabel->text() == "139****2222"; }));
    host.service().release(FakeService::json(kVerified));
    host.settle();
    EXPECT_EQ(page->nameLabel->text(), "139****2222");
}

// A session end leaves nothing of the member on the purse (a tab root that
// stays): no name, avatar or figure, also when a check of that session answers
// afterwards, and the rows ask for the login instead of opening pages.
TEST_F(Purse, NothingOfAMemberWhoLeftStays) {
    auto page = open();
    host.service().hang("GET", "/rest/userCenter");
    page->viewWillAppear(false);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u; }));
    Session::close();  // as the "tc" push does
    host.service().release(FakeService::json(kVerified));
    host.settle();
    EXPECT_FALSE(host.defaults().has(SessionKey::Token));
    EXPECT_TRUE(page->BackView->superview());
    EXPECT_FALSE(host.showing("加载失败,点击重新加载"));
    EXPECT_EQ(page->nameLabel->text(), "");
    EXPECT_EQ(page->iconImage->imageURL(), "");
    EXPECT_EQ(page->iconImage->image()->name(), "loginli.png");
    EXPECT_EQ(page->signBtn->currentTitle(), "");
    EXPECT_TRUE(page->dic.isAbsent());
    // No figure either: a zero would read as the member's.
    EXPECT_EQ(cell<KT_MyfirstCell>(0)->moneyLabel->text(), "");
    EXPECT_EQ(cell<KT_RealNameCell>(2, 0)->statueLabel->text(), "");
    EXPECT_EQ(cell<KT_ThriedCell>(1)->accountMoney->text(), "");
    EXPECT_FALSE(host.showing("138****0000"));

    // The rows (under the cover, as a member cannot tap them) ask for the login.
    const size_t before = host.service().requests().size();
    for (long row : {0L, 2L}) {
        page->didSelectRowAtIndexPath(*page->tableView, IndexPath::forRow(row, 2));
        host.settle();
        EXPECT_EQ(purseNav()->viewControllers().size(), 1u);
        EXPECT_TRUE(std::dynamic_pointer_cast<KODULoginViewController>(presentedRoot())) << host.screen();
    }
    EXPECT_EQ(host.service().requests().size(), before);  // nothing sent with token=(null)
}

// A visitor's check ("U0000", no session to end) asks for the login as a
// refusal does: the login page, "timeFlag" "down".
TEST_F(Purse, AVisitorsCheckAsksForTheLogin) {
    auto page = open();
    host.defaults().removeObjectForKey(SessionKey::Token);
    host.service().stub("GET", "/rest/userCenter", R"({"rcd":"U0000","rmg":"请登录"})");
    page->viewWillAppear(false);
    host.settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<KODULoginViewController>(presentedRoot())) << host.screen();
    EXPECT_EQ(host.defaults().string(SessionKey::TimeFlag), "down");
}

// A refusal ends only the session its check was sent with.
TEST_F(Purse, ARefusalOfAnOlderSessionsCheckEndsNothing) {
    auto page = open();
    host.service().hang("GET", "/rest/userCenter");
    page->viewWillAppear(false);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u; }));
    host.logIn("ANOTHER-token");  // a newer session meanwhile
    host.service().release(FakeService::json(R"({"rcd":"E0009","rmg":"服务维护中"})"));
    host.settle();
    EXPECT_EQ(host.defaults().string(SessionKey::Token), "ANOTHER-token");
    EXPECT_FALSE(presentedRoot());
}

TEST_F(Purse, RowsAndButtonsOpenTheirPagesWithTheTabBarHidden) {
    auto page = open();
    auto nav = purseNav();
    struct Route {
        std::function<void()> open;
        std::function<bool(const std::shared_ptr<ViewController>&)> is;
    } routes[] = {
        {[&] { host.tap("资金记录"); }, [](auto& p) { return (bool)std::dynamic_pointer_cast<KT_MoneyRecordController>(p); }},
        {[&] { host.tap("红包及奖励"); }, [](auto& p) { return (bool)std::dynamic_pointer_cast<KT_HongbaoAndJiangliViewController>(p); }},
        {[&] { host.driver().tapView(cell<KT_ThriedCell>(1)->touziButton); },
         [](auto& p) { return (bool)std::dynamic_pointer_cast<KT_TouziDetailViewController>(p); }},
        {[&] { host.driver().tapView(cell<KT_ThriedCell>(1)->hongbaoButton); },
         [](auto& p) {
             auto list = std::dynamic_pointer_cast<KT_HuiKuanController>(p);
             return list && list->PushMessage.empty() && list->segmented->selectedSegmentIndex() == 0;
         }},
        {[&] { ASSERT_TRUE(page->navigationItem().rightBarButtonItem->tap()); host.settle(); },
         [](auto& p) { return (bool)std::dynamic_pointer_cast<KT_AccountCenterViewController>(p); }},
    };
    for (auto& route : routes) {
        route.open();
        auto top = nav->topViewController();
        EXPECT_TRUE(route.is(top)) << host.screen();
        EXPECT_TRUE(top->hidesBottomBarWhenPushed);
        // Leaving the purse gives the bar its picture back.
        ASSERT_TRUE(nav->navigationBar()->backgroundImage);
        EXPECT_EQ(nav->navigationBar()->backgroundImage->name(), "Top_Article.png");
        nav->popToRootViewControllerAnimated(false);
        host.settle();
    }
}
