/*
 * Exercises the shared main run loop, almost entirely on its virtual clock: posted work, delayed
 * tasks, busy sources and timers, and how advance, runUntilIdle and runUntil drive them. The
 * fixture resets the loop and turns virtual time on before and after every test, so no queued
 * work, source or clock mode carries from one test to the next. Expected times are written as
 * offsets from the clock reading taken in SetUp. FakeSource reports busy until a set number of
 * polls has passed, letting tests see whether the loop waits for it and for the work it posts on
 * finishing.
 */
#include "foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Reset comes first so work left by an earlier test is gone before the clock mode is
        // chosen.
        loop.reset();
        loop.setVirtualTime(true);
        // Tests compare against base plus an offset rather than assuming the clock starts at zero.
        base = loop.now();
    }
    void TearDown() override {
        loop.reset();
        loop.setVirtualTime(true);
    }
    RunLoop& loop = RunLoop::main();
    double base = 0;
};

// A source whose work never finishes (or finishes after a number of polls).
class FakeSource : public RunLoopSource {
public:
    explicit FakeSource(int pollsUntilIdle) : left_(pollsUntilIdle) {}
    // A negative count is never decremented in poll, so FakeSource(-1) stays busy however often it
    // is polled.
    bool busy() const override { return left_ != 0; }
    void poll(int) override {
        ++polls;
        // onDone runs only on the poll that takes the count from 1 to 0: with FakeSource(3) that
        // is the third poll, and later polls change nothing.
        if (left_ > 0 && --left_ == 0 && onDone) onDone();
    }
    int polls = 0;
    std::function<void()> onDone;

private:
    int left_;  // negative: busy for ever
};

struct Fired { std::string name; double at; };

TEST_F(RunLoopTest, DelayedTasksFireInDueOrderAtTheirDueTimes) {
    struct Case { double delay; std::string name; bool cancelled; };
    // Seven tasks with one cancelled leaves six pending; "now" at delay 0 makes nextDueTime equal
    // base, and the two 0.2 tasks must fire in the order they were scheduled.
    const std::vector<Case> table = {
        {0.5, "half", false},  {0.2, "fifth", false}, {1.0, "one", false},
        {0.2, "fifth-tie", false}, {0.7, "cancelled", true}, {2.5, "later", false},
        {0.0, "now", false},
    };
    std::vector<Fired> fired;
    for (const auto& c : table) {
        auto id = loop.after(c.delay, [&, name = c.name] { fired.push_back({name, loop.now()}); });
        if (c.cancelled) loop.cancel(id);
    }
    EXPECT_EQ(loop.pendingDelayed(), 6u);
    EXPECT_DOUBLE_EQ(loop.nextDueTime(), base);

    // Each task sees the clock at its own due time, not at the end of the window, and "one" at
    // exactly 1.0 still fires within advance(1.0).
    loop.advance(1.0);
    const std::vector<std::pair<std::string, double>> expected = {
        {"now", 0.0}, {"fifth", 0.2}, {"fifth-tie", 0.2}, {"half", 0.5}, {"one", 1.0}};
    ASSERT_EQ(fired.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(fired[i].name, expected[i].first) << i;
        EXPECT_DOUBLE_EQ(fired[i].at, base + expected[i].second) << fired[i].name;
    }
    EXPECT_DOUBLE_EQ(loop.now(), base + 1.0);
    EXPECT_EQ(loop.pendingDelayed(), 1u);
    EXPECT_DOUBLE_EQ(loop.nextDueTime(), base + 2.5);

    loop.advance(1.5);
    ASSERT_EQ(fired.size(), 6u);
    EXPECT_EQ(fired.back().name, "later");
    EXPECT_EQ(loop.pendingDelayed(), 0u);
    EXPECT_EQ(loop.nextDueTime(), std::numeric_limits<double>::infinity());

    loop.cancel(12345678);  // unknown ids are ignored
}

TEST_F(RunLoopTest, WorkCreatedDuringAdvanceRunsInOrderWithinTheWindow) {
    std::vector<Fired> fired;
    auto note = [&](std::string name) { fired.push_back({std::move(name), loop.now()}); };
    loop.after(0.5, [&] {
        note("first");
        loop.post([&] { note("posted"); });              // before the next due task, same time
        loop.after(0.3, [&] { note("nested"); });        // due at 0.8, inside the window
        loop.after(5.0, [&] { note("beyond"); });        // outside the window
    });
    loop.after(0.6, [&] { note("second"); });
    loop.after(1.0, [&] { note("last"); });
    // Expected order: "posted" runs right after "first" at 0.5 and before "second"; "nested" at
    // 0.8 fires in this same advance; only "beyond" stays pending.
    loop.advance(1.0);

    const std::vector<std::pair<std::string, double>> expected = {
        {"first", 0.5}, {"posted", 0.5}, {"second", 0.6}, {"nested", 0.8}, {"last", 1.0}};
    ASSERT_EQ(fired.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(fired[i].name, expected[i].first);
        EXPECT_DOUBLE_EQ(fired[i].at, base + expected[i].second) << fired[i].name;
    }
    EXPECT_EQ(loop.pendingDelayed(), 1u);
}

