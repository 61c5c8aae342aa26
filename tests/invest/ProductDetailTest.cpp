// The product detail: its two requests, its rows, the action button's title for
// every combination of login flag, real-name status and project state (whichever
// answer comes first), what the button and the rows open, and the login hand-off.
#include <gtest/gtest.h>

#include <algorithm>

#include "DetailTestSupport.h"
#include "account/KODULoginViewController.h"
#include "foundation/RunLoop.h"
#include "http/HttpClient.h"
#include "components/StatusOverlay.h"
#include "host/Driver.h"
#include "invest/BorImage.h"
#include "invest/KT_InvestmentRecordViewController.h"
#include "invest/KT_ItemMaterialPublicityViewController.h"
#include "invest/KT_PDetailSubscribeCell.h"
#include "invest/KT_ProductDetailGeneralCell.h"
#include "invest/KT_ProductDetailSecondCell.h"
#include "invest/KT_ProductDetailTopCell.h"
#include "invest/KT_ProductDetailViewController.h"
#include "invest/KT_ProductMessageViewController.h"
#include "invest/KT_SubscribeViewController.h"
#include "invest/VerifyInfo.h"
#include "net/SessionKeys.h"
#include "ui/Session.h"
#include "uikit/Nib.h"
#include "uikit/Screen.h"
#include "wallet/KT_AddbankViewController.h"

using namespace detailtest;

namespace {

// The button while a load it needs is out, and after one failed.
const char* const kLoading = "数据加载中";
const char* const kFailedLoad = "加载失败,点击重新加载";
const char* const kTitles[] = {"请先登录", "绑卡认证", "立即投资", "申购其他项目", kLoading, kFailedLoad};

class ProductDetail : public ::testing::Test {
protected:
    void open(const std::string& id = "1001", bool settle = true) {
        page = Nib::controller<KT_ProductDetailViewController>("KT_ProductDetailViewController");
        page->idString = id;
        page->nameString = "新手专享标 第1期";
        page->hidesBottomBarWhenPushed = true;
        nav = pushOnPlainStack(host, page, settle);
    }
    // The action button's title as the screen shows it ("" when none or several).
    std::string buttonTitle() {
        std::string found;
        for (const char* t : kTitles)
            if (host.driver().find(t)) {
                if (!found.empty()) return "";
                found = t;
            }
        return found;
    }
    template <typename Cell>
    std::shared_ptr<Cell> row(long r) {
        return std::dynamic_pointer_cast<Cell>(page->tableView->cellForRowAtIndexPath(IndexPath{0, r}));
    }
    void waitForAnswers() {
        ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 0 && !StatusOverlay::isVisible(); }));
    }

    TestHost host;
    std::shared_ptr<KT_ProductDetailViewController> page;
    std::shared_ptr<NavigationController> nav;
};

std::string userCentre(const std::string& members) { return okJson(members); }

}  // namespace

TEST_F(ProductDetail, EachShowingAsksForUserCentreAndDetailWithTheIdAsPathSegment) {
    host.logIn();
    host.service().stub("GET", "/rest/userCenter", userCentre(R"("realStatus":1)"));
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson());
    open("10/01 x");

    // The set-up's load and the appearance's: two detail requests, one user centre.
    auto details = host.service().requests("GET", "/rest/borrow/10/01 x");
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details[0].target, "/rest/borrow/10%2F01%20x?token=T0KEN-abc123");
    EXPECT_EQ(host.service().count("/rest/userCenter"), 1u);
    EXPECT_TRUE(nav->navigationBarHidden());
    EXPECT_EQ(page->title(), "新手专享标 第1期");
    EXPECT_EQ(page->headerTitleLabel->text(), "新手专享标 第1期");

    // Leaving by the swipe shows the bar again for the page beneath.
    ASSERT_TRUE(host.swipeBack());
    EXPECT_FALSE(nav->navigationBarHidden());
}

