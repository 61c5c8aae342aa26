/*
 * Shows the user's investment records page by page. viewDidLoad sets up the page and asks for the
 * first page. loadDataWithPageNumber hands the request to the pager, which reads the list under
 * "userTenderList" into dataArray and then calls showListOrNotice. showListOrNotice puts either
 * the table or the empty-list notice on the view. Rows are drawn by InvestRecordCell from
 * dataArray.
 */
#include "invest/InvestRecordViewController.h"

#include "foundation/Format.h"
#include "invest/InvestRecordCell.h"
#include "net/ServiceConfig.h"
#include "ui/Envelope.h"
#include "ui/ListRequest.h"
#include "ui/TTCategory.h"
#include "uikit/AlertView.h"

void InvestRecordViewController::viewDidLoad() {
    MainViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(238, 238, 238));
    installBackButton();
    setTitle("投资记录");
    tableView()->separatorStyle = TableViewCellSeparatorStyle::None;
    loadNewData();
}

void InvestRecordViewController::loadDataWithPageNumber(long long page) {
    pager.request(this, page,
                  ListRequest::records<InvestRecord>(
                      ListRequest::toldWithCancel(format("%@/tzjl?status=&pager.pageNumber=%lld&pageSize=&orderBy=&orderSort=",
                                                         ServiceConfig::serviceBase(), page),
                                                  kFullPage, Figures::Money),
                      dataArray, "userTenderList", [this](const Value&) { showListOrNotice(); }));
}

void InvestRecordViewController::showListOrNotice() {
    auto root = view();
    // Clearing the view first keeps the table and the notice from ever showing together.
    removeAllSubviews(root);
    if (!dataArray.empty()) {
        // Dropping the reference lets the old notice go once it is off the view.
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
    // A row index past the end of dataArray leaves the cell without new content.
    if ((size_t)indexPath.row < dataArray.size()) cell->setInvest(dataArray[(size_t)indexPath.row]);
    return cell;
}
