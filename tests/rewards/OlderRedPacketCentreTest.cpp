// The older red-packet centre: the totals from "/hongbaoTo", the rows that lead
// to the older lists, the invitation QR code (checked module by module against
// libqrencode's own matrix) and the share of the invitation link.
#include <gtest/gtest.h>
#include <qrencode.h>

#include <memory>

#include "TestHost.h"
#include "components/QRCode.h"
#include "foundation/Format.h"
#include "foundation/Settings.h"
#include "rewards/CashBonusViewController.h"
#include "rewards/MyRedPackerCell.h"
#include "rewards/MyRedPackerCheckDetailViewController.h"
#include "rewards/MyRedPackerInviteFriendsViewController.h"
#include "rewards/MyRedPackerQRCodeCell.h"
#include "rewards/MyRedPackerToRedPackerViewController.h"
#include "rewards/MyRedPacketViewController.h"
#include "services/ShareClient.h"
#include "uikit/Application.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"

namespace {

const char* const kLink = "https://www.example.com/mobile/register?tgNo=TG1001";

std::string totals(const std::string& tgNo = format(R"("%@")", kLink)) {
    return okJson(format(R"("hbMoney":12.5,"sumGetHbMoney":"80.00","sumUseHbMoney":0,"friendsCount":3,"tgNo":%@)", tgNo));
}

// The centre pushed over a first page, so it can be left and come back to.
struct Centre {
    explicit Centre(const std::string& answer = totals()) {
        host.logIn();
        host.service().stub("GET", "/rest/hongbaoTo", answer);
        // The lists it opens answer empty pages.
        host.service().stub("GET", "/rest/hbList", okJson(R"("userHongbaoItem":[])"));
        host.service().stub("GET", "/rest/hongbaoList", okJson(R"("userHongbaoList":[])"));
        host.service().stub("GET", "/rest/friendsList", okJson(R"("friendList":[])"));
        host.service().stub("GET", "/rest/awardCash", okJson(R"("cashList":[])"));
        host.showPage(make<ViewController>());
        page = make<MyRedPacketViewController>();
        nav()->pushViewController(page, true);
        host.settle();
    }
    std::shared_ptr<NavigationController> nav() { return host.top()->navigationController(); }
    std::shared_ptr<TableView> table() { return page->tableView(); }
    std::shared_ptr<MyRedPackerCell> textRow(long section, long row) {
        return std::dynamic_pointer_cast<MyRedPackerCell>(table()->cellForRowAtIndexPath(IndexPath::forRow(row, section)));
    }
    std::shared_ptr<MyRedPackerQRCodeCell> qrRow() {
        table()->scrollToRowAtIndexPath(IndexPath::forRow(0, 2), TableViewScrollPosition::None);
        return std::dynamic_pointer_cast<MyRedPackerQRCodeCell>(table()->cellForRowAtIndexPath(IndexPath::forRow(0, 2)));
    }
    bool shows(const std::shared_ptr<MyRedPackerCell>& cell, const std::shared_ptr<View>& label) {
        return label->superview() == cell->contentView();
    }
    TestHost host;
    std::shared_ptr<MyRedPacketViewController> page;
};

// libqrencode's own matrix for the text, as the centre should draw it.
std::vector<std::vector<bool>> referenceMatrix(const std::string& text) {
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1), &QRcode_free);
    std::vector<std::vector<bool>> rows;
    if (!code) return rows;
    for (int y = 0; y < code->width; ++y) {
        rows.emplace_back();
        for (int x = 0; x < code->width; ++x) rows.back().push_back(code->data[y * code->width + x] & 1);
    }
    return rows;
}

// The picture's grid equals the reference with three light modules around it.
void expectDrawnFrom(const ImagePtr& image, const std::string& text) {
    ASSERT_TRUE(image);
    auto reference = referenceMatrix(text);
    ASSERT_FALSE(reference.empty());
    const size_t n = reference.size();
    const auto& grid = image->modules();
    ASSERT_EQ(grid.size(), n + 6);
    EXPECT_EQ(image->size(), (Size{125, 125}));
    for (size_t y = 0; y < n + 6; ++y) {
        ASSERT_EQ(grid[y].size(), n + 6) << "row " << y;
        for (size_t x = 0; x < n + 6; ++x) {
            const bool margin = y < 3 || x < 3 || y >= n + 3 || x >= n + 3;
            const bool expected = margin ? false : reference[y - 3][x - 3];
            ASSERT_EQ(grid[y][x], expected) << "module " << x << "," << y;
        }
    }
}

}  // namespace