TEST_F(ProductDetail, BeforeAnyAnswerRowsShowTheEmptyRecordAndRowsAskForALogin) {
    PinnedTimeZone zone("UTC");
    host.service().hang("GET", "/rest/borrow/1001");
    host.service().hang("GET", "/rest/userCenter");
    open("1001", false);
    RunLoop::main().runUntil([&] { return host.service().hanging() == 3; });

    auto top = row<KT_ProductDetailTopCell>(0);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->percentLabel->text(), "0.00");
    EXPECT_EQ(top->jiaShouyiLabel->text(), "0.00%");
    EXPECT_TRUE(top->jiaImage->hidden());
    EXPECT_EQ(top->deadlineLabel->text(), "(null)");
    EXPECT_EQ(top->startMoneyLabel->text(), "(null)");
    EXPECT_EQ(top->sumMoneyLabel->text(), "(null)");
    EXPECT_EQ(top->residueLabel->text(), "(null)");
    EXPECT_EQ(top->sliderViewWidthCon->constant, 0);
    auto terms = row<KT_ProductDetailSecondCell>(1);
    ASSERT_TRUE(terms);
    EXPECT_EQ(terms->jiXiFangShiContentLabel->text(), "满标审核当天计息");
    EXPECT_EQ(terms->ziJiinBaoZhangContentLabel->text(), "本息担保");
    EXPECT_EQ(terms->huanKuanFangShiContentLabel->text(), "(null)");
    // A missing time shows nothing rather than 1970.
    EXPECT_EQ(terms->faBuShiJianContentLabel->text(), "");
    EXPECT_EQ(buttonTitle(), "请先登录");
    EXPECT_EQ(page->headerTitleLabel->text(), "新手专享标 第1期");
    host.service().release(FakeService::json(R"({"rcd":"U0000","rmg":"未登录"})"));
    waitForAnswers();
}

TEST_F(ProductDetail, RowTapsWithoutALoginAskForOneWhateverTheRow) {
    host.service().stub("GET", "/rest/userCenter", R"({"rcd":"U0000","rmg":"未登录"})");
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson("0"));
    open();
    for (long r = 1; r <= 5; ++r) {
        host.driver().tapRow(r);
        ASSERT_TRUE(host.alert()) << "row " << r;
        EXPECT_EQ(host.alert()->message(), "请登录后查看");
        host.answer("确定");
        EXPECT_EQ(host.top(), page);
    }
    // The figures take no touches at all.
    EXPECT_THROW(host.driver().tapRow(0), DriverError);
}

TEST_F(ProductDetail, RowsShowTheFiguresAsSentAndTheBarWithinItsTrack) {
    PinnedTimeZone zone("Asia/Shanghai");
    host.logIn();
    host.service().stub("GET", "/rest/userCenter", userCentre(R"("realStatus":1)"));
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson("1", "\"募集中\"", R"("awardApr":0.5,"showSchedule":"130")"));
    open();

    auto top = row<KT_ProductDetailTopCell>(0);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->percentLabel->text(), "10.00");
    EXPECT_EQ(top->jiaShouyiLabel->text(), "0.50%");
    EXPECT_FALSE(top->jiaImage->hidden());  // half a per cent is still an award
    EXPECT_EQ(top->deadlineLabel->text(), "30");
    EXPECT_EQ(top->startMoneyLabel->text(), "100");
    EXPECT_EQ(top->sumMoneyLabel->text(), "50000.00");
    EXPECT_EQ(top->residueLabel->text(), "46000.00");
    EXPECT_FALSE(top->userInteractionEnabled());
    // 130 % is drawn as a full bar, not wider than its track.
    EXPECT_DOUBLE_EQ(top->sliderViewWidthCon->constant, Screen::width() - 40);

    auto terms = row<KT_ProductDetailSecondCell>(1);
    ASSERT_TRUE(terms);
    EXPECT_EQ(terms->huanKuanFangShiContentLabel->text(), "按月付息,到期还本");
    EXPECT_EQ(terms->faBuShiJianContentLabel->text(), "2025-11-22 08:00:00");
    for (const char* link : {"项目基本信息", "项目材料公示", "投资记录"}) EXPECT_TRUE(host.showing(link)) << link;

    // The page's own back button, drawn on the table under the hidden bar.
    host.driver().tapView(page->headerBackButton);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_FALSE(nav->navigationBarHidden());
}

