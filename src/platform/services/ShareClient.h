#pragma once
// The social-share service's client: the application key, the WeChat and QQ
// channels, the share sheet, and the return URLs of the channel apps.
//
// The share sheet shows as an action sheet titled "分享到" with one button per
// channel, in the order the page gives, named as a person knows them ("微信好友",
// "微信朋友圈", "QQ空间", "QQ"), and "取消". Choosing a channel shares to it (the
// host can also finish a share with any response code, finishShare). Sharing
// to a channel of the WeChat or QQ app takes the person to that app; the share
// is reported only when that app opens this one again with its return URL: the
// platform hands the URL to the application delegate, whose hand-off to
// handleOpenURL delivers the report (response code, 200 when shared, and the
// channel). Without that hand-off no report arrives. Cancelling the sheet
// reports nothing.
//
// A share belongs to the party the application served when its sheet showed
// (Application::servedParty). Once that party has left, its sheet is off the
// screen (the application took it away), no channel can be chosen on it any
// more (finishShare answers false, and nothing goes to a channel's app), and a
// share already gone to a channel's app reports nothing when that app returns.
//
// The per-channel links and titles (channelData) are the shared configuration:
// what a page sets there stays for later shares.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "uikit/AlertView.h"
#include "uikit/Graphics.h"

class ViewController;

class ShareClient {
public:
    // The channels of the sheet.
    static constexpr const char* kWechatSession = "wxsession";
    static constexpr const char* kWechatTimeline = "wxtimeline";
    static constexpr const char* kQzone = "qzone";
    static constexpr const char* kQQ = "qq";
    // The name a person sees for a channel (the identifier itself for others).
    static std::string channelName(const std::string& channel);

    // The finished report: the response code (200 = shared) and a data
    // dictionary keyed by the channel shared to (holding its link and title).
    struct Response {
        int responseCode = 0;
        Value data;
        std::string channel() const;  // the first key of data
    };
    // The sheet's delegate (held weakly).
    class Delegate {
    public:
        virtual ~Delegate() = default;
        // Whether a tap on a channel shares at once (else the service's edit screen comes first).
        virtual bool isDirectShareInIconActionSheet() { return true; }
        virtual void didFinishGetUMSocialDataInViewController(const Response&) {}
    };

    static ShareClient& shared();
    static void reset();

    void setAppKey(const std::string& key);
    void setWXAppId(const std::string& appId, const std::string& appSecret, const std::string& url);
    void setQQAppId(const std::string& appId, const std::string& appKey, const std::string& url);
    // Answers yes only for the return URLs of the registered channels' apps
    // (the WeChat application identifier's scheme, or "tencent<QQ id>" / "QQ<hex id>").
    bool handleOpenURL(const std::string& url);

    std::string appKey;
    struct Channel { std::string appId, secret, url; bool set = false; };
    Channel wechat, qq;
    std::vector<std::string> handledURLs;

    // The share sheet; the host picks a channel and finishes the share.
    struct Sheet {
        std::string appKey, text;
        ImagePtr image;
        std::vector<std::string> channels;
        std::function<void(int responseCode, const std::string& channel)> finished;
        bool open = false;
        bool sharesAtOnce = true;     // the delegate's answer
        ActionSheetPtr actionSheet{};  // how the sheet shows
        std::string party;             // served when it showed
    };
    void presentSnsIconSheet(const std::string& key, const std::string& shareText, ImagePtr shareImage,
                             std::vector<std::string> channels,
                             std::function<void(int responseCode, const std::string& channel)> finished);
    // The sheet presented from a page, reporting to a delegate.
    void presentSnsIconSheet(const std::shared_ptr<ViewController>& presenter, const std::string& key,
                             const std::string& shareText, ImagePtr shareImage, std::vector<std::string> channels,
                             const std::shared_ptr<Delegate>& delegate);
    Sheet sheet;
    // Per-channel link and title of the next share.
    struct ChannelData { std::string url, title; };
    std::map<std::string, ChannelData> channelData;
    // The host's answer for the person: share to `channel` (one of the sheet's)
    // with a response code (200 success). False when no sheet offers it. The
    // report follows the channel app's return (see above).
    bool finishShare(const std::string& channel, int responseCode = 200);

    // The URL the channel's app opens this one with after a share ("" for a
    // channel of no app), and the application that sends it.
    std::string returnURL(const std::string& channel) const;
    static std::string sourceApplication(const std::string& channel);
    // A share waiting for its channel app's return.
    struct Pending {
        std::string channel;
        int responseCode = 0;
        std::function<void(int, const std::string&)> finished;
        bool waiting = false;
        std::string party;  // the sheet's
    };
    Pending pending;

private:
    void report(Pending share);
};
