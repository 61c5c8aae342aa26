/*
 * Checks that Environment::shared().reset() gives the next app a fresh process, with the run loop,
 * HTTP client, defaults, application, notification centre, caches, service clients, overlays,
 * transitions, log and screen all restored. The leftovers() table pairs each piece of state with a
 * way to leave it behind and a probe that says whether it survived. One test runs each row on its
 * own, first without a reset to prove the probe can see the state, then across a reset. Another
 * leaves every row at once before a single reset. The rest cover which clock a reset selects,
 * launching through a registered delegate factory, and hooks added with addReset.
 */
#include "host/Environment.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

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
#include "uikit/Transition.h"
#include "uikit/Window.h"

namespace {

// One piece of process-wide state: how a running app leaves it behind, and
// whether it is still there.
struct Leftover {
    const char* name;
    // Puts the state in place through the same public calls an app makes; it runs right after a
    // reset, so the row starts from fresh state.
    std::function<void()> leave;
    // Returns true while the state survives; many probes first drive the run loop, post a
    // notification or log a line, so a callback that outlived the reset gets its chance to run.
    std::function<bool()> stillThere;
};

// Held across a reset by whoever left state behind (as a page would hold it).
struct Holders {
    // Gives the layer animation and first responder rows a view that is still alive when their
    // probes run after a reset.
    std::shared_ptr<View> view = make<View>();
    bool taskRan = false;
    bool timerFired = false;
    bool completionCalled = false;
    bool observerCalled = false;
    bool sinkCalled = false;
    bool transitionRan = false;
    // Keeps the repeating timer referenced from outside, as a page would, so only the reset can
    // stop it firing.
    std::shared_ptr<Timer> timer;
    // The identifier read before the reset, compared with the one read after it.
    std::string identifier;
};

// Every lambda captures h by reference, so h must outlive each leave and stillThere call; the
// fixture's deque ensures this. A new call builds fresh rows over whatever holder it is given.
std::vector<Leftover> leftovers(Holders& h) {
    auto& env = Environment::shared();
    return {
        {"posted task", [&] { RunLoop::main().post([&] { h.taskRan = true; }); },
         [&] {
             // Drains posted work, so a task that survived the reset sets taskRan.
             RunLoop::main().runUntilIdle(1);
             return h.taskRan;
         }},
        {"delayed task", [&] { RunLoop::main().after(0.5, [&] { h.taskRan = true; }); },
         [&] { return RunLoop::main().pendingDelayed() != 0; }},
        {"repeating timer",
         [&] { h.timer = Timer::scheduled(0.1, true, [&](Timer&) { h.timerFired = true; }); },
         [&] {
             // Moves the loop's clock past the timer's 0.1 interval, so a timer that is still
             // scheduled fires.
             RunLoop::main().advance(1);
             return h.timerFired;
         }},
        {"request in flight",
         [&] {
             HttpRequest request;
             // The request is not expected to get an answer; the probe looks for any trace of it.
             request.url = "http://127.0.0.1:9/never";
             HttpClient::shared().send(request, [&](const HttpResponse&) { h.completionCalled = true; });
         },
         [&] {
             // Gives a completion that survived the reset the chance to be delivered.
             RunLoop::main().runUntilIdle(5);
             // The request counts as left behind if its completion ran, it is still in flight, or
             // the client still lists it as sent.
             return h.completionCalled || HttpClient::shared().inFlight() != 0 || !HttpClient::shared().sent().empty();
         }},
        {"HTTP time limit", [] { HttpClient::setDefaultTimeout(3); }, [] { return HttpClient::defaultTimeout() != 60; }},
        {"standard defaults", [] { Defaults::standard().setObject("T0KEN", "Token"); },
         [] { return Defaults::standard().stringForKey("Token").has_value(); }},
        {"installed defaults",
         [] {
             auto store = Defaults::inMemory();
             store->setObject("1001", "userId");
             // Swaps in a whole new standard store, so the reset must install a standard store
             // without the key, not just clear the one it finds.
             Defaults::setStandard(store);
         },
         [] { return Defaults::standard().stringForKey("userId").has_value(); }},
        {"application",
         [] {
             // Together with the probe below, a reset must restore a system version other than
             // "7.1", the Active state, no delegate and an empty list of opened URLs.
             auto& app = Application::shared();
             app.systemVersion = "7.1";
             app.applicationState = ApplicationState::Background;
             app.setDelegate(std::make_shared<ApplicationDelegate>());
             app.openURL("tel:4008888888");
         },
         [] {
             auto& app = Application::shared();
             return app.systemVersion == "7.1" || app.applicationState != ApplicationState::Active || app.delegate() ||
                    !app.openedURLs().empty();
         }},
        {"notification observer",
         [&] { NotificationCenter::defaultCenter().addObserver("changed", &h, [&](const Notification&) { h.observerCalled = true; }); },
         [&] {
             // An observer registered on &h that outlived the reset would set observerCalled here.
             NotificationCenter::defaultCenter().post("changed");
             return h.observerCalled;
         }},
        {"image cache",
         [] { ImageCache::shared().load("ftp://example.invalid/a.png", [](ImagePtr) {}); },
         [] {
             RunLoop::main().runUntilIdle(1);
             // The cache remembers the failed load once the loop has run; after a reset it must
             // have forgotten that failure.
             return ImageCache::shared().failed("ftp://example.invalid/a.png");
         }},
        {"push client", [] { PushClient::shared().startWithAppKey("push-key", Value()); },
         [] { return PushClient::shared().startCount != 0 || !PushClient::shared().appKey.empty(); }},
        {"share client", [] { ShareClient::shared().setAppKey("share-key"); }, [] { return !ShareClient::shared().appKey.empty(); }},
        {"analytics client", [] { AnalyticsClient::shared().startWithConfigure({"an-key", "ch"}); },
         [] { return AnalyticsClient::shared().startCount != 0; }},
        {"crash reporter", [] { CrashReporter::shared().startWithAppId("crash-id"); },
         [] { return CrashReporter::shared().startCount != 0; }},
        {"advertising identifier", [&] { h.identifier = AdIdentifier::shared().advertisingIdentifier(); },
         [&] {
             // No data folder: a fresh process makes a new identifier.
             return AdIdentifier::shared().advertisingIdentifier() == h.identifier;
         }},
        {"status overlay", [] { StatusOverlay::showWithStatus("加载中"); },
         [] { return StatusOverlay::kind() != StatusOverlay::Kind::None; }},
        {"transition queue",
         [&] {
             // A depth of 1 marks a transition as in progress, so the run below is queued instead
             // of run at once.
             env.transitions().depth = 1;
             Transition::run([&] { h.transitionRan = true; });
         },
         [&] {
             Transition::run([] {});  // runs at once only when no transition is in progress
             // After a reset the probe's own run must go through at once, nothing may be in
             // progress or pending, and the queued block must never have run.
             return Transition::inProgress() || h.transitionRan || !env.transitions().pending.empty();
         }},
        {"layer animation", [&] { LayerAnimations::add(h.view, LayerTransition{}); },
         [&] { return !LayerAnimations::running(*h.view).empty(); }},
        {"first responder", [&] { FirstResponder::set(h.view); }, [] { return FirstResponder::current() != nullptr; }},
        {"settings override", [] { Settings::set("service.base", "http://10.0.0.1/rest"); },
         [] { return Settings::get("service.base").has_value(); }},
        {"log sink", [&] { Log::setSink([&](const std::string&) { h.sinkCalled = true; }); },
         [&] {
             Log::setQuiet(true);  // the line goes nowhere without the sink
             Log::line("after the reset");
             Log::setQuiet(false);
             // The flag is set only if the reset kept the sink installed.
             return h.sinkCalled;
         }},
        {"log secret", [] { Log::addSecret("s3cret-value"); }, [] { return Log::redact("s3cret-value") != "s3cret-value"; }},
        {"quiet log", [] { Log::setQuiet(true); },
         [] {
             ::testing::internal::CaptureStderr();
             // The probe reaches stderr only when quiet mode is off, so finding it means the reset
             // turned quiet mode off.
             Log::line("quiet-probe");
             return ::testing::internal::GetCapturedStderr().find("quiet-probe") == std::string::npos;
         }},
        {"screen width", [] { Screen::setWidth(320); }, [] { return Screen::width() != 375 || Screen::height() != 667; }},
        {"card pay state", [] { CardPayKit::setPayState(2); }, [] { return CardPayKit::payState() != 0; }},
    };
}

// SetUp starts each test on the virtual clock, and TearDown switches back to the real one so code
// running after these tests gets real time.
class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override { Environment::shared().reset(Environment::Clock::Virtual); }
    void TearDown() override { Environment::shared().reset(Environment::Clock::Real); }
    // Outlives every reset of the test: a reset that keeps a callback makes a
    // failure, not a use of a dead holder.
    Holders& holders() { return holders_.emplace_back(); }
    // A deque, because emplace_back keeps references to earlier elements valid, and lambdas from
    // earlier rounds still refer to them.
    std::deque<Holders> holders_;
};