TEST_F(ProductDetail, ProgressBarWidthIsHeldBetweenNoneAndFull) {
    struct Case {
        const char* schedule;
        double share;
    };
    const Case cases[] = {{"0", 0}, {"50", 0.5}, {"100", 1}, {"250", 1}, {"-20", 0}, {"null", 0}, {"\"abc\"", 0}};
    // A reused row is filled with each in turn: its bar's filled part follows the
    // latest record, at the place a fresh row has it.
    auto reused = Nib::load<KT_ProductDetailTopCell>("KT_ProductDetailTopCell");
    for (const auto& c : cases) {
        auto cell = Nib::load<KT_ProductDetailTopCell>("KT_ProductDetailTopCell");
        const auto record = InvestDetail::initWithDictionary(Value::parse(std::string(R"({"showSchedule":)") + c.schedule + "}"));
        cell->setInvestDetail(record);
        EXPECT_DOUBLE_EQ(cell->sliderViewWidthCon->constant, (Screen::width() - 40) * c.share) << c.schedule;
        EXPECT_DOUBLE_EQ(cell->sliderView()->frame().width(), cell->sliderViewWidthCon->constant) << c.schedule;
        reused->setInvestDetail(record);
        EXPECT_EQ(reused->sliderView()->frame(), cell->sliderView()->frame()) << c.schedule;
        EXPECT_EQ(reused->sliderView()->frame().origin, reused->progressBar->frame().origin) << c.schedule;
    }
}

// The title for each combination, with the user centre answering first and then
// with the detail answering first.
TEST(ProductDetailButton, TitleFollowsLoginRealNameAndStateInEitherAnswerOrder) {
    struct Case {
        std::string userFlg;  // "" leaves the key out
        std::string centre;   // the user-centre answer
        std::string state;    // "" leaves the key out
        std::string expected;
        // Before the detail came: the member holds a session, so is not taken for
        // logged out, and the button names no road until both answers came.
        std::string withoutDetail;
    };
    const std::string verified = userCentre(R"("realStatus":1)");
    const std::vector<Case> cases = {
        {"0", verified, "\"募集中\"", "请先登录", kLoading},
        {"", verified, "\"募集中\"", "请先登录", kLoading},
        {"null", verified, "\"募集中\"", "请先登录", kLoading},
        {"1", userCentre(R"("realStatus":0)"), "\"募集中\"", "绑卡认证", kLoading},
        {"1", userCentre(""), "\"募集中\"", "绑卡认证", kLoading},
        {"1", userCentre(R"("realStatus":null)"), "\"募集中\"", "绑卡认证", kLoading},
        // A refused user centre says nothing of the status: the button asks again.
        {"1", R"({"rcd":"E0001","rmg":"暂不可用"})", "\"募集中\"", kFailedLoad, kFailedLoad},
        {"1", userCentre(R"("realStatus":"1")"), "\"募集中\"", "立即投资", kLoading},
        {"1", verified, "\"募集中\"", "立即投资", kLoading},
        {"1", verified, "\"还款中\"", "申购其他项目", kLoading},
        {"1", verified, "", "申购其他项目", kLoading},
        {"2", verified, "\"募集中\"", "申购其他项目", kLoading},
    };
    for (bool centreFirst : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.userFlg + " / " + c.centre + " / " + c.state + (centreFirst ? " (centre first)" : " (detail first)"));
            TestHost local(TestHost::Options::unlaunched());  // the page alone is enough
            local.logIn();
            auto detail = Nib::controller<KT_ProductDetailViewController>("KT_ProductDetailViewController");
            detail->idString = "1001";
            detail->nameString = "P";
            if (centreFirst) {
                local.service().stub("GET", "/rest/userCenter", c.centre);
                local.service().hang("GET", "/rest/borrow/1001");
            } else {
                local.service().stubPrefix("GET", "/rest/borrow/", detailJson(c.userFlg, c.state));
                local.service().hang("GET", "/rest/userCenter");
            }
            pushOnPlainStack(local, detail, false);
            // The other answer has been handled once only the hung requests are left.
            const size_t hung = centreFirst ? 2u : 1u;
            ASSERT_TRUE(RunLoop::main().runUntil(
                [&] { return local.service().hanging() == hung && HttpClient::shared().inFlight() == hung; }));
            RunLoop::main().runOnce(0);
            // Without the user centre, a detail that says logged out is all the button needs.
            const std::string before = centreFirst                                                      ? c.withoutDetail
                                       : c.userFlg == "0" || c.userFlg == "" || c.userFlg == "null" ? "请先登录"
                                                                                                    : kLoading;
            EXPECT_EQ(detail->buttonTitle(), before);
            EXPECT_TRUE(local.showing(before));
            local.service().release(FakeService::json(centreFirst ? detailJson(c.userFlg, c.state) : c.centre));
            ASSERT_TRUE(RunLoop::main().runUntil([&] { return local.service().hanging() == 0; }));
            local.settle();
            EXPECT_EQ(detail->buttonTitle(), c.expected);
            EXPECT_TRUE(local.showing(c.expected));
        }
    }
}

