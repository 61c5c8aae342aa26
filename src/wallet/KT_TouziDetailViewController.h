#pragma once
// KT_TouziDetailViewController "投资记录": the member's own investments in the
// service's order, ten a page, pulled down to reload and up for more. Opened
// from the purse. Paging follows the shared rules (ui/Pager.h); an answer other
// than "R0001" is told in an alert with the service's message.
#include <memory>
#include <vector>

#include "ui/Pager.h"
#include "uikit/TableView.h"
#include "uikit/ViewController.h"
#include "wallet/InvestRecord.h"

class KT_TouziDetailViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    static constexpr long long kPageSize = 10;

    void loadView() override;
    void viewDidLoad() override;

    void loadNewData();
    void loadMoreData();
    void loadDataWithPageNumber(long long page);
    void cancelAction();

    long numberOfRowsInSection(TableView&, long section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView&, IndexPath) override;
    double heightForHeaderInSection(TableView&, long section) override;
    std::shared_ptr<View> viewForHeaderInSection(TableView&, long section) override;

    std::shared_ptr<TableView> tableView;
    std::vector<InvestRecord> dataArray;
    long long pageNumber() const { return pager.pageNumber(); }
    bool isPullRefresh() const { return pager.isPullRefresh(); }
    Pager pager;
};
