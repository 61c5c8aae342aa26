#pragma once
// The older repayment records "回款明细" (no page opens it): the instalments the
// user receives ("/hkmx", "orderBy=asc"), page by page, under a spinner; a
// pull-down replaces the list, the footer appends and shows while the page just
// received had 10 or more records. A refusal is told with the service's message; an empty list
// shows the empty-list notice "您暂时还没有回款哦!". Paging follows the shared
// rules (ui/Pager.h).
#include <memory>
#include <vector>

#include "ui/MainViewController.h"
#include "wallet/ReturnMoney.h"

class ReturnMoneyDetailViewController : public Paged<MainViewController> {
public:
    ReturnMoneyDetailViewController() { heights = {.row = 149, .header = 0.001, .footer = 65}; }
    static constexpr size_t kFullPage = 10;
    std::vector<ReturnMoney> records;

    void viewDidLoad() override;
    void loadDataWithPageNumber(long long pageNumber) override;

    long numberOfRowsInSection(TableView&, long) override { return (long)records.size(); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
};
