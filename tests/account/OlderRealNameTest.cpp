// The older real-name page and the older real-name status page, opened directly
// as no page opens them.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "account/NameCheckViewController.h"
#include "account/RealNameViewController.h"
#include "components/IconFont.h"
#include "components/StatusOverlay.h"
#include "net/SessionKeys.h"
#include "uikit/NavigationController.h"

namespace {

// Exercises two older account pages. RealNameViewController checks its two rows, posts them to
// /rest/userReal under a spinner and then pops according to the Bank flag. NameCheckViewController
// fetches /rest/userReal/<userId> each time it appears, fills two rows and titles a tagged button
// by the returned status. openOn builds a stack of a chosen depth so that the pop targets can be
// counted with stackSize. StatusPage logs in and shows the status page once; tests then re-stub
// the GET and call viewWillAppear to fetch again. Two parameterized suites table the success
// navigation and the mapping from status to button title.
const char* const kIdNumber = "110101199001011234";

// A page on a stack of `below` plain pages.
template <typename Page>
std::shared_ptr<Page> openOn(TestHost& host, size_t below) {
    // The page is pushed last, so it is on top with `below` plain pages under it; the stack size
    // starts at below + 1.
    auto page = make<Page>();
    std::vector<std::shared_ptr<ViewController>> stack;
    for (size_t i = 0; i < below; ++i) stack.push_back(make<ViewController>());
    stack.push_back(page);
    auto nav = make<NavigationController>();
    // Set without animation so the whole stack exists at once, before any back or pop is counted.
    nav->setViewControllers(stack, false);
    host.showPage(nav, false);
    return page;
}

// Counts the controllers of the topmost navigation controller, which is how pops are measured.
size_t stackSize(TestHost& host) { return host.driver().topNavigation()->viewControllers().size(); }

}  // namespace

// ---- the older real-name page

TEST(OlderRealName, EitherFieldEmptyIsOneAlertAndNothingSent) {
    // Three cases: both rows empty, number missing, name missing. Each runs on a fresh host.
    for (auto [name, id] : {std::pair{"", ""}, std::pair{"王小明", ""}, std::pair{"", kIdNumber}}) {
        TestHost host;
        host.logIn();
        openOn<RealNameViewController>(host, 2);
        // An empty case value skips typing, so that row keeps no text.
        if (*name) host.type("请输入您的真实姓名", name);
        if (*id) host.type("请输入您的身份证号码", id);
        host.tap("确定");
        auto alert = host.alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "提示");
        EXPECT_EQ(alert->message(), "请输入姓名或身份证号");
        EXPECT_EQ(host.service().count("/rest/userReal"), 0u);
    }
}

TEST(OlderRealName, SendsNameAndNumberOnlyUnderASpinner) {
    TestHost host;
    host.logIn();
    host.service().stub("POST", "/rest/userReal", okJson());
    auto page = openOn<RealNameViewController>(host, 2);
    EXPECT_EQ(page->title(), "实名认证");
    EXPECT_TRUE(host.showing("注: 为了您的资金安全和权益, 请如实填写真实姓名和身份证号码。"));
    host.type("请输入您的真实姓名", "王小明");
    host.type("请输入您的身份证号码", kIdNumber);
    // With settle off, the spinner can be seen before the answer arrives.
    host.tap("确定", {.settle = false});
    EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Spinner);
    EXPECT_EQ(StatusOverlay::text(), "正在刷新数据");
    host.settle();
    EXPECT_FALSE(StatusOverlay::isVisible());
    auto request = host.service().lastRequest("/rest/userReal");
    ASSERT_TRUE(request);
    // The token is the one stored by host.logIn(); the user id is not sent.
    FakeService::Fields expected = {{"token", "T0KEN-abc123"}, {"user.cardId", kIdNumber}, {"user.realName", "王小明"}};
    EXPECT_EQ(request->formFields, expected);
    // The identity number must not reach the log.
    EXPECT_FALSE(host.logContains(kIdNumber));
}

// The value stored under Bank, the number of plain pages under the page, and the expected stack
// size after a success.
struct OlderSuccessCase {
    const char* bank;  // "" when not stored
    size_t below;
    size_t remaining;
};

