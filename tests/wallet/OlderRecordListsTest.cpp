// The older record lists: top-ups and withdrawals with their totals, funds and
// repayments page by page, and their rows.
#include <gtest/gtest.h>

#include "PayTestSupport.h"
#include "TestHost.h"
#include "WalletTestSupport.h"
#include "components/RefreshControl.h"
#include "components/StatusOverlay.h"
#include "foundation/RunLoop.h"
#include "uikit/NavigationController.h"
#include "wallet/MoneyRecordCell.h"
#include "wallet/MoneyRecordViewController.h"
#include "wallet/ReturnMoneyCell.h"
#include "wallet/ReturnMoneyDetailViewController.h"
#include "wallet/VoucherRecordCell.h"
#include "wallet/VoucherRecordHeaderView.h"
#include "wallet/VoucherRecordViewController.h"
#include "wallet/WithdrawDepositVoucherCell.h"
#include "wallet/WithdrawDepositVoucherViewController.h"

using namespace paytest;

namespace {

// n records of a list, numbered from `from`, each with `fields` (JSON members).
std::string records(int n, const std::string& fields, int from = 1) {
    // Builds a JSON array of n records, each with an "id" numbered from `from` and followed by
    // `fields`. For example, records(2, "\"status\":0") gives
    // [{"id":1,"status":0},{"id":2,"status":0}], and n of 0 gives "[]".
    std::string out = "[";
    for (int i = 0; i < n; ++i) {
        if (i) out += ",";
        out += R"({"id":)" + std::to_string(from + i) + "," + fields + "}";
    }
    return out + "]";
}

template <typename Cell>
std::vector<std::shared_ptr<Cell>> rows(const std::shared_ptr<TableView>& table) {
    std::vector<std::shared_ptr<Cell>> out;
    for (auto& c : table->visibleCells())
        if (auto cell = std::dynamic_pointer_cast<Cell>(c)) out.push_back(cell);
    return out;
}

// The footer counts as shown only when the pager has one and it is not hidden.
bool footerShows(const Pager& pager) { return pager.footer() && !pager.footer()->hidden(); }

}  // namespace

// ---- older top-up records

TEST(OlderTopUpRecords, WithoutAStoredUserIdNothingIsAskedAndTheTotalIsZero) {
    // There is no login here, so no user id is stored. The page asks nothing and shows a total of
    // 0.00.
    TestHost host;
    auto page = make<VoucherRecordViewController>();
    stackWith(host, page);
    EXPECT_EQ(host.service().count("/rest/rechargeList"), 0u);
    EXPECT_EQ(page->title(), "充值记录");
    EXPECT_TRUE(host.showing("累计充值"));
    EXPECT_TRUE(host.showing("￥0.00"));
    EXPECT_TRUE(host.showing("元"));
}

TEST(OlderTopUpRecords, ShowsEveryTopUpOnceWithItsChannelAndReward) {
    // The time zone is pinned so that formatted times do not depend on the machine running the
    // test.
    PinnedTimeZone zone;
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/rechargeList",
                        okJson(R"("rechargeMoneySum":"105.00","userRechargesList":[)"
                               R"({"status":1,"createDate":1765497600000,"money":100,"reward":5,"tradeNo":"CZ1","type":1,"name":"网银充值"},)"
                               R"({"status":2,"money":"20.00","reward":"0.00","tradeNo":"CZ2","type":"2","name":"转账"}])"));
    auto page = make<VoucherRecordViewController>();
    auto nav = stackWith(host, page);
    // The top-up list asks with type=1 and the login token.
    EXPECT_EQ(host.service().lastRequest("/rest/rechargeList")->query, "type=1&token=T0KEN-abc123");
    EXPECT_TRUE(host.showing("￥105.00"));
    auto shown = rows<VoucherRecordCell>(page->tableView());
    ASSERT_EQ(shown.size(), 2u);
    // Status 1 reads as success and status 2 as empty. Type 1 gets the online prefix, and type
    // "2", sent as text, gets the offline one. Money and reward sent as numbers (100, 5) are shown
    // without decimals.
    EXPECT_EQ(shown[0]->statusLabel->text(), "成功");
    EXPECT_EQ(shown[0]->rechargeDateLabel->text(), "2025-12-12 08:00:00");
    EXPECT_EQ(shown[0]->moneyRewardLabel->text(), "￥100 + ￥5(奖励)");
    EXPECT_EQ(shown[0]->tradeNoLabel->text(), "CZ1");
    EXPECT_EQ(shown[0]->typeNameLabel->text(), "线上充值 - 网银充值");
    EXPECT_EQ(shown[1]->statusLabel->text(), "");
    EXPECT_EQ(shown[1]->rechargeDateLabel->text(), "");  // no time sent: none shown
    EXPECT_EQ(shown[1]->typeNameLabel->text(), "线下充值 - 转账");

    // Covered and shown again: loaded again, each record once.
    nav->pushViewController(make<ViewController>(), false);
    nav->popViewControllerAnimated(false);
    host.settle();
    EXPECT_EQ(host.service().count("/rest/rechargeList"), 2u);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 2);

    // The pull-down only ends.
    ASSERT_TRUE(host.pull());
    EXPECT_FALSE(page->refreshHeader()->isRefreshing());
    EXPECT_EQ(host.service().count("/rest/rechargeList"), 2u);
}

