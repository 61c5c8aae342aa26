/*
 * Runs the red-packet and award page, which holds two halves in one view. loadView installs the
 * award table, and loadAllDataView builds the PagedTabs container of the three red-packet state
 * pages. changeSegment swaps the halves. Index 0 hides the table and puts the container back.
 * Index 1 shows the table, takes the container off and reloads the awards from page 1 through
 * loadDataWithPageNumber. The segmented control goes onto the navigation bar on load and on every
 * appearance, and comes off on every disappearance and on cancel. Award rows come from dataArray,
 * which the pager fills from "cashList".
 */
#include "rewards/KT_HongbaoAndJiangliViewController.h"

#include <algorithm>

#include "components/RefreshControl.h"
#include "components/StatusOverlay.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "net/ServiceConfig.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/BarSegment.h"
#include "ui/ListRequest.h"
#include "ui/PageLook.h"
#include "ui/TablePage.h"
#include "ui/WeakCall.h"
#include "uikit/Nib.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "ui/KT_TouziDetailCell.h"

void KT_HongbaoAndJiangliViewController::loadView() {
    // The interface file: the award table filling the page.
    tableView = TablePage::install(*this, make<View>(screenBounds()), TableViewStyle::Plain);
}

void KT_HongbaoAndJiangliViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(245, 245, 245));
    // The control is 120 in from each side, so it is 135 wide on a 375-wide screen.
    segmented = BarSegment::make({"红包", "奖励"}, Rect(120, 10, Screen::width() - 240, 30));
    segmented->setSelectedSegmentIndex(0);
    // The action holds only a weak reference, so the control never keeps the page alive. The
    // action runs only while the page exists and the sender is a SegmentedControl.
    auto weak = weakAs<KT_HongbaoAndJiangliViewController>();
    segmented->addTarget(this, "changeSegment:", [weak](Control& sender) {
        auto self = weak.lock();
        auto* control = dynamic_cast<SegmentedControl*>(&sender);
        if (self && control) self->changeSegment(*control);
    }, ValueChanged);
    // The container is not made yet: this only hides the award table.
    changeSegment(*segmented);
    BarSegment::putOn(*this, segmented);
    BackButton::install(*this, weakCall(this, &KT_HongbaoAndJiangliViewController::cancelAction));
    // The nib is registered before any award row can be asked for, because cellForRowAtIndexPath
    // relies on dequeueing it.
    tableView->registerNib<KT_TouziDetailCell>(KT_TouziDetailCell::kNibName, KT_TouziDetailCell::kReuseIdentifier);
    // The state pages are made here, and each one loads its first page. No award request is made
    // until the user switches to "奖励".
    loadAllDataView();
    pager.attachList(this, tableView);
    pager.setEmptyNotice(view(), "");
}

void KT_HongbaoAndJiangliViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    BarSegment::putOn(*this, segmented);
}

void KT_HongbaoAndJiangliViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    // Whichever way the page goes (back button or swipe), the bar below must not keep the control.
    BarSegment::takeOff(segmented);
}

void KT_HongbaoAndJiangliViewController::loadAllDataView() {
    // Titles and states share an index: tab i shows state states[i] under titles[i].
    const std::vector<std::string> titles = {"未使用", "已使用", "已失效"};
    const std::vector<std::string> states = {"0", "1", "2"};
    // Both lists are cleared first, so their indices keep matching the titles.
    viewArray.clear();
    statePages_.clear();
    for (size_t i = 0; i < titles.size(); ++i) {
        auto page = Nib::controller<KT_HongbaoViewController>("KT_HongbaoViewController");
        page->setStatue(states[i]);
        addChildViewController(page);
        statePages_.push_back(page);
        viewArray.push_back(page->view());  // loads the page, which asks for its first page
    }
    PagedTabs::Look look;
    look.titlesFollowPages = true;
    look.scalesSelectedTitle = true;
    look.sliderFollowsSwipe = true;
    look.stripBackground = Color::white();
    look.sliderColor = PageLook::liveAccent();
    look.titleColor = Color::black();
    look.selectedTitleColor = PageLook::liveAccent();
    look.titleFontSize = 18;
    look.titleSliderGap = 2;
    look.sliderHeight = 3;
    look.stripHeight = AdaptiveClass::cellHeight(54);
    const Rect page = view()->bounds();
    // The container is 20 narrower than the page, so 355 on a 375-wide page. It resizes with the
    // page through its autoresizing mask.
    scroll = make<PagedTabs>(Rect(0, 0, std::max(0.0, page.width() - 20), page.height()), viewArray, titles, look);
    scroll->autoresizingMask = View::FlexibleWidth | View::FlexibleHeight;
    // The tag is how changeSegment finds the container to remove it.
    scroll->setTag(kContainerTag);
    view()->addSubview(scroll);
}

