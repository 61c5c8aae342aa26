#pragma once
// TestHost runs the app as the phone would for one test: a fresh application
// with the app's delegate, a window made by the platform, an in-memory defaults
// store, virtual time, the chosen screen width, and a FakeService on loopback as
// the operator's service. The driver's actions are forwarded so tests read like
// the phone's UI tests: host.tap("登录"), host.type("请输入手机号码", "138..."),
// host.answer("确定").
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeService.h"
#include "foundation/Defaults.h"
#include "foundation/Value.h"
#include "host/Driver.h"
#include "uikit/Application.h"
#include "uikit/Window.h"

class AppDelegate;
class ViewController;

class TestHost {
public:
    struct Options {
        double width = 375;
        bool launch = true;            // launch the app in the constructor
        Value launchOptions;           // absent: launched normally
        std::string systemVersion = "9.0";
        std::string token;             // stored as "Token" before launch when not empty
        // A started service to use instead of a new one (the fuzzer's, shared by
        // many hosts): left running, its stubs and journal cleared.
        FakeService* sharedService = nullptr;
        // A host whose app is not launched (a test shows its own page).
        static Options unlaunched() {
            Options options;
            options.launch = false;
            return options;
        }
    };
    TestHost();
    explicit TestHost(Options options);
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    void launch(const Value& launchOptions = Value());
    FakeService& service() { return *service_; }
    Defaults& defaults() { return *defaults_; }
    Driver& driver() { return *driver_; }
    std::shared_ptr<Window> window() const;
    std::shared_ptr<AppDelegate> app() const;

    // The run loop: settle runs until idle (posted work and the network), but for
    // the answers the service holds (FakeService::hang): those stay out, as slow
    // answers do, until the test releases them. advance moves virtual time,
    // firing timers in order (not while answers are held).
    void settle();
    void advance(double seconds);
    std::string screen() const;
    std::vector<std::string>& log() { return log_; }
    bool logContains(const std::string& part) const;

    // Driver shortcuts.
    void tap(const std::string& text, size_t index = 0) { driver_->tap(text, index); }
    // host.tap("登录", {.settle = false}): the tap lands and the app does not settle,
    // so what it started is still under way (a second tap while a request is out).
    void tap(const std::string& text, Driver::TapOptions options) { driver_->tap(text, options); }
    void type(const std::string& field, const std::string& text) { driver_->type(field, text); }
    // host.type("请输入交易密码", "123456", {.settle = false}): typed while a request is out.
    void type(const std::string& field, const std::string& text, Driver::TypeOptions options) {
        driver_->type(field, text, options);
    }
    void answer(const std::string& button) { driver_->answer(button); }
    void tab(long index) { driver_->tab(index); }
    void tab(const std::string& title) { driver_->tab(title); }
    void tab(const char* title) { driver_->tab(std::string(title)); }
    void back() { driver_->back(); }
    bool swipeBack() { return driver_->swipeBack(); }
    // host.pull({.settle = false}): the list is pulled and the app does not settle,
    // so the load is still out (its notice on screen, a second pull meanwhile).
    bool pull(Driver::PullOptions options = {}) { return driver_->pull(options); }
    bool pullUp(Driver::PullOptions options = {}) { return driver_->pullUp(options); }
    bool showing(const std::string& text) const { return driver_->isShowing(text); }
    std::shared_ptr<ViewController> top() const { return driver_->topController(); }
    template <typename T>
    std::shared_ptr<T> top() const { return std::dynamic_pointer_cast<T>(driver_->topController()); }
    // The alert on top, or null.
    std::shared_ptr<AlertView> alert() const { return Application::shared().topAlert(); }

    // Outside parties.
    void push(const Value& payload, ApplicationState state = ApplicationState::Active);
    void deliverDeviceToken(const std::string& bytes);
    bool openURL(const std::string& url);

    // Shows a page that no page opens (the older pages) as the window's root,
    // inside a navigation controller unless told otherwise. That controller's bar is
    // opaque, as the bars of the app's own stacks are (their roots give them a
    // picture): its pages start below the bar, where a member sees and touches them.
    void showPage(const std::shared_ptr<ViewController>& page, bool inNavigation = true);
    // Stores a session token (as a login would).
    void logIn(const std::string& token = "T0KEN-abc123", const std::string& userId = "1001");

    std::string serviceBase() const;   // FakeService base + "/rest"
    std::string pictureBase() const;   // FakeService base + "/mobile"

private:
    Options options_;
    std::unique_ptr<FakeService> ownService_;
    FakeService* service_ = nullptr;
    std::shared_ptr<Defaults> defaults_;
    std::unique_ptr<Driver> driver_;
    std::shared_ptr<Window> window_;
    std::vector<std::string> log_;
};

// The host's settle for a test that builds its own page, service and driver
// instead of a host: runs the main loop until nothing is posted, due or out, but
// for the answers `service` holds (FakeService::hang), which stay out as slow
// answers do. Without it such a test settles by RunLoop::runUntilIdle(), which
// counts a held answer as work still out and so spends its whole real-time
// watchdog (20 s) each time. Throws DriverError when the app has not settled
// after 20 real seconds, with `screen()` (when given) in its message.
void settleAroundHeld(const FakeService& service, const std::function<std::string()>& screen = {});

// A canned JSON text for the success envelope with extra members, for stubs.
std::string okJson(const std::string& membersJson = "");
