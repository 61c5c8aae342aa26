/*
 * Drives the red-packet ledger page on the shared MainViewController table. viewDidLoad sets up
 * the pager and asks for the first page. Each request to "/hongbaoList" fills records from
 * "userHongbaoList" and keeps the whole answer in dic. MyRedPackerCheckDetailCell2 draws the rows.
 */
#include "rewards/MyRedPackerCheckDetailViewController.h"

#include "foundation/Format.h"
#include "net/ServiceConfig.h"
#include "rewards/MyRedPackerCheckDetailCell2.h"
#include "ui/ListRequest.h"
#include "uikit/NavigationController.h"

void MyRedPackerCheckDetailViewController::viewDidLoad() {
    MainViewController::viewDidLoad();
    pager.dismissesOverlay = false;
    // The overlay and notice settings come before loadNewData so the first request runs with them.
    pager.setEmptyNotice(view(), "红包详情页面暂时没有数据!");
    loadNewData();
    tableView()->separatorStyle = TableViewCellSeparatorStyle::None;
    view()->setBackgroundColor(Color::white());
    configurationNavigationController();
}

void MyRedPackerCheckDetailViewController::configurationNavigationController() {
    installBackButton();
    navigationItem().title = "红包明细";
}

void MyRedPackerCheckDetailViewController::loadDataWithPageNumber(long long page) {
    pager.request(this, page,
                  ListRequest::records<MyRedPackerCheckDetailModel>(
                      {.url = format("%@/hongbaoList?pager.pageNumber=%lld&orderBy=create_date&orderSort=DESC",
                                     ServiceConfig::serviceBase(), page),
                       .readsEnvelope = false,
                       .fullPage = kFullPage,
                       .refusal = Refusal::Quiet,  // an answer that is no dictionary: an empty page, no message
                       .shows = Figures::Money},
                      records, "userHongbaoList", [this](const Value& answer) { dic = answer; }));
}

std::shared_ptr<TableViewCell> MyRedPackerCheckDetailViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    static const std::string kId = "Cell2";
    // Cells are built in code under "Cell2" and made when none is free; rows beyond records stay
    // unfilled.
    auto cell = std::dynamic_pointer_cast<MyRedPackerCheckDetailCell2>(table.dequeueReusableCellWithIdentifier(kId));
    if (!cell) cell = make<MyRedPackerCheckDetailCell2>(TableViewCellStyle::Default, kId);
    if ((size_t)indexPath.row < records.size()) cell->setCheckDetailModel(records[(size_t)indexPath.row]);
    return cell;
}