TEST_F(ProductDetail, RefusedDetailIsShownAndKeepsTheRowsAndButton) {
    host.logIn();
    host.service().stub("GET", "/rest/userCenter", userCentre(R"("realStatus":1)"));
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson());
    open();
    ASSERT_TRUE(host.showing("立即投资"));
    while (host.alert()) host.answer("确定");

    host.service().stubPrefix("GET", "/rest/borrow/", R"({"rcd":"M0002","rmg":"项目不存在"})");
    ASSERT_TRUE(host.pull());
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->title(), "提示");
    EXPECT_EQ(host.alert()->message(), "项目不存在");
    host.answer("确定");
    EXPECT_TRUE(host.showing("立即投资"));
    EXPECT_EQ(row<KT_ProductDetailTopCell>(0)->residueLabel->text(), "46000.00");
    EXPECT_FALSE(RefreshHeader::of(page->tableView)->isRefreshing());

    // A transport failure only ends the refreshing.
    host.service().stubRaw("GET", "/rest/borrow/1001", 500, "text/plain", "down");
    ASSERT_TRUE(host.pull());
    EXPECT_FALSE(host.alert());
    EXPECT_FALSE(RefreshHeader::of(page->tableView)->isRefreshing());
    EXPECT_TRUE(host.showing("立即投资"));
}

namespace {
// The detail page, counting how often its table asks for its rows: once a reload.
class CountingDetail : public KT_ProductDetailViewController {
public:
    long numberOfRowsInSection(TableView& table, long section) override {
        ++reloads;
        return KT_ProductDetailViewController::numberOfRowsInSection(table, section);
    }
    int reloads = 0;
};
}  // namespace

TEST_F(ProductDetail, EachLoadReloadsTheRowsOnceHoweverItEnds) {
    host.logIn();
    host.service().stub("GET", "/rest/userCenter", userCentre(R"("realStatus":1)"));
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson());
    auto counting = Nib::controller<CountingDetail>("KT_ProductDetailViewController");
    counting->idString = "1001";
    counting->hidesBottomBarWhenPushed = true;
    page = counting;
    nav = pushOnPlainStack(host, page);
    ASSERT_TRUE(host.showing("立即投资"));
    std::string lessOpen = detailJson();
    lessOpen.replace(lessOpen.find("46000.00"), 8, "45000.00");
    const struct {
        const char* name;
        int status;
        const char* body;
    } endings[] = {
        {"an answer", 200, nullptr},
        {"a refusal", 200, R"({"rcd":"M0002","rmg":"项目不存在"})"},
        {"a failed transport", 500, "down"},
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.name);
        if (e.body) host.service().stubRaw("GET", "/rest/borrow/1001", e.status, "application/json", e.body);
        else host.service().stub("GET", "/rest/borrow/1001", lessOpen);
        counting->reloads = 0;
        ASSERT_TRUE(host.pull());
        host.settle();
        EXPECT_EQ(counting->reloads, 1);
        while (host.alert()) host.answer("确定");
    }
    EXPECT_EQ(row<KT_ProductDetailTopCell>(0)->residueLabel->text(), "45000.00");
}

