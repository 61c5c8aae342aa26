/*
 * Lists the member's top-ups or withdrawals through the shared pager. The title chooses between
 * /rechargeList and /cashList for each page. Both kinds go through send for the same loading
 * overlay, and fill hands each record to the detail cell by its kind.
 */
#include "wallet/KT_TixianRecordController.h"

#include "components/StatusOverlay.h"
#include "foundation/Format.h"
#include "net/ServiceConfig.h"
#include "ui/ListRequest.h"
#include "uikit/NavigationController.h"
#include "wallet/RecordListParts.h"

void KT_TixianRecordController::viewDidLoad() {
    ViewController::viewDidLoad();
    setUpList();
    tableView->setTableFooterView(make<View>());
    pager.attachList(this, tableView);
    pager.setEmptyNotice(view(), "");
    loadNewData();
    // Only a page opened by push routing restyles its bar; a pushed page leaves the bar as it is.
    if (PushMessage == "push") configurationNavigationController();
}

void KT_TixianRecordController::configurationNavigationController() {
    if (auto nav = navigationController()) RecordListParts::applyPushedBarLook(*nav->navigationBar());
}

void KT_TixianRecordController::loadDataWithPageNumber(long long page) {
    if (listsTopUps()) loadChongZhiData(page);
    else loadTixainData(page);
}

// The service's result code is not read: an answer without a list is a page
// without entries ("U0000" still ends the session).
void KT_TixianRecordController::loadChongZhiData(long long page) {
    // The query's pageSize of 10 matches kPageSize, so a page of ten entries counts as full.
    // Entries are read from "userRechargesList".
    send(page, ListRequest::records<VoucherRecordModel>(
                   {.url = format("%@/rechargeList?type=1&pageNumber=%lld&pageSize=10", ServiceConfig::serviceBase(), page),
                    .fullPage = kPageSize},
                   dataArray, "userRechargesList"));
}

void KT_TixianRecordController::loadTixainData(long long page) {
    // Same shape as top-ups, but with no type filter and reading "userCashList".
    send(page, ListRequest::records<WithdrawDepositVoucherModel>(
                   {.url = format("%@/cashList?pageNumber=%lld&pageSize=10", ServiceConfig::serviceBase(), page),
                    .fullPage = kPageSize},
                   dataArray, "userCashList"));
}

void KT_TixianRecordController::send(long long page, Pager::Request request) {
    request.overlay = "数据加载中,请稍后";
    request.overlaySpins = true;
    request.readsEnvelope = false;
    request.shows = Figures::Money;
    pager.request(this, page, std::move(request));
}

void KT_TixianRecordController::cancelAction() {
    // The overlay goes first, so a load still under way leaves no notice behind.
    StatusOverlay::dismiss(this);
    auto nav = navigationController();
    if (!nav) return;
    if (PushMessage == "push") nav->dismissViewControllerAnimated(true);
    else nav->popViewControllerAnimated(true);
}

void KT_TixianRecordController::fill(KT_TouziDetailCell& cell, const Record& item) {
    if (title() == kTopUpTitle) {
        // A record reaches the cell only when its kind matches the title. A mismatch, or a title
        // of neither kind, leaves the cell as it was.
        if (auto* topUp = std::get_if<VoucherRecordModel>(&item)) cell.setRecordModel(*topUp);
    } else if (title() == kWithdrawalTitle) {
        if (auto* withdrawal = std::get_if<WithdrawDepositVoucherModel>(&item)) cell.setVoucherModel(*withdrawal);
    }
}
