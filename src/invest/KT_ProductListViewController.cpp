/*
 * Shows the platform's projects as a paged table under a three-column drop-down filter bar.
 * initializeData fills each column's titles and a map from title to query value. A menu choice
 * stores the mapped value in one of three filter strings and reloads page 1, and listUrl reads
 * those strings each time it builds an address. The pager puts the entries under "borrowItemList"
 * into dataArray, and rows read them by index through InvestCenter.
 */
#include "invest/KT_ProductListViewController.h"


#include "foundation/Defaults.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/Url.h"
#include "invest/InvestCenter.h"
#include "invest/KT_ProductDetailViewController.h"
#include "invest/KT_ProductListTableViewCell.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/AdaptiveClass.h"
#include "ui/Envelope.h"
#include "ui/ListRequest.h"
#include "ui/Session.h"
#include "ui/TablePage.h"
#include "uikit/AlertView.h"
#include "uikit/NavigationController.h"
#include "uikit/Nib.h"

void KT_ProductListViewController::loadView() {
    KT_GeneralViewController::loadView();
    // The table takes the view's bounds at the time the view is loaded.
    tableView = TablePage::table(*this, view()->bounds(), TableViewStyle::Plain);
    view()->addSubview(tableView);
}

void KT_ProductListViewController::initializeData() {
    view()->setBackgroundColor(Color::rgb(245, 245, 245));
    // This registration must come before any dequeue, and "dataCell" is the identifier
    // cellForRowAtIndexPath asks for.
    tableView->registerNib<KT_ProductListTableViewCell>("KT_ProductListTableViewCell", "dataCell");
    tableView->separatorStyle = TableViewCellSeparatorStyle::None;

    // Every title shown in a column must also be a key of that column's map, because a title
    // missing from the map sends an empty value.
    itemTypeNamesArray = {"全部类型", "新手标"};
    itemtypesDictionary = {{"全部类型", ""}, {"新手标", "16"}};
    itemLimitTimesArray = {"项目期限", "0-30天", "30-90天", "90-180天", "180-360天", "360天以上"};
    itemLimitTimesDictionary = {{"项目期限", "0"}, {"0-30天", "1"},     {"30-90天", "2"},
                                {"90-180天", "3"}, {"180-360天", "4"}, {"360天以上", "5"}};
    itemSortNamesArray = {"默认排序", "时间正序", "时间倒序"};
    itemSortsDictionary = {{"默认排序", ""}, {"时间正序", "1"}, {"时间倒序", "0"}};
    // All three filters start empty, so the first load sends empty businessType, limitLevel and
    // desc, even though the term column's first title maps to "0".
    currentItemString = "";
    currentLimitTimeString = "";
    currentSortString = "";

    // The same adapted 40 sets the menu's top, the menu's height and the section header's height,
    // so changing one means changing the others.
    double h = AdaptiveClass::cellHeight(40);
    menu = make<DropDownMenu>(Point{0, h}, h);
    menu->setDelegate(selfAs<DropDownMenuDelegate>());
    menu->setDataSource(selfAs<DropDownMenuDataSource>());
    view()->addSubview(menu);  // the table takes it over as its section header
}

void KT_ProductListViewController::configurationNavigationController() {
    auto bar = applyLiveBarLook();
    if (!bar) return;
    setTitle("产品列表");
    bar->translucent = false;
}

// Pull-to-refresh and load-more are hooked to the table through the pager.
void KT_ProductListViewController::configurationRefreshing() { pager.attachRefreshing(this, tableView); }

void KT_ProductListViewController::viewWillAppear(bool animated) {
    KT_GeneralViewController::viewWillAppear(animated);
    configurationNavigationController();
    // The login is probed on every appearance, so isLogin follows a login or logout made on
    // another page.
    probeUserCenter();
}

void KT_ProductListViewController::viewDidAppear(bool animated) {
    KT_GeneralViewController::viewDidAppear(animated);
    // Page 1 is asked for again each time the page appears, including on return from a detail
    // page.
    loadNewData();
}

// ---- loading

std::string KT_ProductListViewController::listUrl(long long pageNumber) const {
    // Each filter value is encoded for the query, the page size is written as 10 to match
    // kPageSize, and orderBy is always empty. For page 2 with "新手标" and "30-90天", the query holds
    // businessType=16, limitLevel=2 and pager.pageNumber=2.
    return format("%@/borrow?businessType=%@&limitLevel=%@&pager.pageNumber=%ld&pager.pageSize=10&orderBy=&desc=%@",
                  ServiceConfig::serviceBaseRef(), Url::encodeQueryValue(currentItemString),
                  Url::encodeQueryValue(currentLimitTimeString), pageNumber, Url::encodeQueryValue(currentSortString));
}