// A member's detail that has not come is no reason to log in: the button and the
// rows that hand on the detail tell the member and ask for it again.
TEST_F(ProductDetail, AFailedDetailDoesNotTakeAMemberForLoggedOut) {
    host.logIn();
    host.service().stub("GET", "/rest/userCenter", userCentre(R"("realStatus":1)"));
    host.service().stubRaw("GET", "/rest/borrow/1001", 500, "text/plain", "down");
    open();
    EXPECT_FALSE(host.alert());
    EXPECT_EQ(buttonTitle(), kFailedLoad);
    EXPECT_FALSE(host.showing("请先登录"));

    for (const char* what : {kFailedLoad, "项目基本信息", "项目材料公示"}) {
        SCOPED_TRACE(what);
        const size_t asked = host.service().count("/rest/borrow/1001");
        host.tap(what);
        ASSERT_TRUE(host.alert());
        EXPECT_EQ(host.alert()->message(), "获取数据失败,请检查您的网络");
        host.answer("确定");
        EXPECT_EQ(host.service().count("/rest/borrow/1001"), asked + 1);
        EXPECT_EQ(host.top(), page);
        EXPECT_FALSE(nav->presentedViewController());
    }
    // The investors need only the project's id, which came with the page.
    host.tap("投资记录");
    ASSERT_TRUE(host.top<KT_InvestmentRecordViewController>());
    host.back();

    // A refused detail is no detail either; a tap over it tells the service's
    // reason, not the network, once. (The tap that asks it again after the
    // failure tells the failure; that load's refusal waits for the next tap.)
    host.service().stub("GET", "/rest/borrow/1001", R"({"rcd":"M0002","rmg":"项目不存在"})");
    auto toldByTap = [&](const char* what) {
        host.tap(what);
        std::vector<std::string> told;
        while (host.alert()) {
            told.push_back(host.alert()->message());
            host.answer("确定");
        }
        return told;
    };
    EXPECT_EQ(toldByTap("项目材料公示"), (std::vector<std::string>{"获取数据失败,请检查您的网络"}));
    for (const char* what : {kFailedLoad, "项目材料公示", "项目基本信息"}) {
        SCOPED_TRACE(what);
        EXPECT_EQ(toldByTap(what), (std::vector<std::string>{"项目不存在"}));
        EXPECT_EQ(host.top(), page);
    }

    // Once it comes, the same taps act on it.
    host.service().stub("GET", "/rest/borrow/1001", detailJson());
    host.tap(kFailedLoad);
    host.answer("确定");
    EXPECT_EQ(buttonTitle(), "立即投资");
    host.tap("项目材料公示");
    EXPECT_TRUE(host.top<KT_ItemMaterialPublicityViewController>());
}

// Without the real-name status the button names no road (never "绑卡认证" for a
// member who may be verified): it says the load failed and a tap asks again.
TEST_F(ProductDetail, WithoutTheRealNameStatusTheButtonAsksForItAgain) {
    host.logIn();
    host.service().stubRaw("GET", "/rest/userCenter", 500, "text/plain", "down");
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson());
    open();
    EXPECT_EQ(buttonTitle(), kFailedLoad);
    host.tap(kFailedLoad);
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "获取数据失败,请检查您的网络");
    host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/userCenter"), 2u);
    EXPECT_EQ(host.top(), page);

    host.service().stub("GET", "/rest/userCenter", userCentre(R"("realStatus":1)"));
    host.tap(kFailedLoad);
    host.answer("确定");
    EXPECT_EQ(buttonTitle(), "立即投资");
}

// A session lost while the detail shows (here the user centre's answer) leaves the
// page: it shows itself logged out and asks for the detail as a visitor sees it.
TEST_F(ProductDetail, ALostSessionLeavesThePageShowingItselfLoggedOut) {
    host.logIn();
    host.service().stub("GET", "/rest/userCenter", userCentre(R"("realStatus":1)"));
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson());
    open();
    ASSERT_EQ(buttonTitle(), "立即投资");

    host.service().stub("GET", "/rest/userCenter", R"({"rcd":"U0000","rmg":"登录已失效"})");
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson("0"));
    const size_t asked = host.service().count("/rest/borrow/1001");
    nav->pushViewController(make<ViewController>(), false);
    nav->popViewControllerAnimated(false);
    host.settle();
    EXPECT_EQ(host.defaults().string(SessionKey::Token), "");
    EXPECT_EQ(nav->viewControllers().back(), page);
    // The showing's own load, and the one of the ended session.
    EXPECT_EQ(host.service().count("/rest/borrow/1001"), asked + 2);
    EXPECT_TRUE(Session::loginPresented());
    EXPECT_EQ(page->buttonTitle(), "请先登录");  // under the login page
    EXPECT_FALSE(page->realStatu);
}

