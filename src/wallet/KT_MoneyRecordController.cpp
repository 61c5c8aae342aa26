#include "wallet/KT_MoneyRecordController.h"

#include "foundation/Format.h"
#include "net/ServiceConfig.h"
#include "wallet/RecordListParts.h"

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
    pager.request(this, page,
                  RecordListParts::toldListRequest<MoneyRecord>(
                      format("%@/accountDetailList?type=&pager.pageNumber=%lld&pager.pageSize=10&orderBy=&orderSort=",
                             ServiceConfig::serviceBase(), page),
                      "userAccDetailList", dataArray, kPageSize));
}

