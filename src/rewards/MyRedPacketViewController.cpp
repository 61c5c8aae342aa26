/*
 * Runs the older red-packet centre: a fixed table of three sections whose values come from one
 * summary answer, which summary_ fetches on every appearance and keeps in dic. Text rows are
 * described by kRows and found by section and row; section 2 is the QR-code row, whose picture and
 * share link both come from "tgNo". Pull-to-refresh and load-more only end their spinners. Sharing
 * puts the link into the shared ShareClient's channels, and clearSharedLinks takes it out again
 * when the share ends or the page goes.
 */
#include "rewards/MyRedPacketViewController.h"

#include "components/QRCode.h"
#include "foundation/Format.h"
#include "foundation/Log.h"
#include "foundation/Settings.h"
#include "net/ServiceConfig.h"
#include "rewards/CashBonusViewController.h"
#include "rewards/MyRedPackerCell.h"
#include "rewards/MyRedPackerCheckDetailViewController.h"
#include "rewards/MyRedPackerInviteFriendsViewController.h"
#include "rewards/MyRedPackerQRCodeCell.h"
#include "rewards/MyRedPackerToRedPackerViewController.h"
#include "ui/TransportFailure.h"
#include "ui/WeakCall.h"
#include "uikit/AlertView.h"
#include "uikit/NavigationController.h"

namespace {
// One text row: where it is, its reuse identifier, title, the key of its value
// and the value's format ("" for rows without a value), and whether it leads on.
struct TextRow {
    long section, row;
    const char* reuseIdentifier;
    const char* title;
    const char* key;
    const char* valueFormat;
    // Rows with yuan also show the cell's yuan label after the value.
    bool yuan;
    // Rows with disclosure get the arrow, and each of them opens a page in
    // didSelectRowAtIndexPath.
    bool disclosure;
};
// There are seven rows here. The QR-code row in section 2 is not among them, and any position not
// listed gets an empty cell.
const TextRow kRows[] = {
    {0, 0, "nameCell_1", "红包金额", "hbMoney", "￥%@", true, false},
    {0, 1, "nameCell_21", "累计获得红包", "sumGetHbMoney", "￥%@", true, false},
    {0, 2, "nameCell_22", "累计使用红包", "sumUseHbMoney", "￥%@", true, false},
    {0, 3, "findDetailCell_23", "我的红包", nullptr, nullptr, false, true},
    {0, 4, "findDetailCell_2", "红包明细", nullptr, nullptr, false, true},
    {1, 0, "friendsCell_3", "邀请好友数", "friendsCount", "%@", false, true},
    {1, 1, "findDetailCell_14", "现金奖励", nullptr, nullptr, false, true},
};
const char* const kQRCodeIdentifier = "nameCell_6";

// Linear search over kRows; returns nullptr for a position not in the table.
const TextRow* textRow(IndexPath indexPath) {
    for (const auto& r : kRows)
        if (r.section == indexPath.section && r.row == indexPath.row) return &r;
    return nullptr;
}
}  // namespace

std::string MyRedPacketViewController::shareAppKey() { return Settings::get("share.olderAppKey", "7cecd4b3e21fa604648dd13f"); }

void MyRedPacketViewController::viewDidLoad() {
    MainViewController::viewDidLoad();
    isNormal = true;
    isNormal2 = true;
    configurationNavigationController();
    // Nothing pages here, so the load-more footer stays hidden.
    if (auto footer = refreshFooter()) footer->setHidden(true);
}

void MyRedPacketViewController::configurationNavigationController() {
    installBackButton();
    navigationItem().title = "我的红包";
}

void MyRedPacketViewController::viewWillAppear(bool animated) {
    MainViewController::viewWillAppear(animated);
    // Started on each appearance, so coming back from a pushed page asks for the summary again.
    summary_.start(this, {.url = format("%@/hongbaoTo", ServiceConfig::serviceBase()),
                          .readsEnvelope = false,
                          .shows = Figures::Money,
                          .received =
                              [this](const Value& answer) {
                                  // Only a dictionary is an answer the rows can read.
                                  if (!answer.isObject()) return;
                                  // dic changes only on a dictionary answer; until the first one,
                                  // the cells return early at the dic.empty() checks.
                                  dic = answer;
                                  tableView()->reloadData();
                              }});
}

void MyRedPacketViewController::viewDidDisappear(bool animated) {
    MainViewController::viewDidDisappear(animated);
    // Leaving the page takes this page's link off the shared channels.
    clearSharedLinks();
}

void MyRedPacketViewController::endRefreshing() {
    if (auto header = refreshHeader()) header->endRefreshing();
    if (auto footer = refreshFooter()) footer->endRefreshing();
}

// Both only stop the spinners, since the summary is fetched in viewWillAppear, not by pulling.
void MyRedPacketViewController::loadNewData() { endRefreshing(); }
void MyRedPacketViewController::loadMoreData() { endRefreshing(); }

long MyRedPacketViewController::numberOfRowsInSection(TableView&, long section) {
    switch (section) {
        // 5, 2 and 1 rows match kRows plus the QR-code row; any section past 2 is empty.
        case 0: return 5;
        case 1: return 2;
        case 2: return 1;
        default: return 0;
    }
}

double MyRedPacketViewController::heightForRowAtIndexPath(TableView&, IndexPath indexPath) {
    // 215 for the QR-code row, the height its cell is built for, and 50 for every other row.
    return indexPath.section == 2 && indexPath.row == 0 ? 215 : 50;
}

