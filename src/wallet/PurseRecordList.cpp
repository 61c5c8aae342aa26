/*
 * Holds the shared, non-template half of the purse record lists. loadView installs the table as
 * the page's content, setUpList registers the shared record row and the back button, and recordRow
 * gives the template's cellForRowAtIndexPath a typed row or null.
 */
#include "wallet/PurseRecordList.h"

#include "components/StatusOverlay.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/TablePage.h"
#include "ui/WeakCall.h"
#include "uikit/NavigationController.h"
#include "wallet/RecordListParts.h"

void PurseRecordListBase::loadView() {
    // The table fills a screen-sized root view; setUpList registers the row on tableView, so it
    // must run after this.
    tableView = TablePage::install(*this, make<View>(screenBounds()), TableViewStyle::Plain);
}

void PurseRecordListBase::setUpList() {
    view()->setBackgroundColor(Color::rgb(245, 245, 245));
    // Registering under the row's reuse identifier is what lets recordRow's indexed dequeue return
    // a ready-made row.
    tableView->registerNib<KT_TouziDetailCell>(KT_TouziDetailCell::kNibName, KT_TouziDetailCell::kReuseIdentifier);
    BackButton::install(*this, weakCall(this, &PurseRecordListBase::cancelAction));
}

void PurseRecordListBase::cancelAction() {
    StatusOverlay::dismiss(this);
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

double PurseRecordListBase::heightForRowAtIndexPath(TableView&, IndexPath) { return AdaptiveClass::cellHeight(80); }

std::shared_ptr<KT_TouziDetailCell> PurseRecordListBase::recordRow(TableView& table, IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<KT_TouziDetailCell>(
        table.dequeueReusableCellWithIdentifier(KT_TouziDetailCell::kReuseIdentifier, indexPath));
    if (cell) cell->selectionStyle = TableViewCellSelectionStyle::None;
    return cell;
}
