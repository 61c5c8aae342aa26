#pragma once
// MyRedPackerInviteFriendsViewController: the older friends list "好友列表",
// pushed by the older red-packet centre: the friends the user invited, with the
// friend's total investment, the award the friend brought and the registration
// time ("/friendsList?pager.pageNumber=n", the service's own page size).
// Tapping the third friend opens the red-packet ledger; the other rows do
// nothing.
//
// Paging follows the shared rules (ui/Pager.h); the footer shows when a page
// brought 4 friends or more. A failed load keeps what shows and says
// "数据请求错误,请检查网络是否流畅.". The empty-list notice covers the list while
// it holds nothing; the list stays under it, pullable. `dic` keeps the last answer.
#include <memory>
#include <vector>

#include "foundation/Value.h"
#include "rewards/MyRedPackerInviteFriendsModel.h"
#include "ui/MainViewController.h"

class MyRedPackerInviteFriendsViewController : public Paged<MainViewController> {
public:
    MyRedPackerInviteFriendsViewController() { heights = {.row = 161, .header = 0.001, .footer = 70}; }
    static constexpr size_t kFullPage = 4;

    void viewDidLoad() override;
    void configurationNavigationController();

    void loadDataWithPageNumber(long long pageNumber) override;

    long numberOfRowsInSection(TableView&, long) override { return (long)records.size(); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;

    Value dic = Value::object();
    std::vector<MyRedPackerInviteFriendsModel> records;
};
