#include "wallet/ReturnMoneyDetailViewController.h"

#include "foundation/Format.h"
#include "net/ServiceConfig.h"
#include "wallet/ReturnMoneyCell.h"
#include "wallet/RecordListParts.h"

void ReturnMoneyDetailViewController::viewDidLoad() {
    MainViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(238, 238, 238));
    installBackButton();
    setTitle("回款明细");
    pager.setEmptyNotice(view(), "您暂时还没有回款哦!");
    tableView()->separatorStyle = TableViewCellSeparatorStyle::None;
    loadNewData();
}

void ReturnMoneyDetailViewController::loadDataWithPageNumber(long long page) {
    pager.request(this, page,
                  RecordListParts::toldListRequest<ReturnMoney>(
                      format("%@/hkmx?type=&pager.pageNumber=%ld&pageSize=&orderBy=asc&orderSort=", ServiceConfig::serviceBase(),
                             (long)page),
                      "userRepaymentList", records, kFullPage));
}

std::shared_ptr<TableViewCell> ReturnMoneyDetailViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    static const std::string kId = "cell";
    auto cell = std::dynamic_pointer_cast<ReturnMoneyCell>(table.dequeueReusableCellWithIdentifier(kId));
    if (!cell) cell = make<ReturnMoneyCell>(TableViewCellStyle::Default, kId);
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    if ((size_t)indexPath.row < records.size()) cell->setReturnMoney(records[(size_t)indexPath.row]);
    return cell;
}
