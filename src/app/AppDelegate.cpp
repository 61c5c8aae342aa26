/*
 * Application delegate. At launch it installs the login-page and tab-root makers, puts a four-tab
 * root on the window, sets up the sharing, push, analytics and crash services, and sends a
 * first-start report. Remote notifications, at launch or while running, are mapped from their
 * "test" code to one of four kind names. The name is kept in str, a logout kind closes the
 * session, and the matching page opens at once or after an alert. alertKinds_ ties each shown
 * alert to its kind, and the tab delegate holds back the purse tab while no token is stored.
 */
#include "app/AppDelegate.h"

#include "account/KODULoginViewController.h"
#include "app/KT_MyTabBarController.h"
#include "foundation/Crypto.h"
#include "foundation/Defaults.h"
#include "foundation/Log.h"
#include "host/Environment.h"
#include "net/AppConfig.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "services/AnalyticsClient.h"
#include "services/PushClient.h"
#include "services/ShareClient.h"
#include "ui/AppTabs.h"
#include "ui/Session.h"
#include "uikit/NavigationController.h"
#include "uikit/Nib.h"
#include "wallet/KT_HuiKuanController.h"
#include "wallet/KT_TixianRecordController.h"

namespace {
// Each name is used as an alert title and as the key presentViewControllerWithPushInfo compares.
const char* const kTopUp = "充值提醒";
const char* const kWithdraw = "提现通知";
const char* const kRepayment = "还款提醒";
const char* const kLogout = "下线通知";

// Logs only whether a token exists, never the token itself.
void logTokenPresence() {
    auto token = Defaults::standard().stringForKey(SessionKey::Token);
    Log::line(token && !token->empty() ? "session: a token is stored" : "session: no token stored");
}

// Gives the number that messagePushAction compares against 8.0.
double versionNumber(const std::string& v) { return leadingDouble(v); }
}  // namespace

std::shared_ptr<AppDelegate> AppDelegate::current() {
    // Null when the application's delegate is not an AppDelegate.
    return std::dynamic_pointer_cast<AppDelegate>(Application::shared().delegate());
}

void AppDelegate::registerApp() {
    Environment::shared().setDelegateFactory([] { return make<AppDelegate>(); });
}

bool AppDelegate::didFinishLaunchingWithOptions(Application& app, const Value& launchOptions) {
    app.statusBarStyle = StatusBarStyle::LightContent;

    // The one login page: every page that shows it asks the kit for it.
    Session::setLoginPage([](Session::LoginHandOff handOff) -> std::shared_ptr<ViewController> {
        auto login = make<KODULoginViewController>();
        // The hand-off picks the login page's marker: Opener sets markString, Notice sets push,
        // any other leaves both unset.
        if (handOff == Session::LoginHandOff::Opener) login->setMarkString("markString");
        else if (handOff == Session::LoginHandOff::Notice) login->setPushMessage("push");
        return login;
    });

    // The login's and the registration's hand-off put a new four-tab root on the window.
    AppTabs::setMaker([]() -> std::shared_ptr<TabBarController> {
        auto delegate = AppDelegate::current();
        if (!delegate || !delegate->window) return nullptr;
        auto tabs = KT_MyTabBarController::create();
        tabs->setDelegate(std::static_pointer_cast<TabBarControllerDelegate>(delegate));
        return tabs;
    });

    tabBarController = make<KT_MyTabBarController>();
    if (window) {
        window->setRootViewController(tabBarController);
        window->setBackgroundColor(Color::white());
    }
    // shared_from_this needs the delegate to be owned by a shared_ptr, as the factory in
    // registerApp makes it.
    tabBarController->setDelegate(std::static_pointer_cast<TabBarControllerDelegate>(shared_from_this()));

    logTokenPresence();
    auto& defaults = Defaults::standard();
    // A login or a logout must outlive a crash of the machine; the marks of the
    // screens need only outlive the app.
    defaults.setKeysToSync({SessionKey::Token, SessionKey::UserId});
    // Reset on every launch: Select back to "0", TimeFlag removed.
    defaults.setObject("0", SessionKey::Select);
    defaults.removeObjectForKey(SessionKey::TimeFlag);

    auto& share = ShareClient::shared();
    share.setAppKey(AppConfig::shareAppKey());
    share.setWXAppId(AppConfig::wechatAppId(), AppConfig::wechatAppSecret(), ServiceConfig::webHost());
    share.setQQAppId(AppConfig::qqAppId(), AppConfig::qqAppKey(), ServiceConfig::webHost());

    messagePushAction(launchOptions);
    launchPageAction();

    PushClient::shared().setLogEnabled(true);
    auto& analytics = AnalyticsClient::shared();
    analytics.setLogEnabled(true);
    analytics.startWithConfigure(AnalyticsClient::Config{AppConfig::shareAppKey(), ""});
    CrashReporter::shared().startWithAppId(AppConfig::crashAppId());
    return true;
}

