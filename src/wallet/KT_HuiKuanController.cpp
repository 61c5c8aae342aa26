/*
 * Shows the member's repayments as a paged list whose status comes from a two-segment control on
 * the navigation bar. viewDidLoad builds the control and the load-more footer, then picks the
 * starting segment from PushMessage. Each segment change stores the status in FlagNumber and
 * reloads. The pager calls loadDataWithPageNumber, which puts FlagNumber and the page into the
 * request. The control is put on the bar at each appearance and taken off when the page leaves.
 */
#include "wallet/KT_HuiKuanController.h"

#include "components/RefreshControl.h"
#include "components/StatusOverlay.h"
#include "foundation/Format.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/BarSegment.h"
#include "ui/ListRequest.h"
#include "ui/TablePage.h"
#include "ui/WeakCall.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "ui/KT_TouziDetailCell.h"
#include "wallet/RecordListParts.h"

void KT_HuiKuanController::loadView() {
    // The interface file: the list filling the page, and a second table it never uses.
    auto root = make<View>(screenBounds());
    tableView = TablePage::table(*this, root->bounds(), TableViewStyle::Plain);
    tableView2 = make<TableView>(root->bounds(), TableViewStyle::Plain);
    tableView2->autoresizingMask = View::FlexibleWidth | View::FlexibleHeight;
    root->addSubview(tableView);
    root->addSubview(tableView2);
    setView(root);
}

void KT_HuiKuanController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(245, 245, 245));
    // The pager is attached here so the empty notice can be set on it. It is attached again below,
    // once the load-more footer exists.
    pager.attach(tableView, nullptr, nullptr);
    pager.setOverlayOwner(this);
    pager.setEmptyNotice(view(), "", Color::white(), Screen::bounds());
    for (auto& table : {tableView, tableView2})
        table->registerNib<KT_TouziDetailCell>(KT_TouziDetailCell::kNibName, KT_TouziDetailCell::kReuseIdentifier);
    tableView->setTableFooterView(make<View>());

    // Leaves 100 points free on each side of the control; on a 375-point screen it is 175 wide.
    segmented = BarSegment::make({"待回款", "已回款"}, Rect(100, 8, Screen::width() - 200, 30));
    auto weak = weakAs<KT_HuiKuanController>();
    // The handler holds only a weak reference, so a control event after the page is gone does
    // nothing.
    segmented->addTarget(this, "changeSegment:", [weak](Control& control) {
        if (auto self = weak.lock()) self->changeSegment(static_cast<SegmentedControl&>(control));
    }, ValueChanged);
    BarSegment::putOn(*this, segmented);

    BackButton::install(*this, weakCall(this, &KT_HuiKuanController::cancelAction));
    tableView2->setHidden(true);

    auto footer = RefreshFooter::attach(tableView, this, "loadMoreData", weakCall(this, &KT_HuiKuanController::loadMoreData));
    // The footer starts hidden, so nothing offers a next page before the first answer.
    footer->setHidden(true);
    pager.attach(tableView, nullptr, footer);
    pager.setOverlayOwner(this);
    // Page 0 is set before the first load below.
    pager.setPageNumber(0);

    if (PushMessage == "push") {
        segmented->setSelectedSegmentIndex(1);
        configurationNavigationController();
    } else {
        segmented->setSelectedSegmentIndex(0);
    }
    // Setting the index in code is followed by this direct call, which makes the first load for
    // the chosen status.
    changeSegment(*segmented);
}

void KT_HuiKuanController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Put back at each appearance because viewWillDisappear takes it off.
    BarSegment::putOn(*this, segmented);
}

void KT_HuiKuanController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    // Also on a swipe back, which skips the back button: the bar is shared.
    BarSegment::takeOff(segmented);
}

void KT_HuiKuanController::configurationNavigationController() {
    if (auto nav = navigationController()) RecordListParts::applyPushedBarLook(*nav->navigationBar());
}

void KT_HuiKuanController::changeSegment(SegmentedControl& segment) {
    // Any index but 1 maps to status 0: index 0 gives 0, index 1 gives 1.
    FlagNumber = segment.selectedSegmentIndex() == 1 ? 1 : 0;
    loadNewData();
}

// For example, status 1 and page 2 ask for
// ".../hkmx?status=1&pager.pageNumber=2&pager.pageSize=400". The size in the address matches
// kPageSize, which is passed as the full-page size.
void KT_HuiKuanController::loadDataWithPageNumber(long long page) {
    // A segment switch (or a later load) supersedes a load still out: its rows belong to another status.
    pager.request(this, page,
                  ListRequest::records<KT_HuiKuan>(
                      {.url = format("%@/hkmx?status=%lld&pager.pageNumber=%lld&pager.pageSize=400",
                                     ServiceConfig::serviceBase(), FlagNumber, page),
                       .overlay = "数据加载中,请稍后",
                       .readsEnvelope = false,
                       .fullPage = kPageSize,
                       .shows = Figures::Money},
                      dataArray, "userRepaymentList"));
}

void KT_HuiKuanController::cancelAction() {
    // The overlay is cleared before leaving so a load still out does not leave it over the next
    // page.
    StatusOverlay::dismiss(this);
    BarSegment::takeOff(segmented);
    auto nav = navigationController();
    if (!nav) return;
    if (PushMessage == "push") nav->dismissViewControllerAnimated(true, [] {});
    else nav->popViewControllerAnimated(true);
}

// The 50-point design height goes through AdaptiveClass so it scales with the screen.
double KT_HuiKuanController::heightForHeaderInSection(TableView&, long) { return AdaptiveClass::cellHeight(50); }

std::shared_ptr<View> KT_HuiKuanController::viewForHeaderInSection(TableView&, long) {
    // The two column titles line up with the two-part figures in each KT_TouziDetailCell.
    return RecordListParts::sectionHeader("项目/回款时间", "回款总额/收益");
}
