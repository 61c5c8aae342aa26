/*
 * Runs the invitation page: a two-section grouped table above a full-width share button, fed by
 * paged requests to "/friendsList". Each answer is kept whole in dic, and the friends go to
 * dataArray for the second section. The first section's cell and its height read dic, and the
 * share button takes its link, title and rules from it. A tap goes through pager.ready and
 * canShare, then fills the shared ShareClient's channel data and presents its sheet. This page is
 * the sheet's delegate and shows an alert on success.
 */
#include "rewards/KT_YaoqingFriendController.h"

#include "components/RefreshControl.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "net/AppConfig.h"
#include "net/ServiceConfig.h"
#include "rewards/KT_FriendOneCell.h"
#include "ui/AdaptiveClass.h"
#include "ui/BackButton.h"
#include "ui/ListRequest.h"
#include "ui/PageLook.h"
#include "ui/TablePage.h"
#include "ui/TransportFailure.h"
#include "ui/WeakCall.h"
#include "uikit/AlertView.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "ui/KT_TouziDetailCell.h"

const std::vector<std::string>& KT_YaoqingFriendController::shareChannels() {
    // Built once on first call. The same vector gives both the channels that receive the link and
    // the order the sheet offers them in.
    static const std::vector<std::string> channels = {ShareClient::kWechatSession, ShareClient::kWechatTimeline, ShareClient::kQzone,
                                                      ShareClient::kQQ};
    return channels;
}

void KT_YaoqingFriendController::loadView() {
    // The interface file: the table fills the page down to the share button.
    auto root = make<View>(screenBounds());
    const Rect page = root->bounds();
    tableView = TablePage::table(*this, page, TableViewStyle::Grouped);
    // The table stops where the button starts. With a 667-high page and cellHeight(48) at 48, the
    // table is 619 high and loadButtonView puts the button at y 619. A page shorter than the
    // button gives a zero-high table.
    tableView->setFrame(Rect(0, 0, page.width(), std::max(0.0, page.height() - AdaptiveClass::cellHeight(48))));
    root->addSubview(tableView);
    setView(root);
}

void KT_YaoqingFriendController::viewDidLoad() {
    ViewController::viewDidLoad();
    navigationItem().title = "邀请好友";
    BackButton::install(*this, weakCall(this, &KT_YaoqingFriendController::cancelAction));
    view()->setBackgroundColor(Color::rgb(245, 245, 245));
    tableView->registerNib<KT_TouziDetailCell>(KT_TouziDetailCell::kNibName, KT_TouziDetailCell::kReuseIdentifier);
    // The button is added after the table, and before the pager is attached and the first page
    // asked for.
    loadButtonView();
    pager.attachList(this, tableView);
    pager.dismissesOverlay = false;  // this list shows no overlay
    loadNewData();
}

