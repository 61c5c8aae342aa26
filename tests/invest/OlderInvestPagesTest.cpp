// The older pages of investing that no page opens: the investment list (its
// paging, rows and empty state) and the automatic-bidding page with its four
// rows (the password gate, the settings shown, the scratch keys, the number
// checks, save and reset, the keyboard lift); and the demo service answering them.
#include <gtest/gtest.h>
#include "SourcePaths.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "DemoState.h"
#include "DetailTestSupport.h"
#include "OpenablePages.h"
#include "account/SafePasswordViewController.h"
#include "components/StatusOverlay.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "ui/Figures.h"
#include "invest/AutomaticBidViewController.h"
#include "invest/AutomaticFourthCell.h"
#include "invest/AutomaticMoneyCell.h"
#include "invest/AutomaticSecondCell.h"
#include "invest/AutomaticThirdCell.h"
#include "invest/InvestRecordCell.h"
#include "invest/InvestRecordViewController.h"
#include "net/SessionKeys.h"
#include "ui/TTCategory.h"
#include "uikit/Keyboard.h"
#include "uikit/Screen.h"

using namespace detailtest;

namespace {

// The tests expect every request's token field to equal this string, so it has to match the
// session that TestHost::logIn opens.
const char* const kToken = "T0KEN-abc123";

// An answer of the investment list with `count` investments numbered from `first`.
std::string investments(int count, int first = 1) {
    // Builds the rows one object at a time. Each name is 标 followed by the row's number, so later
    // pages can be told apart: investments(5, 20) gives 标20 to 标24.
    std::string items;
    for (int i = first; i < first + count; ++i) {
        // A comma goes only between objects, so a count of 0 leaves an empty array, and a count of
        // 2 gives exactly one comma.
        if (!items.empty()) items += ",";
        items += R"({"borrowName":"标)" + std::to_string(i) +
                 R"(","tenderAccount":"1000.00","borrowAccount":50000,"apr":"10.5","createDate":1450000000000,)"
                 R"("borrowStatusShow":"还款中","id":)" +
                 std::to_string(i) + "}";
    }
    // The rows sit under userTenderList, the key the list page reads its rows from.
    return okJson(R"("userTenderList":[)" + items + "]");
}

// A missing footer counts as not showing, so callers never dereference a null footer.
bool footerShows(const Pager& pager) { return pager.footer() && !pager.footer()->hidden(); }

// Logs in and queues the answers before the page is made. The page's first load takes the first
// answer, and each later pull or pull-up takes the next one in order.
std::shared_ptr<InvestRecordViewController> openList(TestHost& host, std::vector<FakeService::Answer> answers) {
    host.logIn();
    host.service().stubSequence("GET", "/rest/tzjl", std::move(answers));
    auto page = make<InvestRecordViewController>();
    pushOnPlainStack(host, page);
    return page;
}

}  // namespace

// ---- the older investment list

TEST(OlderInvestList, FirstPageAsksWithTheServicesPageSizeAndOffersMoreFromFive) {
    // Each case pairs a first-page row count with whether the footer, and so a load-more, should
    // be offered.
    struct Case {
        int count;
        bool footer;
    };
    // Three or four rows hide the footer; five rows show it. The list offers more only once a page
    // brings five rows, even though the page size it sends is empty.
    for (const Case& c : {Case{3, false}, Case{4, false}, Case{5, true}}) {
        SCOPED_TRACE(c.count);
        TestHost host;
        auto page = openList(host, {FakeService::json(investments(c.count))});
        EXPECT_EQ(page->title(), "投资记录");
        // The first request asks for page 1. It leaves status, pageSize, orderBy and orderSort
        // empty and puts the token last.
        EXPECT_EQ(host.service().lastRequest("/rest/tzjl")->query,
                  std::string("status=&pager.pageNumber=1&pageSize=&orderBy=&orderSort=&token=") + kToken);
        EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), c.count);
        EXPECT_EQ(footerShows(page->pager), c.footer);
        // host.pullUp reports whether a load-more went out, so it must track the footer: with no
        // footer shown there is nothing to pull.
        EXPECT_EQ(host.pullUp(), c.footer);
        EXPECT_FALSE(StatusOverlay::isVisible());
    }
}

TEST(OlderInvestList, RowsShowTheInvestmentAndNothingForWhatIsMissing) {
    // The time zone is pinned so the date text is fixed. 1450000000000 ms is 2015-12-13 09:46:40
    // UTC, which is 17:46:40 at UTC+8, the time expected below.
    PinnedTimeZone zone("Asia/Shanghai");
    TestHost host;
    // There are three entries: a full record, a sparse one with nulls and a numeric apr, and a
    // bare string. The row count below is still 3, so even the non-object entry gets a row.
    auto page = openList(host, {FakeService::json(okJson(
                                   R"("userTenderList":[{"borrowName":"车贷一号","tenderAccount":"1000.00","borrowAccount":50000,)"
                                   R"("apr":"10.5","createDate":1450000000000,"borrowStatusShow":"还款中"},)"
                                   R"({"borrowName":null,"createDate":null,"apr":12},"not a record"])"))});
    ASSERT_EQ(page->tableView()->numberOfRowsInSection(0), 3);
    auto row = std::dynamic_pointer_cast<InvestRecordCell>(page->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nameLabel->text(), "车贷一号");
    // The amount gets a ￥ prefix, the project amount a 项目金额 ￥ prefix, and the rate 年利率 before it
    // and % after it.
    EXPECT_EQ(row->moneyLabel->text(), "￥1000.00");
    EXPECT_EQ(row->borrowAccountLabel->text(), "项目金额 ￥50000");
    EXPECT_EQ(row->aprLabel->text(), "年利率 10.5%");
    EXPECT_EQ(row->dataLabel->text(), "2015-12-13 17:46:40");
    EXPECT_EQ(row->statusLabel->text(), "还款中");
    // Rows do not highlight when tapped.
    EXPECT_EQ(row->selectionStyle, TableViewCellSelectionStyle::None);

    auto sparse = std::dynamic_pointer_cast<InvestRecordCell>(page->tableView()->cellForRowAtIndexPath(IndexPath{0, 1}));
    ASSERT_TRUE(sparse);
    EXPECT_EQ(sparse->nameLabel->text(), "");
    // A null name and status show empty text rather than a placeholder.
    EXPECT_EQ(sparse->dataLabel->text(), "");  // no time: nothing, not 1970
    // The numeric apr 12 shows as 12, not 12.0, so numbers and strings render alike.
    EXPECT_EQ(sparse->aprLabel->text(), "年利率 12%");
    EXPECT_EQ(sparse->statusLabel->text(), "");
}

