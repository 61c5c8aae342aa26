/*
 * A grouped table page: the table is made lazily, added to the view and handed to the pager on
 * load. Row, header and footer heights come from optional overrides in `heights`, otherwise from
 * the delegate defaults. The row count follows dataArray, the back button pops the page, and left
 * or right swipes on the table are only logged.
 */
#include "ui/MainViewController.h"

#include "foundation/Log.h"
#include "ui/BackButton.h"
#include "ui/TablePage.h"
#include "ui/WeakCall.h"
#include "uikit/Button.h"
#include "uikit/NavigationController.h"

std::shared_ptr<TableView> MainViewController::tableView() {
    if (!tableView_) {
        Rect bounds = view()->bounds();  // may load the view, whose set-up makes the table
        // Checked again because loading the view may already have made the table, and a second
        // table would replace it.
        if (!tableView_) tableView_ = TablePage::table(*this, bounds, TableViewStyle::Grouped);
    }
    return tableView_;
}

void MainViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    auto table = tableView();
    view()->addSubview(table);
    pager.attachList(this, table);
}

double MainViewController::heightForRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    // Each of the three heights uses its override when one is set and the delegate's default
    // otherwise.
    return heights.row ? *heights.row : TableViewDelegate::heightForRowAtIndexPath(tableView, indexPath);
}

double MainViewController::heightForHeaderInSection(TableView& tableView, long section) {
    return heights.header ? *heights.header : TableViewDelegate::heightForHeaderInSection(tableView, section);
}

double MainViewController::heightForFooterInSection(TableView& tableView, long section) {
    return heights.footer ? *heights.footer : TableViewDelegate::heightForFooterInSection(tableView, section);
}

void MainViewController::installBackButton() {
    BackButton::install(*this, weakCall(this, &MainViewController::cancelAction), BackButton::Look::Older);
}

void MainViewController::cancelAction() {
    // Outside a navigation controller the back action does nothing.
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

long MainViewController::numberOfRowsInSection(TableView&, long) { return (long)dataArray.size(); }

std::shared_ptr<TableViewCell> MainViewController::cellForRowAtIndexPath(TableView& tableView, IndexPath) {
    static const std::string kIdentifier = "cell";
    // A free reused cell comes back if there is one. Otherwise a default-style cell with the same
    // identifier is made, so later dequeues can reuse it.
    auto cell = tableView.dequeueReusableCellWithIdentifier(kIdentifier);
    if (!cell) cell = make<TableViewCell>(TableViewCellStyle::Default, kIdentifier);
    return cell;
}

void MainViewController::addSwipeGesture() {
    // The handler holds the page weakly, so the table's recognizers do not keep the page alive.
    // Both swipe directions share this one handler.
    std::weak_ptr<MainViewController> weak = weakAs<MainViewController>();
    auto handler = [weak](GestureRecognizer& g) {
        if (auto self = weak.lock()) self->handleSwipeGesture(g);
    };
    auto table = tableView();
    table->addGestureRecognizer(makeSwipeRecognizer(SwipeDirection::Left, this, "handleSwipeGesture:", handler));
    table->addGestureRecognizer(makeSwipeRecognizer(SwipeDirection::Right, this, "handleSwipeGesture:", handler));
}

void MainViewController::handleSwipeGesture(GestureRecognizer& recognizer) {
    Log::f("%@", recognizer.describe());
    if (recognizer.direction == SwipeDirection::Left) Log::line("向左滑...");
    else if (recognizer.direction == SwipeDirection::Right) Log::line("向右滑...");
}
