#include "wallet/ReturnMoneyDetailViewController.h"

#include "foundation/Format.h"
#include "net/ServiceConfig.h"
#include "ui/WeakCall.h"
#include "uikit/Button.h"
#include "uikit/NavigationController.h"
#include "wallet/ReturnMoneyCell.h"
#include "wallet/RecordListParts.h"

void ReturnMoneyDetailViewController::viewDidLoad() {
    MainViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(238, 238, 238));
    auto back = make<Button>(Rect(0, 0, 13, 21), ButtonType::System);
    back->setBackgroundImage(Image::named("angle_left.png"));
    back->addTarget(this, "cancelAction:", weakCall(this, &ReturnMoneyDetailViewController::cancelAction));
    navigationItem().leftBarButtonItem = make<BarButtonItem>(back);
    setTitle("回款明细");
    pager.setEmptyNotice(view(), "您暂时还没有回款哦!");
    tableView()->separatorStyle = TableViewCellSeparatorStyle::None;
    loadNewData();
}

void ReturnMoneyDetailViewController::cancelAction() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void ReturnMoneyDetailViewController::loadNewData() { loadDataWithPageNumber(pager.loadNew()); }

void ReturnMoneyDetailViewController::loadMoreData() {
    if (auto page = pager.loadMore()) loadDataWithPageNumber(*page);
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
