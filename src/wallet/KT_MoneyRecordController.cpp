#include "wallet/KT_MoneyRecordController.h"

#include "components/RefreshControl.h"
#include "components/StatusOverlay.h"
#include "foundation/Format.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/TablePage.h"
#include "ui/WeakCall.h"
#include "uikit/NavigationController.h"
#include "wallet/KT_TouziDetailCell.h"
#include "wallet/RecordListParts.h"

void KT_MoneyRecordController::loadView() {
    tableView = TablePage::install(*this, make<View>(screenBounds()), TableViewStyle::Plain);
}

void KT_MoneyRecordController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(245, 245, 245));
    setTitle("资金记录");
    tableView->registerNib<KT_TouziDetailCell>(KT_TouziDetailCell::kNibName, KT_TouziDetailCell::kReuseIdentifier);
    navigationItem().leftBarButtonItem = make<BarButtonItem>(RecordListParts::backButton(this, weakCall(this, &KT_MoneyRecordController::cancelAction)));
    tableView->setTableFooterView(make<View>());
    pager.attachList(this, tableView);
    pager.setEmptyNotice(view(), "");
    loadNewData();
}

void KT_MoneyRecordController::loadNewData() { loadDataWithPageNumber(pager.loadNew()); }

void KT_MoneyRecordController::loadMoreData() {
    if (auto page = pager.loadMore()) loadDataWithPageNumber(*page);
}

void KT_MoneyRecordController::loadDataWithPageNumber(long long page) {
    pager.request(this, page,
                  RecordListParts::toldListRequest<MoneyRecord>(
                      format("%@/accountDetailList?type=&pager.pageNumber=%lld&pager.pageSize=10&orderBy=&orderSort=",
                             ServiceConfig::serviceBase(), page),
                      "userAccDetailList", dataArray, kPageSize));
}

void KT_MoneyRecordController::cancelAction() {
    StatusOverlay::dismiss(this);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

long KT_MoneyRecordController::numberOfRowsInSection(TableView&, long) { return (long)dataArray.size(); }

std::shared_ptr<TableViewCell> KT_MoneyRecordController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<KT_TouziDetailCell>(
        table.dequeueReusableCellWithIdentifier(KT_TouziDetailCell::kReuseIdentifier, indexPath));
    if (!cell) return make<TableViewCell>();
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    if ((size_t)indexPath.row < dataArray.size()) cell->setMoneyRecord(dataArray[(size_t)indexPath.row]);
    return cell;
}

double KT_MoneyRecordController::heightForRowAtIndexPath(TableView&, IndexPath) { return AdaptiveClass::cellHeight(80); }
