/*
 * Each accessor reads its setting and falls back to a compiled-in default. The two secret
 * accessors fall back to an empty string, so an unset secret comes back empty.
 */
#include "net/AppConfig.h"

#include "foundation/Settings.h"

namespace AppConfig {
std::string shareAppKey() { return Settings::get("share.appKey", "5f3da9d707b7d69a02631ea7"); }
std::string wechatAppId() { return Settings::get("share.wechat.appId", "wx4a7c2e9f1b3d5a08"); }
std::string wechatAppSecret() { return Settings::get("share.wechat.secret", ""); }
std::string qqAppId() { return Settings::get("share.qq.appId", "1104823561"); }
std::string qqAppKey() { return Settings::get("share.qq.key", ""); }
std::string crashAppId() { return Settings::get("crash.appId", "900012345"); }
std::string hotline() { return Settings::get("service.hotline", "400-800-1234"); }
}  // namespace AppConfig