TEST_F(RunLoopTest, RunUntilIdleRunsPostedAndDueWorkButNeverMovesTheClock) {
    int posted = 0, due = 0, future = 0;
    loop.post([&] { ++posted; loop.post([&] { ++posted; }); });
    loop.after(0, [&] { ++due; });
    loop.after(3, [&] { ++future; });
    // Work posted by posted work and the task due at delay 0 both run; the task three seconds out
    // does not, because the clock is not moved.
    EXPECT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(posted, 2);
    EXPECT_EQ(due, 1);
    EXPECT_EQ(future, 0);
    EXPECT_DOUBLE_EQ(loop.now(), base);
}

TEST_F(RunLoopTest, RunUntilJumpsTheVirtualClockToTheNextDueItem) {
    bool done = false;
    loop.after(5, [&] { loop.after(2, [&] { done = true; }); });
    // The clock jumps to 5, where the first task schedules the second for 7, and jumps again, so
    // now ends at base + 7.
    EXPECT_TRUE(loop.runUntil([&] { return done; }));
    EXPECT_DOUBLE_EQ(loop.now(), base + 7);

    // Nothing will ever make it true: the watchdog ends the wait.
    EXPECT_FALSE(loop.runUntil([] { return false; }, 0.05));
}

TEST_F(RunLoopTest, ExceptionsFromTasksReachTheCallerAndTheRestStaysQueued) {
    int ran = 0;
    loop.post([] { throw std::runtime_error("boom"); });
    loop.post([&] { ++ran; });
    // The exception leaves runUntilIdle on the first task; the second stays queued and runs on the
    // next call.
    EXPECT_THROW(loop.runUntilIdle(), std::runtime_error);
    EXPECT_TRUE(loop.runUntilIdle());
    EXPECT_EQ(ran, 1);

    loop.after(1, [] { throw std::logic_error("late boom"); });
    EXPECT_THROW(loop.advance(2), std::logic_error);
    // The delayed task that threw is not left pending afterwards.
    EXPECT_EQ(loop.pendingDelayed(), 0u);
}

TEST_F(RunLoopTest, ResetDropsPostedAndDelayedWork) {
    int ran = 0;
    loop.post([&] { ++ran; });
    loop.after(1, [&] { ++ran; });
    loop.reset();
    loop.advance(2);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(loop.pendingDelayed(), 0u);
}

TEST_F(RunLoopTest, RunUntilIdleWaitsForBusySourcesWithinTheWatchdog) {
    FakeSource finishing(3);
    bool completed = false;
    // The source's own completion posts work, so runUntilIdle must keep draining after the source
    // goes idle for completed to be true.
    finishing.onDone = [&] { loop.post([&] { completed = true; }); };
    loop.addSource(&finishing);
    EXPECT_TRUE(loop.runUntilIdle());
    EXPECT_TRUE(completed);  // work the source posted on completion ran too
    EXPECT_EQ(finishing.polls, 3);
    loop.removeSource(&finishing);

    FakeSource stuck(-1);
    loop.addSource(&stuck);
    // The stuck source never goes idle, so the 0.1 second watchdog ends the wait with false; once
    // removed, the loop is idle again.
    EXPECT_FALSE(loop.runUntilIdle(0.1));
    EXPECT_GT(stuck.polls, 0);
    loop.removeSource(&stuck);
    EXPECT_TRUE(loop.runUntilIdle(0.1));
}

TEST_F(RunLoopTest, RepeatingTimerKeepsItsCadenceThroughALongAdvance) {
    std::vector<double> at;
    auto timer = Timer::scheduled(1.0, true, [&](Timer&) { at.push_back(loop.now()); });
    loop.advance(60);
    ASSERT_EQ(at.size(), 60u);
    // Sixty ticks land exactly on base + 1 through base + 60, with no drift across the long
    // advance.
    for (size_t i = 0; i < at.size(); ++i) EXPECT_DOUBLE_EQ(at[i], base + double(i + 1));
    EXPECT_TRUE(timer->isValid());

    // Stepping the clock by 0.1 adds up rounding errors that the timer's due
    // times do not share; each step must still see exactly one tick.
    int tenths = 0;
    auto fast = Timer::scheduled(0.1, true, [&](Timer&) { ++tenths; });
    for (int step = 1; step <= 100; ++step) {
        loop.advance(0.1);
        ASSERT_EQ(tenths, step);
    }
}

TEST_F(RunLoopTest, OneShotTimerFiresOnceAndIsThenInvalid) {
    int fired = 0;
    auto timer = Timer::scheduled(2.0, false, [&](Timer& t) { ++fired; });
    // At 1.9 the two-second timer is not yet due; the next advance fires it once and leaves it
    // invalid.
    loop.advance(1.9);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(timer->isValid());
    loop.advance(10);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isValid());
}