class OlderRealNameSuccess : public ::testing::TestWithParam<OlderSuccessCase> {};

TEST_P(OlderRealNameSuccess, ReturnsByTheBankFlagWithoutAMessage) {
    auto c = GetParam();
    TestHost host;
    host.logIn();
    host.service().stub("POST", "/rest/userReal", okJson());
    if (*c.bank) host.defaults().setObject(c.bank, SessionKey::Bank);
    openOn<RealNameViewController>(host, c.below);
    host.type("请输入您的真实姓名", "王小明");
    host.type("请输入您的身份证号码", kIdNumber);
    host.tap("确定");
    EXPECT_FALSE(host.alert());
    EXPECT_EQ(stackSize(host), c.remaining);
    EXPECT_EQ(host.defaults().string(SessionKey::Bank), c.bank);  // success leaves the flag
}

// With 3 pages below (stack of 4), Bank "1" pops once to leave 3; no flag or "0" returns to the
// second page, leaving 2. With 1 below (stack of 2), one pop leaves 1. Alone (stack of 1), nothing
// is popped.
INSTANTIATE_TEST_SUITE_P(OlderRealName, OlderRealNameSuccess,
                         ::testing::Values(OlderSuccessCase{"1", 3, 3},    // one back
                                           OlderSuccessCase{"", 3, 2},     // to the second page
                                           OlderSuccessCase{"0", 3, 2},
                                           OlderSuccessCase{"", 1, 1},     // itself the second page: one back
                                           OlderSuccessCase{"", 0, 1}));   // alone: stays, no reach past the stack

TEST(OlderRealName, ARefusalAsksAndThePageStays) {
    TestHost host;
    host.logIn();
    // Any code other than success is shown with the service's message and two buttons.
    host.service().stub("POST", "/rest/userReal", R"({"rcd":"M0008_12","rmg":"身份证号码与姓名不匹配"})");
    auto page = openOn<RealNameViewController>(host, 2);
    host.type("请输入您的真实姓名", "王小明");
    host.type("请输入您的身份证号码", kIdNumber);
    host.tap("确定");
    auto alert = host.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "身份证号码与姓名不匹配");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    host.answer("确定");
    EXPECT_EQ(host.top(), page);
    // The typed name is kept after the refusal.
    EXPECT_EQ(page->topView->textField->text(), "王小明");

    // A transport failure is told; the page stays.
    host.service().stop();
    host.tap("确定");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "获取数据失败,请检查您的网络");
    EXPECT_FALSE(StatusOverlay::isVisible());
    host.answer("确定");
    EXPECT_EQ(host.top(), page);
}

TEST(OlderRealName, BackGoesToTheRootWithTheBankFlagAndRemovesIt) {
    {
        TestHost host;
        // With Bank "1" and 3 pages below, back reaches the root (size 1) and removes the flag.
        host.defaults().setObject("1", SessionKey::Bank);
        openOn<RealNameViewController>(host, 3);
        host.back();
        EXPECT_EQ(stackSize(host), 1u);
        EXPECT_FALSE(host.defaults().has(SessionKey::Bank));
    }
    {
        TestHost host;
        // Without the flag, back returns to the second page, leaving 2.
        openOn<RealNameViewController>(host, 3);
        host.back();
        EXPECT_EQ(stackSize(host), 2u);
    }
    {
        // Itself the second page (opened on a tab's root): back still leaves it.
        TestHost host;
        openOn<RealNameViewController>(host, 1);
        host.back();
        EXPECT_EQ(stackSize(host), 1u);
    }
}

// ---- the older real-name status page

