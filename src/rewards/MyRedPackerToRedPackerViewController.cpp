/*
 * Runs the red-packet list and its state menu from one object, which is data source and delegate
 * of both tables and tells them apart by the menu's tag. A menu choice goes through
 * setCurrentTypeIndex and showState into the title and markStr, and loadDataWithPageNumber turns
 * markStr back into the index it sends. shownTypeIndex_ holds the state whose rows are on screen,
 * so a failed switch can go back to it. The bar line and the panel are put up while the page shows
 * and taken off in viewWillDisappear.
 */
#include "rewards/MyRedPackerToRedPackerViewController.h"

#include "components/IconFont.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "net/ServiceConfig.h"
#include "rewards/MyRedPackerToRedPackerCell.h"
#include "ui/ListRequest.h"
#include "ui/WeakCall.h"
#include "uikit/AlertView.h"
#include "uikit/NavigationController.h"

namespace {
const Color kTitleTint = Color::rgb(252, 252, 252);
const char* const kMenuCell = "cell1";
const char* const kListCell = "cell2";
}  // namespace

void MyRedPackerToRedPackerViewController::viewDidLoad() {
    MainViewController::viewDidLoad();
    // Laid out below its bar, see-through or not: the state menu drops from the view's top.
    edgesForExtendedLayout = 0;
    pager.dismissesOverlay = false;  // the page shows no overlay of its own
    configurationNavigationController();
    view()->setBackgroundColor(Color::white());
    tableView()->separatorStyle = TableViewCellSeparatorStyle::None;
    // typeNames and the notice come before setCurrentTypeIndex(0), which checks its index against
    // typeNames and starts the first load.
    typeNames = {"我的红包-未使用", "我的红包-已使用", "我的红包-已过期"};
    pager.setEmptyNotice(view(), "暂时没有红包数据!!!");
    setCurrentTypeIndex(0);
}

void MyRedPackerToRedPackerViewController::configurationNavigationController() {
    installBackButton();

    // A 150-wide title holds the 120-wide button, then the arrow at 125; tapping either calls
    // titleButtonTapped.
    auto titleView = make<View>(Rect(0, 0, 150, 20));
    titleButton = make<Button>(Rect(0, 0, 120, 20), ButtonType::System);
    titleButton->setTintColor(kTitleTint);
    titleButton->setTitleColor(kTitleTint);
    titleButton->setTitle("我的红包-未使用");
    auto tapped = weakCall(this, &MyRedPackerToRedPackerViewController::titleButtonTapped);
    titleButton->addTarget(this, "titleButtonTapped:", tapped);
    titleView->addSubview(titleButton);

    auto arrow = make<ImageView>(Rect(125, 0, 20, 20));
    arrow->setImage(IconFont::imageWithIcon("fa-angle-down", std::nullopt, kTitleTint, Size{20, 20}));
    // The arrow is an image view, so interaction must be on for the clear button inside it to
    // receive taps.
    arrow->setUserInteractionEnabled(true);
    auto arrowButton = make<Button>(Rect(0, 0, 20, 20), ButtonType::Custom);
    arrowButton->setBackgroundColor(Color::clear());
    arrowButton->addTarget(this, "titleButtonTapped:", tapped);
    arrow->addSubview(arrowButton);
    titleView->addSubview(arrow);
    navigationItem().titleView = titleView;

    attachNavigationLine();
}

void MyRedPackerToRedPackerViewController::attachNavigationLine() {
    auto nav = navigationController();
    if (!nav) return;
    auto bar = nav->navigationBar();
    // The line is made once and kept, so each appearance reattaches the same line instead of
    // adding another.
    if (!navigationLine) {
        const Rect b = bar->bounds();
        navigationLine = make<View>(Rect(0, b.height() - 2, b.width(), 2));
        navigationLine->setBackgroundColor(Color::darkGray().withAlpha(0.2));
        navigationLine->autoresizingMask = 2 | 8;  // flexible width, keeps to the bottom edge
    }
    // The line is added only when it is not already on this bar. It is brought to the front every
    // time, since other views may have been added above it.
    if (navigationLine->superview() != bar) bar->addSubview(navigationLine);
    bar->bringSubviewToFront(navigationLine);
}

void MyRedPackerToRedPackerViewController::viewWillAppear(bool animated) {
    MainViewController::viewWillAppear(animated);
    // Put back on each appearance, since viewWillDisappear took it off the shared bar.
    attachNavigationLine();
}

void MyRedPackerToRedPackerViewController::viewWillDisappear(bool animated) {
    MainViewController::viewWillDisappear(animated);
    // The bar is shared with the pages below: take off what this page put there.
    if (navigationLine) navigationLine->removeFromSuperview();
    if (dropdownView) dropdownView->dismissNow();
}

void MyRedPackerToRedPackerViewController::showState(long long index) {
    // index must be in range: both callers pass only indexes already checked against typeNames.
    // markStr follows the title, and the next load reads the state from it.
    titleButton->setTitle(typeNames[(size_t)index]);
    markStr = typeNames[(size_t)index];
}

void MyRedPackerToRedPackerViewController::setCurrentTypeIndex(long long index) {
    // currentTypeIndex is set even for an index out of range, which then loads nothing and leaves
    // the title and markStr as they were.
    currentTypeIndex = index;
    if (index < 0 || index >= (long long)typeNames.size()) return;
    showState(index);
    loadNewData();
}

