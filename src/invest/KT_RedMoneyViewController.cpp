/*
 * Lists the packets of sumHongbaoArray, one row each, and keeps the choice in three places: each
 * packet's dianji flag, the marked packets in ableRedMoneyArray, and their sum in sumRedMoney.
 * Each row's button carries its row number plus 100 as a tag, so clickAction finds its packet from
 * the button alone, and a tap on the row forwards to that button. The list is the caller's own, so
 * a flag set or cleared here is set or cleared on the caller's records. The sum and packets go
 * back through successfulSum every time the page disappears.
 */
#include "invest/KT_RedMoneyViewController.h"

#include <algorithm>

#include "invest/KT_RedMoneyCell.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/Money.h"
#include "ui/TablePage.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

namespace {
// The button of row 0 gets tag 100; clickAction subtracts this again to find the row.
const int kTagBase = 100;
}

void KT_RedMoneyViewController::setSumHongbaoArray(const std::shared_ptr<HongbaoList>& list) {
    // A null list becomes an empty one, so the row count and the loops below can read the list
    // without checks. The table is reloaded only if the view has already been built.
    sumHongbaoArray = list ? list : std::make_shared<HongbaoList>();
    if (tableView) tableView->reloadData();
}

void KT_RedMoneyViewController::loadView() {
    auto root = make<View>(screenBounds());
    root->setBackgroundColor(Color::rgb(245, 245, 245));
    tableView = TablePage::install(*this, root, TableViewStyle::Plain);
    tableView->setBackgroundColor(Color::rgb(245, 245, 245));
}

void KT_RedMoneyViewController::viewDidLoad() {
    KT_GeneralViewController::viewDidLoad();
    tableView->registerNib<KT_RedMoneyCell>("KT_RedMoneyCell", "KT_RedMoneyCell");
    tableView->separatorStyle = TableViewCellSeparatorStyle::None;
    // The empty-list notice is decided once, at load; a list handed over later neither adds nor
    // removes it.
    if (sumHongbaoArray->empty()) {
        reminderView = make<ReminderView>(Rect(0, 0, Screen::width(), Screen::height()));
        reminderView->setBackgroundColor(Color::white());
        reminderView->setContentString("暂时没有红包.");
        view()->addSubview(reminderView);
    }
}

void KT_RedMoneyViewController::viewWillAppear(bool animated) {
    KT_GeneralViewController::viewWillAppear(animated);
    // Every visit starts with nothing marked.
    for (auto& h : *sumHongbaoArray)
        if (h) h->dianji = false;
    // Reloading redraws every button as unmarked.
    tableView->reloadData();
}

void KT_RedMoneyViewController::viewWillDisappear(bool animated) {
    KT_GeneralViewController::viewWillDisappear(animated);
    // The bar picture is set before the page beneath shows again.
    if (auto nav = navigationController()) nav->navigationBar()->backgroundImage = Image::named("Top_Article.png");
    // Runs on every disappearance, including a page pushed above this one, with the sum and the
    // packets as they stand at that moment; after a clear they are 0 and empty.
    if (successfulSum) successfulSum(sumRedMoney, ableRedMoneyArray);
}

void KT_RedMoneyViewController::leftButton() {
    // The handler holds the page weakly, so the back button does not keep a closed page alive.
    BackButton::install(*this, [weak = weakAs<KT_RedMoneyViewController>()](Control& sender) {
        if (auto self = weak.lock()) self->notice(sender);
    }, BackButton::Look::Live, "notice:");
}

void KT_RedMoneyViewController::configurationNavigationController() {
    if (auto bar = applyLiveBarLook()) bar->translucent = false;
    setTitle("选择红包");
}

