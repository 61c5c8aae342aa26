#pragma once
// Keys and identifiers of the outside services. Application keys and identifiers
// are compiled-in defaults that settings can override; secrets (the WeChat
// application secret, the QQ application key) are settings only, never in the
// code and never logged.
#include <string>

namespace AppConfig {
std::string shareAppKey();      // "share.appKey": 24 lower-case hex digits; also the push and analytics key
std::string wechatAppId();      // "share.wechat.appId"
std::string wechatAppSecret();  // "share.wechat.secret" (setting only)
std::string qqAppId();          // "share.qq.appId": 10 digits
std::string qqAppKey();         // "share.qq.key" (setting only)
std::string crashAppId();       // "crash.appId": 9 digits
std::string hotline();          // "service.hotline": the customer-service number
}  // namespace AppConfig
