#pragma once
// The application delegate: the launch sequence (outside services, the four-tab
// root, the first-start report), the push device token, the share channels'
// return URLs, the purse-tab login gate of the launch root, and push routing.
#include <map>
#include <memory>
#include <string>

#include "foundation/Value.h"
#include "uikit/AlertView.h"
#include "uikit/Application.h"
#include "uikit/TabBarController.h"

class KT_MyTabBarController;

class AppDelegate : public ApplicationDelegate,
                    public TabBarControllerDelegate,
                    public AlertViewDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    void didMake() {}
    bool didFinishLaunchingWithOptions(Application& app, const Value& launchOptions) override;
    void didRegisterForRemoteNotificationsWithDeviceToken(Application& app, const std::string& tokenBytes) override;
    void didFailToRegisterForRemoteNotificationsWithError(Application& app, const std::string& error) override;
    void didReceiveRemoteNotification(Application& app, const Value& userInfo) override;
    bool handleOpenURL(Application& app, const std::string& url) override;
    bool openURL(Application& app, const std::string& url, const std::string& sourceApplication, const Value& annotation) override;
    std::string servedParty(const Application& app) const override;

    bool shouldSelectViewController(TabBarController& tabs, const std::shared_ptr<ViewController>& vc) override;
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;

    void messagePushAction(const Value& launchOptions);
    void launchPageAction();
    // Opens the page of a push kind ("充值提醒", "提现通知", "还款提醒", "下线通知").
    void presentViewControllerWithPushInfo(const std::string& kindName);

    std::shared_ptr<KT_MyTabBarController> tabBarController;
    std::string str;  // kind name of the last known push
    std::shared_ptr<AlertView> xiaxianalertView;

    // The delegate of the running app.
    static std::shared_ptr<AppDelegate> current();
    // Makes this the delegate the environment launches (what the phone reads from
    // the app's main file). Idempotent.
    static void registerApp();

private:
    // The kind name of a payload's "test" code; empty for an unknown or missing code.
    static std::string kindName(const Value& payload);
    void nameKind(const std::string& name);
    std::map<const AlertView*, std::string> alertKinds_;
};