TEST(OlderRedPacketCentre, BeforeTheFirstAnswerTheRowsAreEmpty) {
    Centre c("down");  // not JSON: the request fails, and that says nothing
    EXPECT_FALSE(c.host.alert());
    EXPECT_EQ(c.page->navigationItem().title, "我的红包");
    EXPECT_TRUE(c.page->isNormal && c.page->isNormal2);
    EXPECT_TRUE(c.page->refreshFooter()->hidden());
    EXPECT_EQ(c.table()->numberOfSections(), 4);
    const long rows[] = {5, 2, 1, 0};
    for (long s = 0; s < 4; ++s) EXPECT_EQ(c.table()->numberOfRowsInSection(s), rows[s]);

    struct Case { long section, row; bool arrow; };
    for (Case k : {Case{0, 0, false}, Case{0, 1, false}, Case{0, 2, false}, Case{0, 3, true}, Case{0, 4, true}, Case{1, 0, true},
                   Case{1, 1, true}}) {
        SCOPED_TRACE(format("row %ld,%ld", k.section, k.row));
        auto cell = c.textRow(k.section, k.row);
        ASSERT_TRUE(cell);
        EXPECT_FALSE(c.shows(cell, cell->nameLabel()));
        EXPECT_FALSE(c.shows(cell, cell->limitLabel()));
        EXPECT_EQ(cell->accessoryType == TableViewCellAccessoryType::DisclosureIndicator, k.arrow);
    }
    auto qr = c.qrRow();
    ASSERT_TRUE(qr);
    EXPECT_FALSE(qr->QRCodeImageView->image());
    // Wired already: a tap waits for the totals, or is told how their load ended.
    EXPECT_EQ(qr->inviteButton->targetCount(), 1u);
    EXPECT_EQ(qr->QRCodeLabel->text(), "我的二维码");
}

TEST(OlderRedPacketCentre, ShowsTheTotalsAsTheServiceSendsThem) {
    Centre c;
    EXPECT_EQ(c.host.service().count("/rest/hongbaoTo"), 1u);
    EXPECT_TRUE(c.host.service().lastRequest("/rest/hongbaoTo")->queryField("token"));

    struct Case { long section, row; const char* title; const char* value; bool yuan; };
    for (Case k : {Case{0, 0, "红包金额", "￥12.5", true}, Case{0, 1, "累计获得红包", "￥80.00", true},
                   Case{0, 2, "累计使用红包", "￥0", true}, Case{0, 3, "我的红包", nullptr, false},
                   Case{0, 4, "红包明细", nullptr, false}, Case{1, 0, "邀请好友数", "3", false},
                   Case{1, 1, "现金奖励", nullptr, false}}) {
        SCOPED_TRACE(k.title);
        auto cell = c.textRow(k.section, k.row);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->nameLabel()->text(), k.title);
        EXPECT_TRUE(c.shows(cell, cell->nameLabel()));
        EXPECT_EQ(c.shows(cell, cell->limitLabel()), k.value != nullptr);
        if (k.value) {
            EXPECT_EQ(cell->limitLabel()->text(), k.value);
        }
        EXPECT_EQ(c.shows(cell, cell->yuanLabel()), k.yuan);
    }
    // The full-width sign, and the value between the title and "元".
    auto amount = c.textRow(0, 0);
    const double W = Screen::width();
    EXPECT_EQ(amount->limitLabel()->frame(), Rect(10 + W / 3, 10, W - (10 + W / 3) - 20 - 10, 31));
    EXPECT_EQ(amount->yuanLabel()->frame(), Rect(W - 25, 10, 20, 31));
    EXPECT_EQ(amount->yuanLabel()->text(), "元");
    EXPECT_EQ(c.page->heightForRowAtIndexPath(*c.table(), IndexPath::forRow(0, 2)), 215);
    EXPECT_EQ(c.page->heightForRowAtIndexPath(*c.table(), IndexPath::forRow(1, 1)), 50);
}

