// The share client's sheet and its finished report, which comes back through
// the application's URL hand-off after the person returns from the channel's app.
#include <gtest/gtest.h>

#include "foundation/RunLoop.h"
#include "services/ShareClient.h"
#include "uikit/Application.h"

namespace {

// An application delegate that hands (or not) the return URLs to the share client.
class HandOff : public ApplicationDelegate {
public:
    explicit HandOff(bool forwards) : forwards(forwards) {}
    // Records every URL and source the application hands over. It passes the URL to the share
    // client only when forwarding is on; otherwise the return arrives but no report can follow.
    bool openURL(Application&, const std::string& url, const std::string& source, const Value&) override {
        urls.push_back(url);
        sources.push_back(source);
        return forwards && ShareClient::shared().handleOpenURL(url);
    }
    // Answers with party, which the last test sets and clears to have a member come and leave.
    std::string servedParty(const Application&) const override { return party; }
    bool forwards;
    std::string party;  // whom the app serves
    std::vector<std::string> urls, sources;
};

// Fixture as an object, so that a loop can make a fresh one per case. The constructor resets the
// main loop, the application and the share client, installs HandOff and sets the app key and the
// two channel app ids. The destructor resets them again.
struct Share {
    explicit Share(bool forwards = true) {
        RunLoop::main().reset();
        // On virtual time the return from the channel's app only arrives when settle() turns the
        // loop.
        RunLoop::main().setVirtualTime(true);
        Application::reset();
        ShareClient::reset();
        delegate = std::make_shared<HandOff>(forwards);
        Application::shared().setDelegate(delegate);
        auto& client = ShareClient::shared();
        client.setAppKey("0123456789abcdef01234567");
        client.setWXAppId("wx1234567890abcdef", "", "example.com");
        client.setQQAppId("1104823561", "", "example.com");
    }
    ~Share() {
        Application::reset();
        ShareClient::reset();
        RunLoop::main().reset();
    }
    // Defaults to the four channels in the order the sheet shows them; every report's code and
    // channel is appended to reports.
    void present(std::vector<std::string> channels = {"wxsession", "wxtimeline", "qzone", "qq"}) {
        ShareClient::shared().presentSnsIconSheet("0123456789abcdef01234567", "文字", Image::named("icon_qht.jpg"), channels,
                                                  [this](int code, const std::string& channel) { reports.emplace_back(code, channel); });
    }
    void settle() { RunLoop::main().runUntilIdle(5); }
    std::shared_ptr<HandOff> delegate;
    std::vector<std::pair<int, std::string>> reports;
};

}  // namespace

// Button titles follow the channel order given, with cancel last, and the client records the key,
// text and image of the open sheet.
TEST(ShareSheet, OffersTheChannelsInTheirOrderByName) {
    Share s;
    s.present();
    auto sheet = Application::shared().topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "分享到");
    EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"微信好友", "微信朋友圈", "QQ空间", "QQ", "取消"}));
    const auto& recorded = ShareClient::shared().sheet;
    EXPECT_TRUE(recorded.open);
    EXPECT_EQ(recorded.appKey, "0123456789abcdef01234567");
    EXPECT_EQ(recorded.text, "文字");
    EXPECT_EQ(recorded.image->name(), "icon_qht.jpg");
}