TEST(OlderInvestList, PullDownReplacesAndAnEmptyLaterPageKeepsTheRows) {
    // Four answers are queued: the opening load (标1-6), a load-more (标7-12), a pull-down (标20-24),
    // and an empty later page.
    TestHost host;
    auto page = openList(host, {FakeService::json(investments(6)), FakeService::json(investments(6, 7)),
                                FakeService::json(investments(5, 20)), FakeService::json(okJson(R"("userTenderList":[])"))});
    // Six rows showed the footer, so the pull-up asks for page 2 and appends: 6 + 6 = 12 rows.
    ASSERT_TRUE(host.pullUp());
    EXPECT_EQ(host.service().lastRequest("/rest/tzjl")->queryField("pager.pageNumber"), "2");
    EXPECT_EQ(page->dataArray.size(), 12u);

    // A pull-down goes back to page 1 and replaces the rows instead of appending, leaving the five
    // rows of the third answer.
    ASSERT_TRUE(host.pull());
    EXPECT_EQ(host.service().lastRequest("/rest/tzjl")->queryField("pager.pageNumber"), "1");
    ASSERT_EQ(page->dataArray.size(), 5u);
    EXPECT_EQ(page->dataArray[0].borrowName.stringValue(), "标20");
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 5);

    // An empty later page keeps the five rows, hides the footer, and neither puts up the empty
    // notice nor removes the table.
    ASSERT_TRUE(host.pullUp());
    EXPECT_EQ(page->dataArray.size(), 5u);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 5);
    EXPECT_FALSE(footerShows(page->pager));
    EXPECT_FALSE(page->reminderView());
    EXPECT_TRUE(page->tableView()->superview());
}

TEST(OlderInvestList, AnEmptyFirstPageLeavesOnlyTheNoticeWithItsTextUnshown) {
    TestHost host;
    // An empty first page takes the other branch: the table is taken out and a notice fills the
    // whole view.
    auto page = openList(host, {FakeService::json(okJson(R"("userTenderList":[])"))});
    auto notice = page->reminderView();
    ASSERT_TRUE(notice);
    ASSERT_EQ(page->view()->subviews().size(), 1u);
    EXPECT_EQ(page->view()->subviews()[0], notice);
    EXPECT_FALSE(page->tableView()->superview());
    EXPECT_EQ(notice->frame(), page->view()->bounds());
    EXPECT_EQ(notice->backgroundColor(), Color::white());
    // The notice holds the empty text, but the driver does not find it on screen. Only the
    // notice's picture is seen.
    EXPECT_EQ(notice->contentString(), InvestRecordViewController::kEmptyText);
    EXPECT_FALSE(host.showing(InvestRecordViewController::kEmptyText));
    EXPECT_TRUE(notice->pictureView());
    // With the table gone there is nothing to pull, so the empty state lasts until the page is
    // opened again.
    EXPECT_FALSE(host.driver().topTable());  // nothing to pull until the page is opened again
}

TEST(OlderInvestList, RefusalsAreToldAndARefusedPullDownShowsNoStaleRows) {
    TestHost host;
    // The second answer is a refusal: an rcd that is not the success code, with rmg carrying the
    // message that the alert shows.
    auto page = openList(host, {FakeService::json(investments(3)), FakeService::json(R"({"rcd":"E0001","rmg":"系统繁忙"})")});
    ASSERT_TRUE(host.pull());
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->title(), "提示");
    EXPECT_EQ(host.alert()->message(), "系统繁忙");
    // A refusal alert offers two buttons. The test answers the confirming one to check what the
    // page keeps afterwards.
    EXPECT_EQ(host.alert()->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    host.answer("确定");
    // A refused pull-down clears the earlier rows rather than leaving them, stops the header's
    // refreshing, hides the overlay and keeps the page on top.
    EXPECT_TRUE(page->dataArray.empty());
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(page->pager.header()->isRefreshing());
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_EQ(host.top(), page);
}

TEST(OlderInvestList, AFailedLoadMoreKeepsTheRowsAndAsksForTheSamePageAgain) {
    TestHost host;
    // The load-more gets a 500 with a plain-text body. The next pull-up gets two more rows, 标6 and
    // 标7.
    auto page = openList(host, {FakeService::json(investments(5)), FakeService::Answer{500, "text/plain", "down", {}},
                                FakeService::json(investments(2, 6))});
    ASSERT_TRUE(host.pullUp());
    EXPECT_EQ(page->dataArray.size(), 5u);
    // A load-more that fails is not told: there is no alert, the overlay is off, the five rows
    // stay, and the footer stops refreshing so it can be pulled again.
    EXPECT_FALSE(host.alert());
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_FALSE(page->pager.footer()->isRefreshing());
    ASSERT_TRUE(host.pullUp());
    // The failure did not advance the page number, so the retry asks for page 2 again and appends:
    // 5 + 2 = 7.
    EXPECT_EQ(host.service().lastRequest("/rest/tzjl")->queryField("pager.pageNumber"), "2");
    EXPECT_EQ(page->dataArray.size(), 7u);
}

TEST(OlderInvestList, BackButtonPops) {
    TestHost host;
    auto page = openList(host, {FakeService::json(investments(1))});
    // The back button pops the page, so something else is on top afterwards.
    host.back();
    EXPECT_NE(host.top(), page);
}

// ---- the older automatic-bidding page

namespace {

// These are the settings used by most automatic-bid tests. Values mix strings, numbers and nulls.
// The null upper bounds show as 不限 and are sent empty; the null tenderAutoWayThree is sent as 0.
const char* const kSettings =
    R"("ableMoney":"8000.00","autoTenderStatus":1,"autoTenderRule":1,"autoTenderMoneyTop":5000,)"
    R"("autoTenderMoneyLeave":"200","autoTenderRateBegin":"8","autoTenderRateEnd":null,"autoTenderRewardBegin":0,)"
    R"("autoTenderRewardEnd":"5","autoTenderLimitBegin":"1","autoTenderLimitEnd":null,)"
    R"("tenderAutoWayOne":1,"tenderAutoWayTwo":0,"tenderAutoWayThree":null)";

// Logs in before each test. open() stubs both GETs before the page is made, so the password check
// and the settings load see these answers when the page is pushed.
class AutomaticBid : public ::testing::Test {
protected:
    void SetUp() override { host.logIn(); }
    // Opens the page for a user with a transaction password and these settings.
    void open(const std::string& settings = okJson(kSettings), const std::string& user = okJson(R"("safePwdStatus":1)")) {
        // The user answer is the password gate: only a safePwdStatus of 1 lets the page ask for
        // its settings.
        host.service().stub("GET", "/rest/user", user);
        host.service().stub("GET", "/rest/zdtzTo", settings);
        page = make<AutomaticBidViewController>();
        nav = pushOnPlainStack(host, page);
    }
    std::shared_ptr<AutomaticSecondCell> amounts() { return page->secondCell; }
    std::shared_ptr<AutomaticThirdCell> conditions() { return page->thirdCell; }
    // Returns null while the fourth row has not been built, so callers can test for it.
    std::shared_ptr<TextField> password() { return page->fourthCell ? page->fourthCell->safeImage->textField : nullptr; }
    std::string sent(const std::string& field) {
        auto r = host.service().lastRequest("/rest/zdtzSave");
        return r && r->formField(field) ? *r->formField(field) : "<none>";
    }
    std::string stored(const char* key) { return host.defaults().stringForKey(key).value_or("<none>"); }
    TestHost host;
    std::shared_ptr<AutomaticBidViewController> page;
    std::shared_ptr<NavigationController> nav;
};

}  // namespace

