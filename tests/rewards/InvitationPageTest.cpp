// The invitation page: the rules row, the friends list and its paging, and the
// share sheet with the invitation link, through to the finished report.
#include <gtest/gtest.h>

#include <cmath>

#include "TestHost.h"
#include "components/RefreshControl.h"
#include "components/StatusOverlay.h"
#include "foundation/Format.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "net/AppConfig.h"
#include "rewards/KT_FriendOneCell.h"
#include "rewards/KT_YaoqingFriendController.h"
#include "services/ShareClient.h"
#include "ui/AdaptiveClass.h"
#include "uikit/Application.h"
#include "uikit/NavigationController.h"
#include "uikit/Nib.h"
#include "uikit/Screen.h"
#include "ui/KT_TouziDetailCell.h"

namespace {

// The invitation link sent as tgNo. It is expected to reach every share channel's url and to stay
// in the page's dic.
const char* const kLink = "https://www.example.com/register?tgNo=TG1001";
// The rules arrive with "<br>" marks. The page shows them as line breaks, while the share text
// keeps the marks as received.
const char* const kRules = "1. 注册送红包<br>2. 投资有奖励<br>3. 次日发放";

// Builds a JSON array of `count` friends numbered from `first`. Friend N is named 好友N with a sum
// of "N.00", which the row shows as ¥N.00. So friends(3, 11) gives 好友11 to 好友13, the second page
// after a first page of ten.
std::string friends(int count, int first = 1) {
    std::string items;
    for (int i = first; i < first + count; ++i)
        items += text::concat(items.empty() ? "" : ",", format(R"({"username":"好友%d","createDate":1765065600000,"uadSumMoney":"%d.00"})", i, i));
    return "[" + items + "]";
}

std::string answer(const std::string& list, const std::string& texts = "") {
    // Passing `texts` replaces all three default fields at once. This is how the tests send null
    // texts or an answer without a link.
    std::string t = texts.empty() ? format(R"("tgNo":"%@","spreadText":"一起理财","spreadTextarea":"%@")", kLink, kRules) : texts;
    return okJson(t + R"(,"friendList":)" + list);
}

struct Invite {
    // The first list answer is stubbed before the page is built, so the page's initial load
    // receives it. Members are destroyed in reverse order, so the page goes before the host.
    explicit Invite(const std::string& first = answer(friends(2))) {
        host.logIn();
        host.service().stub("GET", "/rest/friendsList", first);
        page = Nib::controller<KT_YaoqingFriendController>("KT_YaoqingFriendController");
        host.showPage(page);
    }
    // The rules row is row 0 of section 0, and the friends fill section 1.
    std::shared_ptr<KT_FriendOneCell> rules() {
        return std::dynamic_pointer_cast<KT_FriendOneCell>(page->tableView->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    }
    long friendRows() { return page->tableView->numberOfRowsInSection(1); }
    TestHost host;
    std::shared_ptr<KT_YaoqingFriendController> page;
};

}  // namespace

TEST(InvitationPage, ShowsTheRulesAndTheFriends) {
    Invite i;
    EXPECT_EQ(i.page->navigationItem().title, "邀请好友");
    auto request = i.host.service().lastRequest("/rest/friendsList");
    ASSERT_TRUE(request);
    // The first load asks for page 1 with ten friends per page, and the request carries a token.
    EXPECT_EQ(request->queryField("pageNumber"), "1");
    EXPECT_EQ(request->queryField("pageSize"), "10");
    EXPECT_TRUE(request->queryField("token"));
    EXPECT_FALSE(StatusOverlay::isVisible());

    auto rules = i.rules();
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->titleLabel()->text(), "邀请好友奖励细则:");
    // Three lines, the "<br>" marks turned into line breaks.
    EXPECT_EQ(rules->contentLabel()->text(), "1. 注册送红包\n2. 投资有奖励\n3. 次日发放");
    // Three lines of the 16-point font, rounded up. The row adds cellHeight(55) on top of the
    // label's height.
    const double lines3 = std::ceil(3 * AdaptiveClass::syFontSize(16).lineHeight());
    EXPECT_EQ(rules->contentLabel()->frame().height(), lines3);
    EXPECT_EQ(i.page->heightForRowAtIndexPath(*i.page->tableView, IndexPath::forRow(0, 0)), lines3 + AdaptiveClass::cellHeight(55));