void AppDelegate::messagePushAction(const Value& launchOptions) {
    auto& push = PushClient::shared();
    push.startWithAppKey(AppConfig::shareAppKey(), launchOptions);
    // From system 8.0 on, notification settings are registered with one category of two actions;
    // older systems take the older type registration.
    if (versionNumber(Application::shared().systemVersion) >= 8.0) {
        NotificationAction accept{"action1_identifier", "Accept", true, false, false};
        NotificationAction reject{"action2_identifier", "Reject", false, true, true};
        NotificationSettings settings;
        settings.types = 4 | 1 | 2;
        settings.categories.push_back(NotificationCategory{"category1", {accept, reject}});
        push.registerNotificationSettings(settings);
    } else {
        push.registerForRemoteNotificationTypes(7);
    }
    push.setLogEnabled(true);
    Application::shared().registerForRemoteNotifications();

    // Any launch options store the "push" marker, even when they hold no notification.
    if (launchOptions.isNil()) return;
    auto& defaults = Defaults::standard();
    defaults.setObject("push", SessionKey::Push);
    defaults.synchronize();
    const Value& payload = launchOptions["remoteNotification"];
    Log::f("Receive Notify: %@", payload.toJson());
    std::string name = kindName(payload);
    if (name.empty()) return;  // no push, or one of no known kind: nothing to open
    nameKind(name);
    presentViewControllerWithPushInfo(name);
}

void AppDelegate::launchPageAction() {
    auto& defaults = Defaults::standard();
    // The report goes out once; once IsFirst holds "YES", later launches skip it.
    if (defaults.string(SessionKey::IsFirst) == "YES") return;
    defaults.setObject("YES", SessionKey::IsFirst);
    Session::report(ServiceConfig::serviceBase() + "/firstStarting",
                    {{"appType", "0"}, {"deviceToken", defaults.string(SessionKey::DeviceToken)}, {"placeName", ""}});
}

void AppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(Application&, const std::string& tokenBytes) {
    PushClient::shared().registerDeviceToken(tokenBytes);
    // Stored as a hex string; the first-start report reads it from here.
    std::string token = Crypto::hex(tokenBytes);
    Log::f("deviceToken = %@", token);
    Defaults::standard().setObject(token, SessionKey::DeviceToken);
}

void AppDelegate::didFailToRegisterForRemoteNotificationsWithError(Application&, const std::string& error) {
    Log::f("application:didFailToRegisterForRemoteNotificationsWithError: %@", error);
}

bool AppDelegate::handleOpenURL(Application&, const std::string& url) { return ShareClient::shared().handleOpenURL(url); }

bool AppDelegate::openURL(Application&, const std::string& url, const std::string&, const Value&) {
    return ShareClient::shared().handleOpenURL(url);
}

// What shows for a member goes with the session.
std::string AppDelegate::servedParty(const Application&) const { return Session::party(); }

// Only the tab titled "我的钱袋" is guarded. Without a token the login page is presented and the tab
// stays where it was.
bool AppDelegate::shouldSelectViewController(TabBarController&, const std::shared_ptr<ViewController>& vc) {
    logTokenPresence();
    auto token = Defaults::standard().string(SessionKey::Token);
    if (token.empty() && vc && vc->tabBarItem().title == "我的钱袋") {
        Session::presentLogin();
        return false;
    }
    return true;
}

