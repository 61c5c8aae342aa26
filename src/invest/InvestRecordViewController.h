#pragma once
// InvestRecordViewController: the older investment list "投资记录", the user's
// own investments page by page, one three-panel row each (InvestRecordCell). No
// page of the app opens it; the runner can.
//
// Pages come from GET /tzjl with the service's own page size ("pageSize" sent
// empty); a page of 5 or more offers the next one. Paging follows the shared
// rules (ui/Pager.h). A refused answer shows the service's message. When the list comes back
// empty, the page's views are replaced by the empty-list notice alone: the list
// is gone until the page is opened again.
#include <memory>
#include <vector>

#include "ui/MainViewController.h"
#include "ui/ReminderView.h"
#include "ui/InvestRecord.h"

class InvestRecordViewController : public Paged<MainViewController> {
public:
    InvestRecordViewController() { heights = {.row = 133, .header = 0.001, .footer = 70}; }
    // A page that brings fewer entries than this is the last one.
    static constexpr size_t kFullPage = 5;
    static constexpr const char* kEmptyText = "您还没有投资记录哦,赶紧去投资一笔吧!";

    void viewDidLoad() override;
    void loadDataWithPageNumber(long long pageNumber) override;

    long numberOfRowsInSection(TableView&, long) override { return (long)dataArray.size(); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

    // The investments shown, in service order (the base's list of values is not used).
    std::vector<InvestRecord> dataArray;
    // The empty-list notice while it stands in for the list.
    std::shared_ptr<ReminderView> reminderView() const { return reminder_; }

private:
    void showListOrNotice();
    std::shared_ptr<ReminderView> reminder_;
};
