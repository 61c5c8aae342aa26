/*
 * Loads the investor list page by page and serves it to the table. loadDataWithPageNumber hands
 * the pager the address, the list key "borrowTenderItemList" and the records vector. Its closure
 * keeps the answer's apr and turns the page white while the list is empty. Row 0 is always the
 * caption and each later row is one record, so the table holds one row more than records.
 * addRefreshing attaches to tableView, which loadView makes, so it must come after it.
 */
#include "invest/KT_InvestmentRecordViewController.h"

#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/Url.h"
#include "invest/KT_InvestmentRecordCell.h"
#include "invest/KT_InvestmentRecordHeaderCell.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/ListRequest.h"
#include "ui/ReminderView.h"
#include "ui/TablePage.h"
#include "ui/WeakCall.h"
#include "uikit/Button.h"
#include "uikit/NavigationController.h"

namespace {
// Ten a page, which is also the pageSize written into the address: the two must change together,
// or a full page would not be recognised as full.
const size_t kPageSize = 10;
}

void KT_InvestmentRecordViewController::loadView() {
    auto root = make<View>(screenBounds());
    root->setBackgroundColor(Color::rgb(245, 245, 245));
    tableView = TablePage::install(*this, root, TableViewStyle::Plain);
}

void KT_InvestmentRecordViewController::viewDidLoad() {
    KT_GeneralViewController::viewDidLoad();
    addRefreshing();
    tableView->registerNib<KT_InvestmentRecordCell>("KT_InvestmentRecordCell", "dataCell");
    tableView->registerNib<KT_InvestmentRecordHeaderCell>("KT_InvestmentRecordHeaderCell", "KT_InvestmentRecordHeaderCell");
    // No separators below the last row.
    tableView->setTableFooterView(make<View>(Rect()));
}

void KT_InvestmentRecordViewController::addRefreshing() {
    // Nothing to load more of until a full page has arrived.
    pager.attachRefreshing(this, tableView)->setHidden(true);
    pager.setEmptyNotice(view(), " 暂无投资记录.");
}

std::shared_ptr<ReminderView> KT_InvestmentRecordViewController::reminderView() const {
    // The pager is reached from a const method, and emptyNotice is called on it as non-const,
    // hence the cast.
    return const_cast<Pager&>(pager).emptyNotice().reminderView();
}

void KT_InvestmentRecordViewController::loadDataWithPageNumber(long long page) {
    // The service's own form: the paging values follow the id with no "?" before them.
    pager.request(this, page,
                  ListRequest::dictionaries(
                      {.url = format("%@/borrowTenderList/%@&pageNumber=%lld&pageSize=10&orderBy=&orderSort=",
                                     ServiceConfig::serviceBase(), Url::encodePathSegment(ID), page),
                       .overlay = "数据加载中,请稍后",
                       // Whatever the envelope says: an answer without the list is an empty page.
                       .readsEnvelope = false,
                       .fullPage = kPageSize,
                       // An answer that is no object at all is an empty page too.
                       .refusal = Refusal::Quiet,
                       .shows = Figures::Money},
                      records, "borrowTenderItemList",
                      [this](const Value& answer) {
                          apr = answer["apr"].describe();
                          // The notice covers the page on white while the list is empty.
                          if (records.empty()) view()->setBackgroundColor(Color::white());
                      }));
}

void KT_InvestmentRecordViewController::leftButton() {
    BackButton::install(*this, weakCall(this, &KT_InvestmentRecordViewController::cancelAction));
}

void KT_InvestmentRecordViewController::configurationNavigationController() {
    if (auto nav = navigationController()) {
        auto bar = nav->navigationBar();
        bar->titleFont = Font::boldSystem(17);
        bar->titleColor = Color::white();
    }
    setTitle("投资记录");
}

void KT_InvestmentRecordViewController::cancelAction() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// An empty list still gives one row: the caption.
long KT_InvestmentRecordViewController::numberOfRowsInSection(TableView&, long) { return (long)records.size() + 1; }

std::shared_ptr<TableViewCell> KT_InvestmentRecordViewController::cellForRowAtIndexPath(TableView& table, IndexPath ip) {
    if (ip.row == 0) {
        auto header = table.dequeueReusableCellWithIdentifier("KT_InvestmentRecordHeaderCell", ip);
        // When no caption cell can be dequeued, an empty plain cell stands in, so the row still
        // has a cell.
        return header ? header : make<TableViewCell>();
    }
    auto cell = std::dynamic_pointer_cast<KT_InvestmentRecordCell>(table.dequeueReusableCellWithIdentifier("dataCell", ip));
    if (!cell) return make<TableViewCell>();
    // Row r shows records[r − 1]: row 1 is the first record, row 10 the tenth.
    const size_t index = (size_t)ip.row - 1;
    // A row past the end of records gets an empty Invest, so a reused cell shows blanks rather
    // than its last record.
    if (index < records.size()) cell->setInvest(records[index]);
    else cell->setInvest(Invest());
    return cell;
}

double KT_InvestmentRecordViewController::heightForRowAtIndexPath(TableView&, IndexPath ip) {
    // The caption row is 40 and each record row 70, both scaled to the screen by cellHeight.
    return ip.row == 0 ? AdaptiveClass::cellHeight(40) : AdaptiveClass::cellHeight(70);
}

void KT_InvestmentRecordViewController::didSelectRowAtIndexPath(TableView&, IndexPath ip) {
    Log::f("investor row %ld tapped", ip.row);
}
