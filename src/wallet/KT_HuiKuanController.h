#pragma once
// KT_HuiKuanController: the repayments the member receives, split by a
// segmented control on the navigation bar into "待回款" (still to come, status 0)
// and "已回款" (received, status 1). Every switch reloads page 1 of the chosen
// status; an answer for a segment the user has since left is dropped.
//
// Pages hold up to 400 repayments; the load-more footer shows after a full page,
// so longer lists can still be reached. There is no pull-down.
//
// The segmented control lives on the shared navigation bar only while the page
// shows: it goes when the page is left by any way (back button or swipe) and
// comes back when the page shows again.
//
// Opened from the purse (pushed, starts on "待回款") or by push routing for a
// repayment notice (`PushMessage` "push": starts on "已回款", its own bar look,
// and its back button dismisses the presented stack).
#include <memory>
#include <string>
#include <vector>

#include "ui/ReminderView.h"
#include "uikit/Controls.h"
#include "ui/KT_HuiKuan.h"
#include "wallet/PurseRecordList.h"

class KT_HuiKuanController : public PurseRecordList<KT_HuiKuan> {
public:
    static constexpr long long kPageSize = 400;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void setPushMessage(const std::string& m) { PushMessage = m; }
    std::string PushMessage;

    void changeSegment(SegmentedControl& segment);
    void configurationNavigationController();
    void loadDataWithPageNumber(long long page) override;
    void cancelAction() override;

    double heightForHeaderInSection(TableView&, long section) override;
    std::shared_ptr<View> viewForHeaderInSection(TableView&, long section) override;

    std::shared_ptr<TableView> tableView2;  // part of the interface file; hidden and unused
    std::shared_ptr<SegmentedControl> segmented;
    long long FlagNumber = 0;
    // The page's empty-list notice while it shows (null otherwise).
    std::shared_ptr<ReminderView> reminderView() { return pager.emptyNotice().reminderView(); }

protected:
    void fill(KT_TouziDetailCell& cell, const KT_HuiKuan& record) override { cell.setHuikuan(record); }
};