    ASSERT_EQ(i.friendRows(), 2);
    // Row 1 of section 1 is the second friend, so its name is 好友2 and its sum is ¥2.00.
    auto row = std::dynamic_pointer_cast<KT_TouziDetailCell>(i.page->tableView->cellForRowAtIndexPath(IndexPath::forRow(1, 1)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nameLabel->text(), "好友2");
    EXPECT_EQ(row->addLabel->text(), "¥2.00");
    EXPECT_TRUE(i.host.showing("我的好友"));
    EXPECT_EQ(i.page->heightForRowAtIndexPath(*i.page->tableView, IndexPath::forRow(0, 1)), AdaptiveClass::cellHeight(80));

    // The share button lies along the bottom, above the bar's height.
    const double h = AdaptiveClass::cellHeight(48);
    // The button spans the screen's width and sits h + 64 points above the screen's bottom edge.
    EXPECT_EQ(i.page->shareButton->frame(), Rect(0, Screen::height() - h - 64, Screen::width(), h));
    EXPECT_EQ(i.page->shareButton->currentTitle(), "邀请好友一起理财");
}

TEST(InvitationPage, TheRulesRowIsThereBeforeAnyAnswer) {
    // The stubbed body is not JSON, so the load fails. The rules row still shows, at its base
    // height and with empty text.
    Invite i("down");  // not JSON: the load fails
    EXPECT_EQ(i.page->heightForRowAtIndexPath(*i.page->tableView, IndexPath::forRow(0, 0)), AdaptiveClass::cellHeight(55));
    ASSERT_TRUE(i.rules());
    EXPECT_EQ(i.rules()->contentLabel()->text(), "");
    // A null spreadTextarea gives the same base height as no answer at all.
    EXPECT_EQ(KT_FriendOneCell::cellHeight(Value::object({{"spreadTextarea", Value::null()}})), AdaptiveClass::cellHeight(55));
    EXPECT_EQ(i.friendRows(), 0);
}

TEST(InvitationPage, TenFriendsOfferTheNextPage) {
    // Ten friends fill a whole page of size 10, so the footer offers more. The second page brings
    // three, fewer than ten, so the footer hides and the list holds 13 rows.
    Invite i(answer(friends(10)));
    EXPECT_FALSE(i.page->pager.footer()->hidden());
    i.host.service().stub("GET", "/rest/friendsList", answer(friends(3, 11)));
    ASSERT_TRUE(i.host.pullUp());
    EXPECT_EQ(i.host.service().lastRequest("/rest/friendsList")->queryField("pageNumber"), "2");
    EXPECT_EQ(i.friendRows(), 13);
    EXPECT_TRUE(i.page->pager.footer()->hidden());

    // A first page of nine is already short, so there is no footer.
    Invite nine(answer(friends(9)));
    EXPECT_TRUE(nine.page->pager.footer()->hidden());
    // No friends: the rules and the header, no notice.
    Invite none(answer("[]"));
    EXPECT_EQ(none.friendRows(), 0);
    EXPECT_TRUE(none.host.showing("我的好友"));
}

TEST(InvitationPage, AFailedLoadKeepsTheFriendsAndSaysSo) {
    Invite i(answer(friends(10)));
    // A 503 with a plain-text body makes the pull-to-refresh fail after ten friends were loaded.
    // The alert appears, but the ten rows and the link are kept.
    i.host.service().stubRaw("GET", "/rest/friendsList", 503, "text/plain", "down");
    ASSERT_TRUE(i.host.pull());
    ASSERT_TRUE(i.host.alert());
    EXPECT_EQ(i.host.alert()->title(), "提示");
    EXPECT_EQ(i.host.alert()->message(), "数据请求错误,请检查网络是否流畅.");
    EXPECT_EQ(i.host.alert()->buttonTitles(), std::vector<std::string>{"确定"});
    i.host.answer("确定");
    EXPECT_EQ(i.friendRows(), 10);
    EXPECT_EQ(i.page->dic["tgNo"].stringValue(), kLink);

    ASSERT_TRUE(i.host.pullUp());
    i.host.answer("确定");
    // A failed load-more leaves pageNumber at 1, so the next load-more asks for page 2 again.
    EXPECT_EQ(i.page->pageNumber(), 1);  // the next load-more asks for page 2 again
}

TEST(InvitationPage, TheShareButtonWithoutTheInvitationSaysSoAndAsksAgain) {
    Invite i("down");
    i.host.answer("确定");  // the failed load's alert
    // The count is taken after the failed first load. Tapping share without an invitation should
    // trigger exactly one more load.
    const size_t loads = i.host.service().count("/rest/friendsList");
    i.host.service().stub("GET", "/rest/friendsList", answer(friends(1)));
    i.host.tap("邀请好友一起理财");
    EXPECT_FALSE(ShareClient::shared().sheet.open);
    ASSERT_TRUE(i.host.alert());
    EXPECT_EQ(i.host.alert()->title(), "提示");
    EXPECT_EQ(i.host.alert()->message(), "获取数据失败,请检查您的网络");
    i.host.answer("确定");
    i.host.settle();
    EXPECT_EQ(i.host.service().count("/rest/friendsList"), loads + 1);
    // The invitation has arrived: the next tap shares.
    i.host.tap("邀请好友一起理财");
    EXPECT_TRUE(ShareClient::shared().sheet.open);

    // Asked again and failing again: told once, no second alert over it.
    Invite failing("down");
    failing.host.answer("确定");
    failing.host.tap("邀请好友一起理财");
    ASSERT_TRUE(failing.host.alert());
    EXPECT_EQ(failing.host.alert()->message(), "获取数据失败,请检查您的网络");
    failing.host.answer("确定");
    EXPECT_FALSE(failing.host.alert()) << failing.host.screen();

    // An answer without a link is no invitation either.
    Invite noLink(answer(friends(1), R"("tgNo":null,"spreadText":"一起理财")"));
    noLink.host.tap("邀请好友一起理财");
    EXPECT_FALSE(ShareClient::shared().sheet.open);
    ASSERT_TRUE(noLink.host.alert());
    EXPECT_EQ(noLink.host.alert()->message(), "获取数据失败,请检查您的网络");
}

TEST(InvitationPage, TheSheetCarriesTheLinkTitlesTextAndPicture) {
    Invite i;
    auto& share = ShareClient::shared();
    // Sets the timeline channel's title in advance. The page sets titles only for wxsession and
    // qq, so "earlier" survives and qzone's title stays empty.
    share.channelData["wxtimeline"].title = "earlier";
    i.host.tap("邀请好友一起理财");
    auto sheet = Application::shared().topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"微信好友", "微信朋友圈", "QQ空间", "QQ", "取消"}));
    EXPECT_EQ(share.sheet.channels, (std::vector<std::string>{"wxsession", "wxtimeline", "qzone", "qq"}));
    EXPECT_EQ(share.sheet.appKey, AppConfig::shareAppKey());
    EXPECT_EQ(share.sheet.text, kRules);  // as received, "<br>" marks and all
    EXPECT_EQ(share.sheet.image->name(), "icon_qht.jpg");
    EXPECT_FALSE(share.sheet.sharesAtOnce);
    for (const char* channel : {"wxsession", "wxtimeline", "qzone", "qq"}) EXPECT_EQ(share.channelData[channel].url, kLink) << channel;
    EXPECT_EQ(share.channelData["wxsession"].title, "一起理财");
    EXPECT_EQ(share.channelData["qq"].title, "一起理财");
    EXPECT_EQ(share.channelData["wxtimeline"].title, "earlier");  // not the page's to set
    EXPECT_EQ(share.channelData["qzone"].title, "");

    i.host.answer("取消");
    EXPECT_FALSE(i.host.alert());
}