TEST_F(AutomaticBid, WithoutATransactionPasswordLeadsToSettingOne) {
    // Three users fail the gate: a status of 0, a null status, and no status at all.
    for (const char* user : {R"("safePwdStatus":0)", R"("safePwdStatus":null)", R"("realStatus":1)"}) {
        SCOPED_TRACE(user);
        open(okJson(kSettings), okJson(user));
        // Behind the gate the settings are never asked for.
        EXPECT_EQ(host.service().count("/rest/zdtzTo"), 0u);
        ASSERT_TRUE(host.alert());
        EXPECT_EQ(host.alert()->title(), "提示");
        EXPECT_EQ(host.alert()->message(), "请设置交易密码");
        EXPECT_EQ(host.alert()->buttonTitles(), std::vector<std::string>{"确定"});
        EXPECT_FALSE(StatusOverlay::isVisible());
        // Confirming the alert moves on to setting the transaction password and stores
        // SessionKey::Bank as "1".
        host.answer("确定");
        EXPECT_TRUE(host.top<SafePasswordViewController>());
        EXPECT_EQ(stored(SessionKey::Bank), "1");
        // The key is removed so the next case starts without it and its stored() check means
        // something.
        host.defaults().removeObjectForKey(SessionKey::Bank);
    }
}

TEST_F(AutomaticBid, RowsShowTheLoadedSettings) {
    open();
    EXPECT_EQ(page->title(), "自动投标");
    // The settings request carries only the token.
    EXPECT_EQ(host.service().lastRequest("/rest/zdtzTo")->query, std::string("token=") + kToken);
    EXPECT_FALSE(StatusOverlay::isVisible());
    auto money = std::dynamic_pointer_cast<AutomaticMoneyCell>(page->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_TRUE(money);
    // The money row shows ableMoney with a ￥ prefix.
    EXPECT_EQ(money->moneyLabel->text(), "￥8000.00");
    ASSERT_TRUE(page->onSwitch);
    // The header switch follows autoTenderStatus 1.
    EXPECT_TRUE(page->onSwitch->isOn());
    auto c = conditions();
    ASSERT_TRUE(c);
    std::vector<std::string> ranges;
    for (auto& f : {c->oneField, c->twoField, c->threeField, c->fourField, c->fiveField, c->sixField}) ranges.push_back(f->text());
    // The six fields hold the lower and upper bounds of rate, reward and term in that order. The
    // null RateEnd and LimitEnd show 不限, and the numeric RewardBegin 0 shows "0".
    EXPECT_EQ(ranges, (std::vector<std::string>{"8", "不限", "0", "5", "1", "不限"}));
    // The three switches follow tenderAutoWayOne, Two and Three: 1 is on, 0 is off, and null is
    // off as well.
    EXPECT_TRUE(c->oneSwitch->isOn());
    EXPECT_FALSE(c->twoSwitch->isOn());
    EXPECT_FALSE(c->threeSwitch->isOn());
    EXPECT_TRUE(host.showing("* 修改以下参数会影响排名"));
    EXPECT_TRUE(host.showing("   投资金额设置"));
}

TEST_F(AutomaticBid, TheRuleDecidesTheAmountFields) {
    struct Case {
        const char* rule;
        bool wholeBalance;
        const char* top;
        const char* leave;
    };
    // Rule 1 is a fixed amount that shows the service's top and leave. Rule 0, or no rule, means
    // the whole balance: the switch is on, the fields show 不限 and 0, and they are locked.
    for (const Case& c : {Case{"1", false, "5000", "200"}, Case{"0", true, "不限", "0"}, Case{"null", true, "不限", "0"}}) {
        SCOPED_TRACE(c.rule);
        open(okJson(std::string(R"("autoTenderRule":)") + c.rule + R"(,"autoTenderMoneyTop":5000,"autoTenderMoneyLeave":200)"));
        auto a = amounts();
        ASSERT_TRUE(a);
        EXPECT_EQ(a->onSwitch->isOn(), c.wholeBalance);
        EXPECT_EQ(a->secondField->text(), c.top);
        EXPECT_EQ(a->thirdField->text(), c.leave);
        EXPECT_EQ(a->secondField->userInteractionEnabled(), !c.wholeBalance);
        EXPECT_EQ(a->thirdField->userInteractionEnabled(), !c.wholeBalance);
    }
}

TEST_F(AutomaticBid, NothingIsSavedBeforeTheSettingsCameAndMissingValuesSaveEmptyNeverNull) {
    // The settings do not come: the rows keep what they were built with.
    host.service().stub("GET", "/rest/user", okJson(R"("safePwdStatus":1)"));
    // The settings load fails with a 500, and any save would be refused. The page is built by hand
    // here because open() would stub a good answer.
    host.service().stubRaw("GET", "/rest/zdtzTo", 500, "text/plain", "down");
    host.service().stub("POST", "/rest/zdtzSave", R"({"rcd":"E1","rmg":"不行"})");
    page = make<AutomaticBidViewController>();
    nav = pushOnPlainStack(host, page);
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "数据加载失败");
    host.answer("确定");
    EXPECT_FALSE(StatusOverlay::isVisible());
    // The settings store stays absent because nothing came. The rows keep their built state: empty
    // money text, hidden switches, empty fields.
    EXPECT_TRUE(page->dic.isAbsent());
    auto money = std::dynamic_pointer_cast<AutomaticMoneyCell>(page->tableView()->cellForRowAtIndexPath(IndexPath{0, 0}));
    EXPECT_EQ(money->moneyLabel->text(), "");
    // Nothing of a rule that did not come: no switch shows on or off, no amount, no bound.
    EXPECT_TRUE(page->onSwitch->hidden());
    EXPECT_TRUE(amounts()->onSwitch->hidden());
    EXPECT_EQ(amounts()->secondField->text(), "");
    EXPECT_TRUE(conditions()->oneSwitch->hidden());
    EXPECT_EQ(conditions()->twoField->text(), "");

    // A save now would overwrite the member's rule with the rows' blanks: told,
    // and the settings asked for again.
    host.type("请输入交易密码", "123456");
    // Remembers how many loads went out, so the count after the tap shows whether the tap asked
    // again.
    const size_t asked = host.service().count("/rest/zdtzTo");
    host.tap("保存");
    std::vector<std::string> told;
    // Collects every alert the tap raises, so a second alert from the repeated load would show up
    // in the list.
    while (host.alert()) {
        told.push_back(host.alert()->message());
        host.answer("确定");
    }
    // Told once: the load the tap asked for again fails as well, and the tap told it already.
    EXPECT_EQ(told, (std::vector<std::string>{"获取数据失败,请检查您的网络"}));
    // The tap asked for the settings once more instead of saving, and no save was sent.
    EXPECT_EQ(host.service().count("/rest/zdtzTo"), asked + 1);
    EXPECT_EQ(host.service().count("/rest/zdtzSave"), 0u);

    // A refusal is no rule either.
    host.service().stub("GET", "/rest/zdtzTo", R"({"rcd":"E9","rmg":"维护中"})");
    // A refusal answer leaves the rule missing too. Two taps in a row both stop before a save.
    host.tap("保存");
    while (host.alert()) host.answer("确定");
    host.tap("保存");
    while (host.alert()) host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/zdtzSave"), 0u);

    // Settings that came without values: the fields save empty, never "(null)".
    host.service().stub("GET", "/rest/zdtzTo", okJson(R"("ableMoney":"8000.00")"));
    // The settings now come, but only after this tap asked for them, so this tap does not save
    // either.
    host.tap("保存");
    while (host.alert()) host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/zdtzSave"), 0u);
    // The keyboard put away (the page rose with it), a fixed maximum: the service's values are missing.
    host.driver().endEditing();
    // With no rule the whole-balance switch was on. Tapping it selects a fixed maximum, which
    // shows empty because the service sent no amounts.
    host.driver().tapView(amounts()->onSwitch);
    EXPECT_EQ(amounts()->secondField->text(), "");
    host.type("请输入交易密码", "1");
    host.tap("保存");
    auto save = host.service().lastRequest("/rest/zdtzSave");
    ASSERT_TRUE(save);
    // Fourteen setting fields plus the token. None of the values may contain "null".
    EXPECT_EQ(save->formFields.size(), 15u);  // the 14 and the token
    for (const auto& [name, value] : save->formFields) EXPECT_EQ(value.find("null"), std::string::npos) << name;
    EXPECT_EQ(sent("userAuto.autoTenderMoneyTop"), "");
    EXPECT_EQ(sent("userAuto.autoTenderRateBegin"), "");
    EXPECT_EQ(sent("userAuto.autoTenderRateEnd"), "");
}

