#include "wallet/MoneyRecordViewController.h"

#include "components/StatusOverlay.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "net/NetWorkingEngine.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/WeakCall.h"
#include "uikit/AlertView.h"
#include "uikit/Button.h"
#include "uikit/NavigationController.h"
#include "wallet/MoneyRecordCell.h"

void MoneyRecordViewController::viewDidLoad() {
    MainViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(238, 238, 238));
    auto back = make<Button>(Rect(0, 0, 13, 21), ButtonType::System);
    back->setBackgroundImage(Image::named("angle_left.png"));
    back->addTarget(this, "cancelAction:", weakCall(this, &MoneyRecordViewController::cancelAction));
    navigationItem().leftBarButtonItem = make<BarButtonItem>(back);
    setTitle("资金记录");
    pager.setEmptyNotice(view(), "暂时还没有资金记录.");
    loadNewData();
    tableView()->separatorStyle = TableViewCellSeparatorStyle::None;
}

void MoneyRecordViewController::cancelAction() {
    StatusOverlay::dismiss(this);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void MoneyRecordViewController::loadNewData() { loadDataWithPageNumber(pager.loadNew()); }

void MoneyRecordViewController::loadMoreData() {
    if (auto page = pager.loadMore()) loadDataWithPageNumber(*page);
}

void MoneyRecordViewController::loadDataWithPageNumber(long long page) {
    StatusOverlay::showWithStatus("数据加载中", this);
    auto load = pager.begin(page);
    auto self = std::static_pointer_cast<MoneyRecordViewController>(shared_from_this());
    NetWorkingEngine::make(
        [self, load](const Value& answer) {
            if (!self->pager.isCurrent(load)) return;  // a later load replaced this one
            if (load.replace) self->records.clear();
            if (answer["rcd"].stringValue() != ResultCode::Success) {
                AlertView::show("提示", format("%@", answer["rmg"]), nullptr, "取消", {"确定"});
                self->pager.refused(load, self->records.size());
                return;
            }
            const Value& list = answer["userAccDetailList"];
            for (const auto& item : list.elements()) self->records.push_back(MoneyRecord::initWithDictionary(item));
            self->pager.received(load, {.entries = list.elements().size(), .fullPage = kFullPage, .rows = self->records.size()});
        },
        [self, load](const NetError& error) {
            Log::f("%@", error.describe());
            self->pager.failed(load);
        })
        ->getString(format("%@/accountDetailList?type=&pager.pageNumber=%ld&pageSize=&orderBy=&orderSort=",
                           ServiceConfig::serviceBase(), (long)page));
}

std::shared_ptr<TableViewCell> MoneyRecordViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    static const std::string kId = "cell";
    auto cell = std::dynamic_pointer_cast<MoneyRecordCell>(table.dequeueReusableCellWithIdentifier(kId));
    if (!cell) cell = make<MoneyRecordCell>(TableViewCellStyle::Default, kId);
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    if ((size_t)indexPath.row < records.size()) cell->setMoneyRecord(records[(size_t)indexPath.row]);
    return cell;
}
