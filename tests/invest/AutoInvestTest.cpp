// Automatic investment: the settings it shows, the switch and the maximum, the
// balance check (with decimals), the save and its answers.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "DetailTestSupport.h"
#include "components/StatusOverlay.h"
#include "foundation/RunLoop.h"
#include "invest/KT_ZidongTouziController.h"
#include "invest/KT_ZidongTouziOneCell.h"
#include "net/SessionKeys.h"
#include "ui/Session.h"
#include "uikit/Nib.h"

using namespace detailtest;

namespace {

class AutoInvest : public ::testing::Test {
protected:
    void SetUp() override { host.logIn(); }
    void open(const std::string& settings) {
        host.service().stub("GET", "/rest/zdtzTo", settings);
        page = Nib::controller<KT_ZidongTouziController>("KT_ZidongTouziController");
        page->hidesBottomBarWhenPushed = true;
        nav = pushOnPlainStack(host, page);
    }
    std::shared_ptr<Switch> toggle() {
        auto row = std::dynamic_pointer_cast<KT_ZidongTouziOneCell>(page->tableView->cellForRowAtIndexPath(IndexPath{0, 0}));
        return row ? row->onSwitch : nullptr;
    }
    std::shared_ptr<TextField> maximum() { return page->cell ? page->cell->moneyLabel : nullptr; }
    void typeMaximum(const std::string& amount) {
        host.driver().clear("请输入单笔最高投资金额");
        host.type("请输入单笔最高投资金额", amount);
    }
    // Once editing has ended: a maximum above the balance is refused and emptied, any other stays.
    void expectBalanceChecked(const std::string& typed, bool refused) {
        if (!refused) {
            EXPECT_FALSE(host.alert());
            EXPECT_EQ(maximum()->text(), typed);
            return;
        }
        ASSERT_TRUE(host.alert());
        EXPECT_EQ(host.alert()->title(), "提示失败");
        EXPECT_EQ(host.alert()->message(), "单笔投资限额不能大于账户余额");
        host.answer("确定");
        EXPECT_EQ(maximum()->text(), "");
    }
    TestHost host;
    std::shared_ptr<KT_ZidongTouziController> page;
    std::shared_ptr<NavigationController> nav;
};

std::string settings(const std::string& members) { return okJson(members); }

}  // namespace

TEST_F(AutoInvest, SwitchOffHidesTheStoredMaximumUntilTurnedOn) {
    open(settings(R"("autoTenderStatus":0,"autoTenderMoneyTop":5000,"ableMoney":"8000.00","autoTenderBorrowType":"1,2")"));
    EXPECT_EQ(page->title(), "自动投资");
    ASSERT_TRUE(toggle());
    EXPECT_FALSE(toggle()->isOn());
    EXPECT_EQ(maximum()->text(), "");
    EXPECT_FALSE(maximum()->userInteractionEnabled());

    host.driver().tapView(toggle());
    EXPECT_TRUE(page->OnSwitch);
    EXPECT_EQ(maximum()->text(), "5000");
    EXPECT_TRUE(maximum()->userInteractionEnabled());
}

TEST_F(AutoInvest, ZeroMaximumLeavesTheFieldAsItWas) {
    open(settings(R"("autoTenderStatus":1,"autoTenderMoneyTop":"0.00","ableMoney":"8000.00")"));
    EXPECT_TRUE(toggle()->isOn());
    EXPECT_EQ(maximum()->text(), "");
    EXPECT_TRUE(maximum()->userInteractionEnabled());
}