// What the member sets on the rule is the page's own: it survives the rows being
// rebuilt, goes when the page shows again, and is never kept in the settings,
// where a reload would read it back over the service's rule.
TEST_F(AutomaticBid, TheHeaderSwitchSurvivesRebuildsUntilThePageShowsAgain) {
    // Snapshots the defaults to prove later that switch choices are never written there.
    open();
    const auto settings = host.defaults().all();
    ASSERT_TRUE(page->onSwitch->isOn());
    host.driver().tapView(page->onSwitch);
    // Turning the header switch records the page's own choice.
    EXPECT_EQ(page->choices().on, false);
    auto before = page->onSwitch;
    // Rebuilding the rows makes a new header with a new switch, and the new switch still shows the
    // choice.
    page->tableView()->reloadData();
    host.settle();
    EXPECT_NE(page->onSwitch, before);  // a new header, a new switch
    EXPECT_FALSE(page->onSwitch->isOn());
    EXPECT_EQ(host.defaults().all(), settings);

    // Leaving and coming back: the service's value again.
    auto other = make<ViewController>();
    // Leaving and coming back shows the page again. The choice is dropped and the switch shows the
    // service's status again.
    nav->pushViewController(other, false);
    nav->popViewControllerAnimated(false);
    host.settle();
    EXPECT_FALSE(page->choices().on);
    EXPECT_TRUE(page->onSwitch->isOn());
}

TEST_F(AutomaticBid, TheWholeBalanceSwitchAndTypedAmountsSurviveRebuilds) {
    open();
    const auto settings = host.defaults().all();
    auto a = amounts();
    ASSERT_FALSE(a->onSwitch->isOn());
    // Turning the whole balance on records the choice, shows 不限 and locks the leave field.
    host.driver().tapView(a->onSwitch);
    EXPECT_EQ(page->choices().wholeBalance, true);
    EXPECT_EQ(a->secondField->text(), "不限");
    EXPECT_FALSE(a->thirdField->userInteractionEnabled());
    page->tableView()->reloadData();
    host.settle();
    EXPECT_TRUE(amounts()->onSwitch->isOn());

    // Turning it off empties both fields instead of restoring the service's amounts.
    host.driver().tapView(amounts()->onSwitch);
    EXPECT_EQ(page->choices().wholeBalance, false);
    EXPECT_EQ(amounts()->secondField->text(), "");
    EXPECT_EQ(amounts()->thirdField->text(), "");
    host.type("单笔最高限额", "3000");
    // Ending editing keeps a typed number as the page's own top.
    host.driver().endEditing();
    EXPECT_EQ(page->choices().top, "3000");
    // A non-number is told with 输入格式有误 and cleared from the field. The choice keeps the last good
    // value, 3000.
    host.type("单笔最高限额", "x");
    host.driver().endEditing();
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "输入格式有误");
    host.answer("确定");
    EXPECT_EQ(amounts()->secondField->text(), "");
    EXPECT_EQ(page->choices().top, "3000");
    // After a rebuild the top shows the kept choice. The leave field, never typed in, shows the
    // service's 200.
    page->tableView()->reloadData();
    host.settle();
    EXPECT_EQ(amounts()->secondField->text(), "3000");
    EXPECT_EQ(amounts()->thirdField->text(), "200");  // the service's, under the switch now off
    EXPECT_EQ(host.defaults().all(), settings);
}

// Back on the page the rule is asked for again: a condition switched while it
// is out stands over its answer (the answer of a load sent before the tap).
TEST_F(AutomaticBid, AConditionSwitchedWhileTheRuleIsAskedForAgainStands) {
    open();
    const bool wasOn = conditions()->oneSwitch->isOn();
    // Holds the next settings load, so the reload started by showing the page again stays out.
    host.service().hang("GET", "/rest/zdtzTo");
    nav->pushViewController(make<ViewController>(), false);
    nav->popViewControllerAnimated(false);
    host.settle();
    // Exactly one load is held, so the tap below falls while it is out.
    ASSERT_EQ(host.service().heldCount(), 1u);
    // The switch is tapped before the answer is released. The answer still carries the old value,
    // and the tapped value must win over it.
    host.driver().tapView(conditions()->oneSwitch);
    host.service().release(FakeService::json(okJson(kSettings)));
    host.settle();
    EXPECT_EQ(conditions()->oneSwitch->isOn(), !wasOn) << host.screen();
}