TEST(OlderTopUpRecords, AFailedLoadIsToldAndTheRecordsStay) {
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/rechargeList", okJson(R"("userRechargesList":)" + records(1, R"("status":1,"money":"1")")));
    auto page = make<VoucherRecordViewController>();
    auto nav = stackWith(host, page);
    // A body that is not JSON stands for a failed reload. It is shown as the network alert, and
    // the one record already loaded is kept.
    host.service().stub("GET", "/rest/rechargeList", "not json");
    nav->pushViewController(make<ViewController>(), false);
    nav->popViewControllerAnimated(false);
    host.settle();
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "获取数据失败,请检查您的网络");
    EXPECT_EQ(page->records.size(), 1u);
}

TEST(OlderTopUpRecords, AReusedRowKeepsNothingOfItsPreviousRecord) {
    auto cell = make<VoucherRecordCell>(TableViewCellStyle::Default, "cell");
    cell->setVoucherRecordModel(VoucherRecordModel::initWithDictionary(
        Value::parse(R"({"status":1,"createDate":1765497600000,"money":1,"tradeNo":"CZ1","type":1,"name":"a"})")));
    // A reused cell given a record with almost nothing keeps none of the previous record's status,
    // time or trade number.
    cell->setVoucherRecordModel(VoucherRecordModel::initWithDictionary(Value::parse(R"({"status":null})")));
    EXPECT_EQ(cell->statusLabel->text(), "");
    EXPECT_EQ(cell->rechargeDateLabel->text(), "");
    EXPECT_EQ(cell->tradeNoLabel->text(), "");
    EXPECT_EQ(cell->moneyRewardLabel->text(), "￥(null) + ￥(null)(奖励)");
}

// ---- older withdrawal records

TEST(OlderWithdrawalRecords, LoadsPageOneOnlyUnderTheTotalAndNeverShowsTheFooter) {
    // Ten records fill the page, yet the withdrawal list never shows its footer. The fund list
    // below does show one after a full page. The request asks for page 1 with the token.
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/cashList",
                        okJson(R"("cashMoneySum":"1234.50","userCashList":)" +
                               records(10, R"("status":1,"money":"100.00","fee":"2.00","bankName":"招商银行","cardNo":"6225880012345678","branch":"北京分行","createDate":1765497600000,"rechargeDate":1765501200000)")));
    auto page = make<WithdrawDepositVoucherViewController>();
    stackWith(host, page);
    EXPECT_EQ(page->title(), "提现记录");
    EXPECT_EQ(host.service().lastRequest("/rest/cashList")->query, "pager.pageNumber=1&token=T0KEN-abc123");
    EXPECT_TRUE(host.showing("￥1234.50"));
    EXPECT_TRUE(host.showing("累计提现"));
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 10);
    EXPECT_FALSE(footerShows(page->pager));
    EXPECT_FALSE(StatusOverlay::isVisible());

    // A pull-down replaces the list; a failed one is told and keeps it.
    host.service().stub("GET", "/rest/cashList", okJson(R"("userCashList":)" + records(2, R"("status":0)")));
    ASSERT_TRUE(host.pull());
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(host.showing("￥0.00"));  // no total in the answer
    // A failed pull-down shows the network alert, stops refreshing and keeps the two rows it had.
    host.service().stub("GET", "/rest/cashList", "not json");
    ASSERT_TRUE(host.pull());
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "获取数据失败,请检查您的网络");
    EXPECT_FALSE(page->refreshHeader()->isRefreshing());
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 2);
}

