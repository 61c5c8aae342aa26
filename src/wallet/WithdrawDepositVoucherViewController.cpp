/*
 * Drives the older withdrawal list. viewDidLoad asks for page 1 and sets up the navigation bar.
 * loadDataWithPageNumber hands the pager a records request that fills `records` from the answer's
 * "userCashList" and keeps its "cashMoneySum". The table then shows one WithdrawDepositVoucherCell
 * per record, under a header built from that kept sum.
 */
#include "wallet/WithdrawDepositVoucherViewController.h"

#include <limits>

#include "foundation/Format.h"
#include "net/ServiceConfig.h"
#include "ui/ListRequest.h"
#include "ui/PageLook.h"
#include "ui/Submission.h"
#include "uikit/Label.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "wallet/WithdrawDepositVoucherCell.h"

void WithdrawDepositVoucherViewController::viewDidLoad() {
    MainViewController::viewDidLoad();
    pager.dismissesOverlay = false;  // this list shows no overlay of its own
    // The first page is requested before the back button and title are installed; neither step
    // reads what the other sets.
    loadNewData();
    configurationNavigationController();
}

void WithdrawDepositVoucherViewController::configurationNavigationController() {
    installBackButton();
    setTitle("提现记录");
}

// The page number goes straight into the query with %lld, so page 1 asks for
// "…/cashList?pager.pageNumber=1"; no page size is sent.
void WithdrawDepositVoucherViewController::loadDataWithPageNumber(long long page) {
    // The result code is not read: an answer without a list is a page without entries.
    pager.request(this, page,
                  ListRequest::records<WithdrawDepositVoucherModel>(
                      {.url = format("%@/cashList?pager.pageNumber=%lld", ServiceConfig::serviceBase(), page),
                       .readsEnvelope = false,
                       // No page is ever "full": the footer stays hidden.
                       .fullPage = std::numeric_limits<size_t>::max(),
                       .failureAlert = "获取数据失败,请检查您的网络",
                       .shows = Figures::Money},
                      records, "userCashList",
                      [this](const Value& answer) {
                          // A missing or nil total stores an empty Value rather than keeping the
                          // previous answer's sum, so the header falls back to "0.00" instead of
                          // showing a stale total.
                          cashMoneySumString = answer["cashMoneySum"].isNil() ? Value() : answer["cashMoneySum"];
                      }));
}

std::shared_ptr<TableViewCell> WithdrawDepositVoucherViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    static const std::string kId = "cell";
    // A reused cell of another type fails the cast and yields null, which makes the next line
    // build a fresh cell under the same identifier.
    auto cell = std::dynamic_pointer_cast<WithdrawDepositVoucherCell>(table.dequeueReusableCellWithIdentifier(kId));
    if (!cell) cell = make<WithdrawDepositVoucherCell>(TableViewCellStyle::Default, kId);
    // A row beyond the loaded records leaves the cell unfilled; a reused cell then keeps whatever
    // it showed before.
    if ((size_t)indexPath.row < records.size()) cell->setWithdrawDepositVoucherModel(records[(size_t)indexPath.row]);
    return cell;
}

std::shared_ptr<View> WithdrawDepositVoucherViewController::viewForHeaderInSection(TableView&, long) {
    const double W = Screen::width();
    auto header = make<View>(Rect(0, 0, W, 50));
    header->setBackgroundColor(Color::white());
    // The fallback is written into the member itself, so "0.00" stays until the next answer
    // replaces it.
    if (cashMoneySumString.isNil()) cashMoneySumString = Value("0.00");

    // The header is laid out right to left from the "元" label, which is fixed at two thirds of the
    // screen. With W = 375 that label starts at x = 250; a sum 60 wide then sits at 190, and the
    // 70-wide caption at 120.
    auto yuan = make<Label>(Rect(2 * W / 3, 5, 20, 40));
    yuan->setText("元");
    const std::string sumText = format("￥%@", cashMoneySumString);
    const Font bold = Font::boldSystem(17);
    // The sum label is exactly as wide as its text in the bold font, so a longer total moves both
    // the sum and the caption further left.
    const double w = TextMetrics::width(sumText, bold);
    auto sum = make<Label>(Rect(yuan->frame().minX() - w, 5, w, 40));
    sum->setText(sumText);
    sum->setFont(bold);
    sum->setTextColor(PageLook::olderFigureAccent());
    auto caption = make<Label>(Rect(sum->frame().minX() - 70, 5, 70, 40));
    caption->setText("累计提现");
    header->addSubview(caption);
    header->addSubview(sum);
    header->addSubview(yuan);
    return header;
}