TEST_F(AutomaticBid, RangeFieldsThatAreNoNumberFallBack) {
    struct Case {
        const char* label;  // the field is found by its row's caption; index picks lower (0) or upper (1)
        bool upper;
        const char* typed;
        bool alert;
        const char* shown;
    };
    // The cases show which non-numbers give what. A lower bound that is not a number gets an alert
    // and becomes "0". An upper bound that is empty or a non-number becomes 不限 without an alert.
    // Any number, even -1, " 7.5 " with its blanks, or 1e2, is kept as typed.
    const Case cases[] = {
        {"年利率范围", false, "12a", true, "0"},  {"年利率范围", false, " 7.5 ", false, " 7.5 "},
        {"奖励范围", true, "", false, "不限"},     {"奖励范围", false, "-1", false, "-1"},
        {"项目期限", true, "abc", false, "不限"},  {"项目期限", false, "1e", true, "0"},
        {"年利率范围", true, "1e2", false, "1e2"},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " [" + c.typed + "]");
        auto cell = conditions();
        std::shared_ptr<TextField> field;
        if (std::string(c.label) == "年利率范围") field = c.upper ? cell->twoField : cell->oneField;
        else if (std::string(c.label) == "奖励范围") field = c.upper ? cell->fourField : cell->threeField;
        else field = c.upper ? cell->sixField : cell->fiveField;
        // Each case starts from an empty field, and the text goes in one character at a time as a
        // keyboard would type it.
        field->setText("");
        ASSERT_TRUE(field->becomeFirstResponder());
        for (char ch : std::string(c.typed)) field->typeText(std::string(1, ch));
        // Ending editing is what triggers the check.
        host.driver().endEditing();
        EXPECT_EQ(static_cast<bool>(host.alert()), c.alert);
        if (host.alert()) {
            EXPECT_EQ(host.alert()->title(), "提示");
            EXPECT_EQ(host.alert()->message(), "输入格式有误");
            host.answer("确定");
        }
        EXPECT_EQ(field->text(), c.shown);
    }
}

TEST(AutomaticBidNumbers, OneNumberWithBlanksAroundItPasses) {
    // A pass is one decimal number, with an optional sign, point and exponent, and blanks only
    // around it. Empty text, blanks alone, a bare point or sign, a dangling e, an inner blank,
    // hex, a comma and words all fail.
    for (const char* good : {"12", " 12.5 ", "-3", "+.5", "5.", "1e3", "2E-2 "}) EXPECT_TRUE(AutomaticBidViewController::isPureFloat(good)) << good;
    for (const char* bad : {"", " ", "12a", ".", "-", "1e", "1 2", "不限", "0x10", "1,5"})
        EXPECT_FALSE(AutomaticBidViewController::isPureFloat(bad)) << bad;
}

TEST_F(AutomaticBid, SaveSendsTheWholeRuleAndLeavesOnSuccess) {
    std::vector<std::string> logged;
    // Captures every log line, so the test can check that the password is never written to the
    // log.
    Log::setSink([&](const std::string& line) { logged.push_back(line); });
    open();
    host.service().stub("POST", "/rest/zdtzSave", okJson());
    // Without a password the save is refused before anything is sent.
    host.tap("保存");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "请输入交易密码");
    host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/zdtzSave"), 0u);

    host.type("请输入交易密码", "pw-778899");
    host.tap("保存");
    // Everything goes to the service as text. The null upper bounds go empty, and the null
    // tenderAutoWayThree goes as "0".
    const std::map<std::string, std::string> expected = {
        {"userAuto.autoTenderStatus", "1"},      {"userAuto.autoTenderRule", "1"},
        {"userAuto.autoTenderMoneyTop", "5000"}, {"userAuto.autoTenderMoneyLeave", "200"},
        {"userAuto.autoTenderRateBegin", "8"},   {"userAuto.autoTenderRateEnd", ""},
        {"userAuto.autoTenderRewardBegin", "0"}, {"userAuto.autoTenderRewardEnd", "5"},
        {"userAuto.autoTenderLimitBegin", "1"},  {"userAuto.autoTenderLimitEnd", ""},
        {"userAuto.tenderAutoWayOne", "1"},      {"userAuto.tenderAutoWayTwo", "0"},
        {"userAuto.tenderAutoWayThree", "0"},    {"user.payPassword", "pw-778899"},
        {"token", kToken},
    };
    auto save = host.service().lastRequest("/rest/zdtzSave");
    ASSERT_TRUE(save);
    const std::map<std::string, std::string> fields(save->formFields.begin(), save->formFields.end());
    EXPECT_EQ(fields, expected);
    // "不限" went to the service empty; the rule asked for again after the save shows it as "不限".
    EXPECT_EQ(conditions()->twoField->text(), "不限");
    // The settings were asked for twice: once when the page opened and once after the save.
    EXPECT_EQ(host.service().count("/rest/zdtzTo"), 2u);
    for (const auto& line : logged) EXPECT_EQ(line.find("pw-778899"), std::string::npos) << line;
    // The sink lambda holds a reference to the local vector, so it is cleared before the vector
    // goes out of scope.
    Log::setSink(nullptr);

    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "保存成功");
    EXPECT_FALSE(StatusOverlay::isVisible());
    host.answer("确定");
    // Confirming the success alert leaves the page.
    EXPECT_NE(host.top(), page);
}

TEST_F(AutomaticBid, SavingTheWholeBalanceSendsZerosAndARefusalKeepsThePage) {
    // Rule 0 means the whole balance. The missing amounts are sent as "0", and the amount field
    // shows "0" afterwards.
    open(okJson(R"("autoTenderRule":0,"autoTenderRateEnd":"20")"));
    host.service().stub("POST", "/rest/zdtzSave", R"({"rcd":"M0005","rmg":"交易密码错误"})");
    host.type("请输入交易密码", "wrong1");
    host.tap("保存");
    EXPECT_EQ(sent("userAuto.autoTenderRule"), "0");
    EXPECT_EQ(sent("userAuto.autoTenderMoneyTop"), "0");
    EXPECT_EQ(sent("userAuto.autoTenderMoneyLeave"), "0");
    EXPECT_EQ(sent("userAuto.autoTenderRateEnd"), "20");
    EXPECT_EQ(amounts()->secondField->text(), "0");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "交易密码错误");
    // A refusal keeps the page and the typed password, so the member can correct it and save
    // again.
    EXPECT_EQ(host.alert()->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    host.answer("确定");
    EXPECT_EQ(host.top(), page);
    EXPECT_EQ(password()->text(), "wrong1");

    // A save without an answer to read: whether it was saved is not known.
    host.service().stubRaw("POST", "/rest/zdtzSave", 500, "text/plain", "down");
    host.tap("保存");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "网络异常,自动投标设置结果未知,请稍后在自动投标中查看");
    host.answer("确定");
    EXPECT_FALSE(StatusOverlay::isVisible());
    // The page made anew stands where it stood.
    EXPECT_TRUE(host.top<AutomaticBidViewController>());
    EXPECT_NE(host.top(), page);
}