// The code must be a string under "test". Any other code or type gives "", which every caller
// treats as nothing to open.
std::string AppDelegate::kindName(const Value& payload) {
    const std::string code = payload["test"].isString() ? payload["test"].stringValue() : "";
    if (code == "yhcz") return kTopUp;
    if (code == "yhtx") return kWithdraw;
    if (code == "hk") return kRepayment;
    if (code == "tc") return kLogout;
    return "";
}

void AppDelegate::nameKind(const std::string& name) {
    // str always holds the latest known kind.
    str = name;
    if (name == kLogout) {
        // Ended elsewhere: the token goes at once and no page of the session stays
        // open; the alert's "查看" offers the login page.
        Session::close();
    }
}

void AppDelegate::didReceiveRemoteNotification(Application& app, const Value& userInfo) {
    auto& push = PushClient::shared();
    // With the push client's own alert off, only this method alerts.
    push.setAutoAlert(false);
    push.didReceiveRemoteNotification(userInfo);
    Log::f("Receive Notify: %@", userInfo.toJson());
    const Value& alertValue = userInfo["aps"]["alert"];
    std::string message = alertValue.isNil() ? "" : alertValue.describe();
    std::string name = kindName(userInfo);
    if (!name.empty()) {
        nameKind(name);
        // Active: an alert asks first. Inactive: the page opens at once. Background: only the name
        // is kept, and a logout still closes the session.
        if (app.applicationState == ApplicationState::Active) {
            auto self = std::static_pointer_cast<AlertViewDelegate>(shared_from_this());
            std::shared_ptr<AlertView> alert;
            if (name == kLogout) {
                // The logout alert has no cancel button, only "查看", and is remembered in
                // xiaxianalertView.
                alert = std::make_shared<AlertView>(name, message, self, "", std::vector<std::string>{"查看"});
                xiaxianalertView = alert;
            } else {
                alert = std::make_shared<AlertView>(name, message, self, "取消", std::vector<std::string>{"查看"});
            }
            // Keyed by the alert's address; the entry is erased when a button is tapped.
            alertKinds_[alert.get()] = name;
            alert->show();
        } else if (app.applicationState == ApplicationState::Inactive) {
            presentViewControllerWithPushInfo(name);
        }
    }
    // The badge is cleared for every notification, of a known kind or not.
    app.applicationIconBadgeNumber = 0;
}

void AppDelegate::alertViewClickedButtonAtIndex(AlertView& alert, long index) {
    auto it = alertKinds_.find(&alert);
    // Alerts this delegate did not record are ignored.
    if (it == alertKinds_.end()) return;
    std::string name = it->second;
    alertKinds_.erase(it);
    // The logout alert opens its page on any button; the other alerts only on index 1.
    if (&alert == xiaxianalertView.get() || index == 1) presentViewControllerWithPushInfo(name);
}

void AppDelegate::presentViewControllerWithPushInfo(const std::string& kindName) {
    auto& defaults = Defaults::standard();
    // The "push" marker is stored before the kind is looked at, so an unknown name stores it too.
    defaults.setObject("push", SessionKey::Push);
    defaults.synchronize();
    std::shared_ptr<ViewController> page;
    // Top-up and withdrawal share the record list and differ only in its title.
    if (kindName == kTopUp || kindName == kWithdraw) {
        auto list = Nib::controller<KT_TixianRecordController>("KT_TixianRecordController");
        list->setTitle(kindName == kTopUp ? "充值记录" : "提现记录");
        list->setPushMessage("push");
        page = list;
    } else if (kindName == kRepayment) {
        auto list = Nib::controller<KT_HuiKuanController>("KT_HuiKuanController");
        list->setPushMessage("push");
        page = list;
    } else if (kindName == kLogout) {
        // The session ended; a login page already up is the one to log in again with.
        Session::presentLogin(Session::LoginHandOff::Notice);
        return;
    }
    // An unknown name leaves page null and nothing opens; nothing opens either without a window or
    // a root.
    if (!page || !window || !window->rootViewController()) return;
    // Over whatever is presented already (an earlier push's page, the login page,
    // the payment kit): the window's root refuses while it presents. Nobody
    // logged in: the login page first, and the page once the member logged in.
    Session::openForMember(*page, Session::LoginHandOff::Notice,
                           [page] { Session::presentOnTop(NavigationController::withRoot(page)); });
}