void KT_HongbaoAndJiangliViewController::changeSegment(SegmentedControl& sender) {
    if (sender.selectedSegmentIndex() == 0) {
        tableView->setHidden(true);
        // The awards' empty notice is hidden so that it does not cover the red packets.
        pager.emptyNotice().hide();
        // Every view with the tag is removed, and the container is then added back once, so
        // exactly one copy stays on the page. The loop stops if the lookup returns the page's own
        // view, which must not be removed.
        while (auto tagged = view()->viewWithTag(kContainerTag)) {
            if (tagged == view()) break;
            tagged->removeFromSuperview();
        }
        if (scroll) view()->addSubview(scroll);
        return;
    }
    tableView->setHidden(false);
    tableView->setTableFooterView(make<View>());  // no separator lines under the last row
    if (scroll) scroll->removeFromSuperview();
    // Every switch to "奖励" reloads the awards from the first page.
    loadNewData();
}

void KT_HongbaoAndJiangliViewController::cancelAction() {
    // Any status overlay of this page is dismissed, and the control is taken off the bar, before
    // the page is popped.
    StatusOverlay::dismiss(this);
    BarSegment::takeOff(segmented);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void KT_HongbaoAndJiangliViewController::loadDataWithPageNumber(long long page) {
    // The URL asks for pages of ten, and kPageSize (10) is what counts as a full page. The
    // callback only logs how many awards came back.
    pager.request(this, page,
                  ListRequest::records<KT_HongBaoAward>(
                      {.url = format("%@/awardCash?pageNumber=%lld&pageSize=10", ServiceConfig::serviceBase(), page),
                       .overlay = "数据加载中,请稍后",
                       .readsEnvelope = false,
                       // The red-packet half may have come back meanwhile: the awards' empty
                       // notice must not cover it, so while the award table is hidden the
                       // list counts as holding rows.
                       .rows = [this] { return tableView->hidden() ? std::max<size_t>(dataArray.size(), 1) : dataArray.size(); },
                       .fullPage = (size_t)kPageSize,
                       .refusal = Refusal::Quiet,  // an answer that is no dictionary: an empty page, no message
                       .shows = Figures::Money},
                      dataArray, "cashList",
                      [](const Value& answer) { Log::f("awardCash: %@ awards", (long)answer["cashList"].elements().size()); }));
}

// The dequeue uses the registered nib. If the cast fails, a blank plain cell is returned instead
// of null.
std::shared_ptr<TableViewCell> KT_HongbaoAndJiangliViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<KT_TouziDetailCell>(
        table.dequeueReusableCellWithIdentifier(KT_TouziDetailCell::kReuseIdentifier, indexPath));
    if (!cell) return make<TableViewCell>();
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    // If the row is past the end of dataArray, the cell is returned without a fill.
    if ((size_t)indexPath.row < dataArray.size()) cell->setAward(dataArray[(size_t)indexPath.row]);
    return cell;
}

// Every award row has the same scaled height of 80.
double KT_HongbaoAndJiangliViewController::heightForRowAtIndexPath(TableView&, IndexPath) { return AdaptiveClass::cellHeight(80); }