TEST_F(AutomaticBid, OneSaveOrResetAtATime) {
    open();
    host.type("请输入交易密码", "123456");
    host.service().hang("POST", "/rest/zdtzSave");
    // The save is held and the tap returns without settling. The run loop turns until the request
    // is out.
    host.tap("保存", {.settle = false});
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u; }));
    EXPECT_EQ(StatusOverlay::text(), "正在保存设置,请稍后");
    // While the save is out neither button sends (a reset would say "正在设置,请稍后").
    host.tap("保存", {.settle = false});
    host.tap("重置", {.settle = false});
    EXPECT_EQ(StatusOverlay::text(), "正在保存设置,请稍后");
    host.service().release(FakeService::json(R"({"rcd":"M0005","rmg":"交易密码错误"})"));
    host.settle();
    EXPECT_EQ(host.service().count("/rest/zdtzSave"), 1u);
    // The rule sent is "1", the save's. A reset would have sent "0".
    EXPECT_EQ(sent("userAuto.autoTenderRule"), "1");  // the save's rule, not the reset's
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "交易密码错误");
    host.answer("取消");
    // Answered: the reset goes now.
    host.service().stub("POST", "/rest/zdtzSave", okJson());
    // Once the alert is answered, the buttons work again and the reset sends the second request.
    host.tap("重置");
    EXPECT_EQ(host.service().count("/rest/zdtzSave"), 2u);
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "重置成功");
}

TEST_F(AutomaticBid, ResetSendsFixedValuesThenShowsTheLoadedSettings) {
    open();
    host.service().stub("POST", "/rest/zdtzSave", okJson());
    // A reset also needs the password first, and sends nothing without it.
    host.tap("重置");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "请输入交易密码");
    host.answer("确定");
    EXPECT_EQ(host.service().count("/rest/zdtzSave"), 0u);

    // Text typed but not saved does not reach the reset, which sends fixed values whatever the
    // fields show.
    conditions()->oneField->setText("9");  // typed but not saved
    host.type("请输入交易密码", "123456");
    host.tap("重置");
    const std::map<std::string, std::string> expected = {
        {"userAuto.autoTenderStatus", "0"},     {"userAuto.autoTenderRule", "0"},
        {"userAuto.autoTenderMoneyTop", "0"},   {"userAuto.autoTenderMoneyLeave", "0"},
        {"userAuto.autoTenderRateBegin", "0"},  {"userAuto.autoTenderRateEnd", "100"},
        {"userAuto.autoTenderRewardBegin", "0"}, {"userAuto.autoTenderRewardEnd", "100"},
        {"userAuto.autoTenderLimitBegin", "0"}, {"userAuto.autoTenderLimitEnd", "3"},
        {"userAuto.tenderAutoWayOne", "0"},     {"userAuto.tenderAutoWayTwo", "0"},
        {"userAuto.tenderAutoWayThree", "0"},   {"user.payPassword", "123456"},
        {"token", kToken},
    };
    auto reset = host.service().lastRequest("/rest/zdtzSave");
    ASSERT_TRUE(reset);
    const std::map<std::string, std::string> fields(reset->formFields.begin(), reset->formFields.end());
    EXPECT_EQ(fields, expected);
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "重置成功");
    host.answer("确定");
    // After a reset the page stays. It shows the reloaded settings, 8 where 9 was typed, and the
    // password field is emptied.
    EXPECT_EQ(host.top(), page);
    EXPECT_EQ(conditions()->oneField->text(), "8");
    EXPECT_TRUE(page->onSwitch->isOn());
    EXPECT_EQ(password()->text(), "");

    // A reset without an answer to read is told as every such submission is.
    host.service().stubRaw("POST", "/rest/zdtzSave", 500, "text/plain", "down");
    host.type("请输入交易密码", "123456");
    host.tap("重置");
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "网络异常,自动投标设置结果未知,请稍后在自动投标中查看");
    EXPECT_FALSE(StatusOverlay::isVisible());
}

TEST_F(AutomaticBid, EditingThePasswordLiftsThePageUntilEditingEnds) {
    open();
    // The page lies below its bar and ends at the screen's foot: it rises by the
    // part the keyboard covers, so the field shows above it.
    const double foot = page->view()->frameInRoot().maxY();
    // The view's foot is at the screen's foot, so the lift equals keyboard top minus foot. A
    // keyboard top 216 points above the foot gives a shift of -216.
    EXPECT_EQ(foot, Screen::height());
    host.type("请输入交易密码", "1");
    EXPECT_EQ(page->view()->transform(), Transform::translate(0, Keyboard::shownFrame().y() - foot));
    // After the shift the password field's foot lies at or above the keyboard's top.
    EXPECT_LE(password()->frameInRoot().maxY() + page->view()->transform().ty, Keyboard::shownFrame().y());
    EXPECT_LT(page->view()->transform().ty, 0);
    // A tap on the page (here on a caption that shows between the bar and the
    // keyboard; the headers went up under the bar) ends editing and lowers it again.
    host.tap("还款方式");
    EXPECT_FALSE(password()->isFirstResponder());
    EXPECT_TRUE(page->view()->transform().isIdentity());
    EXPECT_FALSE(NotificationCenter::defaultCenter().isObserving(page.get(), Keyboard::kWillChangeFrameNotification));

    // Other fields do not lift it; moving from another field to the password lifts
    // it (the keyboard, up already, says so again), and moving away lowers it.
    host.type("单笔最高限额", "1");
    EXPECT_TRUE(page->view()->transform().isIdentity());
    // Moving from that field to the password lifts the page, because the keyboard, already up,
    // reports its frame again.
    host.type("请输入交易密码", "2");
    EXPECT_EQ(page->view()->transform(), Transform::translate(0, Keyboard::shownFrame().y() - foot));
    host.driver().endEditing();
    host.type("请输入交易密码", "3");
    EXPECT_FALSE(page->view()->transform().isIdentity());
    // Moving from the password to another field lowers the page again.
    host.type("单笔最高限额", "2");
    EXPECT_TRUE(page->view()->transform().isIdentity());
}