namespace {
struct StatusPage {
    StatusPage() {
        // This token and user id are the ones the GET path and its token query field are built
        // from.
        host.logIn("T0KEN-abc123", "1001");
        // Showing the page sends the first fetch.
        page = openOnce();
    }
    std::shared_ptr<NameCheckViewController> openOnce() {
        auto p = make<NameCheckViewController>();
        host.showPage(p);
        return p;
    }
    // The button is found by tag 100 in the page's view; the cast leaves the pointer empty if that
    // view is not a Button.
    std::shared_ptr<Button> button() { return std::dynamic_pointer_cast<Button>(page->view()->viewWithTag(100)); }
    std::string title() { return button()->currentTitle(); }
    std::string detail(long row) {
        return page->tableView()->cellForRowAtIndexPath(IndexPath{0, row})->detailTextLabel()->text();
    }
    // Re-stubs the GET and then calls viewWillAppear directly to trigger a fresh fetch; settle
    // lets the answer reach the button and the rows.
    void show(const std::string& answer) {
        host.service().stub("GET", "/rest/userReal/1001", answer);
        page->viewWillAppear(false);
        host.settle();
    }
    TestHost host;
    std::shared_ptr<NameCheckViewController> page;
};

// A title is the check-square glyph followed by a space, then the state text.
std::string icon() { return IconFont::iconString("fa-check-square-o") + " "; }
}  // namespace

// The answer members, the expected state text, and which action a tap on the button should open.
struct StatusCase {
    const char* members;
    const char* state;            // "" for no title
    const char* opens;            // "retry", "call" or ""
};

class OlderRealNameStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(OlderRealNameStatus, TitlesTheButtonAndGivesItsAction) {
    auto c = GetParam();
    StatusPage s;
    s.show(okJson(c.members));
    // An empty state means the button has no title at all.
    EXPECT_EQ(s.title(), *c.state ? icon() + c.state : "");
    if (*c.state) {
        auto attributed = s.button()->attributedTitleForState(ControlState::Normal);
        ASSERT_TRUE(attributed);
        // The attributed title uses the icon font at size 15, which the glyph prefix needs.
        EXPECT_EQ(attributed->font, IconFont::fontOfSize(15));
    }
    std::string opens = c.opens;
    if (opens.empty()) {
        // With no action, the button has no target.
        EXPECT_EQ(s.button()->targetCount(), 0u);
        return;
    }
    s.host.driver().tapView(s.button());
    if (opens == "retry") {
        EXPECT_TRUE(s.host.top<RealNameViewController>()) << s.host.screen();
    } else {
        // The call action shows a sheet, not an alert.
        auto sheet = Application::shared().topSheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->title(), "拨打客服热线?");
        EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"呼叫 400-800-1234", "取消"}));
    }
}

// realStatus 1 shows verified whatever sceneStatus is. With realStatus 0, scene 3 offers a retry,
// while 4 and the string "12" offer a call and 11 shows verified. An empty body or nulls fall back
// to retry, and realStatus 2 leaves the button untitled.
INSTANTIATE_TEST_SUITE_P(
    OlderRealName, OlderRealNameStatus,
    ::testing::Values(StatusCase{R"("realStatus":1,"sceneStatus":0)", "已审核", ""},
                      StatusCase{R"("realStatus":1,"sceneStatus":7)", "已审核", ""},
                      StatusCase{R"("realStatus":0,"sceneStatus":3)", "审核失败,请再次认证", "retry"},
                      StatusCase{R"("realStatus":0,"sceneStatus":4)", "认证次数超过三次,请联系客服", "call"},
                      StatusCase{R"("realStatus":0,"sceneStatus":11)", "已审核", ""},
                      StatusCase{R"("realStatus":"0","sceneStatus":"12")", "认证次数超过三次,请联系客服", "call"},
                      StatusCase{"", "审核失败,请再次认证", "retry"},
                      StatusCase{R"("realStatus":null,"sceneStatus":null)", "审核失败,请再次认证", "retry"},
                      StatusCase{R"("realStatus":2,"sceneStatus":0)", "", ""}));

