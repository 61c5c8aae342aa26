/*
 * Loads one article channel page by page through the shared pager and shows each item's title in a
 * KT_HelpCell. A tapped row pushes a GeneralViewController. The subclasses' hooks supply the
 * title, channel, row accessory, item storage and the article page's title.
 */
#include "content/ContentListController.h"

#include "content/KT_HelpCell.h"
#include "foundation/Format.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/ListRequest.h"
#include "ui/WeakCall.h"
#include "uikit/NavigationController.h"

void ContentListController::viewDidLoad() {
    MainViewController::viewDidLoad();
    navigationItem().title = listTitle();
    BackButton::install(*this, weakCall(this, &ContentListController::cancelAction));
    tableView()->registerNib<KT_HelpCell>(KT_HelpCell::kNibName, KT_HelpCell::kReuseIdentifier);
    view()->setBackgroundColor(Color::rgb(245, 245, 245));
    pager.setEmptyNotice(view(), "");
    loadNewData();
}

void ContentListController::loadDataWithPageNumber(long long page) {
    // Example: channel app_help_center and page 2 give
    // "<base>/articleList/app_help_center?pager.pageNumber=2&pager.pageSize=15&way=3". Entries
    // under "articleItemList" pass through clearItems and appendItem, and itemCount tells the
    // pager how many are held, so a subclass may store them its own way.
    pager.request(this, page,
                  ListRequest::of(
                      {.url = format("%@/articleList/%@?pager.pageNumber=%lld&pager.pageSize=15&way=3",
                                     ServiceConfig::serviceBase(), channel(), page),
                       .overlay = "数据加载中,请稍后",
                       .readsEnvelope = false,
                       .fullPage = (size_t)kPageSize,
                       .refusal = Refusal::Quiet},  // an answer that is no dictionary: an empty page, no message
                      "articleItemList", [this] { clearItems(); }, [this](const Value& item) { appendItem(item); },
                      [this] { return (size_t)itemCount(); }));
}

std::shared_ptr<TableViewCell> ContentListController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<KT_HelpCell>(table.dequeueReusableCellWithIdentifier(KT_HelpCell::kReuseIdentifier, indexPath));
    // A dequeued cell that is not a KT_HelpCell yields an empty plain cell.
    if (!cell) return make<TableViewCell>();
    const size_t row = (size_t)indexPath.row;
    // A row index at or past itemCount shows an empty title instead of reading out of range.
    cell->NameLabel->setText(row < (size_t)itemCount() ? itemTitle(row) : "");
    cell->accessoryType = rowAccessory();
    return cell;
}

double ContentListController::heightForRowAtIndexPath(TableView&, IndexPath) { return AdaptiveClass::cellHeight(70); }

void ContentListController::didSelectRowAtIndexPath(TableView& table, IndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    const size_t row = (size_t)indexPath.row;
    if (row >= (size_t)itemCount()) return;
    std::string id = itemId(row);
    if (id.empty()) return;  // no article to open
    auto page = make<GeneralViewController>();
    page->setID(id);
    // The title set here also picks the page's endpoint; see GeneralViewController::readsActivity.
    titleArticlePage(*page);
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}