TEST_F(ProductDetail, AVisitorsPullEndsWhateverTheDetailAnswers) {
    // A visitor's "U0000" ends no session and calls nothing else: the pull must end all the same.
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson());
    open();
    for (const char* answer : {R"({"rcd":"U0000","rmg":"请登录"})", R"({"rcd":"M0002","rmg":"项目不存在"})"}) {
        SCOPED_TRACE(answer);
        host.service().stubPrefix("GET", "/rest/borrow/", answer);
        ASSERT_TRUE(host.pull());
        while (host.alert()) host.answer("确定");
        EXPECT_TRUE(host.showing("下拉可以刷新"));
        EXPECT_FALSE(host.showing("正在刷新数据中..."));
        EXPECT_EQ(host.top(), page);
        EXPECT_FALSE(Session::loginPresented());
    }
}

TEST_F(ProductDetail, InvestButtonOpensTheConfirmationWithTheRecord) {
    host.logIn();
    host.service().stub("GET", "/rest/userCenter", userCentre(R"("realStatus":1)"));
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson());
    open();
    host.tap("立即投资");
    auto confirm = host.top<KT_SubscribeViewController>();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->nibName(), "KT_SubscribeViewController");
    EXPECT_EQ(confirm->detail, page->detail);
    EXPECT_EQ(confirm->projectName, "新手专享标 第1期");
    EXPECT_FALSE(nav->navigationBarHidden());
}

TEST_F(ProductDetail, BindButtonPushesTheBindingPageAndOtherTitleGoesBack) {
    host.logIn();
    host.service().stub("GET", "/rest/userCenter", userCentre(R"("realStatus":0)"));
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson());
    open();
    host.tap("绑卡认证");
    EXPECT_TRUE(host.top<KT_AddbankViewController>());
    nav->popViewControllerAnimated(false);
    host.settle();
    ASSERT_EQ(host.top(), page);

    host.service().stub("GET", "/rest/userCenter", userCentre(R"("realStatus":1)"));
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson("1", "\"已满标\""));
    ASSERT_TRUE(host.pull());
    host.settle();
    // The pull reloads only the detail; the user centre came with the last showing.
    nav->pushViewController(make<ViewController>(), false);
    nav->popViewControllerAnimated(false);
    host.settle();
    host.tap("申购其他项目");
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(ProductDetail, LoginFromTheDetailReturnsToItAndReloadsBoth) {
    host.service().stub("GET", "/rest/userCenter", R"({"rcd":"U0000","rmg":"未登录"})");
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson("0"));
    open();
    host.tap("请先登录");

    // Presented, as on the phone, by the stack holding the page.
    auto loginNav = std::dynamic_pointer_cast<NavigationController>(nav->presentedViewController());
    ASSERT_TRUE(loginNav);
    auto login = std::dynamic_pointer_cast<KODULoginViewController>(loginNav->viewControllers().front());
    ASSERT_TRUE(login);
    EXPECT_EQ(login->markString, "markString");
    EXPECT_EQ(loginNav->modalTransitionStyle, ModalTransitionStyle::CoverVertical);

    host.service().clearRequests();
    host.service().stub("POST", "/rest/login", okJson(R"("token":"NEW-TOKEN-1","userId":"1001")"));
    host.service().stub("GET", "/rest/userCenter", userCentre(R"("realStatus":1)"));
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson("1"));
    host.type("请输入手机号码", "13800000000");
    host.type("请输入登录密码", "abc12345");
    host.tap("登录");
    host.advance(0.5);

    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_EQ(host.top(), page);
    auto detail = host.service().lastRequest("/rest/borrow/1001");
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->queryField("token"), "NEW-TOKEN-1");
    EXPECT_TRUE(host.service().lastRequest("/rest/userCenter"));
    EXPECT_EQ(buttonTitle(), "立即投资");
}