TEST(OlderRedPacketCentre, MissingAndNullTotalsPrintAsTheirMarkers) {
    Centre c(okJson(R"("sumGetHbMoney":null,"tgNo":"x")"));
    EXPECT_EQ(c.textRow(0, 0)->limitLabel()->text(), "￥(null)");
    EXPECT_EQ(c.textRow(0, 1)->limitLabel()->text(), "￥<null>");
    EXPECT_EQ(c.textRow(1, 0)->limitLabel()->text(), "(null)");
}

TEST(OlderRedPacketCentre, AnAnswerThatIsNoDictionaryChangesNothing) {
    Centre c;
    c.host.service().stub("GET", "/rest/hongbaoTo", R"(["hbMoney", 1])");
    c.page->viewWillAppear(false);
    c.host.settle();
    EXPECT_EQ(c.textRow(0, 0)->limitLabel()->text(), "￥12.5");
}

TEST(OlderRedPacketCentre, TheRowsOpenTheOlderListsAndEveryTapReloads) {
    struct Case { long section, row; const char* page; };
    for (Case k : {Case{0, 3, "MyRedPackerToRedPackerViewController"}, Case{0, 4, "MyRedPackerCheckDetailViewController"},
                   Case{1, 0, "MyRedPackerInviteFriendsViewController"}, Case{1, 1, "CashBonusViewController"},
                   Case{0, 0, nullptr}, Case{0, 2, nullptr}}) {
        SCOPED_TRACE(format("row %ld,%ld", k.section, k.row));
        Centre c;
        const long before = c.table()->cellRequests();
        ASSERT_TRUE(c.table()->tapRow(IndexPath::forRow(k.row, k.section)));
        c.host.settle();
        auto top = c.host.top();
        if (k.page) {
            EXPECT_EQ(top->className(), k.page);
            EXPECT_FALSE(top->hidesBottomBarWhenPushed);
            EXPECT_EQ(c.nav()->viewControllers().size(), 3u);
        } else {
            EXPECT_EQ(top, c.page);
            EXPECT_GT(c.table()->cellRequests(), before);  // reloaded all the same
        }
    }
}

TEST(OlderRedPacketCentre, ComingBackFromAListAsksForTheTotalsAgain) {
    Centre c;
    c.host.tap("现金奖励");
    ASSERT_TRUE(c.host.top<CashBonusViewController>());
    c.host.service().stub("GET", "/rest/hongbaoTo", okJson(R"("hbMoney":"30.00","tgNo":"x")"));
    c.host.back();
    EXPECT_EQ(c.host.top(), c.page);
    EXPECT_EQ(c.host.service().count("/rest/hongbaoTo"), 2u);
    EXPECT_EQ(c.textRow(0, 0)->limitLabel()->text(), "￥30.00");
}

TEST(OlderRedPacketCentre, APullOnlyEndsThePull) {
    Centre c;
    c.host.service().clearRequests();
    ASSERT_TRUE(c.host.pull());
    EXPECT_FALSE(c.page->refreshHeader()->isRefreshing());
    EXPECT_TRUE(c.host.service().requests().empty());
}

TEST(OlderRedPacketCentre, TheQRCodeIsTheInvitationLinkDrawnByLibqrencode) {
    Centre c;
    auto qr = c.qrRow();
    ASSERT_TRUE(qr);
    EXPECT_EQ(qr->QRCodeImageView->frame(), Rect(Screen::width() / 3, 40, 125, 125));
    expectDrawnFrom(qr->QRCodeImageView->image(), kLink);
    EXPECT_EQ(qr->inviteButton->currentTitle(), "邀请好友一起理财");
    EXPECT_EQ(qr->inviteButton->frame(), Rect(10, 165, Screen::width() - 20, 40));
    EXPECT_EQ(qr->inviteButton->targetCount(), 1u);
    // Reloading wires the button once only.
    c.table()->reloadData();
    EXPECT_EQ(c.qrRow()->inviteButton->targetCount(), 1u);
}