TEST_F(AutoInvest, MaximumAboveTheBalanceIsRefusedComparingDecimals) {
    struct Case {
        const char* typed;
        bool refused;
    };
    const Case cases[] = {{"1000", false}, {"1000.50", false}, {"1000.51", true}, {"1001", true}, {"abc", false}};
    open(settings(R"("autoTenderStatus":1,"autoTenderMoneyTop":0,"ableMoney":"1000.50")"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeMaximum(c.typed);
        host.driver().endEditing();
        expectBalanceChecked(c.typed, c.refused);
    }
}

// A tap away from the maximum, on the form's own row, reaches the page's tap
// recogniser: editing ends there and the balance check runs at once.
TEST_F(AutoInvest, TappingAwayFromTheMaximumChecksTheBalanceAtOnce) {
    struct Case {
        const char* typed;
        bool refused;
    };
    const Case cases[] = {{"60000", true}, {"1000", false}, {"8000.01", true}, {"8000", false}};
    open(settings(R"("autoTenderStatus":0,"ableMoney":"8000.00")"));
    EXPECT_FALSE(maximum()->userInteractionEnabled());
    host.tap("Switch");  // by class, through hit-testing, as a finger would
    EXPECT_TRUE(toggle()->isOn());
    EXPECT_TRUE(maximum()->userInteractionEnabled());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        typeMaximum(c.typed);
        ASSERT_TRUE(maximum()->isFirstResponder());
        host.tap("单笔投资上限(元)");
        EXPECT_FALSE(maximum()->isFirstResponder());
        EXPECT_FALSE(page->tableView->indexPathForSelectedRow());  // the recogniser took the touch
        expectBalanceChecked(c.typed, c.refused);
    }
    EXPECT_EQ(host.service().count("/rest/zdtzSave"), 0u);
}

// Before the settings came the switch shows neither on nor off: it is not
// shown. A save then waits for them, or, when they failed, is told so and
// asks for them again; once they came, the switch shows the service's.
TEST_F(AutoInvest, TheSwitchShowsNoStateBeforeTheSettingsCame) {
    host.service().stubRaw("GET", "/rest/zdtzTo", 500, "text/plain", "down");
    page = Nib::controller<KT_ZidongTouziController>("KT_ZidongTouziController");
    nav = pushOnPlainStack(host, page);
    EXPECT_TRUE(toggle()->hidden()) << host.screen();
    host.type("请输入交易密码", "pw-4321");
    host.tap("保存设置");
    ASSERT_TRUE(host.alert()) << host.screen();
    EXPECT_EQ(host.alert()->message(), "获取数据失败,请检查您的网络");
    EXPECT_EQ(Application::shared().alerts().size(), 1u);
    host.answer("确定");
    EXPECT_TRUE(toggle()->hidden());
    EXPECT_FALSE(maximum()->userInteractionEnabled());
    EXPECT_EQ(host.service().count("/rest/zdtzTo"), 2u);
    EXPECT_EQ(host.service().count("/rest/zdtzSave"), 0u);

    host.service().stub("GET", "/rest/zdtzTo", settings(R"("autoTenderStatus":0,"ableMoney":"500.00")"));
    page->viewWillAppear(false);
    host.settle();
    ASSERT_FALSE(toggle()->hidden()) << host.screen();
    EXPECT_FALSE(toggle()->isOn());
    host.tap("Switch");
    EXPECT_TRUE(toggle()->isOn());
    typeMaximum("1000");
    host.tap("单笔投资上限(元)");
    expectBalanceChecked("1000", true);
}

// At a person's pace, while the settings are still out: a save waits for them
// under a notice and then goes with the switch and the maximum they brought;
// they are asked for once.
TEST_F(AutoInvest, ASaveWhileTheSettingsAreOutWaitsForThem) {
    host.service().hang("GET", "/rest/zdtzTo");
    host.service().stub("POST", "/rest/zdtzSave", okJson());
    page = Nib::controller<KT_ZidongTouziController>("KT_ZidongTouziController");
    nav = pushOnPlainStack(host, page);
    ASSERT_EQ(host.service().heldCount(), 1u);
    EXPECT_TRUE(toggle()->hidden());
    host.type("请输入交易密码", "pw-4321");
    host.tap("保存设置");
    EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Spinner);
    EXPECT_FALSE(host.alert());
    EXPECT_EQ(host.service().count("/rest/zdtzSave"), 0u);

    host.service().release(FakeService::json(settings(R"("autoTenderStatus":1,"autoTenderMoneyTop":3000,"ableMoney":"8000.00")")));
    host.settle();
    EXPECT_TRUE(toggle()->isOn());
    EXPECT_EQ(maximum()->text(), "3000");
    ASSERT_EQ(host.service().count("/rest/zdtzSave"), 1u) << host.screen();
    // The one waited for, and the one the save's answer asked for.
    EXPECT_EQ(host.service().count("/rest/zdtzTo"), 2u);
}