long long MyRedPackerToRedPackerViewController::stateOf(const std::string& name) const {
    // A linear search: a name not among typeNames gives -1, which loadDataWithPageNumber treats as
    // nothing to load.
    for (size_t i = 0; i < typeNames.size(); ++i)
        if (typeNames[i] == name) return (long long)i;
    return -1;
}

std::shared_ptr<TableView> MyRedPackerToRedPackerViewController::menuTableView() {
    if (!menuTableView_) {
        menuTableView_ = make<TableView>(Rect(), TableViewStyle::Plain);
        menuTableView_->setTag(kMenuTag);
        menuTableView_->setBackgroundColor(Color::rgb(60, 86, 164));
        menuTableView_->setDataSource(selfAs<TableViewDataSource>());
        menuTableView_->setDelegate(selfAs<TableViewDelegate>());
    }
    return menuTableView_;
}

void MyRedPackerToRedPackerViewController::titleButtonTapped() {
    auto menu = menuTableView();
    // Placed 50 in from each side and 40 high per state, so three states make it 120 high. It is
    // resized and reloaded on each tap so that its mark follows currentTypeIndex.
    menu->setFrame(Rect(50, 0, std::max(0.0, view()->bounds().width() - 100), 40.0 * (double)typeNames.size()));
    menu->reloadData();
    if (!dropdownView) {
        dropdownView = make<DropDownPanel>();
        dropdownView->setContentView(menu);
    }
    if (dropdownView->isOpen()) dropdownView->hide();
    else dropdownView->showInView(view(), view()->bounds());
}

void MyRedPackerToRedPackerViewController::loadDataWithPageNumber(long long page) {
    // The state goes by its name, as the menu shows it.
    const long long state = stateOf(markStr);
    // A name that matches no state sends no request.
    if (state < 0) return;
    pager.request(this, page,
                  ListRequest::records<MyRedPackerToRedPackerModel>(
                      {.url = format("%@/hbList?Status=%lld&pager.pageNumber=%lld", ServiceConfig::serviceBase(), state, page),
                       .readsEnvelope = false,
                       .fullPage = kFullPage,
                       // An answer that is no dictionary: an empty page of the new state, no message.
                       .refused = [this, state](const Value&) { shownTypeIndex_ = state; },
                       .failed =
                           [this, state] {
                               // Only a switch that failed needs undoing; a failed load-more of
                               // the state already shown keeps everything.
                               if (state != shownTypeIndex_) {
                                   // The rows on screen are still those of the state shown before.
                                   currentTypeIndex = shownTypeIndex_;
                                   showState(shownTypeIndex_);
                               }
                           },
                       .failureAlert = "加载错误",
                       .shows = Figures::Money},
                      records, "userHongbaoItem",
                      [this, state](const Value& answer) {
                          Log::f("%@", answer);
                          // Set only when an answer is read, so a switch counts as shown once its
                          // rows arrive. For example, going from state 0 to 2, shownTypeIndex_
                          // stays 0 until state 2's answer comes.
                          shownTypeIndex_ = state;
                      }));
}

long MyRedPackerToRedPackerViewController::numberOfRowsInSection(TableView& table, long) {
    return table.tag() == kMenuTag ? (long)typeNames.size() : (long)records.size();
}

std::shared_ptr<TableViewCell> MyRedPackerToRedPackerViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    const size_t row = (size_t)indexPath.row;
    if (table.tag() == kMenuTag) {
        auto cell = std::dynamic_pointer_cast<DropDownPanelMenuCell>(table.dequeueReusableCellWithIdentifier(kMenuCell));
        if (!cell) cell = make<DropDownPanelMenuCell>(TableViewCellStyle::Default, kMenuCell);
        cell->label->setText(row < typeNames.size() ? typeNames[row] : "");
        // Marks the row of currentTypeIndex, which a failed switch resets to the state on screen.
        cell->setMarked(indexPath.row == currentTypeIndex);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<MyRedPackerToRedPackerCell>(table.dequeueReusableCellWithIdentifier(kListCell));
    if (!cell) cell = make<MyRedPackerToRedPackerCell>(TableViewCellStyle::Default, kListCell);
    if (row < records.size()) cell->setRedPackerModel(records[row]);
    return cell;
}

double MyRedPackerToRedPackerViewController::heightForRowAtIndexPath(TableView& table, IndexPath) {
    return table.tag() == kMenuTag ? 40 : 80;
}

double MyRedPackerToRedPackerViewController::heightForFooterInSection(TableView& table, long) {
    return table.tag() == kMenuTag ? 0.001 : 64;
}

void MyRedPackerToRedPackerViewController::didSelectRowAtIndexPath(TableView& table, IndexPath indexPath) {
    // List rows do nothing when tapped; only menu rows switch the state.
    if (table.tag() != kMenuTag) return;
    table.deselectRowAtIndexPath(indexPath, false);
    if (dropdownView) dropdownView->hide();
    const double wait = dropdownView ? dropdownView->animationTime() : 0;
    // The switch waits until the panel is out of the way.
    RunLoop::main().after(wait, [weak = weakAs<MyRedPackerToRedPackerViewController>(), row = (long long)indexPath.row] {
        if (auto self = weak.lock()) self->setCurrentTypeIndex(row);
    });
}