// Moved to from another field, on every phone: the page rises so that its foot,
// and all it shows, lies above the keyboard, the password field among it, where
// a finger finds it. On the narrower phones 保存 shows too, above the keyboard; on
// the widest it lies below the list's foot until the list scrolls, as before.
TEST(AutomaticBidKeyboard, ThePageRisesOverTheKeyboardWhenEditingMovesToThePassword) {
    // Three widths are checked; on the widest, 保存 lies below the list's visible foot.
    const struct {
        double width;
        bool saveShows;
    } phones[] = {{320, true}, {375, true}, {414, false}};
    for (const auto& phone : phones) {
        SCOPED_TRACE(phone.width);
        TestHost::Options options;
        options.width = phone.width;
        // Each width gets its own host, since the screen size is set when the host is made.
        TestHost host(options);
        host.logIn();
        host.service().stub("GET", "/rest/user", okJson(R"("safePwdStatus":1)"));
        host.service().stub("GET", "/rest/zdtzTo", okJson(kSettings));
        auto page = make<AutomaticBidViewController>();
        pushOnPlainStack(host, page);
        // A first field is edited so that the move to the password field is a move from another
        // field.
        host.type("单笔最高限额", "800");
        ASSERT_TRUE(page->view()->transform().isIdentity());
        host.type("请输入交易密码", "1");
        const double keyboardTop = Keyboard::shownFrame().y();
        // The view's drawn foot meets the keyboard's top exactly.
        EXPECT_EQ(page->view()->drawnFrameInRoot().maxY(), keyboardTop) << host.screen();
        std::vector<std::shared_ptr<View>> shown;
        shown.push_back(host.driver().findField("请输入交易密码"));
        if (phone.saveShows) shown.push_back(host.driver().find("保存"));
        for (const auto& view : shown) {
            ASSERT_TRUE(view) << host.screen();
            SCOPED_TRACE(view->visibleText());
            const Rect at = view->drawnFrameInRoot();
            // The 0.01 allows for floating-point rounding in the drawn frames.
            EXPECT_LE(at.maxY(), keyboardTop + 0.01) << host.screen();
            EXPECT_GE(at.minY(), 64);
            // A hit test at the view's centre must find the view itself, so nothing covers it.
            EXPECT_EQ(host.driver().viewAt(Point{at.midX(), at.midY()}), view) << host.screen();
        }
    }
}

TEST_F(AutomaticBid, APageThatGoesStopsObservingTheKeyboard) {
    open();
    host.type("请输入交易密码", "1");
    ASSERT_TRUE(NotificationCenter::defaultCenter().isObserving(page.get(), Keyboard::kWillChangeFrameNotification));
    const void* gone = page.get();
    // The page is popped while still editing. Only releasing the page itself ends the observation.
    nav->popViewControllerAnimated(false);  // still editing: only the page's going stops it
    host.settle();
    page.reset();
    EXPECT_FALSE(NotificationCenter::defaultCenter().isObserving(gone, Keyboard::kWillChangeFrameNotification));
    // A keyboard notice after the page is gone must reach nothing.
    Keyboard::willShow();  // nothing left to call
}

// ---- the rows

TEST(AutomaticBidRows, PanelsFitTheirRowsOnANarrowScreen) {
    TestHost host;
    // The test sets the width to 320 and puts it back to 375 at the end. Only EXPECTs follow, so
    // the restore always runs.
    Screen::setWidth(320);
    auto money = make<AutomaticMoneyCell>(TableViewCellStyle::Default, AutomaticMoneyCell::kReuseIdentifier);
    auto second = make<AutomaticSecondCell>(TableViewCellStyle::Default, AutomaticSecondCell::kReuseIdentifier);
    auto third = make<AutomaticThirdCell>(TableViewCellStyle::Default, AutomaticThirdCell::kReuseIdentifier);
    auto fourth = make<AutomaticFourthCell>(TableViewCellStyle::Default, AutomaticFourthCell::kReuseIdentifier);
    // At 320 points wide the conditions panel is 300 wide.
    EXPECT_EQ(width(third->firstView), 300);
    for (auto& f : {third->oneField, third->threeField, third->fiveField}) {
        // The three lower-bound fields share one frame and are centred, with no placeholder.
        EXPECT_EQ(f->frame(), Rect(160, 10, 45, 21));
        EXPECT_EQ(f->textAlignment, TextAlignment::Center);
        EXPECT_EQ(f->placeholder(), "");
    }
    EXPECT_EQ(third->twoField->frame(), Rect(225, 10, 45, 21));
    EXPECT_EQ(bottom(third->fourthView), 256);
    EXPECT_EQ(bottom(second->thirdView), 133);
    EXPECT_EQ(bottom(money->backImage), 51);
    EXPECT_EQ(money->moneyLabel->frame(), Rect(110, 10, 180, 21));
    EXPECT_EQ(second->secondField->placeholder(), "不限");
    EXPECT_EQ(second->thirdField->placeholder(), "0");
    EXPECT_EQ(second->onSwitch->frame(), Rect(239, 5, 51, 31));
    EXPECT_TRUE(fourth->safeImage->textField->secureTextEntry);
    // Save and reset split the row into two 145-wide buttons with a 10-point gap. The reset button
    // is outlined.
    EXPECT_EQ(fourth->saveButton->frame(), Rect(10, 71, 145, 41));
    EXPECT_EQ(fourth->resetButton->frame(), Rect(165, 71, 145, 41));
    EXPECT_EQ(fourth->resetButton->layer().borderWidth, 1);
    Screen::setWidth(375);
}

// ---- the runner and the demo service

TEST(OlderInvestPagesElsewhere, TheRunnerCanOpenBoth) {
    std::map<std::string, PageFactory> pages;
    // The runner finds pages by class name, and each factory must build the type it is named for.
    registerInvestPages(pages);
    ASSERT_TRUE(pages.count("InvestRecordViewController"));
    ASSERT_TRUE(pages.count("AutomaticBidViewController"));
    EXPECT_TRUE(std::dynamic_pointer_cast<InvestRecordViewController>(pages["InvestRecordViewController"]()));
    EXPECT_TRUE(std::dynamic_pointer_cast<AutomaticBidViewController>(pages["AutomaticBidViewController"]()));
}