TEST_F(ProductDetail, LinkRowsOpenTheSubPagesWithWhatTheDetailHolds) {
    host.logIn();
    host.service().stub("GET", "/rest/userCenter", userCentre(R"("realStatus":1)"));
    host.service().stubPrefix("GET", "/rest/borrow/", detailJson());
    open();
    ASSERT_TRUE(page->verifyInfo);
    EXPECT_EQ(page->verifyInfo->idCard, "1");
    EXPECT_EQ(page->verifyInfo->income, "1");
    EXPECT_EQ(page->baseInfo, "借款用途:经营扩张。");

    host.tap("项目基本信息");
    auto info = host.top<KT_ProductMessageViewController>();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->aID, "1001");
    EXPECT_EQ(info->baseInfo, page->baseInfo);
    EXPECT_EQ(info->verifyInfo, page->verifyInfo);
    host.back();

    host.tap("项目材料公示");
    auto materials = host.top<KT_ItemMaterialPublicityViewController>();
    ASSERT_TRUE(materials);
    EXPECT_EQ(materials->urlArray, (std::vector<std::string>{"/upload/a.png", "/upload/b.png"}));
    host.back();

    host.tap("投资记录");
    auto investors = host.top<KT_InvestmentRecordViewController>();
    ASSERT_TRUE(investors);
    EXPECT_EQ(investors->ID, "1001");
}

TEST_F(ProductDetail, LooseValuesInTheDetailNeverBreakThePage) {
    host.logIn();
    host.service().stub("GET", "/rest/userCenter", userCentre(R"("realStatus":1)"));
    host.service().stubPrefix("GET", "/rest/borrow/",
                              okJson(R"("userFlg":null,"showSchedule":null,"awardApr":{},"baseApr":[1],"borImage":"x",)"
                                     R"("borrowVerifyJson":"{\"idCard\":\"1\"}","verifyTime":null,"timeLimit":null)"));
    open();
    EXPECT_EQ(buttonTitle(), "请先登录");
    EXPECT_TRUE(page->userArray.empty());
    ASSERT_TRUE(page->verifyInfo);  // a text holding a JSON object is read as the object
    EXPECT_EQ(page->verifyInfo->idCard, "1");
    EXPECT_EQ(row<KT_ProductDetailTopCell>(0)->deadlineLabel->text(), "(null)");

    host.service().stubPrefix("GET", "/rest/borrow/", okJson(R"("userFlg":1,"borrowVerifyJson":"not json")"));
    ASSERT_TRUE(host.pull());
    EXPECT_FALSE(page->verifyInfo);
}

// The detail answer's side records: each verification key to its own text (a number
// as its text, null and a missing key as ""), and a picture per dictionary of the
// materials with its name and path.
TEST(ProductDetailRecords, VerificationsAndMaterialsTakeEachKeyToItsOwnField) {
    const auto info = VerifyInfo::objectWithKeyValues(Value::parse(
        R"({"idCard":"a","household":"b","zhengXin":"c","income":4,"anCase":"e","cardDriving":"f",)"
        R"("gouZhi":"g","guJia":null,"gcfp":"i","other":"x"})"));
    ASSERT_TRUE(info);
    const std::vector<std::string> fields = {info->idCard, info->household, info->zhengXin, info->income, info->anCase,
                                             info->cardDriving, info->gouZhi, info->guJia, info->gcfp, info->jdczs};
    EXPECT_EQ(fields, (std::vector<std::string>{"a", "b", "c", "4", "e", "f", "g", "", "i", ""}));
    EXPECT_FALSE(VerifyInfo::objectWithKeyValues(Value::parse("[1]")));

    const auto images = BorImage::objectArrayWithKeyValuesArray(
        Value::parse(R"([{"url":"/u/1.png","name":"材料1"},7,{"name":2},{"url":null}])"));
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0]->name, "材料1");
    EXPECT_EQ(images[0]->url, "/u/1.png");
    EXPECT_EQ(images[1]->name, "2");
    EXPECT_EQ(images[1]->url, "");
    EXPECT_EQ(images[2]->url, "");
}

