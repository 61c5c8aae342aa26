#include "wallet/KT_TouziDetailViewController.h"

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

void KT_TouziDetailViewController::loadView() {
    tableView = TablePage::install(*this, make<View>(screenBounds()), TableViewStyle::Plain);
}

void KT_TouziDetailViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(245, 245, 245));
    setTitle("投资记录");
    tableView->registerNib<KT_TouziDetailCell>(KT_TouziDetailCell::kNibName, KT_TouziDetailCell::kReuseIdentifier);
    navigationItem().leftBarButtonItem = make<BarButtonItem>(RecordListParts::backButton(this, weakCall(this, &KT_TouziDetailViewController::cancelAction)));
    pager.attachList(this, tableView);
    pager.setEmptyNotice(view(), "");
    loadNewData();
}

void KT_TouziDetailViewController::loadNewData() { loadDataWithPageNumber(pager.loadNew()); }

void KT_TouziDetailViewController::loadMoreData() {
    if (auto page = pager.loadMore()) loadDataWithPageNumber(*page);
}

void KT_TouziDetailViewController::loadDataWithPageNumber(long long page) {
    pager.request(this, page,
                  RecordListParts::toldListRequest<InvestRecord>(
                      format("%@/tzjl?status=&pager.pageNumber=%lld&pager.pageSize=10&orderBy=&orderSort=",
                             ServiceConfig::serviceBase(), page),
                      "userTenderList", dataArray, kPageSize));
}

void KT_TouziDetailViewController::cancelAction() {
    StatusOverlay::dismiss(this);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

long KT_TouziDetailViewController::numberOfRowsInSection(TableView&, long) { return (long)dataArray.size(); }

std::shared_ptr<TableViewCell> KT_TouziDetailViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<KT_TouziDetailCell>(
        table.dequeueReusableCellWithIdentifier(KT_TouziDetailCell::kReuseIdentifier, indexPath));
    if (!cell) return make<TableViewCell>();
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    if ((size_t)indexPath.row < dataArray.size()) cell->setRecord(dataArray[(size_t)indexPath.row]);
    return cell;
}

double KT_TouziDetailViewController::heightForRowAtIndexPath(TableView&, IndexPath) { return AdaptiveClass::cellHeight(80); }

double KT_TouziDetailViewController::heightForHeaderInSection(TableView&, long) { return AdaptiveClass::cellHeight(50); }

std::shared_ptr<View> KT_TouziDetailViewController::viewForHeaderInSection(TableView&, long) {
    return RecordListParts::sectionHeader("项目/投资时间", "投资金额/收益");
}