void KT_ProductListViewController::loadDataWithPageNumber(long long pageNumber) {
    std::string url = listUrl(pageNumber);
    Log::line(url);
    // An entry that is no project dictionary is no row; it still counts towards a full page.
    pager.request(this, pageNumber,
                  ListRequest::dictionaries(
                      {.url = url,
                       .overlay = "数据加载中,请稍后",
                       .fullPage = kPageSize,
                       .refused =
                           [](const Value& answer) {
                               // A refused answer is shown to the user with a cancel button.
                               Envelope::tell(answer, {.withCancel = true, .orEmpty = true});
                           },
                       .shows = Figures::Money},
                      dataArray, "borrowItemList"));
}

void KT_ProductListViewController::probeUserCenter() {
    auto self = selfAs<KT_ProductListViewController>();
    Session::probeLoginState(*this, [self](bool loggedIn) { self->isLogin = loggedIn; },
        "1", "+++++++++");
}

// ---- table

long KT_ProductListViewController::numberOfRowsInSection(TableView&, long) { return (long)dataArray.size(); }

std::shared_ptr<TableViewCell> KT_ProductListViewController::cellForRowAtIndexPath(TableView& table, IndexPath ip) {
    auto cell = table.dequeueReusableCell<KT_ProductListTableViewCell>("dataCell", ip);
    if (!cell) return nullptr;
    cell->selectionStyle = TableViewCellSelectionStyle::None;
    // Each fill builds a fresh InvestCenter from the row's entry. A row index outside dataArray
    // returns the cell without a new record.
    if (ip.row >= 0 && ip.row < (long)dataArray.size()) cell->setInvestCenter(InvestCenter(dataArray[ip.row]));
    return cell;
}

double KT_ProductListViewController::heightForRowAtIndexPath(TableView&, IndexPath) {
    return KT_ProductListTableViewCell::getProductCellHeight();
}

double KT_ProductListViewController::heightForHeaderInSection(TableView&, long) { return AdaptiveClass::cellHeight(40); }

std::shared_ptr<View> KT_ProductListViewController::viewForHeaderInSection(TableView&, long) { return menu; }

void KT_ProductListViewController::didSelectRowAtIndexPath(TableView&, IndexPath ip) {
    // A tap on a row that is no longer in dataArray does nothing.
    if (ip.row < 0 || ip.row >= (long)dataArray.size()) return;
    InvestCenter record(dataArray[ip.row]);
    // A project without an id has no detail to load.
    std::string id = record.ID().stringValue();
    if (id.empty()) return;
    auto detail = Nib::controller<KT_ProductDetailViewController>("KT_ProductDetailViewController");
    detail->hidesBottomBarWhenPushed = true;
    detail->idString = id;
    detail->nameString = record.name().stringValue();
    // With no navigation controller, the detail page is made but never shown.
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}

// ---- filter bar

const std::vector<std::string>* KT_ProductListViewController::titlesOfColumn(long column) const {
    switch (column) {
        case 0: return &itemTypeNamesArray;
        case 1: return &itemLimitTimesArray;
        case 2: return &itemSortNamesArray;
        default: return nullptr;
    }
}

long KT_ProductListViewController::numberOfRowsInColumn(DropDownMenu&, long column) {
    auto titles = titlesOfColumn(column);
    // A column with no titles has no rows.
    return titles ? (long)titles->size() : 0;
}

std::string KT_ProductListViewController::titleForRowAtIndexPath(DropDownMenu&, DropDownIndexPath ip) {
    auto titles = titlesOfColumn(ip.column);
    if (!titles || ip.row < 0 || ip.row >= (long)titles->size()) return "";
    return (*titles)[ip.row];
}

void KT_ProductListViewController::didSelectRowAtIndexPath(DropDownMenu& bar, DropDownIndexPath ip) {
    // The value is found through the title text, so a title and its map key must match exactly.
    std::string title = titleForRowAtIndexPath(bar, ip);
    auto value = [&title](const std::map<std::string, std::string>& values) {
        auto it = values.find(title);
        return it == values.end() ? std::string() : it->second;
    };
    switch (ip.column) {
        case 0: currentItemString = value(itemtypesDictionary); break;
        case 1: currentLimitTimeString = value(itemLimitTimesDictionary); break;
        case 2: currentSortString = value(itemSortsDictionary); break;
        default: return;
    }
    // Any choice reloads page 1, even one equal to the current filter.
    loadNewData();
}
