#pragma once
// The older top-up records "充值记录" (opened by the older top-up page): every
// top-up of the user ("/rechargeList?type=1", no paging) under a header with the
// total. It loads each time it is about to appear, while a user id is stored;
// the pull-down only ends and loads nothing. The answer's result code is not
// looked at; a failed transport is told.
#include <memory>
#include <vector>

#include "foundation/Value.h"
#include "ui/MainViewController.h"
#include "ui/PageLoad.h"
#include "ui/VoucherRecordModel.h"

class VoucherRecordViewController : public MainViewController {
public:
    VoucherRecordViewController() { heights = {.row = 160, .header = 44, .footer = 64}; }
    Value rechargeMoneySum;                  // the total of the last answer
    std::vector<VoucherRecordModel> records; // the rows, in answer order

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void configurationNavigationController();
    void loadNewData() override;
    void loadMoreData() override;

    long numberOfRowsInSection(TableView&, long) override { return (long)records.size(); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    std::shared_ptr<View> viewForHeaderInSection(TableView&, long section) override;

private:
    void endRefreshing();
    PageLoad recharges_;  // only the latest load counts
};
