/*
 * Pages through the service's activities into a vector of KT_HotActive records and shows each one
 * in a KT_HotactiveViewCell. A tapped row whose record has an id pushes a
 * KT_ActiveDetailViewController.
 */
#include "content/HotActiveViewController.h"

#include "content/KT_ActiveDetailViewController.h"
#include "content/KT_HotactiveViewCell.h"
#include "foundation/Format.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/ListRequest.h"
#include "ui/WeakCall.h"
#include "uikit/NavigationController.h"

void HotActiveViewController::viewDidLoad() {
    MainViewController::viewDidLoad();
    navigationItem().title = "活动中心";
    BackButton::install(*this, weakCall(this, &HotActiveViewController::cancelAction));
    auto table = tableView();
    // Cells come from the KT_HotactiveViewCell nib under its reuse identifier, which
    // cellForRowAtIndexPath dequeues and casts.
    table->registerNib<KT_HotactiveViewCell>(KT_HotactiveViewCell::kNibName, KT_HotactiveViewCell::kReuseIdentifier);
    table->separatorStyle = TableViewCellSeparatorStyle::None;
    view()->setBackgroundColor(Color::rgb(245, 245, 245));
    table->setBackgroundColor(Color::rgb(245, 245, 245));
    pager.setEmptyNotice(view(), "");
    loadNewData();
}

void HotActiveViewController::loadDataWithPageNumber(long long page) {
    // Example: page 1 asks "<base>/activity?pageNumber=1&pageSize=150". The records helper reads
    // the entries under "activityList" into dataArray as KT_HotActive values, not into the base's
    // value list.
    pager.request(this, page,
                  ListRequest::records<KT_HotActive>(
                      {.url = format("%@/activity?pageNumber=%lld&pageSize=150", ServiceConfig::serviceBase(), page),
                       .overlay = "数据加载中,请稍后",
                       .readsEnvelope = false,
                       .fullPage = (size_t)kPageSize,
                       .refusal = Refusal::Quiet},  // an answer that is no dictionary: an empty page, no message
                      dataArray, "activityList"));
}

std::shared_ptr<TableViewCell> HotActiveViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<KT_HotactiveViewCell>(
        table.dequeueReusableCellWithIdentifier(KT_HotactiveViewCell::kReuseIdentifier, indexPath));
    // A dequeued cell of any other class yields an empty plain cell.
    if (!cell) return make<TableViewCell>();
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    // The cell is filled from a record only while the row lies within dataArray.
    if ((size_t)indexPath.row < dataArray.size()) cell->setHotActive(dataArray[(size_t)indexPath.row]);
    return cell;
}

// The 168 passes through AdaptiveClass::cellHeight, and then 50 more are added unscaled.
double HotActiveViewController::heightForRowAtIndexPath(TableView&, IndexPath) { return AdaptiveClass::cellHeight(168) + 50; }

void HotActiveViewController::didSelectRowAtIndexPath(TableView& table, IndexPath indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    if ((size_t)indexPath.row >= dataArray.size()) return;
    std::string id = dataArray[(size_t)indexPath.row].Id.stringValue();
    if (id.empty()) return;  // nothing to open
    auto page = make<KT_ActiveDetailViewController>();
    page->setId(id);
    // The detail page gets its title on its navigation item directly, not through setTitle.
    page->navigationItem().title = "活动中心";
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}
