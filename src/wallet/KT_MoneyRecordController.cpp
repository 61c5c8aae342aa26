/*
 * Lists the member's fund movements through the shared record list. viewDidLoad sets up the list
 * and pager and then makes the first load. loadDataWithPageNumber asks for ten records a page.
 */
#include "wallet/KT_MoneyRecordController.h"

#include "foundation/Format.h"
#include "net/ServiceConfig.h"
#include "ui/ListRequest.h"

void KT_MoneyRecordController::viewDidLoad() {
    ViewController::viewDidLoad();
    setUpList();
    setTitle("资金记录");
    tableView->setTableFooterView(make<View>());
    pager.attachList(this, tableView);
    pager.setEmptyNotice(view(), "");
    loadNewData();
}

void KT_MoneyRecordController::loadDataWithPageNumber(long long page) {
    // The "pageSize=10" in the address must stay equal to kPageSize, which the pager uses as the
    // full-page size.
    pager.request(this, page,
                  ListRequest::records<MoneyRecord>(
                      ListRequest::toldWithCancel(
                          format("%@/accountDetailList?type=&pager.pageNumber=%lld&pager.pageSize=10&orderBy=&orderSort=", ServiceConfig::serviceBase(), page),
                          kPageSize, Figures::Money),
                      dataArray, "userAccDetailList"));
}