TEST(OlderWithdrawalRecords, ARowShowsTheVariantOfItsRecordAndNothingOfThePreviousOne) {
    PinnedTimeZone zone;
    auto cell = make<WithdrawDepositVoucherCell>(TableViewCellStyle::Default, "cell");
    cell->setWithdrawDepositVoucherModel(WithdrawDepositVoucherModel::initWithDictionary(Value::parse(
        R"({"status":1,"money":"100.00","fee":"2.00","bankName":"招商银行","cardNo":"6225880012345678","branch":"北京分行",)"
        R"("createDate":1765497600000,"rechargeDate":1765501200000,"statusShow":"提现成功"})")));
    // Status 1 maps to its review text. The date row is shown and statusShow is hidden.
    EXPECT_EQ(cell->statusLabel->text(), "审核成功");
    EXPECT_FALSE(cell->rechargeDateLabel->hidden());
    EXPECT_EQ(cell->rechargeDateLabel->text(), "2025-12-12 08:00:00");  // the request time
    EXPECT_TRUE(cell->statusShowLabel->hidden());
    EXPECT_EQ(cell->moneyFeeLabel->text(), "￥100.00 - ￥2.00(手续费)");
    EXPECT_EQ(cell->cardNoLabel->text(), "6225880012345678");
    EXPECT_EQ(cell->createDateLabel->text(), "2025-12-12 08:00:00");

    // The second record has status 7, outside the five known texts, so the status text is empty.
    // With it and its null rechargeDate, the date row is hidden and statusShow is shown instead.
    // The fields it lacks are cleared.
    cell->setWithdrawDepositVoucherModel(
        WithdrawDepositVoucherModel::initWithDictionary(Value::parse(R"({"status":7,"statusShow":"处理中","rechargeDate":null})")));
    EXPECT_EQ(cell->statusLabel->text(), "");
    EXPECT_TRUE(cell->rechargeDateLabel->hidden());
    EXPECT_FALSE(cell->statusShowLabel->hidden());
    EXPECT_EQ(cell->statusShowLabel->text(), "处理中");
    EXPECT_EQ(cell->createDateLabel->text(), "");
    EXPECT_EQ(cell->bankNameLabel->text(), "");

    // statusText maps the five statuses 0 to 4 to the five texts, in this order.
    const char* const texts[] = {"审核中", "审核成功", "审核失败", "用户取消", "处理中"};
    for (int s = 0; s < 5; ++s) EXPECT_EQ(WithdrawDepositVoucherCell::statusText(s), texts[s]);
}

// ---- older fund records

TEST(OlderFundRecords, PagesAppendAndTheFooterShowsAfterAFullPage) {
    TestHost host;
    host.logIn();
    // The handler answers page 1 with 10 records, page 2 with 9, and any other page with none, so
    // appending and the footer can be traced.
    host.service().stubHandler("GET", "/rest/accountDetailList", [](const FakeService::Request& r) {
        const std::string page = r.queryField("pager.pageNumber").value_or("");
        const int n = page == "1" ? 10 : page == "2" ? 9 : 0;
        return FakeService::json(okJson(R"("userAccDetailList":)" + records(n, R"("typeShow":"投资","money":"50.00","sign":1)")));
    });
    auto page = make<MoneyRecordViewController>();
    stackWith(host, page);
    EXPECT_EQ(page->title(), "资金记录");
    // Besides the page number, the fund list sends type, pageSize, orderBy and orderSort, all
    // empty.
    EXPECT_EQ(host.service().lastRequest("/rest/accountDetailList")->query,
              "type=&pager.pageNumber=1&pageSize=&orderBy=&orderSort=&token=T0KEN-abc123");
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 10);
    // A page of 10 shows the footer. The pull-up appends page 2's 9 rows to make 19, and a page of
    // fewer than 10 hides the footer.
    EXPECT_TRUE(footerShows(page->pager));
    ASSERT_TRUE(host.pullUp());
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 19);
    EXPECT_FALSE(footerShows(page->pager));
    EXPECT_FALSE(StatusOverlay::isVisible());
}