TEST_F(AutoInvest, SavingWhileStillTypingChecksTheBalanceToo) {
    open(settings(R"("autoTenderStatus":1,"ableMoney":"1000")"));
    host.service().stub("POST", "/rest/zdtzSave", okJson());
    host.type("请输入交易密码", "pw-4321");
    typeMaximum("1000.01");  // the field is still being edited
    host.tap("保存设置");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "单笔投资限额不能大于账户余额");
    host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/zdtzSave"), 0u);
}

TEST_F(AutoInvest, SaveChecksPasswordThenMaximum) {
    open(settings(R"("autoTenderStatus":1,"ableMoney":"1000")"));
    host.tap("保存设置");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->title(), "提示");
    EXPECT_EQ(host.alert()->message(), "请输入交易密码");
    host.answer("确定");
    host.type("请输入交易密码", "pw-4321");
    host.tap("保存设置");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "请输入投资金额");
    host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/zdtzSave"), 0u);
}

TEST_F(AutoInvest, SaveSendsTheFourFieldsAndTellsTheAnswer) {
    struct Case {
        bool on;
        std::string answer;
        std::string told;
    };
    const Case cases[] = {{true, okJson(), "保存设置成功"},
                          {false, okJson(), "保存设置成功"},
                          {true, R"({"rcd":"M0005","rmg":"交易密码错误"})", "交易密码错误"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told + (c.on ? " on" : " off"));
        open(settings(std::string(R"("autoTenderBorrowType":"2","ableMoney":"9000","autoTenderStatus":)") + (c.on ? "1" : "0")));
        host.service().stub("POST", "/rest/zdtzSave", c.answer);
        if (c.on) typeMaximum("800.5");
        host.type("请输入交易密码", "pw-4321");
        host.tap("保存设置");
        auto sent = host.service().lastRequest("/rest/zdtzSave");
        ASSERT_TRUE(sent);
        const FakeService::Fields expected = {{"token", "T0KEN-abc123"},
                                              {"user.payPassword", "pw-4321"},
                                              {"userAuto.autoTenderBorrowType", "1,2"},
                                              {"userAuto.autoTenderMoneyTop", c.on ? "800.5" : ""},
                                              {"userAuto.autoTenderStatus", c.on ? "1" : "0"}};
        EXPECT_EQ(sent->formFields, expected);
        ASSERT_TRUE(host.alert());
        EXPECT_EQ(host.alert()->message(), c.told);
        host.answer("确定");
        EXPECT_EQ(host.top(), page);  // the page stays after a save
        EXPECT_FALSE(host.logContains("pw-4321"));
    }
}

