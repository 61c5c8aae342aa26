/*
 * Lists fund records page by page. The pager runs each page request, ListRequest reads
 * "userAccDetailList" into `records`, and the table draws one 118-high row per record. A request
 * for page 1 replaces the list, and any later page appends to it.
 */
#include "wallet/MoneyRecordViewController.h"

#include "components/StatusOverlay.h"
#include "foundation/Format.h"
#include "net/ServiceConfig.h"
#include "ui/ListRequest.h"
#include "uikit/NavigationController.h"
#include "wallet/MoneyRecordCell.h"

void MoneyRecordViewController::viewDidLoad() {
    MainViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(238, 238, 238));
    installBackButton();
    setTitle("资金记录");
    // The notice is set before the first load, so an empty first page can already show it.
    pager.setEmptyNotice(view(), "暂时还没有资金记录.");
    loadNewData();
    tableView()->separatorStyle = TableViewCellSeparatorStyle::None;
}

void MoneyRecordViewController::cancelAction() {
    // Dismissing the overlay first keeps a pending load's spinner from staying up on the page
    // underneath.
    StatusOverlay::dismiss(this);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void MoneyRecordViewController::loadDataWithPageNumber(long long page) {
    // Only the page number is filled in the query, and the other parameters go empty. The page is
    // cast to long to match %ld.
    pager.request(this, page,
                  ListRequest::records<MoneyRecord>(
                      ListRequest::toldWithCancel(
                          format("%@/accountDetailList?type=&pager.pageNumber=%ld&pageSize=&orderBy=&orderSort=", ServiceConfig::serviceBase(), (long)page),
                          kFullPage, Figures::Money),
                      records, "userAccDetailList"));
}

std::shared_ptr<TableViewCell> MoneyRecordViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    static const std::string kId = "cell";
    auto cell = std::dynamic_pointer_cast<MoneyRecordCell>(table.dequeueReusableCellWithIdentifier(kId));
    if (!cell) cell = make<MoneyRecordCell>(TableViewCellStyle::Default, kId);
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    // A row past the end of `records` gets its cell back unfilled rather than reading out of
    // range.
    if ((size_t)indexPath.row < records.size()) cell->setMoneyRecord(records[(size_t)indexPath.row]);
    return cell;
}
