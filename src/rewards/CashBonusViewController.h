#pragma once
// CashBonusViewController: the older cash-award page "现金奖励", pushed by the
// older red-packet centre. Three running totals at the top ("累计现金奖励",
// "累计好友投资奖励", "累计投资奖励", each "￥%@" of the last answer's value) and
// the user's cash awards below them, newest first
// ("/awardCash?pager.pageNumber=n&orderBy=createDate&orderSort=DESC", the
// service's own page size).
//
// Paging follows the shared rules (ui/Pager.h); the footer shows when a page
// brought 4 awards or more. A failed load keeps what shows and says
// "网络请求失败,请检查网络是否流畅!". While the user has no award the notice
// "还没有现金奖励信息哦!" covers the whole table, totals included; the table
// stays under it, pullable. A total the service does not send shows nothing.
#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "rewards/CashBonusModel.h"
#include "ui/MainViewController.h"

class CashBonusViewController : public Paged<MainViewController> {
public:
    static constexpr size_t kFullPage = 4;

    void viewDidLoad() override;
    void configurationNavigationController();

    void loadDataWithPageNumber(long long pageNumber) override;

    long numberOfSectionsInTableView(TableView&) override { return 2; }
    long numberOfRowsInSection(TableView&, long section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    std::optional<std::string> titleForHeaderInSection(TableView&, long section) override;
    double heightForRowAtIndexPath(TableView&, IndexPath indexPath) override { return indexPath.section == 0 ? 40 : 60; }
    double heightForHeaderInSection(TableView&, long section) override { return section == 0 ? 0.001 : 30; }
    double heightForFooterInSection(TableView&, long section) override { return section == 0 ? 0.001 : 70; }

    // The key of `dic` each total row shows.
    static const char* totalKey(long row);

    std::vector<std::string> explainArray;
    Value dic = Value::object();
    std::vector<CashBonusModel> records;
};
