#include "wallet/KT_TixianRecordController.h"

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

void KT_TixianRecordController::loadView() {
    // The interface file: a plain table filling the page.
    tableView = TablePage::install(*this, make<View>(screenBounds()), TableViewStyle::Plain);
}

void KT_TixianRecordController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(245, 245, 245));
    tableView->registerNib<KT_TouziDetailCell>(KT_TouziDetailCell::kNibName, KT_TouziDetailCell::kReuseIdentifier);
    navigationItem().leftBarButtonItem = make<BarButtonItem>(RecordListParts::backButton(this, weakCall(this, &KT_TixianRecordController::cancelAction)));
    tableView->setTableFooterView(make<View>());
    pager.attachList(this, tableView);
    pager.setEmptyNotice(view(), "");
    loadNewData();
    if (PushMessage == "push") configurationNavigationController();
}

void KT_TixianRecordController::configurationNavigationController() {
    if (auto nav = navigationController()) RecordListParts::applyPushedBarLook(*nav->navigationBar());
}

void KT_TixianRecordController::loadNewData() { load(pager.loadNew()); }

void KT_TixianRecordController::loadMoreData() {
    if (auto page = pager.loadMore()) load(*page);
}

void KT_TixianRecordController::load(long long page) {
    if (listsTopUps()) loadChongZhiData(page);
    else loadTixainData(page);
}

// The service's result code is not read: an answer without a list is a page
// without entries ("U0000" still ends the session).
void KT_TixianRecordController::loadChongZhiData(long long page) {
    send(page, RecordListParts::listRequest<VoucherRecordModel>(
                   format("%@/rechargeList?type=1&pageNumber=%lld&pageSize=10", ServiceConfig::serviceBase(), page),
                   "userRechargesList", dataArray, kPageSize));
}

void KT_TixianRecordController::loadTixainData(long long page) {
    send(page, RecordListParts::listRequest<WithdrawDepositVoucherModel>(
                   format("%@/cashList?pageNumber=%lld&pageSize=10", ServiceConfig::serviceBase(), page), "userCashList",
                   dataArray, kPageSize));
}

void KT_TixianRecordController::send(long long page, Pager::Request request) {
    request.overlay = "数据加载中,请稍后";
    request.overlaySpins = true;
    request.readsEnvelope = false;
    pager.request(this, page, std::move(request));
}

void KT_TixianRecordController::cancelAction() {
    StatusOverlay::dismiss(this);
    auto nav = navigationController();
    if (!nav) return;
    if (PushMessage == "push") nav->dismissViewControllerAnimated(true);
    else nav->popViewControllerAnimated(true);
}

long KT_TixianRecordController::numberOfRowsInSection(TableView&, long) { return (long)dataArray.size(); }

std::shared_ptr<TableViewCell> KT_TixianRecordController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<KT_TouziDetailCell>(
        table.dequeueReusableCellWithIdentifier(KT_TouziDetailCell::kReuseIdentifier, indexPath));
    if (!cell) return make<TableViewCell>();
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    const size_t row = (size_t)indexPath.row;
    if (row >= dataArray.size()) return cell;
    const Record& item = dataArray[row];
    if (title() == kTopUpTitle) {
        if (auto* topUp = std::get_if<VoucherRecordModel>(&item)) cell->setRecordModel(*topUp);
    } else if (title() == kWithdrawalTitle) {
        if (auto* withdrawal = std::get_if<WithdrawDepositVoucherModel>(&item)) cell->setVoucherModel(*withdrawal);
    }
    return cell;
}

double KT_TixianRecordController::heightForRowAtIndexPath(TableView&, IndexPath) { return AdaptiveClass::cellHeight(80); }
