/*
 * Drives the older friends list. viewDidLoad sets up the page and asks for page 1.
 * loadDataWithPageNumber hands each page request to the shared pager, which fills records from
 * "friendList" and keeps the whole answer in dic. The table callbacks show one
 * MyRedPackerInviteFriendsCell2 per record.
 */
#include "rewards/MyRedPackerInviteFriendsViewController.h"

#include "foundation/Format.h"
#include "net/ServiceConfig.h"
#include "rewards/MyRedPackerCheckDetailViewController.h"
#include "rewards/MyRedPackerInviteFriendsCell2.h"
#include "ui/ListRequest.h"
#include "uikit/AlertView.h"
#include "uikit/NavigationController.h"

void MyRedPackerInviteFriendsViewController::viewDidLoad() {
    MainViewController::viewDidLoad();
    pager.dismissesOverlay = false;
    view()->setBackgroundColor(Color::white());
    tableView()->separatorStyle = TableViewCellSeparatorStyle::None;
    configurationNavigationController();
    // The notice is set before the first load, so it is in place whenever a page leaves records
    // empty.
    pager.setEmptyNotice(view(), "您还没有邀请过好友哦,赶紧去邀请吧!");
    loadNewData();
}

void MyRedPackerInviteFriendsViewController::configurationNavigationController() {
    installBackButton();
    navigationItem().title = "好友列表";
}

void MyRedPackerInviteFriendsViewController::loadDataWithPageNumber(long long page) {
    // The page number goes into the URL as is: page 2 asks for
    // ".../friendsList?pager.pageNumber=2". The list is taken from the answer's "friendList" key
    // into records.
    pager.request(this, page,
                  ListRequest::records<MyRedPackerInviteFriendsModel>(
                      {.url = format("%@/friendsList?pager.pageNumber=%lld", ServiceConfig::serviceBase(), page),
                       .readsEnvelope = false,
                       .fullPage = kFullPage,
                       .refusal = Refusal::Quiet,  // an answer that is no dictionary: an empty page, no message
                       .failureAlert = "数据请求错误,请检查网络是否流畅."},
                      records, "friendList", [this](const Value& answer) { dic = answer; }));
}

std::shared_ptr<TableViewCell> MyRedPackerInviteFriendsViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    static const std::string kId = "MyRedPackerCheckDetailCell4";
    auto cell = std::dynamic_pointer_cast<MyRedPackerInviteFriendsCell2>(table.dequeueReusableCellWithIdentifier(kId));
    if (!cell) cell = make<MyRedPackerInviteFriendsCell2>(TableViewCellStyle::Default, kId);
    // The bounds check leaves a reused cell as it was when the table asks for a row that records
    // no longer holds.
    if ((size_t)indexPath.row < records.size()) cell->setInviteFriendsModel(records[(size_t)indexPath.row]);
    return cell;
}

void MyRedPackerInviteFriendsViewController::didSelectRowAtIndexPath(TableView&, IndexPath indexPath) {
    // Only the third row leads anywhere, whoever the friend is.
    if (indexPath.row != 2) return;
    if (auto nav = navigationController()) nav->pushViewController(make<MyRedPackerCheckDetailViewController>(), true);
}