namespace {
std::vector<std::string> framesOf(const std::vector<std::shared_ptr<View>>& views) {
    std::vector<std::string> out;
    for (const auto& v : views) out.push_back(v->frame().describe());
    return out;
}
// A view and its subviews.
std::vector<std::shared_ptr<View>> withSubviews(const std::shared_ptr<View>& v) {
    std::vector<std::shared_ptr<View>> out{v};
    out.insert(out.end(), v->subviews().begin(), v->subviews().end());
    return out;
}

// A row kept and laid out again after one of its inputs changed has the frames of
// a row made afresh and laid out with the same inputs (its constraints copied over).
template <class Cell>
void expectRelaidRowsMatchFreshOnes(const char* nib, std::vector<ConstraintPtr Cell::*> constraints,
                                    ConstraintPtr Cell::*adjusted,
                                    // the views whose frames the row's layout sets
                                    const std::function<std::vector<std::shared_ptr<View>>(Cell&)>& laidOut) {
    const double screen = Screen::width();
    auto reused = Nib::load<Cell>(nib);
    reused->setFrame(Rect(0, 0, screen, 150));
    reused->layoutSubviews();
    auto expectFresh = [&](const char* step) {
        reused->layoutSubviews();
        auto fresh = Nib::load<Cell>(nib);
        for (auto c : constraints) (*fresh.*c)->setConstant((*reused.*c)->constant);
        fresh->setFrame(reused->frame());
        fresh->layoutSubviews();
        EXPECT_EQ(framesOf(laidOut(*reused)), framesOf(laidOut(*fresh))) << nib << ": " << step;
    };
    reused->setFrame(Rect(0, 0, screen, 90));
    expectFresh("lower row");
    Screen::setWidth(screen == 320 ? 414 : 320);
    expectFresh("other screen");
    reused->setFrame(Rect(0, 0, Screen::width(), 90));
    expectFresh("row as wide as that screen");
    if (adjusted) {
        (*reused.*adjusted)->setConstant((*reused.*adjusted)->constant + 7);
        expectFresh("constraint changed");
    }
    Screen::setWidth(screen);
}
}  // namespace

// Rows skip a layout whose inputs are all as they were; any change lays them out again.
TEST(ProductDetailRows, ARowLaidOutAgainHasTheFramesOfAFreshOne) {
    using Top = KT_ProductDetailTopCell;
    expectRelaidRowsMatchFreshOnes<Top>(
        "KT_ProductDetailTopCell",
        {&Top::nianHuaShouYi_topHeightCon, &Top::baiFenHao_nianHuaShouYiCon, &Top::tian_baiFenHaoHeightCon,
         &Top::slider_tianHeightCon, &Top::lastYuan_sliderHeightCon, &Top::sliderViewHeightCon, &Top::sliderViewWidthCon,
         &Top::spacea, &Top::imageHight, &Top::imageimagewidth, &Top::space22},
        &Top::spacea, [](Top& c) { return c.contentView()->subviews(); });
    using Terms = KT_ProductDetailSecondCell;
    expectRelaidRowsMatchFreshOnes<Terms>(
        "KT_ProductDetailSecondCell", {&Terms::secondView_topConstraint, &Terms::jiXiFangShi_secondViewConstraint},
        &Terms::jiXiFangShi_secondViewConstraint,
        [](Terms& c) { return withSubviews(c.back_View); });
    using Action = KT_PDetailSubscribeCell;
    expectRelaidRowsMatchFreshOnes<Action>("KT_PDetailSubscribeCell", {&Action::btnTopConstraint, &Action::btnBottomConstraint},
                                           &Action::btnBottomConstraint,
                                           [](Action& c) { return std::vector<std::shared_ptr<View>>{c.subscribeBtn}; });
    using Link = KT_ProductDetailGeneralCell;
    expectRelaidRowsMatchFreshOnes<Link>("KT_ProductDetailGeneralCell", {}, nullptr,
                                         [](Link& c) { return withSubviews(c.secondView); });
}