TEST(InvitationPage, SharingToEachChannelEndsInTheSuccessAlert) {
    // Each button title on the sheet is paired with one share channel. A fresh Invite per pass
    // keeps earlier reports and alerts out of the next one.
    for (const char* channel : {"微信好友", "微信朋友圈", "QQ空间", "QQ"}) {
        SCOPED_TRACE(channel);
        Invite i;
        i.host.tap("邀请好友一起理财");
        i.host.answer(channel);
        // The report came back through the application's URL hand-off.
        EXPECT_EQ(ShareClient::shared().handledURLs.size(), 1u);
        auto alert = i.host.alert();
        ASSERT_TRUE(alert) << i.host.screen();
        EXPECT_EQ(alert->title(), "提示");
        EXPECT_EQ(alert->message(), "恭喜你,分享成功!");
        EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"确定"});
        EXPECT_TRUE(i.host.logContains("share response is"));
    }
}

TEST(InvitationPage, AShareThatDidNotSucceedShowsNothing) {
    Invite i;
    i.host.tap("邀请好友一起理财");
    // finishShare is handled with a status of 505: one URL is recorded, yet no alert follows.
    ASSERT_TRUE(ShareClient::shared().finishShare("wxsession", 505));
    i.host.settle();
    EXPECT_EQ(ShareClient::shared().handledURLs.size(), 1u);
    EXPECT_FALSE(i.host.alert());
}

