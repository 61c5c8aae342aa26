#pragma once
// The older withdrawal records "提现记录" (opened by the older withdrawal page):
// the user's withdrawals ("/cashList?pager.pageNumber=n", no page size) under a
// header with the total withdrawn. Page 1 is loaded when the page is made and
// on each pull-down; the load-more footer is never shown. The answer's result
// code is not looked at; a failed transport is told.
#include <memory>
#include <vector>

#include "foundation/Value.h"
#include "ui/MainViewController.h"
#include "ui/WithdrawDepositVoucherModel.h"

class WithdrawDepositVoucherViewController : public Paged<MainViewController> {
public:
    WithdrawDepositVoucherViewController() { heights = {.row = 200, .header = 50, .footer = 66}; }
    Value cashMoneySumString;  // the total of the last answer; "0.00" once the header found none
    std::vector<WithdrawDepositVoucherModel> records;

    void viewDidLoad() override;
    void configurationNavigationController();
    void loadDataWithPageNumber(long long pageNumber) override;

    long numberOfRowsInSection(TableView&, long) override { return (long)records.size(); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    std::shared_ptr<View> viewForHeaderInSection(TableView&, long section) override;
};