TEST(OlderFundRecords, AnEmptyListShowsTheNoticeOverTheTableWhichStillPulls) {
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/accountDetailList", okJson(R"("userAccDetailList":[])"));
    auto page = make<MoneyRecordViewController>();
    stackWith(host, page);
    // An empty first page shows the notice over the table. A later pull-down with one record hides
    // it and shows that row.
    ASSERT_TRUE(page->pager.emptyNotice().isShowing());
    EXPECT_EQ(page->pager.emptyNotice().reminderView()->contentString(), "暂时还没有资金记录.");
    host.service().stub("GET", "/rest/accountDetailList", okJson(R"("userAccDetailList":)" + records(1, R"("sign":1)")));
    ASSERT_TRUE(host.pull());
    EXPECT_FALSE(page->pager.emptyNotice().isShowing());
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 1);
}

TEST(OlderFundRecords, ARefusedPullDownShowsNoRowsThatAreGone) {
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/accountDetailList", okJson(R"("userAccDetailList":)" + records(3, R"("sign":1)")));
    auto page = make<MoneyRecordViewController>();
    stackWith(host, page);
    // A refused pull-down shows the service's text with cancel and confirm buttons. Unlike the
    // withdrawal list, the rows it had are dropped, leaving 0.
    host.service().stub("GET", "/rest/accountDetailList", R"({"rcd":"E0009","rmg":"服务维护中"})");
    ASSERT_TRUE(host.pull());
    ASSERT_TRUE(host.alert());
    EXPECT_EQ(host.alert()->message(), "服务维护中");
    EXPECT_EQ(host.alert()->buttonTitles(), (std::vector<std::string>{"取消", "确定"}));
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(page->tableView()->visibleCells().empty());
    EXPECT_FALSE(page->refreshHeader()->isRefreshing());
}

TEST(OlderFundRecords, BackDismissesTheSpinner) {
    TestHost host;
    host.logIn();
    // The load is held so that the spinner is still up when back is tapped.
    host.service().hang("GET", "/rest/accountDetailList");
    auto page = make<MoneyRecordViewController>();
    auto nav = make<NavigationController>();
    nav->setViewControllers({make<ViewController>()}, false);
    host.showPage(nav, false);
    nav->pushViewController(page, true);
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u; }));
    EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Spinner);
    EXPECT_EQ(StatusOverlay::text(), "数据加载中");
    // Tapping back while the load is out hides the overlay and pops the page. The held answer is
    // released only afterwards, so it arrives after the page is gone.
    host.tap("angle_left.png", {.settle = false});  // its back button, while the load is out
    EXPECT_FALSE(StatusOverlay::isVisible());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    host.service().release();
    host.settle();
}

TEST(OlderFundRecords, ARowShowsTheSignedAmountAndTheRemarkWithoutTags) {
    PinnedTimeZone zone;
    struct Case {
        const char* json;
        const char* money;
        bool in;
    };
    // A sign of 1, as a number or as text, shows "+" in orange. A sign of -1 or 0, or no sign,
    // shows "-" in green. Money sent as the number 50 shows as "50".
    for (const auto& c : {Case{R"({"sign":1,"money":"50.00"})", "+50.00", true}, Case{R"({"sign":-1,"money":"50.00"})", "-50.00", false},
                          Case{R"({"sign":0,"money":"50.00"})", "-50.00", false}, Case{R"({"money":"50.00"})", "-50.00", false},
                          Case{R"({"sign":"1","money":50})", "+50", true}}) {
        auto cell = make<MoneyRecordCell>(TableViewCellStyle::Default, "cell");
        cell->setMoneyRecord(MoneyRecord::initWithDictionary(Value::parse(c.json)));
        EXPECT_EQ(cell->moneyLabel->text(), c.money) << c.json;
        EXPECT_EQ(cell->moneyLabel->textColor(), c.in ? Color::rgb(253, 124, 26) : Color::rgb(12, 112, 0)) << c.json;
    }
    auto cell = make<MoneyRecordCell>(TableViewCellStyle::Default, "cell");
    cell->setMoneyRecord(MoneyRecord::initWithDictionary(Value::parse(
        R"({"typeShow":"投资冻结","createDate":1765497600000,"ableMoney":"4950.00","remark":"投资<a href='x'>青禾一号</a>冻结"})")));
    EXPECT_EQ(cell->statusLabel->text(), "投资冻结");
    EXPECT_EQ(cell->DateLabel->text(), "2025-12-12 08:00:00");
    EXPECT_EQ(cell->ableMoneyLabel->text(), "可用余额");
    EXPECT_EQ(cell->ableLabel->text(), "￥4950.00");
    EXPECT_EQ(cell->contentLabel->text(), "投资青禾一号冻结");
}