// What a save sent is what the service holds: the page shows it, and sends it
// again, from then on; a refused save changes nothing.
TEST_F(AutoInvest, TheRowsShowAndSendWhatWasSaved) {
    // The service holds what its last accepted save sent (its handlers run on the service's thread).
    struct Held {
        std::mutex mutex;
        std::string members = R"("autoTenderStatus":1,"autoTenderMoneyTop":5000)";
    };
    auto held = std::make_shared<Held>();
    open(settings(R"("autoTenderStatus":1,"autoTenderMoneyTop":5000,"ableMoney":"9000")"));
    host.service().stubHandler("GET", "/rest/zdtzTo", [held](const FakeService::Request&) {
        std::lock_guard<std::mutex> lock(held->mutex);
        return FakeService::json(settings(held->members + R"(,"ableMoney":"9000")"));
    });
    auto saveWith = [&](const std::string& answer) {
        host.service().stubHandler("POST", "/rest/zdtzSave", [answer, held](const FakeService::Request& r) {
            if (Value::parse(answer)["rcd"].stringValue() == "R0001") {
                std::lock_guard<std::mutex> lock(held->mutex);
                held->members = std::string(R"("autoTenderStatus":)") + r.formField("userAuto.autoTenderStatus").value_or("0") +
                                R"(,"autoTenderMoneyTop":")" + r.formField("userAuto.autoTenderMoneyTop").value_or("") + "\"";
            }
            return FakeService::json(answer);
        });
        host.type("请输入交易密码", "pw-4321");
        host.tap("保存设置");
        while (host.alert()) host.answer("确定");
        auto sent = host.service().lastRequest("/rest/zdtzSave");
        return sent && sent->formField("userAuto.autoTenderMoneyTop") ? *sent->formField("userAuto.autoTenderMoneyTop")
                                                                        : std::string("<none>");
    };
    auto switchOffAndOn = [&] {
        host.driver().tapView(toggle());
        host.driver().tapView(toggle());
    };
    typeMaximum("3000");
    EXPECT_EQ(saveWith(okJson()), "3000");
    switchOffAndOn();
    EXPECT_EQ(maximum()->text(), "3000");
    EXPECT_EQ(saveWith(okJson()), "3000");

    typeMaximum("4000");
    EXPECT_EQ(saveWith(R"({"rcd":"M0005","rmg":"交易密码错误"})"), "4000");
    switchOffAndOn();
    EXPECT_EQ(maximum()->text(), "3000");

    // Saved switched off: the maximum went empty.
    host.driver().tapView(toggle());
    EXPECT_EQ(saveWith(okJson()), "");
    host.driver().tapView(toggle());
    EXPECT_EQ(maximum()->text(), "");
}

TEST_F(AutoInvest, OneSaveAtATimeAndALostSaveIsTold) {
    open(settings(R"("autoTenderStatus":0,"ableMoney":"9000")"));
    host.type("请输入交易密码", "pw-4321");
    host.service().hang("POST", "/rest/zdtzSave");
    // Two taps while the first save is out: the second sends nothing.
    host.tap("保存设置", {.settle = false});
    host.tap("保存设置", {.settle = false});
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u; }));
    const size_t loads = host.service().count("/rest/zdtzTo");
    host.service().release();  // 503: whether it was saved is not known
    host.settle();
    EXPECT_EQ(host.service().count("/rest/zdtzSave"), 1u);
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "网络异常,自动投资设置结果未知,请稍后在自动投资中查看");
    EXPECT_EQ(host.service().count("/rest/zdtzTo"), loads + 1);  // what the service holds, shown again
    host.answer("确定");
    // The password went with the save whose result is not known: typed again, the next tap saves again.
    host.service().clearStubs();
    host.service().stub("POST", "/rest/zdtzSave", okJson());
    host.tap("保存设置");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "请输入交易密码");
    host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/zdtzSave"), 1u);
    host.type("请输入交易密码", "pw-4321");
    host.tap("保存设置");
    EXPECT_EQ(host.service().count("/rest/zdtzSave"), 2u);
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "保存设置成功");
}

TEST_F(AutoInvest, RefusedSettingsAreToldAndCloseThePage) {
    open(R"({"rcd":"M0001","rmg":"暂不可用"})");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "暂不可用");
    host.answer("确定");
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(AutoInvest, ALostSessionClosesThePage) {
    open(R"({"rcd":"U0000","rmg":"登录已失效,请重新登录"})");
    EXPECT_EQ(host.defaults().string(SessionKey::Token), "");
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_TRUE(Session::loginPresented());
}

TEST_F(AutoInvest, EachShowingReadsTheSettingsAgain) {
    open(settings(R"("autoTenderStatus":0,"ableMoney":"9000")"));
    host.service().stub("GET", "/rest/zdtzTo", settings(R"("autoTenderStatus":1,"autoTenderMoneyTop":"300.00","ableMoney":"9000")"));
    nav->pushViewController(make<ViewController>(), false);
    nav->popViewControllerAnimated(false);
    host.settle();
    EXPECT_EQ(host.service().count("/rest/zdtzTo"), 2u);
    EXPECT_TRUE(toggle()->isOn());
    EXPECT_EQ(maximum()->text(), "300.00");
    // A transport failure keeps the rows.
    host.service().stubRaw("GET", "/rest/zdtzTo", 500, "text/plain", "down");
    nav->pushViewController(make<ViewController>(), false);
    nav->popViewControllerAnimated(false);
    host.settle();
    EXPECT_FALSE(host.alert());
    EXPECT_EQ(maximum()->text(), "300.00");
}

