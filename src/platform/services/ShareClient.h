#pragma once
// The social-share service's client: the application key, the WeChat and QQ
// channels, the share sheet, and the return URLs of the channel apps.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "uikit/Graphics.h"

class ShareClient {
public:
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
    };
    void presentSnsIconSheet(const std::string& key, const std::string& shareText, ImagePtr shareImage,
                             std::vector<std::string> channels,
                             std::function<void(int responseCode, const std::string& channel)> finished);
    Sheet sheet;
    // Per-channel link and title of the next share.
    struct ChannelData { std::string url, title; };
    std::map<std::string, ChannelData> channelData;
    // The host's answer for the person: share to `channel` with a response code (200 success).
    bool finishShare(const std::string& channel, int responseCode = 200);
};
