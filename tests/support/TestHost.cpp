/*
 * Builds one test's app around a fake service and takes it down again. The constructor resets the
 * environment to virtual time, registers the app and captures log lines into log_. It then chooses
 * the service, points the settings at it, installs an in-memory defaults store and sets the screen
 * width and system version. Last it builds the driver and, when asked, launches. launch, push,
 * deliverDeviceToken, openURL, showPage and advance each end in settle(), so a test sees the app
 * at rest. settle() runs settleAroundHeld, which leaves answers the service holds out, as slow
 * ones.
 */
#include "TestHost.h"

#include <chrono>

#include "app/AppDelegate.h"
#include "components/ImageCache.h"
#include "components/StatusOverlay.h"
#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "host/Environment.h"
#include "http/HttpClient.h"
#include "net/SessionKeys.h"
#include "services/AnalyticsClient.h"
#include "services/PushClient.h"
#include "services/ShareClient.h"
#include "uikit/NavigationController.h"
#include "uikit/Screen.h"
#include "uikit/TextField.h"

// The members must already be JSON text and are not escaped. For example, okJson("\"a\":1") gives
// {"rcd":"R0001","rmg":"成功","a":1}, and okJson() gives only the two envelope members, with no
// trailing comma.
std::string okJson(const std::string& members) {
    return std::string(R"({"rcd":"R0001","rmg":"成功")") + (members.empty() ? "" : "," + members) + "}";
}

TestHost::TestHost() : TestHost(Options{}) {}

TestHost::TestHost(Options options) : options_(std::move(options)) {
    Environment::shared().reset(Environment::Clock::Virtual);
    AppDelegate::registerApp();
    Log::setSink([this](const std::string& line) { log_.push_back(line); });
    // A shared service keeps running for the hosts after this one, so only its stubs and request
    // journal are cleared here.
    if (options_.sharedService) {
        service_ = options_.sharedService;
        service_->clearStubs();
        service_->clearRequests();
    } else {
        ownService_ = std::make_unique<FakeService>();
        ownService_->start();
        service_ = ownService_.get();
    }
    // serviceBase() and pictureBase() read service_, so the service has to be chosen before these
    // settings are written.
    Settings::set("service.base", serviceBase());
    Settings::set("picture.base", pictureBase());
    Settings::set("web.host", "127.0.0.1");
    HttpClient::setDefaultTimeout(60);
    defaults_ = Defaults::inMemory();
    Defaults::setStandard(defaults_);
    Screen::setWidth(options_.width);
    Application::shared().systemVersion = options_.systemVersion;
    // The driver asks for window() and settle() at each use, so it follows window_ whenever launch
    // or showPage replaces it.
    driver_ = std::make_unique<Driver>([this] { return window(); }, [this] { settle(); });
    // The token is stored before launch so that the launched app finds a session on its first
    // read.
    if (!options_.token.empty()) defaults_->setObject(options_.token, SessionKey::Token);
    if (options_.launch) launch(options_.launchOptions);
}

TestHost::~TestHost() {
    // The host lets go of its window before the reset, so the host itself holds no page of the old
    // app afterwards.
    window_.reset();
    // Nothing of this app outlives the host: no request, task, page or setting.
    Environment::shared().reset(Environment::Clock::Virtual);
    // A shared service is left running, but its stubs are cleared so the next host starts with
    // none of this test's answers.
    if (ownService_) ownService_->stop();
    else service_->clearStubs();
}

std::string TestHost::serviceBase() const { return service_->baseUrl() + "/rest"; }
std::string TestHost::pictureBase() const { return service_->baseUrl() + "/mobile"; }

void TestHost::launch(const Value& launchOptions) {
    window_ = Environment::shared().launch(launchOptions);
    settle();
}

std::shared_ptr<Window> TestHost::window() const { return window_; }

// Null when there is no delegate, or when the delegate is not an AppDelegate (the dynamic cast
// fails).
std::shared_ptr<AppDelegate> TestHost::app() const { return std::dynamic_pointer_cast<AppDelegate>(Application::shared().delegate()); }

void TestHost::settle() {
    settleAroundHeld(*service_, [this] { return screen(); });
}

void settleAroundHeld(const FakeService& service, const std::function<std::string()>& screen) {
    auto& loop = RunLoop::main();
    // Answers the service holds are slow ones: the app goes on meanwhile. Runs
    // until nothing is posted, due or out, or until nothing is out but held
    // answers and a few turns in a row have found it so (work posted by the
    // last turn has run).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Each turn runs 2 ms, then counts as quiet only if answers are held, no more requests are in
    // flight than are held, and no timer is due. Any other turn starts the count over. For
    // example, with one held answer, one request out and no timer due, four turns in a row end the
    // loop. A request posted meanwhile makes two out against one held and resets the count to 0.
    for (int quietTurns = 0; quietTurns < 4;) {
        if (loop.runUntilIdle(0)) return;
        // The deadline is in real time (steady_clock), not the run loop's virtual time.
        if (std::chrono::steady_clock::now() > deadline)
            throw DriverError("the app did not settle within 20 s\n" + (screen ? screen() : std::string()));
        loop.runOnce(0.002);
        const size_t held = service.heldCount();
        const bool onlyHeld = held > 0 && HttpClient::shared().inFlight() <= held && !(loop.nextDueTime() <= loop.now());
        quietTurns = onlyHeld ? quietTurns + 1 : 0;
    }
}

void TestHost::advance(double seconds) {
    // The run loop's clock waits for the network to settle first, and a held
    // answer never does: let the held ones come before moving time.
    if (service_->heldCount() > 0)
        throw DriverError("advance() while the service holds answers: release them first\n" + screen());
    // The settle afterwards lets the work fired by those timers run, along with any requests it
    // starts.
    RunLoop::main().advance(seconds);
    settle();
}

std::string TestHost::screen() const { return driver_->outline(); }

bool TestHost::logContains(const std::string& part) const {
    for (auto& l : log_)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// The state is set only for this delivery and goes back to Active after the settle. With no
// delegate, nothing is delivered, but the app still settles.
void TestHost::push(const Value& payload, ApplicationState state) {
    auto& application = Application::shared();
    application.applicationState = state;
    if (auto d = application.delegate()) d->didReceiveRemoteNotification(application, payload);
    settle();
    application.applicationState = ApplicationState::Active;
}

void TestHost::deliverDeviceToken(const std::string& bytes) {
    auto& application = Application::shared();
    if (auto d = application.delegate()) d->didRegisterForRemoteNotificationsWithDeviceToken(application, bytes);
    settle();
}

// The result is false when there is no delegate to handle the URL.
bool TestHost::openURL(const std::string& url) {
    auto& application = Application::shared();
    bool handled = false;
    if (auto d = application.delegate()) handled = d->handleOpenURL(application, url);
    settle();
    return handled;
}

void TestHost::showPage(const std::shared_ptr<ViewController>& page, bool inNavigation) {
    // An unlaunched host has no window yet, so one is made here at the screen's bounds.
    if (!window_) {
        window_ = make<Window>(Screen::bounds());
        window_->makeKeyAndVisible();
    }
    if (inNavigation) {
        auto nav = NavigationController::withRoot(page);
        nav->navigationBar()->translucent = false;
        window_->setRootViewController(nav);
    } else {
        window_->setRootViewController(page);
    }
    settle();
}

// Only the stored values change: nothing settles and the app is not told, so a page sees the
// session the next time it reads the store.
void TestHost::logIn(const std::string& token, const std::string& userId) {
    defaults_->setObject(token, SessionKey::Token);
    defaults_->setObject(userId, SessionKey::UserId);
}
