#pragma once
// HotActiveViewController: the activity centre "活动中心", the operator's
// activities as picture rows, 150 a page, newest as the service orders them.
// The more page pushes it (made plainly, tab bar hidden). A row opens the
// activity page; a row whose activity has no id opens nothing.
//
// Paging follows the shared rules (ui/Pager.h); the service's result code is not
// looked at: an answer without "activityList" is a page without entries. A
// visitor may see the activities: the page stays when a session ends.
#include <memory>
#include <vector>

#include "content/KT_HotActive.h"
#include "ui/MainViewController.h"
#include "ui/Session.h"

class HotActiveViewController : public Paged<MainViewController>, public Session::OpenToVisitors {
public:
    HotActiveViewController() { heights = {.row = std::nullopt, .header = 0.001, .footer = 65}; }
    static constexpr long long kPageSize = 150;

    void viewDidLoad() override;
    void loadDataWithPageNumber(long long pageNumber) override;

    long numberOfRowsInSection(TableView&, long) override { return (long)dataArray.size(); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView&, IndexPath) override;
    void didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

    // The activities shown, in service order (the base's list of values is not used).
    std::vector<KT_HotActive> dataArray;
};