void KT_YaoqingFriendController::cancelAction() {
    // Does nothing when the page is not in a navigation stack.
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void KT_YaoqingFriendController::loadButtonView() {
    const double h = AdaptiveClass::cellHeight(48);
    const Rect page = view()->bounds();
    // The frame comes from the view's bounds at this moment and is the same height as the strip
    // that loadView left under the table.
    shareButton = PageLook::filledButton(Rect(0, page.height() - h, page.width(), h), "邀请好友一起理财",
                                         PageLook::liveAccent(), AdaptiveClass::syFontSize(18), 0);
    // At the foot of the page, wherever the page ends.
    shareButton->autoresizingMask = View::FlexibleWidth | View::FlexibleTopMargin;
    shareButton->addTarget(this, "yaoqinghaiyou", weakCall(this, &KT_YaoqingFriendController::yaoqinghaiyou));
    view()->addSubview(shareButton);
}

// The URL's pageSize=10 and fullPage (kPageSize) must change together.
void KT_YaoqingFriendController::loadDataWithPageNumber(long long page) {
    pager.request(this, page,
                  ListRequest::records<KT_FriendList>(
                      {.url = format("%@/friendsList?pageNumber=%lld&pageSize=10", ServiceConfig::serviceBase(), page),
                       .readsEnvelope = false,
                       .fullPage = (size_t)kPageSize,
                       // An answer that is no dictionary replaces nothing of the invitation and says nothing.
                       .refusal = Refusal::Quiet,
                       .failureAlert = "数据请求错误,请检查网络是否流畅."},
                      dataArray, "friendList",
                      [this](const Value& answer) {
                          Log::f("friendsList: %@ friends", (long)answer["friendList"].size());
                          // The whole answer replaces dic, so the invitation cell, its height and
                          // the share button all read the latest texts. A later answer without
                          // "tgNo" empties the link that canShare looks at.
                          dic = answer;
                      }));
}

long KT_YaoqingFriendController::numberOfRowsInSection(TableView&, long section) {
    // Section 0 always has its one invitation row, even before any answer, while dic is still the
    // empty object. Section 1 has one row per friend.
    return section == 0 ? 1 : (long)dataArray.size();
}

std::shared_ptr<TableViewCell> KT_YaoqingFriendController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    if (indexPath.section == 0) {
        // The invitation cell is built in code, so it is dequeued without an index path and made
        // when none is free. It is filled from dic on every call.
        auto cell = std::dynamic_pointer_cast<KT_FriendOneCell>(table.dequeueReusableCellWithIdentifier(KT_FriendOneCell::kReuseIdentifier));
        if (!cell) cell = make<KT_FriendOneCell>(TableViewCellStyle::Default, KT_FriendOneCell::kReuseIdentifier);
        cell->setDic(dic);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KT_TouziDetailCell>(
        table.dequeueReusableCellWithIdentifier(KT_TouziDetailCell::kReuseIdentifier, indexPath));
    // Section 1 cells come from the registered interface file; a failed cast gives an empty plain
    // cell.
    if (!cell) return make<TableViewCell>();
    if ((size_t)indexPath.row < dataArray.size()) cell->setFriendList(dataArray[(size_t)indexPath.row]);
    return cell;
}

double KT_YaoqingFriendController::heightForRowAtIndexPath(TableView&, IndexPath indexPath) {
    // The invitation row's height depends on dic, so it can change with each answer that arrives.
    return indexPath.section == 0 ? KT_FriendOneCell::cellHeight(dic) : AdaptiveClass::cellHeight(80);
}

double KT_YaoqingFriendController::heightForHeaderInSection(TableView&, long section) {
    // Section 0 gets a 0.001 header, effectively none; every other section gets the 48-based
    // height that viewForHeaderInSection fills.
    return section == 0 ? 0.001 : AdaptiveClass::cellHeight(48);
}

std::shared_ptr<View> KT_YaoqingFriendController::viewForHeaderInSection(TableView&, long section) {
    // Only the friends section has a header view. Its 16-point "我的好友" title sits 10 from the left.
    if (section != 1) return nullptr;
    auto header = make<View>(Rect(0, 0, Screen::width(), AdaptiveClass::cellHeight(48)));
    header->setBackgroundColor(Color::white());
    auto label = make<Label>(Rect(10, AdaptiveClass::cellHeight(14), 200, AdaptiveClass::cellHeight(20)));
    label->setFont(AdaptiveClass::syFontSize(16));
    label->setText("我的好友");
    header->addSubview(label);
    return header;
}

// Both parts are needed: arrived() alone would let an answer without "tgNo" share an empty link.
bool KT_YaoqingFriendController::canShare() const { return pager.arrived() && !dic["tgNo"].stringValue().empty(); }

void KT_YaoqingFriendController::yaoqinghaiyou() {
    // The link comes with the list: a tap while it is under way waits for it;
    // after a failed load the tap is told, and the list asked for again.
    if (!pager.ready([this] { yaoqinghaiyou(); })) return;
    if (!canShare()) {
        // The list came without a link: no invitation to share; asked for again.
        Log::line("invite: no invitation link yet");
        transport::tellFailure();
        // Later taps wait on this reload.
        loadNewData();
        return;
    }
    auto& share = ShareClient::shared();
    const std::string link = dic["tgNo"].stringValue();
    const std::string title = dic["spreadText"].stringValue();
    // Every channel gets the link, but only the WeChat session and QQ get the title; the timeline
    // and Qzone keep whatever title the shared client already holds.
    for (const auto& channel : shareChannels()) share.channelData[channel].url = link;
    share.channelData[ShareClient::kWechatSession].title = title;
    share.channelData[ShareClient::kQQ].title = title;
    // The "spreadTextarea" rules are the shared text, the sheet offers shareChannels in order, and
    // this page receives the result as delegate.
    share.presentSnsIconSheet(shared_from_this(), AppConfig::shareAppKey(), dic["spreadTextarea"].stringValue(),
                              Image::named("icon_qht.jpg"), shareChannels(), selfAs<ShareClient::Delegate>());
}

void KT_YaoqingFriendController::didFinishGetUMSocialDataInViewController(const ShareClient::Response& response) {
    // Only response code 200 brings the success alert; any other code ends here without a message.
    if (response.responseCode != 200) return;
    Log::f("share response is %@", response.channel());
    AlertView::show("提示", "恭喜你,分享成功!", nullptr, "确定");
}
