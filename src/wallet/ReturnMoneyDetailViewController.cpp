/*
 * Pages the older repayment records. Each page request goes through the shared pager, which fills
 * records from the answer's "userRepaymentList", and each row shows one record in a reused
 * ReturnMoneyCell.
 */
#include "wallet/ReturnMoneyDetailViewController.h"

#include "foundation/Format.h"
#include "net/ServiceConfig.h"
#include "ui/ListRequest.h"
#include "wallet/ReturnMoneyCell.h"

void ReturnMoneyDetailViewController::viewDidLoad() {
    MainViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(238, 238, 238));
    installBackButton();
    setTitle("回款明细");
    // Set before the first load so that an empty first answer shows the notice.
    pager.setEmptyNotice(view(), "您暂时还没有回款哦!");
    tableView()->separatorStyle = TableViewCellSeparatorStyle::None;
    loadNewData();
}

void ReturnMoneyDetailViewController::loadDataWithPageNumber(long long page) {
    pager.request(this, page,
                  ListRequest::records<ReturnMoney>(
                      ListRequest::toldWithCancel(
                          format("%@/hkmx?type=&pager.pageNumber=%ld&pageSize=&orderBy=asc&orderSort=", ServiceConfig::serviceBase(), (long)page),
                          kFullPage, Figures::Money),
                      records, "userRepaymentList"));
}

std::shared_ptr<TableViewCell> ReturnMoneyDetailViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    static const std::string kId = "cell";
    auto cell = std::dynamic_pointer_cast<ReturnMoneyCell>(table.dequeueReusableCellWithIdentifier(kId));
    if (!cell) cell = make<ReturnMoneyCell>(TableViewCellStyle::Default, kId);
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    // A row index beyond records leaves the cell unfilled.
    if ((size_t)indexPath.row < records.size()) cell->setReturnMoney(records[(size_t)indexPath.row]);
    return cell;
}
