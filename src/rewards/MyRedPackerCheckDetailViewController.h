#pragma once
// MyRedPackerCheckDetailViewController: the red-packet ledger "红包明细", pushed
// by the older red-packet centre and the older friends list. Each entry in
// which red-packet money came in or went out, newest first
// ("/hongbaoList?pager.pageNumber=n&orderBy=create_date&orderSort=DESC", the
// service's own page size), with a signed amount.
//
// Paging follows the shared rules (ui/Pager.h); the footer shows when a page
// brought 6 entries or more. A failed load keeps what shows and says nothing.
// The empty-list notice "红包详情页面暂时没有数据!" covers the list while it
// holds nothing; the list stays under it, pullable. `dic` keeps the last answer.
#include <memory>
#include <vector>

#include "foundation/Value.h"
#include "rewards/MyRedPackerCheckDetailModel.h"
#include "ui/MainViewController.h"

class MyRedPackerCheckDetailViewController : public Paged<MainViewController> {
public:
    MyRedPackerCheckDetailViewController() { heights = {.row = 80, .header = 0.001, .footer = 70}; }
    static constexpr size_t kFullPage = 6;

    void viewDidLoad() override;
    void configurationNavigationController();

    void loadDataWithPageNumber(long long pageNumber) override;

    long numberOfRowsInSection(TableView&, long) override { return (long)records.size(); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

    Value dic = Value::object();
    std::vector<MyRedPackerCheckDetailModel> records;
};