// Choosing a channel's button closes the sheet at once but reports nothing yet. After settling,
// exactly one return URL arrives with that app's source, the client handles it, and 200 is
// reported with the channel. Both channels of a pair share one URL, so the reported channel comes
// from the chosen button, not from the URL.
TEST(ShareSheet, EachChannelReportsAfterItsAppOpensThisOneAgain) {
    struct Case { const char* name; const char* channel; const char* url; const char* source; };
    const Case cases[] = {
        {"微信好友", "wxsession", "wx1234567890abcdef://platformId=wechat", "com.tencent.xin"},
        {"微信朋友圈", "wxtimeline", "wx1234567890abcdef://platformId=wechat", "com.tencent.xin"},
        {"QQ空间", "qzone", "tencent1104823561://response_from_qq?source=qq", "com.tencent.mqq"},
        {"QQ", "qq", "tencent1104823561://response_from_qq?source=qq", "com.tencent.mqq"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Share s;
        s.present();
        auto sheet = Application::shared().topSheet();
        // Walks the buttons until the title matches the case's channel name.
        long index = 0;
        while (index < sheet->numberOfButtons() && sheet->buttonTitleAtIndex(index) != c.name) ++index;
        sheet->dismissWithClickedButtonIndex(index);  // the person's choice
        EXPECT_FALSE(Application::shared().topSheet());
        EXPECT_TRUE(s.reports.empty());  // the person is in the channel's app
        s.settle();
        EXPECT_EQ(s.delegate->urls, std::vector<std::string>{c.url});
        EXPECT_EQ(s.delegate->sources, std::vector<std::string>{c.source});
        ASSERT_EQ(s.reports.size(), 1u);
        EXPECT_EQ(s.reports[0], std::make_pair(200, std::string(c.channel)));
        EXPECT_EQ(ShareClient::shared().handledURLs, std::vector<std::string>{c.url});
    }
}

// finishShare still sends the person off and back, so one URL arrives. HandOff keeps it, though,
// so no report comes and the client stays waiting.
TEST(ShareSheet, WithoutTheHandOffNoReportArrives) {
    Share s(false);
    s.present();
    ASSERT_TRUE(ShareClient::shared().finishShare("wxsession", 200));
    s.settle();
    EXPECT_EQ(s.delegate->urls.size(), 1u);
    EXPECT_TRUE(s.reports.empty());
    EXPECT_TRUE(ShareClient::shared().pending.waiting);
}

// finishShare plays the person's return with a chosen code. A channel the sheet did not offer is
// refused. After one finish the sheet is closed, so a second finish is refused. Once reported, an
// unknown scheme is refused, while a repeat of the channel's URL is still claimed but reports
// nothing.
TEST(ShareSheet, TheHostChoosesTheResponseCode) {
    Share s;
    s.present();
    EXPECT_FALSE(ShareClient::shared().finishShare("sina", 200));  // not offered
    ASSERT_TRUE(ShareClient::shared().finishShare("qq", 505));
    EXPECT_FALSE(ShareClient::shared().finishShare("qq", 200));  // the sheet is closed
    s.settle();
    ASSERT_EQ(s.reports.size(), 1u);
    EXPECT_EQ(s.reports[0], std::make_pair(505, std::string("qq")));
    // Another app's URL, or the same one again, reports nothing more.
    EXPECT_FALSE(ShareClient::shared().handleOpenURL("otherapp://x"));
    EXPECT_TRUE(ShareClient::shared().handleOpenURL("tencent1104823561://response_from_qq?source=qq"));
    EXPECT_EQ(s.reports.size(), 1u);
}

// Cancel closes the sheet without going to any channel's app, so nothing is left for finishShare
// to complete.
TEST(ShareSheet, CancellingReportsNothing) {
    Share s;
    s.present();
    Application::shared().topSheet()->dismissWithClickedButtonIndex(Application::shared().topSheet()->cancelButtonIndex());
    s.settle();
    EXPECT_TRUE(s.reports.empty());
    EXPECT_TRUE(s.delegate->urls.empty());
    EXPECT_FALSE(ShareClient::shared().sheet.open);
    EXPECT_FALSE(ShareClient::shared().finishShare("qq", 200));
}

// With a delegate instead of a callback, the sheet asks isDirectShareInIconActionSheet and keeps
// the answer as sharesAtOnce. The report arrives as a Response with code 200 when finishShare is
// given no code. The Response also carries the channel and the channelData set before presenting,
// keyed by channel.
TEST(ShareSheet, ADelegateGetsTheChannelsDataAndAnswersTheAtOnceQuestion) {
    class Page : public ShareClient::Delegate {
    public:
        bool isDirectShareInIconActionSheet() override { return false; }
        void didFinishGetUMSocialDataInViewController(const ShareClient::Response& r) override { responses.push_back(r); }
        std::vector<ShareClient::Response> responses;
    };
    Share s;
    auto page = std::make_shared<Page>();
    ShareClient::shared().channelData["wxsession"] = {"https://example.com/i/1", "一起理财"};
    ShareClient::shared().presentSnsIconSheet(nullptr, "0123456789abcdef01234567", "文字", nullptr, {"wxsession", "qq"}, page);
    EXPECT_FALSE(ShareClient::shared().sheet.sharesAtOnce);
    ShareClient::shared().finishShare("wxsession");
    s.settle();
    ASSERT_EQ(page->responses.size(), 1u);
    EXPECT_EQ(page->responses[0].responseCode, 200);
    EXPECT_EQ(page->responses[0].channel(), "wxsession");
    EXPECT_EQ(page->responses[0].data["wxsession"]["url"].stringValue(), "https://example.com/i/1");
    // The configuration stays for later shares.
    EXPECT_EQ(ShareClient::shared().channelData["wxsession"].title, "一起理财");
}

// A share started for a party that has left completes nothing: its sheet went
// with the party and nothing goes to a channel's app; a share already in the
// channel's app reports nothing when that app comes back.
TEST(ShareSheet, AShareOfAPartyThatLeftCompletesNothing) {
    // The party leaves once while the sheet is up and once after finishShare has sent the person
    // to the channel's app. Either way the sheet closes and no report comes. A later party's share
    // still completes.
    for (bool inTheChannelsApp : {false, true}) {
        SCOPED_TRACE(inTheChannelsApp ? "left while in the channel's app" : "left with the sheet up");
        Share s;
        s.delegate->party = "member 1";
        s.present();
        auto sheet = Application::shared().topSheet();
        ASSERT_TRUE(sheet);
        if (inTheChannelsApp) {
            ASSERT_TRUE(ShareClient::shared().finishShare("wxsession", 200));
        }
        s.delegate->party = "";
        Application::shared().partyLeft("member 1");
        EXPECT_FALSE(Application::shared().topSheet());
        if (!inTheChannelsApp) {
            sheet->dismissWithClickedButtonIndex(0);  // a late "微信好友": the sheet is gone
            EXPECT_FALSE(ShareClient::shared().finishShare("wxsession", 200));
        }
        s.settle();
        // Only the share that was already sent off produces a return URL.
        EXPECT_EQ(s.delegate->urls.size(), inTheChannelsApp ? 1u : 0u);
        EXPECT_TRUE(s.reports.empty());

        // The next party's share goes through.
        s.delegate->party = "member 2";
        s.present();
        ASSERT_TRUE(ShareClient::shared().finishShare("qq", 200));
        s.settle();
        EXPECT_EQ(s.reports, (std::vector<std::pair<int, std::string>>{{200, "qq"}}));
    }
}