TEST(InvitationPage, NullTextsAreSharedAsEmptyTexts) {
    // A link with null texts: the sheet still opens, and the texts arrive as empty strings.
    Invite i(answer(friends(1), format(R"("tgNo":"%@","spreadText":null,"spreadTextarea":null)", kLink)));
    i.host.tap("邀请好友一起理财");
    auto& share = ShareClient::shared();
    ASSERT_TRUE(share.sheet.open);
    EXPECT_EQ(share.sheet.text, "");
    EXPECT_EQ(share.channelData["wxsession"].title, "");
    EXPECT_EQ(share.channelData["qq"].title, "");
    EXPECT_EQ(i.rules()->contentLabel()->text(), "");
}

// A member on the more page taps "邀请好友"; the friends list it asks for is held.
static void openWithTheListHeld(TestHost& host) {
    host.logIn();
    // Every /rest/ request answers with okJson except the friends list, which is held. A 关闭
    // prompt, if one shows on launch, is closed first.
    host.service().stubPrefix("GET", "/rest/", okJson());
    if (host.showing("关闭")) host.tap("关闭");
    host.tab(3L);
    host.service().hang("GET", "/rest/friendsList");
    // The tap does not settle, so the page opens with its list request still outstanding. Waiting
    // until exactly one request hangs ensures the load has been sent. Because the helper uses
    // ASSERT, callers wrap it in ASSERT_NO_FATAL_FAILURE.
    host.tap("邀请好友", {.settle = false});
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return host.service().hanging() == 1u; }));
}

// From the more page, as a member goes: a share tapped while the friends list is
// still out waits for it (one load) and then shares; nothing is told.
TEST(InvitationPage, AShareTappedWhileTheListIsOutWaitsForIt) {
    TestHost host;
    ASSERT_NO_FATAL_FAILURE(openWithTheListHeld(host));
    // A share tapped while the list is still out shows the spinner and opens no sheet.
    host.tap("邀请好友一起理财", {.settle = false});
    EXPECT_FALSE(host.alert()) << host.screen();
    EXPECT_EQ(StatusOverlay::kind(), StatusOverlay::Kind::Spinner);
    EXPECT_FALSE(ShareClient::shared().sheet.open);
    // Releasing the held answer completes the single load. The waiting share then opens with the
    // link, and no second request is made.
    host.service().release(FakeService::json(answer(friends(2))));
    host.settle();
    EXPECT_FALSE(host.alert()) << host.screen();
    EXPECT_TRUE(ShareClient::shared().sheet.open);
    EXPECT_EQ(ShareClient::shared().channelData["wxsession"].url, kLink);
    EXPECT_EQ(host.service().count("/rest/friendsList"), 1u);
}

// The list's failure is told only while the page shows: back at once, the more
// page is not told of it.
TEST(InvitationPage, AFailureAfterThePageWasLeftIsNotTold) {
    TestHost host;
    ASSERT_NO_FATAL_FAILURE(openWithTheListHeld(host));
    auto page = host.top<KT_YaoqingFriendController>();
    ASSERT_TRUE(page);
    // The page is popped while its list request is still held. The 500 answer then arrives after
    // the page has gone.
    page->navigationController()->popViewControllerAnimated(false);  // back, while the list is out
    host.service().release(FakeService::json("{}", 500));
    host.settle();
    EXPECT_FALSE(host.top<KT_YaoqingFriendController>());
    EXPECT_FALSE(host.alert()) << host.screen();
}