// What the app still waits for once idle: delayed tasks and one-shot timers,
// never a repeating timer's ticks, however they are fired, cancelled or reset.
TEST_F(RunLoopTest, NextOneShotDueTimePassesOverRepeatingTimers) {
    const double inf = std::numeric_limits<double>::infinity();
    auto ticking = Timer::scheduled(0.5, true, [](Timer&) {});
    EXPECT_EQ(loop.nextDueTime(), base + 0.5);
    EXPECT_EQ(loop.nextOneShotDueTime(), inf);

    auto once = Timer::scheduled(2.0, false, [](Timer&) {});
    auto task = loop.after(1.0, [] {});
    EXPECT_EQ(loop.nextOneShotDueTime(), base + 1.0);
    loop.cancel(task);
    EXPECT_EQ(loop.nextOneShotDueTime(), base + 2.0);
    // Ticks fall at 0.5, 1.0 … 3.0, six of them, so the next repeating tick is due at base + 3.5
    // while no one-shot work remains.
    loop.advance(3.0);  // the one-shot fired, the repeating one ticked six times
    EXPECT_EQ(loop.nextOneShotDueTime(), inf);
    EXPECT_EQ(loop.nextDueTime(), base + 3.5);

    loop.after(0.25, [] {});
    loop.reset();
    auto later = loop.after(1.0, [] {});
    // Measured from loop.now() so the check holds whatever reset does to the clock.
    EXPECT_EQ(loop.nextOneShotDueTime(), loop.now() + 1.0);
    loop.cancel(later);
    ticking->invalidate();
}

TEST_F(RunLoopTest, TimerCallbackMayInvalidateOrDropItsOwnTimer) {
    int invalidating = 0;
    auto timer = Timer::scheduled(1.0, true, [&](Timer& t) {
        // Invalidating on the third tick stops every later tick in the ten seconds and leaves
        // nothing queued.
        if (++invalidating == 3) t.invalidate();
    });
    loop.advance(10);
    EXPECT_EQ(invalidating, 3);
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(loop.pendingDelayed(), 0u);

    // The owner lets go of the timer from inside its callback: the timer lives
    // until the callback returns and never fires again.
    struct Owner { std::shared_ptr<Timer> timer; int fired = 0; };
    auto owner = std::make_shared<Owner>();
    std::weak_ptr<Timer> weakTimer;
    // The callback drops the owner's only shared_ptr to its own timer while running; the timer
    // must stay usable until the callback returns, then be freed and never rescheduled.
    owner->timer = Timer::scheduled(1.0, true, [&owner](Timer& t) {
        ++owner->fired;
        owner->timer.reset();
        EXPECT_TRUE(t.isValid());  // still usable here
        EXPECT_EQ(t.interval(), 1.0);
    });
    weakTimer = owner->timer;
    loop.advance(5);
    EXPECT_EQ(owner->fired, 1);
    EXPECT_TRUE(weakTimer.expired());
    EXPECT_EQ(loop.pendingDelayed(), 0u);
}

TEST_F(RunLoopTest, DroppedOrInvalidatedTimerNeverFires) {
    int fired = 0;
    // The returned pointer is discarded at once; an unowned timer must leave nothing queued and
    // never fire.
    Timer::scheduled(1.0, true, [&](Timer&) { ++fired; });  // nobody keeps it
    auto invalidated = Timer::scheduled(1.0, false, [&](Timer&) { ++fired; });
    invalidated->invalidate();
    auto dropped = Timer::scheduled(0.5, true, [&](Timer&) { ++fired; });
    dropped.reset();
    EXPECT_EQ(loop.pendingDelayed(), 0u);
    loop.advance(5);
    EXPECT_EQ(fired, 0);
}

TEST_F(RunLoopTest, InvalidateReleasesWhatTheCallbackHolds) {
    auto owned = std::make_shared<int>(7);
    std::weak_ptr<int> watch = owned;
    // The lambda's copy of owned keeps the int alive after owned is reset, until invalidate
    // releases the callback.
    auto timer = Timer::scheduled(1.0, true, [owned](Timer&) {});
    owned.reset();
    EXPECT_FALSE(watch.expired());
    timer->invalidate();
    EXPECT_TRUE(watch.expired());
}

TEST_F(RunLoopTest, RealTimeModeRunsDelayedTasksOnTheSteadyClock) {
    loop.setVirtualTime(false);
    double start = loop.now();
    double firedAt = -1;
    loop.after(0.05, [&] { firedAt = loop.now(); });
    // In real time the task is 0.05 s away, so runUntilIdle returns at once without waiting for
    // it; runUntil then waits on the steady clock, with up to five seconds allowed.
    EXPECT_TRUE(loop.runUntilIdle());  // not due yet: idle at once
    EXPECT_LT(firedAt, 0);
    EXPECT_TRUE(loop.runUntil([&] { return firedAt >= 0; }, 5.0));
    EXPECT_GE(firedAt - start, 0.05);
    EXPECT_GE(loop.now(), firedAt);
}

}  // namespace