TEST(QRCodeWrapper, MatchesLibqrencodeForTextsOfEveryKind) {
    // Digits, upper-case runs, bytes beyond ASCII and a link long enough for a
    // larger version: the hint lets libqrencode mix modes, so only its own
    // matrix can tell what the picture must show.
    for (const char* text : {"12345678901234567890", "HELLO WORLD", "邀请码:TG1001", kLink,
                             "https://www.example.com/mobile/register?tgNo=TG1001&channel=app&from=older-centre&v=2"}) {
        SCOPED_TRACE(text);
        expectDrawnFrom(QRCode::imageForString(text, 125), text);
    }
    // Case matters: the two texts make different codes.
    EXPECT_NE(QRCode::encode("abc"), QRCode::encode("ABC"));
}

TEST(QRCodeWrapper, NoPictureForAnEmptyTextOrARefusedOne) {
    EXPECT_FALSE(QRCode::imageForString("", 125));
    EXPECT_TRUE(QRCode::encode("").empty());
    // Beyond what the largest symbol holds at level L: libqrencode refuses it.
    const std::string tooLong(4000, 'a');
    ASSERT_EQ(QRcode_encodeString(tooLong.c_str(), 0, QR_ECLEVEL_L, QR_MODE_8, 1), nullptr);
    EXPECT_FALSE(QRCode::imageForString(tooLong, 125));
}

TEST(OlderRedPacketCentre, NoQRCodeWithoutAnInvitationLinkAsText) {
    for (const char* tgNo : {R"("")", "null", "12345", R"({"a":1})", "absent"}) {
        SCOPED_TRACE(tgNo);
        std::string answer = std::string(tgNo) == "absent" ? okJson(R"("hbMoney":1)") : totals(tgNo);
        Centre c(answer);
        auto qr = c.qrRow();
        ASSERT_TRUE(qr);
        EXPECT_FALSE(qr->QRCodeImageView->image());
        // The button shares nothing then.
        c.host.tap("邀请好友一起理财");
        EXPECT_FALSE(ShareClient::shared().sheet.open);
        EXPECT_FALSE(Application::shared().topSheet());
    }
    // A link the encoder refuses: no picture either, and no crash.
    Centre c(totals(format(R"("%@")", std::string(4000, 'a'))));
    EXPECT_FALSE(c.qrRow()->QRCodeImageView->image());
}

