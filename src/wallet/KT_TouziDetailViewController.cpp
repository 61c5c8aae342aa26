/*
 * Lists the member's investments page by page under "投资记录". Each page comes from /tzjl and is read
 * from "userTenderList" into dataArray as InvestRecord. A single header names the two columns.
 */
#include "wallet/KT_TouziDetailViewController.h"

#include "foundation/Format.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/ListRequest.h"
#include "wallet/RecordListParts.h"

void KT_TouziDetailViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    setUpList();
    setTitle("投资记录");
    pager.attachList(this, tableView);
    pager.setEmptyNotice(view(), "");
    loadNewData();
}

void KT_TouziDetailViewController::loadDataWithPageNumber(long long page) {
    // The query asks for ten entries a page, the same as kPageSize, and leaves the status and
    // ordering filters empty.
    pager.request(this, page,
                  ListRequest::records<InvestRecord>(
                      ListRequest::toldWithCancel(
                          format("%@/tzjl?status=&pager.pageNumber=%lld&pager.pageSize=10&orderBy=&orderSort=", ServiceConfig::serviceBase(), page),
                          kPageSize, Figures::Money),
                      dataArray, "userTenderList"));
}

double KT_TouziDetailViewController::heightForHeaderInSection(TableView&, long) { return AdaptiveClass::cellHeight(50); }

std::shared_ptr<View> KT_TouziDetailViewController::viewForHeaderInSection(TableView&, long) {
    // The header height is 50, scaled by AdaptiveClass.
    return RecordListParts::sectionHeader("项目/投资时间", "投资金额/收益");
}
