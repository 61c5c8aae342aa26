#pragma once
// The environment: everything process-wide the app can reach, in one place.
//
// It owns the shared services (the main run loop, the HTTP client, the standard
// defaults store, the application object, the default notification centre, the
// image cache, and the push, share, analytics, crash-report and
// advertising-identifier clients) and the platform's per-process state (the
// screen size, the transition queue). The shared accessors (RunLoop::main(),
// HttpClient::shared(), Screen::width(), ...) are thin forwards to it, so page
// code never names it; the foundation's find it through the SharedServices it
// installs itself as (foundation/SharedServices.h), since the foundation
// includes nothing above it. The little state a module keeps to itself (the
// log's sink, secrets and quiet flag, the settings overrides, the status
// overlay, the first responder, the layer animations, the card pay kit's state,
// the HTTP time limit) is reset by reset() through the module's own call.
//
// reset() puts all of it back to what a fresh process has, on the chosen clock:
// a test host resets before every test (virtual time), the runner before every
// session (real time). A service added later is made and reset here, and nowhere
// else. launch() starts the app the way the phone does: the app's delegate (made
// by the factory the app registered), a window of the screen's size, the launch
// call, the window made key.
//
// The platform does not know the app: the app registers its delegate factory and
// the resets of whatever process-wide state of its own it keeps. Registrations
// are code, not state: they survive reset().
//
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <deque>
#include <vector>

#include "foundation/SharedServices.h"

class AdIdentifier;
class AnalyticsClient;
class Application;
class ApplicationDelegate;
class CrashReporter;
class Defaults;
class HttpClient;
class ImageCache;
class NotificationCenter;
class PushClient;
class RunLoop;
class ShareClient;
class Value;
class Window;

class Environment : public SharedServices {
public:
    enum class Clock { Real, Virtual };
    using DelegateFactory = std::function<std::shared_ptr<ApplicationDelegate>()>;

    // The process's environment; never destroyed (clients held in statics may
    // still reach the loop or the HTTP client at exit).
    static Environment& shared();

    // Everything back to a fresh process's state, time running on `clock`.
    // Requests in flight are dropped without their completions, every posted or
    // scheduled task is dropped, every service is made anew. The loop's clock
    // keeps its value (it never runs backwards).
    void reset(Clock clock);

    // The app's side: how its delegate is made, and a reset for state it keeps
    // outside the services (run by every reset(), in the order registered).
    void setDelegateFactory(DelegateFactory factory);
    void addReset(std::function<void()> reset);

    // Launches the app: the delegate from the registered factory, a window of the
    // screen's bounds given to it, didFinishLaunchingWithOptions, the window made
    // key and visible. Returns the window. Throws std::logic_error when no factory
    // is registered; whatever the launch throws reaches the caller.
    std::shared_ptr<Window> launch(const Value& launchOptions);

    // The services (made on first use).
    RunLoop& mainLoop() override;
    HttpClient& http();
    Defaults& defaults() override;
    void setDefaults(std::shared_ptr<Defaults> store) override;  // nullptr: a fresh in-memory store
    Application& application();
    NotificationCenter& notificationCenter() override;
    ImageCache& imageCache();
    PushClient& push();
    ShareClient& share();
    AnalyticsClient& analytics();
    CrashReporter& crashReporter();
    AdIdentifier& adIdentifier();

    // One service made anew on its own (its class's reset() forwards here).
    void renewApplication();
    void renewPush();
    void renewShare();
    void renewAnalytics();
    void renewCrashReporter();
    void renewAdIdentifier();

    // Per-process state of the screen and of transitions.
    struct ScreenSize {
        double width = 375;
        double height = 667;
    };
    ScreenSize& screen() { return screen_; }
    struct TransitionQueue {
        int depth = 0;
        std::deque<std::function<void()>> pending;  // run in order once depth is back to 0
    };
    TransitionQueue& transitions() { return transitions_; }

    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    Environment();
    ~Environment();

    std::unique_ptr<RunLoop> loop_;
    std::unique_ptr<HttpClient> http_;
    std::shared_ptr<Defaults> defaults_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<NotificationCenter> notifications_;
    std::unique_ptr<ImageCache> images_;
    std::unique_ptr<PushClient> push_;
    std::unique_ptr<ShareClient> share_;
    std::unique_ptr<AnalyticsClient> analytics_;
    std::unique_ptr<CrashReporter> crash_;
    std::unique_ptr<AdIdentifier> adIdentifier_;
    ScreenSize screen_;
    TransitionQueue transitions_;

    DelegateFactory delegateFactory_;
    std::vector<std::function<void()>> appResets_;
};
