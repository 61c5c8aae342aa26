#pragma once
// The application object: its delegate, state, badge, status bar, the URLs it was
// asked to open, and the alerts and sheets on screen.
//
// Whom the screen serves: the delegate names the party the app serves now (a
// member's session; "" for anyone, a visitor). An alert or action sheet belongs
// to the party served when it showed, and so does a photo picker made or a share
// started then. When the app says that party left (partyLeft), its alerts and
// sheets leave the screen at once, answering nobody, and what it started reports
// nothing any more: a picker's pick and a share's report arriving later are
// dropped (serves() answers false for it). Those of anyone ("") stay.
#include <memory>
#include <string>
#include <vector>

#include "foundation/Value.h"
#include "AlertView.h"
#include "Window.h"

class Application;

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // launchOptions: absent when launched normally; an object otherwise
    // ("remoteNotification" holds the push that launched the app).
    virtual bool didFinishLaunchingWithOptions(Application&, const Value& launchOptions) { return true; }
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(Application&, const std::string& tokenBytes) {}
    virtual void didFailToRegisterForRemoteNotificationsWithError(Application&, const std::string& error) {}
    virtual void didReceiveRemoteNotification(Application&, const Value& userInfo) {}
    virtual bool handleOpenURL(Application&, const std::string& url) { return false; }
    virtual bool openURL(Application&, const std::string& url, const std::string& sourceApplication, const Value& annotation) { return false; }
    virtual void willResignActive(Application&) {}
    virtual void didEnterBackground(Application&) {}
    virtual void willEnterForeground(Application&) {}
    virtual void didBecomeActive(Application&) {}
    virtual void willTerminate(Application&) {}
    // The party the app serves now (see Application); "" for anyone.
    virtual std::string servedParty(const Application&) const { return ""; }
    // The window the platform made from the main interface file.
    std::shared_ptr<Window> window;
};

enum class ApplicationState { Active, Inactive, Background };
enum class StatusBarStyle { Default, LightContent };

class Application {
public:
    static Application& shared();
    // Starts a fresh application (the host does this once per launch).
    static void reset();

    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<Window> keyWindow() const { return delegate_ ? delegate_->window : nullptr; }

    ApplicationState applicationState = ApplicationState::Active;
    long applicationIconBadgeNumber = 0;
    StatusBarStyle statusBarStyle = StatusBarStyle::Default;
    std::string systemVersion = "9.0";

    bool openURL(const std::string& url);           // recorded; answers canOpenURL
    bool canOpenURL(const std::string& url) const;
    const std::vector<std::string>& openedURLs() const { return opened_; }

    // Alerts and sheets on screen, oldest first; the last one is on top.
    const std::vector<AlertViewPtr>& alerts() const { return alerts_; }
    const std::vector<ActionSheetPtr>& sheets() const { return sheets_; }
    AlertViewPtr topAlert() const { return alerts_.empty() ? nullptr : alerts_.back(); }
    ActionSheetPtr topSheet() const { return sheets_.empty() ? nullptr : sheets_.back(); }
    void addAlert(const AlertViewPtr& a);
    void removeAlert(const AlertView* a);
    void addSheet(const ActionSheetPtr& s);
    void removeSheet(const ActionSheet* s);

    // The party served now (the delegate's answer; "" without a delegate).
    std::string servedParty() const;
    // Whether what was started for `party` may still complete: it is anyone's,
    // or the one served now.
    bool serves(const std::string& party) const { return party.empty() || party == servedParty(); }
    // `party` left: its alerts and sheets leave the screen, answering nobody.
    void partyLeft(const std::string& party);

    // Remote notifications.
    bool registeredForRemoteNotifications = false;
    void registerForRemoteNotifications() { registeredForRemoteNotifications = true; }

private:
    std::shared_ptr<ApplicationDelegate> delegate_;
    std::vector<std::string> opened_;
    std::vector<AlertViewPtr> alerts_;
    std::vector<ActionSheetPtr> sheets_;
};