void KT_RedMoneyViewController::notice(Control&) {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// ---- marking

void KT_RedMoneyViewController::clickAction(Button& sender) {
    // Example: the button of row 3 has tag 103, so index 3. A tag outside the list's range does
    // nothing.
    const long index = sender.tag() - kTagBase;
    if (index < 0 || index >= (long)sumHongbaoArray->size()) return;
    HongbaoPtr h = (*sumHongbaoArray)[(size_t)index];
    // A packet without an id is never marked, so the caller never gets a packet it could not name.
    if (!h || !h->hasID()) return;
    if (h->dianji) {
        h->dianji = false;
        sender.setBackgroundImage(Image::named("Unselected.png"));
        // Removal compares pointers, so it drops this very record and keeps the others in the
        // order they were marked.
        ableRedMoneyArray.erase(std::remove(ableRedMoneyArray.begin(), ableRedMoneyArray.end(), h), ableRedMoneyArray.end());
    } else {
        h->dianji = true;
        sender.setBackgroundImage(Image::named("Select.png"));
        ableRedMoneyArray.push_back(h);
    }
    // Added up from the packets' own decimals, so that 0.1 and 0.2 are 0.30.
    Money::Amount sum;
    // The sum is rebuilt from the whole marked list on every tap, so an unmark needs no
    // subtraction.
    for (const auto& chosen : ableRedMoneyArray) sum = sum + Money::Amount::sent(chosen->money);
    sumRedMoney = sum.yuan();
    // The mark is kept before the alert shows; it is the alert's button that then clears the whole
    // choice.
    if (Money::exceeds(sum, Money::Amount::of(freeMoney)))
        AlertView::show("提示", "已超出红包使用限额", selfAs<AlertViewDelegate>(), "确定");
}

// Any button of the limit alert clears the whole choice, not just the last mark.
void KT_RedMoneyViewController::alertViewClickedButtonAtIndex(AlertView&, long) { clearChoice(); }

void KT_RedMoneyViewController::clearChoice() {
    for (auto& h : *sumHongbaoArray)
        if (h) h->dianji = false;
    sumRedMoney = 0;
    ableRedMoneyArray.clear();
    // The reload redraws every button as unmarked.
    tableView->reloadData();
}

// ---- table

long KT_RedMoneyViewController::numberOfRowsInSection(TableView&, long) { return (long)sumHongbaoArray->size(); }

std::shared_ptr<TableViewCell> KT_RedMoneyViewController::cellForRowAtIndexPath(TableView& table, IndexPath ip) {
    auto cell = std::dynamic_pointer_cast<KT_RedMoneyCell>(table.dequeueReusableCellWithIdentifier("KT_RedMoneyCell", ip));
    // If the dequeued cell is not a KT_RedMoneyCell, a blank row keeps the table going.
    if (!cell) return make<TableViewCell>();
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    // A row beyond the list gets a null packet: its button is disabled and the cell shows an empty
    // record.
    HongbaoPtr h = ip.row < (long)sumHongbaoArray->size() ? (*sumHongbaoArray)[(size_t)ip.row] : nullptr;
    const bool marked = h && h->dianji;
    cell->clickButton->setBackgroundImage(Image::named(marked ? "Select.png" : "Unselected.png"));
    cell->clickButton->setTag((int)ip.row + kTagBase);
    cell->clickButton->setEnabled(h && h->hasID());
    // The handler reads the row from the tag set just above, so it stays correct when the cell is
    // reused for another row.
    cell->clickButton->addTarget(this, "clickAction:", [weak = weakAs<KT_RedMoneyViewController>()](Control& sender) {
        auto self = weak.lock();
        auto button = dynamic_cast<Button*>(&sender);
        if (self && button) self->clickAction(*button);
    });
    cell->setHongbao(h);
    return cell;
}

// Every row has the same height, 120 scaled to the device.
double KT_RedMoneyViewController::heightForRowAtIndexPath(TableView&, IndexPath) { return AdaptiveClass::cellHeight(120); }

void KT_RedMoneyViewController::didSelectRowAtIndexPath(TableView& table, IndexPath ip) {
    table.deselectRowAtIndexPath(ip, false);
    auto cell = std::dynamic_pointer_cast<KT_RedMoneyCell>(table.cellForRowAtIndexPath(ip));
    // A disabled button (no packet, or a packet without an id) makes the row tap do nothing, as
    // the button itself would.
    if (cell && cell->clickButton->enabled()) clickAction(*cell->clickButton);
}