TEST(OlderRealName, StatusRowsShowTheRecordAndNullsAsEmpty) {
    StatusPage s;
    EXPECT_EQ(s.page->title(), "实名认证");
    auto request = s.host.service().lastRequest("/rest/userReal/1001");
    ASSERT_TRUE(request) << "asked on showing";
    // The token travels as a query field on the GET.
    EXPECT_EQ(request->queryField("token"), "T0KEN-abc123");
    s.show(okJson(R"("realName":"王小明","cardId":"1101**********1234","realStatus":1)"));
    auto cell = s.page->tableView()->cellForRowAtIndexPath(IndexPath{0, 0});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), "真实姓名");
    EXPECT_EQ(s.detail(0), "王小明");
    EXPECT_EQ(s.page->tableView()->cellForRowAtIndexPath(IndexPath{0, 1})->textLabel()->text(), "身份证号码");
    EXPECT_EQ(s.detail(1), "1101**********1234");
    // A null name and a missing card number both show as empty rows.
    s.show(okJson(R"("realName":null,"realStatus":1)"));
    EXPECT_EQ(s.detail(0), "");
    EXPECT_EQ(s.detail(1), "");
}

TEST(OlderRealName, AKnownStateStaysUntilAnotherIsKnown) {
    StatusPage s;
    s.show(okJson(R"("realStatus":0,"sceneStatus":4)"));
    // Status 2 is unknown, so the earlier title and its single target remain.
    s.show(okJson(R"("realStatus":2)"));
    EXPECT_EQ(s.title(), icon() + "认证次数超过三次,请联系客服");
    EXPECT_EQ(s.button()->targetCount(), 1u);
}

TEST(OlderRealName, AFailedFirstAnswerThenAVerifiedOne) {
    StatusPage s;
    // A 500 on the first fetch leaves the button untitled and removes the overlay.
    s.host.service().stubRaw("GET", "/rest/userReal/1001", 500, "text/plain", "down");
    s.page->viewWillAppear(false);
    s.host.settle();
    EXPECT_EQ(s.title(), "");
    EXPECT_FALSE(StatusOverlay::isVisible());
    // sceneStatus 1 gives the button its retry target, which opens the older real-name page.
    s.show(okJson(R"("realStatus":0,"sceneStatus":1)"));
    s.host.driver().tapView(s.button());
    ASSERT_TRUE(s.host.top<RealNameViewController>());
    // Verified on the older page; coming back asks again.
    s.host.service().stub("GET", "/rest/userReal/1001", okJson(R"("realStatus":1)"));
    // Popping back makes the page appear again, and that fetches the newly stubbed verified
    // status.
    s.host.driver().topNavigation()->popViewControllerAnimated(false);
    s.host.settle();
    EXPECT_EQ(s.title(), icon() + "已审核");
    EXPECT_EQ(s.button()->targetCount(), 0u);
}

TEST(OlderRealName, WithoutAUserIdThePathEndsInNull) {
    TestHost host;
    host.defaults().setObject("T0KEN-abc123", SessionKey::Token);
    // No UserId is stored, so the prefix stub catches whatever ends the path, which is the literal
    // "(null)".
    host.service().stubPrefix("GET", "/rest/userReal/", okJson());
    host.showPage(make<NameCheckViewController>());
    auto request = host.service().lastRequest("/rest/userReal/(null)");
    ASSERT_TRUE(request) << "no request to /rest/userReal/(null)";
}

TEST(OlderRealName, TheCallIsPlacedOnlyAfterBothConfirmations) {
    StatusPage s;
    s.show(okJson(R"("realStatus":0,"sceneStatus":5)"));
    auto& app = Application::shared();

    s.host.driver().tapView(s.button());
    // Cancelling the sheet shows no alert.
    s.host.answer("取消");
    EXPECT_FALSE(s.host.alert());

    s.host.driver().tapView(s.button());
    s.host.answer("呼叫 400-800-1234");
    auto alert = s.host.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "");
    EXPECT_EQ(alert->message(), "400-800-1234");
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"取消", "呼叫"}));
    // Cancelling the second confirmation opens no URL.
    s.host.answer("取消");
    EXPECT_TRUE(app.openedURLs().empty());

    s.host.driver().tapView(s.button());
    s.host.answer("呼叫 400-800-1234");
    s.host.answer("呼叫");
    // Only after both confirmations is a tel URL opened, with the number's digits alone.
    EXPECT_EQ(app.openedURLs(), std::vector<std::string>{"tel://4008001234"});
}
