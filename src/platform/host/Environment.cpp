#include "Environment.h"

#include <stdexcept>

#include "components/ImageCache.h"
#include "components/StatusOverlay.h"
#include "foundation/Defaults.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/Settings.h"
#include "http/HttpClient.h"
#include "services/AdIdentifier.h"
#include "services/AnalyticsClient.h"
#include "services/CardPayKit.h"
#include "services/PushClient.h"
#include "services/ShareClient.h"
#include "uikit/Application.h"
#include "uikit/LayerTransition.h"
#include "uikit/Screen.h"
#include "uikit/TextField.h"
#include "uikit/Window.h"

namespace {
template <class T>
T& made(std::unique_ptr<T>& slot) {
    if (!slot) slot = std::make_unique<T>();
    return *slot;
}

// Installs a fresh T; the old one is destroyed after the new one is in place, so
// whatever its destructor reaches through the shared accessor finds the new one.
template <class T>
void renew(std::unique_ptr<T>& slot) {
    slot = std::make_unique<T>();
}
}  // namespace

Environment& Environment::shared() {
    static Environment* environment = new Environment();
    return *environment;
}

namespace {
// Made before main(): the foundation's accessors find it even when they are the first to be asked.
[[maybe_unused]] Environment& gMadeAtStart = Environment::shared();
}  // namespace

Environment::Environment() { SharedServices::install(*this); }
Environment::~Environment() = default;

RunLoop& Environment::mainLoop() { return made(loop_); }
HttpClient& Environment::http() { return made(http_); }
Application& Environment::application() { return made(application_); }
NotificationCenter& Environment::notificationCenter() { return made(notifications_); }
ImageCache& Environment::imageCache() { return made(images_); }
PushClient& Environment::push() { return made(push_); }
ShareClient& Environment::share() { return made(share_); }
AnalyticsClient& Environment::analytics() { return made(analytics_); }
CrashReporter& Environment::crashReporter() { return made(crash_); }
AdIdentifier& Environment::adIdentifier() { return made(adIdentifier_); }

Defaults& Environment::defaults() {
    if (!defaults_) defaults_ = Defaults::inMemory();
    return *defaults_;
}

void Environment::setDefaults(std::shared_ptr<Defaults> store) { defaults_ = store ? std::move(store) : Defaults::inMemory(); }

void Environment::renewApplication() { renew(application_); }
void Environment::renewPush() { renew(push_); }
void Environment::renewShare() { renew(share_); }
void Environment::renewAnalytics() { renew(analytics_); }
void Environment::renewCrashReporter() { renew(crash_); }
void Environment::renewAdIdentifier() { renew(adIdentifier_); }

void Environment::setDelegateFactory(DelegateFactory factory) { delegateFactory_ = std::move(factory); }

void Environment::addReset(std::function<void()> reset) {
    if (reset) appResets_.push_back(std::move(reset));
}

void Environment::reset(Clock clock) {
    // The network first: a completion dropped here never reaches a page of the
    // previous app. (The old client's destructor cancels its transfers.)
    http_.reset();
    RunLoop& loop = mainLoop();
    loop.reset();
    loop.setVirtualTime(clock == Clock::Virtual);

    // The app's objects next: their destructors may still talk to the services,
    // which are made anew after them.
    FirstResponder::set(nullptr);
    renew(application_);
    StatusOverlay::reset();
    transitions_ = TransitionQueue{};
    LayerAnimations::reset();
    renew(notifications_);
    renew(images_);
    renew(push_);
    renew(share_);
    renew(analytics_);
    renew(crash_);
    renew(adIdentifier_);
    defaults_ = Defaults::inMemory();
    CardPayKit::setPayState(0);

    screen_ = ScreenSize{};
    Settings::clearOverrides();
    Log::clearSecrets();
    Log::setSink(nullptr);
    Log::setQuiet(false);
    HttpClient::setDefaultTimeout(60);  // the client's own default
    HttpClient::setFreshConnections(true);

    for (auto& appReset : appResets_) appReset();

    // Whatever the destructors above posted or scheduled belongs to the old app.
    loop.reset();
}

std::shared_ptr<Window> Environment::launch(const Value& launchOptions) {
    if (!delegateFactory_) throw std::logic_error("no app registered its delegate: nothing to launch");
    Application& app = application();
    auto delegate = delegateFactory_();
    if (!delegate) throw std::logic_error("the app's delegate factory made no delegate");
    auto window = make<Window>(Screen::bounds());
    delegate->window = window;
    app.setDelegate(delegate);
    delegate->didFinishLaunchingWithOptions(app, launchOptions);
    window->makeKeyAndVisible();
    return window;
}
