#pragma once
// KT_MoneyRecordController "资金记录": the movements of the member's funds, ten a
// page, opened from the purse's menu. Paging follows the shared rules
// (ui/Pager.h). An answer other than "R0001" is told in an alert with the
// service's message; a pull-down that the service refuses leaves the list empty.
#include <memory>
#include <vector>

#include "ui/Pager.h"
#include "uikit/TableView.h"
#include "uikit/ViewController.h"
#include "wallet/MoneyRecord.h"

class KT_MoneyRecordController : public ViewController, public TableViewDataSource, public TableViewDelegate {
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

    std::shared_ptr<TableView> tableView;
    std::vector<MoneyRecord> dataArray;
    long long pageNumber() const { return pager.pageNumber(); }
    bool isPullRefresh() const { return pager.isPullRefresh(); }
    Pager pager;
};
