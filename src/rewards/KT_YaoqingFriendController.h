#pragma once
// KT_YaoqingFriendController: the invitation page "邀请好友", made from its
// interface file and pushed by the more page for a logged-in user. It shows the
// operator's invitation rules, the friends the user invited (ten a page, drawn
// by the shared record row) and, at the bottom, "邀请好友一起理财", which opens
// the share sheet with the user's invitation link.
//
// The page keeps the whole last answer of "/friendsList" in `dic` (its "tgNo"
// link, "spreadText" title and "spreadTextarea" rules). Until an answer with a
// link has arrived the share button goes through the list's load (Pager::ready):
// while the first load is out the tap waits for it and then shares; after a
// failed load it tells the transport-failure alert and loads the list again (a
// failure of that load adds no second alert); an answer without a link is told
// the same way. A missing or null text is shared as an empty text. Paging
// follows the shared rules (ui/Pager.h); the result code is not looked at; there
// is no overlay and no empty-list notice; a failed load keeps what shows and
// says "数据请求错误,请检查网络是否流畅.", while the page is on screen.
#include <memory>
#include <vector>

#include "foundation/Value.h"
#include "ui/KT_FriendList.h"
#include "services/ShareClient.h"
#include "ui/PagedTableController.h"
#include "uikit/Button.h"
#include "uikit/TableView.h"
#include "uikit/ViewController.h"

class KT_YaoqingFriendController : public Paged<PagedTableController>,
                                   public ShareClient::Delegate {
public:
    static constexpr long long kPageSize = 10;
    // The share sheet's channels, in the order it offers them.
    static const std::vector<std::string>& shareChannels();

    void loadView() override;
    void viewDidLoad() override;
    void cancelAction();
    void loadButtonView();
    void yaoqinghaiyou();
    void loadDataWithPageNumber(long long pageNumber) override;
    // Whether the invitation data has arrived and the last load did not fail (the share button shares only then).
    bool canShare() const;

    long numberOfSectionsInTableView(TableView&) override { return 2; }
    long numberOfRowsInSection(TableView&, long section) override;
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) override;
    double heightForRowAtIndexPath(TableView&, IndexPath indexPath) override;
    double heightForHeaderInSection(TableView&, long section) override;
    double heightForFooterInSection(TableView&, long) override { return 10; }
    std::shared_ptr<View> viewForHeaderInSection(TableView&, long section) override;

    bool isDirectShareInIconActionSheet() override { return false; }
    void didFinishGetUMSocialDataInViewController(const ShareClient::Response& response) override;

    Value dic = Value::object();
    std::shared_ptr<Button> shareButton;
    std::vector<KT_FriendList> dataArray;

};
