#include "invest/InvestRecordViewController.h"

#include "components/StatusOverlay.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "invest/InvestRecordCell.h"
#include "net/NetWorkingEngine.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/TTCategory.h"
#include "ui/WeakCall.h"
#include "uikit/AlertView.h"
#include "uikit/Button.h"
#include "uikit/NavigationController.h"

void InvestRecordViewController::viewDidLoad() {
    MainViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(238, 238, 238));
    auto back = make<Button>(Rect(0, 0, 13, 21), ButtonType::System);
    back->setBackgroundImage(Image::named("angle_left.png"));
    back->addTarget(this, "cancelAction:", weakCall(this, &InvestRecordViewController::cancelAction));
    navigationItem().leftBarButtonItem = make<BarButtonItem>(back);
    setTitle("投资记录");
    tableView()->separatorStyle = TableViewCellSeparatorStyle::None;
    loadNewData();
}

void InvestRecordViewController::cancelAction() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void InvestRecordViewController::loadNewData() { loadDataWithPageNumber(pager.loadNew()); }

void InvestRecordViewController::loadMoreData() {
    if (auto page = pager.loadMore()) loadDataWithPageNumber(*page);
}

void InvestRecordViewController::loadDataWithPageNumber(long long page) {
    StatusOverlay::showWithStatus("数据加载中", this);
    auto load = pager.begin(page);
    auto self = selfAs<InvestRecordViewController>();
    NetWorkingEngine::make(
        [self, load](const Value& answer) {
            if (!self->pager.isCurrent(load)) return;  // a later load replaced this one
            StatusOverlay::dismiss(self.get());
            if (load.replace) self->dataArray.clear();
            if (answer["rcd"].stringValue() != ResultCode::Success) {
                AlertView::show("提示", format("%@", answer["rmg"]), nullptr, "取消", {"确定"});
                self->pager.refused(load, self->dataArray.size());
                return;
            }
            const Value& list = answer["userTenderList"];
            for (const auto& item : list.elements()) self->dataArray.push_back(InvestRecord::initWithDictionary(item));
            self->pager.received(load, {.entries = list.elements().size(), .fullPage = kFullPage, .rows = self->dataArray.size()});
            self->showListOrNotice();
        },
        [self, load](const NetError& error) {
            Log::f("%@", error.describe());
            self->pager.failed(load);
        })
        ->getString(format("%@/tzjl?status=&pager.pageNumber=%lld&pageSize=&orderBy=&orderSort=", ServiceConfig::serviceBase(),
                           page));
}

void InvestRecordViewController::showListOrNotice() {
    auto root = view();
    removeAllSubviews(root);
    if (!dataArray.empty()) {
        reminder_.reset();
        root->addSubview(tableView());
        return;
    }
    reminder_ = make<ReminderView>(root->bounds());
    reminder_->setBackgroundColor(Color::white());
    reminder_->setContentString(kEmptyText);
    root->addSubview(reminder_);
}

std::shared_ptr<TableViewCell> InvestRecordViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    static const std::string kIdentifier = "cell";
    auto cell = std::dynamic_pointer_cast<InvestRecordCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    if (!cell) cell = make<InvestRecordCell>(TableViewCellStyle::Default, kIdentifier);
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    if ((size_t)indexPath.row < dataArray.size()) cell->setInvest(dataArray[(size_t)indexPath.row]);
    return cell;
}