std::string MyRedPacketViewController::invitationLink() const {
    // Only a text counts as a link: a number or a missing tgNo gives an empty string, which the
    // share treats as no link.
    const Value& link = dic["tgNo"];
    return link.isString() ? link.stringValue() : std::string();
}

std::shared_ptr<TableViewCell> MyRedPacketViewController::cellForRowAtIndexPath(TableView& table, IndexPath indexPath) {
    if (indexPath.section == 2 && indexPath.row == 0) {
        auto cell = std::dynamic_pointer_cast<MyRedPackerQRCodeCell>(table.dequeueReusableCellWithIdentifier(kQRCodeIdentifier));
        if (!cell) cell = make<MyRedPackerQRCodeCell>(TableViewCellStyle::Default, kQRCodeIdentifier);
        // Wired also before the summary came: a tap then waits for it, or is told how it ended.
        cell->inviteButton->addTarget(this, "inviteButtonAction:", weakCall(this, &MyRedPacketViewController::inviteButtonAction));
        // Before the summary arrives, the row keeps no picture.
        if (dic.empty()) return cell;
        // No link as a text, or one the encoder refuses: no picture.
        cell->QRCodeImageView->setImage(QRCode::imageForString(invitationLink(), cell->QRCodeImageView->frame().width()));
        return cell;
    }
    const TextRow* row = textRow(indexPath);
    if (!row) return make<TableViewCell>();
    auto cell = std::dynamic_pointer_cast<MyRedPackerCell>(table.dequeueReusableCellWithIdentifier(row->reuseIdentifier));
    if (!cell) cell = make<MyRedPackerCell>(TableViewCellStyle::Default, row->reuseIdentifier);
    // Set before the dic check, so leading rows show the arrow even before the summary arrives.
    if (row->disclosure) cell->accessoryType = TableViewCellAccessoryType::DisclosureIndicator;
    if (dic.empty()) return cell;
    cell->nameLabel()->setText(row->title);
    cell->contentView()->addSubview(cell->nameLabel());
    if (row->key) {
        // For example, hbMoney 12.5 shows "￥12.5", while friendsCount uses plain "%@".
        cell->limitLabel()->setText(format(row->valueFormat, dic[row->key]));
        cell->contentView()->addSubview(cell->limitLabel());
    }
    if (row->yuan) cell->contentView()->addSubview(cell->yuanLabel());
    return cell;
}

void MyRedPacketViewController::didSelectRowAtIndexPath(TableView& table, IndexPath indexPath) {
    std::shared_ptr<ViewController> page;
    // Only the four leading rows make a page; any other tap pushes nothing but still reloads the
    // list.
    if (indexPath.section == 0 && indexPath.row == 3) page = make<MyRedPackerToRedPackerViewController>();
    else if (indexPath.section == 0 && indexPath.row == 4) page = make<MyRedPackerCheckDetailViewController>();
    else if (indexPath.section == 1 && indexPath.row == 0) page = make<MyRedPackerInviteFriendsViewController>();
    else if (indexPath.section == 1 && indexPath.row == 1) page = make<CashBonusViewController>();
    if (page)
        if (auto nav = navigationController()) nav->pushViewController(page, true);
    table.reloadData();
}

void MyRedPacketViewController::inviteButtonAction() {
    if (!summary_.ready([this] { inviteButtonAction(); })) return;  // waits, or told and asked again
    const std::string link = invitationLink();
    if (link.empty()) {
        // The summary came without a link (an answer that was no summary): told, and asked for again.
        Log::line("invite: no invitation link to share");
        transport::tellFailure();
        // The summary is asked for anew, so a later tap can find a link.
        summary_.again();
        return;
    }
    auto& share = ShareClient::shared();
    // Only this share's links: none that another page left for its own.
    share.channelData[ShareClient::kWechatSession].url = link;
    share.channelData[ShareClient::kQQ].url = link;
    share.channelData[ShareClient::kWechatTimeline].url.clear();
    share.channelData[ShareClient::kQzone].url.clear();
    // Remembered so that clearSharedLinks can tell this page's link from one set later by another
    // page.
    sharedLink_ = link;
    share.presentSnsIconSheet(shared_from_this(), shareAppKey(), link, Image::named("lananyizhanicon.png"),
                              {ShareClient::kWechatSession, ShareClient::kWechatTimeline, ShareClient::kQzone, ShareClient::kQQ},
                              selfAs<ShareClient::Delegate>());
}

void MyRedPacketViewController::clearSharedLinks() {
    // Nothing was shared, or it was already cleared, so no channel is touched.
    if (sharedLink_.empty()) return;
    auto& share = ShareClient::shared();
    // A link another page has set since then is that page's to keep.
    for (const char* channel : {ShareClient::kWechatSession, ShareClient::kQQ}) {
        auto it = share.channelData.find(channel);
        if (it != share.channelData.end() && it->second.url == sharedLink_) it->second.url.clear();
    }
    // Cleared so that a second call, from the share's end and then from leaving, does nothing.
    sharedLink_.clear();
}

void MyRedPacketViewController::didFinishGetUMSocialDataInViewController(const ShareClient::Response& response) {
    clearSharedLinks();  // the share is over: its links go with it
    // Any code but 200 ends quietly; the links are gone either way.
    if (response.responseCode != 200) return;
    Log::f("share response is %@", response.channel());
    AlertView::show("提示", "恭喜你,分享成功!", nullptr, "确定");
}