TEST(OlderRedPacketCentre, SharesTheLinkWithTheSecondKey) {
    Centre c;
    c.host.tap("邀请好友一起理财");
    auto& share = ShareClient::shared();
    ASSERT_TRUE(share.sheet.open);
    EXPECT_EQ(share.sheet.channels, (std::vector<std::string>{"wxsession", "wxtimeline", "qzone", "qq"}));
    EXPECT_EQ(share.sheet.text, kLink);
    ASSERT_TRUE(share.sheet.image);
    EXPECT_EQ(share.sheet.image->name(), "lananyizhanicon.png");
    EXPECT_FALSE(share.sheet.sharesAtOnce);
    EXPECT_EQ(share.channelData["wxsession"].url, kLink);
    EXPECT_EQ(share.channelData["qq"].url, kLink);
    EXPECT_EQ(share.channelData["wxsession"].title, "");  // no title is set
    // The second key: 24 lower-case hex digits, not the launch key.
    const std::string key = share.sheet.appKey;
    EXPECT_EQ(key, MyRedPacketViewController::shareAppKey());
    EXPECT_EQ(key.size(), 24u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(key, share.appKey);
}

// The share waits for the totals: while their last load failed, it says so and asks again.
TEST(OlderRedPacketCentre, AShareAfterAFailedLoadOfTheTotalsIsToldAndAsksAgain) {
    Centre c;
    c.host.service().stubRaw("GET", "/rest/hongbaoTo", 503, "text/plain", "down");
    c.host.tap("现金奖励");
    c.host.back();  // shown again: the totals fail
    ASSERT_EQ(c.host.top(), c.page);
    const size_t loads = c.host.service().count("/rest/hongbaoTo");
    c.host.service().stub("GET", "/rest/hongbaoTo", totals());
    c.host.tap("邀请好友一起理财");
    EXPECT_FALSE(ShareClient::shared().sheet.open);
    ASSERT_TRUE(c.host.alert());
    EXPECT_EQ(c.host.alert()->message(), "获取数据失败,请检查您的网络");
    EXPECT_EQ(c.host.service().count("/rest/hongbaoTo"), loads + 1);
    c.host.answer("确定");
    c.host.tap("邀请好友一起理财");
    EXPECT_TRUE(ShareClient::shared().sheet.open);
}

TEST(OlderRedPacketCentre, TheSecondKeyIsASetting) {
    Centre c;
    Settings::set("share.olderAppKey", "0123456789abcdef01234567");
    c.host.tap("邀请好友一起理财");
    EXPECT_EQ(ShareClient::shared().sheet.appKey, "0123456789abcdef01234567");
}

TEST(OlderRedPacketCentre, ASuccessfulShareIsToldAndOtherCodesAreNot) {
    {
        Centre c;
        c.host.tap("邀请好友一起理财");
        c.host.answer("QQ");
        auto alert = c.host.alert();
        ASSERT_TRUE(alert) << c.host.screen();
        EXPECT_EQ(alert->title(), "提示");
        EXPECT_EQ(alert->message(), "恭喜你,分享成功!");
        EXPECT_EQ(alert->buttonTitles(), std::vector<std::string>{"确定"});
        EXPECT_TRUE(c.host.logContains("share response is qq"));
    }
    Centre c;
    c.host.tap("邀请好友一起理财");
    ASSERT_TRUE(ShareClient::shared().finishShare("wxsession", 505));
    c.host.settle();
    EXPECT_FALSE(c.host.alert());
}

TEST(OlderRedPacketCentre, ChannelLinksDoNotCarryOverBetweenPagesShares) {
    Centre c;
    auto& share = ShareClient::shared();
    // Another page's earlier share left its links for every channel.
    for (const char* channel : {"wxsession", "wxtimeline", "qzone", "qq"}) share.channelData[channel].url = "https://other.example/invite";
    c.host.tap("邀请好友一起理财");
    EXPECT_EQ(share.channelData["wxtimeline"].url, "");
    EXPECT_EQ(share.channelData["qzone"].url, "");
    EXPECT_EQ(share.channelData["wxsession"].url, kLink);

    // Once the share is reported, its links are gone for the next page's share.
    c.host.answer("微信好友");
    ASSERT_TRUE(c.host.alert());
    c.host.answer("确定");
    for (const char* channel : {"wxsession", "wxtimeline", "qzone", "qq"}) EXPECT_EQ(share.channelData[channel].url, "") << channel;

    // A cancelled share reports nothing: the links go when the page leaves.
    c.host.tap("邀请好友一起理财");
    c.host.answer("取消");
    EXPECT_EQ(share.channelData["qq"].url, kLink);
    EXPECT_TRUE(c.host.swipeBack());
    EXPECT_EQ(share.channelData["qq"].url, "");
    EXPECT_EQ(share.channelData["wxsession"].url, "");
}

// The first load of the totals failed: the share is told so and asks again (the
// button is wired before any totals came); once they came it shares.
TEST(OlderRedPacketCentre, AShareAfterAFailedFirstLoadIsToldAndAsksAgain) {
    TestHost host;
    host.logIn();
    host.service().stubRaw("GET", "/rest/hongbaoTo", 500, "text/plain", "down");
    host.showPage(make<ViewController>());
    auto page = make<MyRedPacketViewController>();
    host.top()->navigationController()->pushViewController(page, true);
    host.settle();
    host.tap("邀请好友一起理财");
    ASSERT_TRUE(host.alert()) << host.screen();
    EXPECT_EQ(host.alert()->message(), "获取数据失败,请检查您的网络");
    EXPECT_EQ(host.service().count("/rest/hongbaoTo"), 2u);
    host.answer("确定");
    EXPECT_FALSE(ShareClient::shared().sheet.open);

    host.service().stub("GET", "/rest/hongbaoTo", totals());
    host.tap("邀请好友一起理财");  // told once more, and asked again: this time they come
    host.answer("确定");
    host.tap("邀请好友一起理财");
    EXPECT_TRUE(ShareClient::shared().sheet.open);
}