namespace {

// The demo service's groups, routed as the service routes them, called as the app calls them.
struct OlderDemo {
    // Seeds the demo state from its data directory and registers four endpoint groups on one
    // router. It opens a session for the demo phone, whose token every call carries.
    OlderDemo() {
        state.dataDir = LC_DEMO_DATA_DIR;
        state.seed();
        registerAccountEndpoints(router);
        registerInvestEndpoints(router);
        registerWalletEndpoints(router);
        registerContentEndpoints(router);
        token = state.openSession(DemoState::kDemoPhone);
    }
    // The fields are taken by value, so adding the token does not touch the caller's map. GET puts
    // them in the query and other methods in the form, as the app sends them.
    Value call(const std::string& method, const std::string& path, std::map<std::string, std::string> fields) {
        DemoRequest req;
        req.method = method;
        req.path = path;
        fields["token"] = token;
        (method == "GET" ? req.query : req.form) = fields;
        const DemoHandler* handler = router.find(method, path);
        EXPECT_TRUE(handler) << method << " " << path;
        // A route not found fails the test and returns an empty Value instead of dereferencing
        // null.
        if (!handler) return Value();
        return Value::parse((*handler)(req, state).body);
    }
    DemoState state;
    DemoRouter router;
    std::string token;
};

}  // namespace

TEST(OlderInvestPagesElsewhere, TheDemoServiceAnswersTheOlderForms) {
    OlderDemo d;
    DemoUser& user = *d.state.userByPhone(DemoState::kDemoPhone);
    // Replaces the demo user's investments with twelve known rows.
    user.investments.clear();
    for (int i = 0; i < 12; ++i)
        user.investments.push_back(Value::object({{"borrowName", "标" + std::to_string(i)}, {"tenderAccount", 100.0 * (i + 1)}}));
    const std::map<std::string, std::string> older = {
        {"status", ""}, {"pager.pageNumber", "2"}, {"pageSize", ""}, {"orderBy", ""}, {"orderSort", ""}};
    Value page = d.call("GET", "/tzjl", older);
    EXPECT_EQ(page["rcd"].stringValue(), "R0001");
    // The older form sends an empty pageSize, so the service uses its own ten rows per page. Page
    // 2 of twelve rows holds 12 - 10 = 2.
    EXPECT_EQ(page["userTenderList"].size(), 2u);  // the service's own ten a page
    // The newer form's pager.pageSize of 5 is honoured.
    Value live = d.call("GET", "/tzjl", {{"status", ""}, {"pager.pageNumber", "1"}, {"pager.pageSize", "5"}});
    EXPECT_EQ(live["userTenderList"].size(), 5u);

    // The demo user has a transaction password, so the page's gate lets it through.
    EXPECT_EQ(d.call("GET", "/user", {})["safePwdStatus"].intValue(), 1);

    // A saved rule comes back; a bound saved as "no limit" comes back as null.
    Value saved = d.call("POST", "/zdtzSave",
                         {{"userAuto.autoTenderStatus", "1"}, {"userAuto.autoTenderRule", "1"},
                          {"userAuto.autoTenderMoneyTop", "3000"}, {"userAuto.autoTenderMoneyLeave", "200"},
                          {"userAuto.autoTenderRateBegin", "8"}, {"userAuto.autoTenderRateEnd", ""},
                          {"userAuto.autoTenderRewardBegin", "0"}, {"userAuto.autoTenderRewardEnd", "5"},
                          {"userAuto.autoTenderLimitBegin", "0"}, {"userAuto.autoTenderLimitEnd", ""},
                          {"userAuto.tenderAutoWayOne", "1"}, {"userAuto.tenderAutoWayTwo", "0"},
                          {"userAuto.tenderAutoWayThree", "1"}, {"user.payPassword", DemoState::kDemoPayPassword}});
    EXPECT_EQ(saved["rcd"].stringValue(), "R0001") << saved.describe();
    // Reading the rule back: the bounds saved empty come back as null, string values come back as
    // strings, and way three comes back as 1.
    Value settings = d.call("GET", "/zdtzTo", {});
    EXPECT_EQ(settings["autoTenderStatus"].intValue(), 1);
    EXPECT_EQ(settings["autoTenderMoneyLeave"].stringValue(), "200");
    EXPECT_EQ(settings["autoTenderRateBegin"].stringValue(), "8");
    EXPECT_TRUE(settings["autoTenderRateEnd"].isNull());
    EXPECT_EQ(settings["autoTenderRewardEnd"].stringValue(), "5");
    EXPECT_TRUE(settings["autoTenderLimitEnd"].isNull());
    EXPECT_EQ(settings["tenderAutoWayThree"].intValue(), 1);
}

// The rule asked for again while the page shows it (what it shows changed
// elsewhere): what the member sets on it meanwhile stands over its answer (the
// switches turned) or waits for it (a field). After an outcome not known the
// page is made anew and shows no switch until its rule came, so nothing set
// there is put back either.
TEST_F(AutomaticBid, ChoicesMadeWhileTheRuleIsAskedAgainStandOverItsAnswer) {
    open();
    ASSERT_TRUE(page->onSwitch->isOn());
    ASSERT_FALSE(amounts()->onSwitch->isOn());
    host.service().hang("GET", "/rest/zdtzTo");
    // Announcing a change to the automatic investment makes the shown page ask for its rule again.
    // That load is held.
    Figures::changed(Figures::AutoInvestment);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u; }));
    // Both switches are turned while the load is out.
    host.driver().tapView(page->onSwitch);
    host.driver().tapView(amounts()->onSwitch);
    ASSERT_FALSE(page->onSwitch->isOn());
    ASSERT_TRUE(amounts()->onSwitch->isOn());
    host.service().release(FakeService::json(okJson(kSettings)));
    host.settle();
    // The released answer carries the old values, yet both turned switches stand. The whole
    // balance shows 不限, and the page's choices hold both.
    EXPECT_FALSE(page->onSwitch->isOn()) << host.screen();
    EXPECT_TRUE(amounts()->onSwitch->isOn());
    EXPECT_EQ(amounts()->secondField->text(), "不限");
    EXPECT_EQ(page->choices().on, false);
    EXPECT_EQ(page->choices().wholeBalance, true);

    // Made anew after a save whose outcome is not known: while its rule is out,
    // no switch shows, so none can be turned and put back.
    host.service().stubAnswer("POST", "/rest/zdtzSave", FakeService::droppedAnswer());
    host.type("请输入交易密码", "pw-4321");
    host.service().hang("GET", "/rest/zdtzTo");
    host.tap("保存");
    ASSERT_TRUE(host.alert());
    host.answer("确定");
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u; }));
    auto fresh = host.top<AutomaticBidViewController>();
    ASSERT_TRUE(fresh);
    ASSERT_NE(fresh, page);
    // Until its rule comes, the new page shows neither switch, so there is no choice that could be
    // turned and then put back.
    EXPECT_TRUE(fresh->onSwitch->hidden());
    EXPECT_TRUE(fresh->secondCell->onSwitch->hidden());
    host.service().release(FakeService::json(okJson(kSettings)));
    host.settle();
    // Once the rule comes, the switches show the service's values.
    EXPECT_FALSE(fresh->onSwitch->hidden());
    EXPECT_TRUE(fresh->onSwitch->isOn());
}
