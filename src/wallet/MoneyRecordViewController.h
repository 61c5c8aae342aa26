#pragma once
// The older fund records "资金记录" (no page opens it): the movements of the
// user's funds ("/accountDetailList", "pager.pageNumber" only), page by page,
// under a spinner; a pull-down replaces the list, the footer appends and shows
// while the page just received had 10 or more records. A refusal is told with
// the service's message; an empty list shows the empty-list notice "暂时还没有资金记录.". Paging
// follows the shared rules (ui/Pager.h).
#include <memory>
#include <vector>

#include "ui/MainViewController.h"
#include "ui/MoneyRecord.h"

class MoneyRecordViewController : public Paged<MainViewController> {
public:
    MoneyRecordViewController() { heights = {.row = 118, .header = 0.001, .footer = 67}; }
    static constexpr size_t kFullPage = 10;
    std::vector<MoneyRecord> records;

    void viewDidLoad() override;
    void cancelAction() override;
    void loadDataWithPageNumber(long long pageNumber) override;

    long numberOfRowsInSection(TableView&, long) override { return (long)records.size(); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
};
