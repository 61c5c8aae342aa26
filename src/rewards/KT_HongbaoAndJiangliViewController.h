#pragma once
// KT_HongbaoAndJiangliViewController: the red-packet and award page, made from
// its interface file and pushed by the purse's "红包及奖励". A segmented control
// on the navigation bar ("红包", "奖励") switches between the user's red
// packets, in three pages by state under a tab strip ("未使用", "已使用",
// "已失效"), and the user's cash awards.
//
// Opening loads the three states (in that order) and no awards; every switch to
// "奖励" loads the awards from page 1 again, and switching back to "红包" keeps
// the state pages as they were. The segmented control belongs to the shared
// navigation bar only while this page shows: it comes off whenever the page
// goes, by its back button or by the swipe back.
//
// The awards page ten at a time by the shared rules (ui/Pager.h); rows are drawn
// by the shared record row. The service's result code is not looked at.
#include <memory>
#include <string>
#include <vector>

#include "components/PagedTabs.h"
#include "ui/KT_HongBaoAward.h"
#include "rewards/KT_HongbaoViewController.h"
#include "ui/PagedTableController.h"
#include "uikit/Controls.h"
#include "uikit/TableView.h"
#include "uikit/ViewController.h"

class KT_HongbaoAndJiangliViewController : public Paged<PagedTableController> {
public:
    static constexpr int kContainerTag = 1000;
    static constexpr long long kPageSize = 10;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void loadAllDataView();
    void changeSegment(SegmentedControl& sender);
    void cancelAction();
    void loadDataWithPageNumber(long long pageNumber) override;

    long numberOfRowsInSection(TableView&, long) override { return (long)dataArray.size(); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView&, IndexPath) override;

    // The state pages, in tab order.
    const std::vector<std::shared_ptr<KT_HongbaoViewController>>& statePages() const { return statePages_; }

    std::shared_ptr<SegmentedControl> segmented;
    std::shared_ptr<PagedTabs> scroll;
    std::vector<std::shared_ptr<View>> viewArray;
    std::vector<KT_HongBaoAward> dataArray;

private:
    std::vector<std::shared_ptr<KT_HongbaoViewController>> statePages_;
};