TEST_F(EnvironmentTest, ResetLeavesNothingOfThePreviousAppBehind) {
    // Builds the table once only to count its rows; that holder is not used again.
    const size_t rows = leftovers(holders()).size();
    for (size_t i = 0; i < rows; ++i) {
        // Without a reset the row's check sees what was left (else it proves nothing)...
        {
            // Each round builds its rows over a fresh holder, so flags set in earlier rounds
            // cannot make a probe pass or fail.
            auto row = leftovers(holders())[i];
            // Clears whatever the previous row left, so this row's probe is tested on its own.
            Environment::shared().reset(Environment::Clock::Virtual);
            row.leave();
            EXPECT_TRUE(row.stillThere()) << row.name << ": the check misses the state it looks for";
        }
        // ...and after one it sees nothing.
        auto row = leftovers(holders())[i];
        Environment::shared().reset(Environment::Clock::Virtual);
        row.leave();
        // The reset under test; the one two lines up only isolates the row.
        Environment::shared().reset(Environment::Clock::Virtual);
        EXPECT_FALSE(row.stillThere()) << row.name << ": still there after a reset";
    }
}

TEST_F(EnvironmentTest, ResetLeavesNothingWhenEverythingWasLeftAtOnce) {
    // All rows share one holder here, for example the posted and delayed task rows both set
    // taskRan, and every probe must still find nothing after one reset.
    auto rows = leftovers(holders());
    for (auto& row : rows) row.leave();
    Environment::shared().reset(Environment::Clock::Virtual);
    for (auto& row : rows) EXPECT_FALSE(row.stillThere()) << row.name;
}