// ---- older repayment records

TEST(OlderRepaymentRecords, ListsTheInstalmentsAndTheirFigures) {
    PinnedTimeZone zone;
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/hkmx",
                        okJson(R"("userRepaymentList":[{"borrowName":"青禾一号","repaymentStatusShow":"待还","repaymentDate":1765497600000,)"
                               R"("serviceCharge":"1.20","waitAccount":1000,"waitInterest":"12.00","waitTotal":"1012.00","periods":12,"repaymentPeriods":3},)"
                               R"({"repaymentDate":null}])"));
    auto page = make<ReturnMoneyDetailViewController>();
    stackWith(host, page);
    EXPECT_EQ(page->title(), "回款明细");
    // The repayment list asks with orderBy=asc, while the other list fields stay empty.
    EXPECT_EQ(host.service().lastRequest("/rest/hkmx")->query,
              "type=&pager.pageNumber=1&pageSize=&orderBy=asc&orderSort=&token=T0KEN-abc123");
    auto shown = rows<ReturnMoneyCell>(page->tableView());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->waitTotalLabel->text(), "￥1012.00");
    EXPECT_EQ(shown[0]->statusLabel->text(), "待还");
    // Only the day of the repayment time is shown. periodsLabel reads repaymentPeriods over
    // periods: 3 and 12 give "3/12".
    EXPECT_EQ(shown[0]->DateLabel->text(), "2025-12-12");
    EXPECT_EQ(shown[0]->waitAccountLabel->text(), "待收本金 ￥1000");
    EXPECT_EQ(shown[0]->waitInterestLabel->text(), "待收利息 ￥12.00");
    EXPECT_EQ(shown[0]->serviceChargeLabel->text(), "利息管理费 ￥1.20");
    EXPECT_EQ(shown[0]->borrowNameLabel->text(), "青禾一号");
    EXPECT_EQ(shown[0]->periodsLabel->text(), "3/12");
    // A null repaymentDate leaves the date empty. With two records, short of a full page, there is
    // no footer.
    EXPECT_EQ(shown[1]->DateLabel->text(), "");
    EXPECT_FALSE(footerShows(page->pager));
}

TEST(OlderRepaymentRecords, AnEmptyListShowsItsNoticeAndAnEmptyLaterPageKeepsTheRows) {
    TestHost host;
    host.logIn();
    host.service().stub("GET", "/rest/hkmx", okJson(R"("userRepaymentList":[])"));
    auto page = make<ReturnMoneyDetailViewController>();
    stackWith(host, page);
    ASSERT_TRUE(page->pager.emptyNotice().isShowing());
    EXPECT_EQ(page->pager.emptyNotice().reminderView()->contentString(), "您暂时还没有回款哦!");

    // A full page of 10 shows the footer. An empty page 2 then keeps the 10 rows, hides the
    // footer, and shows no empty notice because rows remain.
    host.service().stub("GET", "/rest/hkmx", okJson(R"("userRepaymentList":)" + records(10, R"("periods":1)")));
    ASSERT_TRUE(host.pull());
    EXPECT_TRUE(footerShows(page->pager));
    host.service().stub("GET", "/rest/hkmx", okJson(R"("userRepaymentList":[])"));
    ASSERT_TRUE(host.pullUp());
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 10);
    EXPECT_FALSE(footerShows(page->pager));
    EXPECT_FALSE(page->pager.emptyNotice().isShowing());
    EXPECT_EQ(host.service().lastRequest("/rest/hkmx")->queryField("pager.pageNumber"), "2");
}
