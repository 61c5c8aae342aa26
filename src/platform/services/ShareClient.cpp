/*
 * Runs the share flow. presentSnsIconSheet records the sheet's state in `sheet` and shows an
 * action sheet whose click goes to finishShare. finishShare either posts the report to the main
 * run loop at once, or parks it in `pending` and posts an openURL of the channel's return URL to
 * the application delegate. When that URL reaches handleOpenURL, the scheme check releases the
 * parked share to report, which drops it if the sheet's party is no longer served. Every closure
 * reaches the client through shared(), so it acts on whichever client is current when it runs.
 */
#include "ShareClient.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "foundation/Url.h"
#include "host/Environment.h"
#include "uikit/Application.h"
#include "uikit/ViewController.h"

namespace {

// Casts through unsigned char because std::tolower is undefined for negative char values; the
// scheme checks compare against identifiers lowercased this way.
std::string lower(std::string s) {
    for (auto& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

// Reads the identifier as a base-10 number and prints it as upper-case hex padded to at least
// eight digits; a string not starting with digits yields 0, giving "00000000". Example: "100"
// gives "00000064".
std::string toHexUpper(const std::string& digits) {
    char buf[32];
    unsigned long long v = std::strtoull(digits.c_str(), nullptr, 10);
    std::snprintf(buf, sizeof buf, "%08llX", v);
    return buf;
}

bool isWechat(const std::string& channel) {
    return channel == ShareClient::kWechatSession || channel == ShareClient::kWechatTimeline;
}
bool isQQ(const std::string& channel) { return channel == ShareClient::kQQ || channel == ShareClient::kQzone; }
}  // namespace

// Identifiers other than the four channel constants come back unchanged, so an unknown channel
// still gets a button, labelled with its identifier.
std::string ShareClient::channelName(const std::string& channel) {
    if (channel == kWechatSession) return "微信好友";
    if (channel == kWechatTimeline) return "微信朋友圈";
    if (channel == kQzone) return "QQ空间";
    if (channel == kQQ) return "QQ";
    return channel;
}

// Empty when data has no members, as in a default Response.
std::string ShareClient::Response::channel() const {
    return data.members().empty() ? "" : data.members().front().first;
}

// Empty unless the channel belongs to a registered app with a non-empty id; an empty result makes
// finishShare report without waiting for a return.
std::string ShareClient::returnURL(const std::string& channel) const {
    if (isWechat(channel) && wechat.set && !wechat.appId.empty()) return wechat.appId + "://platformId=wechat";
    if (isQQ(channel) && qq.set && !qq.appId.empty()) return "tencent" + qq.appId + "://response_from_qq?source=qq";
    return "";
}

std::string ShareClient::sourceApplication(const std::string& channel) {
    if (isWechat(channel)) return "com.tencent.xin";
    if (isQQ(channel)) return "com.tencent.mqq";
    return "";
}

ShareClient& ShareClient::shared() { return Environment::shared().share(); }
void ShareClient::reset() { Environment::shared().renewShare(); }

void ShareClient::setAppKey(const std::string& key) { appKey = key; }
void ShareClient::setWXAppId(const std::string& appId, const std::string& appSecret, const std::string& url) {
    wechat = Channel{appId, appSecret, url, true};
}
void ShareClient::setQQAppId(const std::string& appId, const std::string& key, const std::string& url) {
    qq = Channel{appId, key, url, true};
}

bool ShareClient::handleOpenURL(const std::string& url) {
    std::string scheme = Url::scheme(url);
    // Each scheme is compared with what Url::scheme returns: the app-id form and the hex form
    // lowercased, the "tencent" form as given. Example: QQ id "100" accepts "tencent100" or
    // "qq00000064".
    bool fromWechat = wechat.set && !wechat.appId.empty() && scheme == lower(wechat.appId);
    bool fromQQ = qq.set && !qq.appId.empty() &&
                  (scheme == "tencent" + qq.appId || scheme == lower("QQ" + toHexUpper(qq.appId)));
    bool ours = fromWechat || fromQQ;
    // Every recognised URL is recorded, even when no share is waiting for it.
    if (ours) handledURLs.push_back(url);
    // The person is back from the app the waiting share went to: report it.
    if (pending.waiting && ((fromWechat && isWechat(pending.channel)) || (fromQQ && isQQ(pending.channel)))) {
        // Copied and cleared before reporting, so a finished callback that starts another share
        // keeps the new pending share instead of having it wiped afterwards.
        Pending share = pending;
        pending = Pending{};
        report(std::move(share));
    }
    return ours;
}

void ShareClient::report(Pending share) {
    // Started for a party that has left since: nothing of it completes.
    if (!Application::shared().serves(share.party)) return;
    // A share with no finished callback completes silently.
    if (share.finished) share.finished(share.responseCode, share.channel);
}

void ShareClient::presentSnsIconSheet(const std::string& key, const std::string& shareText, ImagePtr shareImage,
                                      std::vector<std::string> channels,
                                      std::function<void(int, const std::string&)> finished) {
    // A previous sheet still on screen is closed through its cancel index, which also runs that
    // sheet's delegate and onClick.
    if (sheet.actionSheet && sheet.actionSheet->isVisible()) {
        auto old = sheet.actionSheet;
        sheet.open = false;  // replaced: the old sheet's buttons do nothing now
        old->dismissWithClickedButtonIndex(old->cancelButtonIndex(), false);
    }
    // actionSheet is filled in below; party records who is served now, so finishShare can refuse
    // the share once that party leaves.
    sheet = Sheet{key, shareText, std::move(shareImage), channels, std::move(finished), true, true, nullptr,
                  Application::shared().servedParty()};
    std::vector<std::string> names;
    for (auto& c : channels) names.push_back(channelName(c));
    // No destructive title, so channel buttons take indices 0 to n-1 and the cancel title lands at
    // index n.
    auto actionSheet = std::make_shared<ActionSheet>("分享到", nullptr, "取消", "", names);
    ActionSheet* shown = actionSheet.get();
    // The closures reach the client through shared(): a reset client leaves them nothing to act on.
    actionSheet->onClick = [channels, shown](long index) {
        auto& client = ShareClient::shared();
        // Clicks from any sheet but the current one, or after its share has finished, are ignored.
        if (!client.sheet.open || client.sheet.actionSheet.get() != shown) return;
        // Example: three channels take indices 0 to 2 and the cancel button is 3, which fails
        // index < 3 and closes the sheet with no report.
        if (index < 0 || index >= (long)channels.size()) {  // "取消"
            client.sheet.open = false;
            return;
        }
        // A tap always finishes with response code 200.
        client.finishShare(channels[(size_t)index], 200);
    };
    sheet.actionSheet = actionSheet;
    actionSheet->showInView(nullptr);
}

void ShareClient::presentSnsIconSheet(const std::shared_ptr<ViewController>& presenter, const std::string& key,
                                      const std::string& shareText, ImagePtr shareImage, std::vector<std::string> channels,
                                      const std::shared_ptr<Delegate>& delegate) {
    std::weak_ptr<Delegate> weak = delegate;
    // Without a delegate the sheet shares at once.
    bool atOnce = delegate ? delegate->isDirectShareInIconActionSheet() : true;
    // The delegate is held weakly: if it is gone when the report arrives, the response is dropped.
    presentSnsIconSheet(key, shareText, std::move(shareImage), std::move(channels), [weak](int code, const std::string& channel) {
        auto d = weak.lock();
        if (!d) return;
        Response response;
        response.responseCode = code;
        auto& all = ShareClient::shared().channelData;
        // Link and title are read when the report arrives, not when the sheet showed; a channel
        // with no entry reports empty strings.
        ChannelData data = all.count(channel) ? all[channel] : ChannelData{};
        response.data = Value::object({{channel, Value::object({{"url", data.url}, {"title", data.title}})}});
        d->didFinishGetUMSocialDataInViewController(response);
    });
    sheet.sharesAtOnce = atOnce;
    if (presenter && sheet.actionSheet) sheet.actionSheet->showInView(presenter->view());
}

bool ShareClient::finishShare(const std::string& channel, int responseCode) {
    // A sheet of a party that has left shares nothing of theirs.
    if (!sheet.open || !Application::shared().serves(sheet.party)) return false;
    // Only a channel the current sheet listed can finish it; any other leaves the sheet open.
    bool offered = false;
    for (auto& c : sheet.channels) offered = offered || c == channel;
    if (!offered) return false;
    sheet.open = false;
    if (auto shown = sheet.actionSheet; shown && shown->isVisible())
        shown->dismissWithClickedButtonIndex(shown->cancelButtonIndex(), true);  // sheet.open is false: no second share

    // The share carries the sheet's callback and party, so it still reports to the right place
    // after a new sheet replaces this one.
    Pending share{channel, responseCode, sheet.finished, true, sheet.party};
    std::string url = returnURL(channel);
    if (url.empty()) {
        // No app to go to: the service reports on the next turn.
        RunLoop::main().post([share] { ShareClient::shared().report(share); });
        return true;
    }
    // A share already waiting is replaced; only the latest is reported on return.
    pending = share;
    std::string source = sourceApplication(channel);
    // The person shares in the channel's app and comes back: that app opens this one.
    RunLoop::main().post([url, source] {
        auto& app = Application::shared();
        // Without an application delegate nothing is opened and the share stays pending.
        if (auto d = app.delegate()) d->openURL(app, url, source, Value());
    });
    return true;
}