TEST_F(EnvironmentTest, ResetChoosesTheClockAndNeverMovesItBack) {
    auto& loop = RunLoop::main();
    // Moves the virtual clock 30 ahead, so switching to the real clock and back must not take
    // now() below that.
    loop.advance(30);
    const double before = loop.now();
    Environment::shared().reset(Environment::Clock::Real);
    EXPECT_FALSE(loop.virtualTime());
    Environment::shared().reset(Environment::Clock::Virtual);
    EXPECT_TRUE(loop.virtualTime());
    EXPECT_GE(loop.now(), before);
    // The run loop object itself is kept across resets; only its clock mode changes.
    EXPECT_EQ(&loop, &RunLoop::main()) << "the loop is the environment's, across resets";
}

class RecordingDelegate : public ApplicationDelegate {
public:
    // Records what launch showed the delegate at the moment it was called.
    bool didFinishLaunchingWithOptions(Application& app, const Value& options) override {
        launched = true;
        // Tells whether launch had already given the delegate its window before calling this
        // method.
        sawWindow = window != nullptr;
        // Tells whether the application had already registered this delegate before launch called
        // it.
        sawDelegate = app.delegate().get() == this;
        launchOptions = options;
        return true;
    }
    bool launched = false, sawWindow = false, sawDelegate = false;
    Value launchOptions;
};

TEST_F(EnvironmentTest, LaunchMakesTheRegisteredDelegateWithAKeyWindow) {
    auto& env = Environment::shared();
    env.setDelegateFactory(nullptr);
    // Launching with no delegate factory registered is a logic error.
    EXPECT_THROW(env.launch(Value()), std::logic_error);

    std::shared_ptr<RecordingDelegate> made;
    // The factory stores each delegate it makes in `made` so the test can inspect it.
    env.setDelegateFactory([&] { return made = std::make_shared<RecordingDelegate>(); });
    // The launched window takes its width from the screen, as the check on 320 below shows.
    Screen::setWidth(320);
    auto window = env.launch(Value::object({{"remoteNotification", Value::object({{"test", "hk"}})}}));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->launched);
    EXPECT_TRUE(made->sawWindow);
    EXPECT_TRUE(made->sawDelegate);
    EXPECT_EQ(made->launchOptions["remoteNotification"]["test"].stringValue(), "hk");
    EXPECT_EQ(made->window, window);
    EXPECT_EQ(Application::shared().keyWindow(), window);
    EXPECT_EQ(window->bounds().width(), 320);

    // The registration is code: it survives a reset; the launched app does not.
    env.reset(Environment::Clock::Virtual);
    // The reset drops the launched app's delegate but keeps the factory, so the next launch builds
    // a new one.
    EXPECT_EQ(Application::shared().delegate(), nullptr);
    made.reset();
    env.launch(Value());
    EXPECT_TRUE(made && made->launched);
    // Unregisters the factory, whose lambda captures the local `made` by reference, so no later
    // launch calls it.
    env.setDelegateFactory(nullptr);
}

TEST_F(EnvironmentTest, AppResetsRunOnEveryReset) {
    int runs = 0;
    static int* counter = nullptr;  // the hook outlives this test: it must not hold the local
    counter = &runs;
    // The hook stays registered after the test, so it reads the static pointer instead of
    // capturing the local.
    Environment::shared().addReset([] {
        if (counter) ++*counter;
    });
    Environment::shared().reset(Environment::Clock::Virtual);
    Environment::shared().reset(Environment::Clock::Real);
    // A hook runs on every reset, whichever clock the reset selects.
    EXPECT_EQ(runs, 2);
    // Later resets still call the hook; the null pointer stops it from touching this test's dead
    // local.
    counter = nullptr;
}

}  // namespace