// The settings asked for again while the page keeps its earlier ones (back on
// the page): a turn of the switch in that window waits for them, and what the
// member chose then stands. (After a save whose result is not known the page
// is made anew: no switch shows until its settings came.)
TEST_F(AutoInvest, ASwitchTurnedWhileTheSettingsAreAskedAgainStands) {
    const std::string off = settings(R"("autoTenderStatus":0,"autoTenderMoneyTop":3000,"ableMoney":"8000.00")");
    struct Case {
        const char* what;
        std::function<void()> askAgain;
    };
    const Case cases[] = {
        {"back on the page",
         [&] {
             nav->pushViewController(make<ViewController>(), false);
             nav->popViewControllerAnimated(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(off);
        host.service().hang("GET", "/rest/zdtzTo");
        c.askAgain();
        host.settle();
        ASSERT_EQ(host.service().heldCount(), 1u) << host.screen();
        host.tap("Switch");
        EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Spinner);
        host.service().release(FakeService::json(off));
        host.settle();
        EXPECT_FALSE(host.alert()) << host.screen();
        EXPECT_TRUE(toggle()->isOn()) << host.screen();
        EXPECT_TRUE(page->OnSwitch);
        EXPECT_EQ(maximum()->text(), "3000");
        host.service().clearStubs();
    }
}

// A load that went out before a save's answer (the member came back to the page
// while the save was out) says what the service held before the save: its
// answer never shows over what was saved.
TEST_F(AutoInvest, SettingsAskedForBeforeASavesAnswerNeverShowOverIt) {
    open(settings(R"("autoTenderStatus":1,"autoTenderMoneyTop":5000,"ableMoney":"9000")"));
    typeMaximum("3000");
    host.type("请输入交易密码", "pw-4321");
    host.service().hang("POST", "/rest/zdtzSave");
    host.tap("保存设置");
    host.service().hang("GET", "/rest/zdtzTo");
    nav->pushViewController(make<ViewController>(), false);
    nav->popViewControllerAnimated(false);
    host.settle();
    ASSERT_EQ(host.service().heldCount(), 2u);
    host.service().releaseOldest(FakeService::json(okJson()));
    host.settle();
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "保存设置成功");
    host.answer("确定");
    // The load from before the save answers with the settings from before it:
    // not shown; the one asked for after the save's answer shows what was saved.
    ASSERT_EQ(host.service().heldCount(), 2u) << "the settings are asked for again after the save";
    host.service().releaseOldest(FakeService::json(settings(R"("autoTenderStatus":1,"autoTenderMoneyTop":5000,"ableMoney":"9000")")));
    host.settle();
    EXPECT_EQ(maximum()->text(), "3000") << host.screen();
    host.service().releaseOldest(FakeService::json(settings(R"("autoTenderStatus":1,"autoTenderMoneyTop":3000,"ableMoney":"9000")")));
    host.settle();
    EXPECT_EQ(maximum()->text(), "3000") << host.screen();
    EXPECT_EQ(host.service().heldCount(), 0u);
}

TEST(AutoInvestBorrowTypes, FlagsFollowTheTextsLength) {
    struct Case {
        Value types;
        int btn, btn2;
    };
    const Case cases[] = {{Value("1,2"), 1, 2}, {Value("1"), 1, 7}, {Value("2"), 5, 2}, {Value(1), 1, 7},
                          {Value::null(), 5, 7}, {Value(), 5, 7},   {Value("1,2,3"), 0, 0}, {Value(""), 0, 0}};
    for (const auto& c : cases) {
        auto page = make<KT_ZidongTouziController>();
        page->btn = 5;
        page->btn2 = 7;
        page->readBorrowType(c.types);
        EXPECT_EQ(page->btn, c.btn) << c.types.describe();
        EXPECT_EQ(page->btn2, c.btn2) << c.types.describe();
    }
}
