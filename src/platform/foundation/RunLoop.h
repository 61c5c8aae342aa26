#pragma once
// The main run loop: one thread runs everything. Work comes in as posted tasks
// (run on the next turn), delayed tasks (after(), cancellable) and repeating
// timers, plus the I/O of sources such as the HTTP client, which the loop polls
// while it waits.
//
// Time is real in the runner and virtual in tests. Under virtual time the clock
// only moves through advance(): it fires every due delayed task and timer in the
// order of their due times, letting posted tasks and the network settle between
// them. runUntilIdle() pumps posted tasks and the network until nothing is posted
// and no source is busy; it never moves the virtual clock. A real-time watchdog
// bounds every wait, so a test that waits for something that never comes fails
// instead of hanging.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <deque>
#include <vector>

class RunLoopSource {
public:
    virtual ~RunLoopSource() = default;
    virtual bool busy() const = 0;            // work in flight (keeps runUntilIdle waiting)
    virtual void poll(int timeoutMs) = 0;     // wait up to timeoutMs for I/O and deliver what completed
};

class RunLoop {
public:
    using Task = std::function<void()>;
    using TaskId = uint64_t;

    static RunLoop& main();

    void post(Task task);
    TaskId after(double seconds, Task task);
    // Schedules at an absolute time on this loop's clock (timers keep their cadence this way).
    // `repeating`: the tick of a repeating timer, which nextOneShotDueTime() passes over.
    TaskId at(double dueTime, Task task, bool repeating = false);
    void cancel(TaskId id);   // unknown or already fired ids are ignored

    double now() const;                         // seconds; virtual or monotonic real
    void setVirtualTime(bool on);
    bool virtualTime() const { return virtual_; }

    // Runs posted tasks, delayed tasks already due and sources until idle. Returns
    // false when the watchdog (real seconds) ran out first. Exceptions thrown by a
    // task reach the caller; the task is gone, the rest stays queued.
    bool runUntilIdle(double watchdogSeconds = 20.0);
    // Virtual time: moves the clock forward by `seconds`, firing due work in order.
    // Real time: runs the loop for that long.
    void advance(double seconds);
    // Runs until pred() holds; false when the watchdog ran out. Under virtual time
    // the clock is moved to the next due item whenever the loop is otherwise idle.
    bool runUntil(const std::function<bool()>& pred, double watchdogSeconds = 20.0);
    // One turn: posted tasks, due timers, then one poll of the sources of at most maxWaitSeconds.
    void runOnce(double maxWaitSeconds);

    void addSource(RunLoopSource* source);
    void removeSource(RunLoopSource* source);

    size_t pendingDelayed() const { return delayed_.size(); }
    double nextDueTime() const;   // infinity when nothing is scheduled
    // The next delayed task or one-shot timer, repeating timers' ticks left out:
    // what the app still waits for once it is otherwise idle. Infinity when none.
    double nextOneShotDueTime() const;
    // Drops every posted and delayed task (a test host resets the loop between tests).
    // The clock keeps its value: it never runs backwards.
    void reset();

private:
    using Steady = std::chrono::steady_clock;
    bool runPosted();
    bool fireDue();
    bool hasDue() const;
    bool sourcesBusy() const;
    void pollSources(int timeoutMs);
    bool settle(Steady::time_point deadline);
    double realNow() const;

    bool virtual_ = false;
    double virtualNow_ = 0;
    uint64_t nextId_ = 1;
    std::deque<Task> posted_;
    std::map<std::pair<double, uint64_t>, Task> delayed_;
    std::map<uint64_t, std::pair<double, uint64_t>> delayedIndex_;
    std::set<uint64_t> repeating_;  // ids of delayed_ that are repeating timers' ticks
    std::vector<RunLoopSource*> sources_;
    Steady::time_point start_ = Steady::now();
};

// A timer belongs to whoever holds it: the run loop keeps only a weak reference,
// so dropping the last shared_ptr (or calling invalidate()) stops it. Timers run
// on the main loop. A repeating timer keeps its cadence (each firing is due one
// interval after the previous one was due); a one-shot timer is invalid once it
// has fired. The callback may invalidate its own timer or drop the last
// reference to it: the timer stays alive until the callback returns.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer&)>;
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Callback callback);
    ~Timer();
    void invalidate();
    bool isValid() const { return valid_; }
    double interval() const { return interval_; }

    Timer(double interval, bool repeats, Callback callback);  // use scheduled()
private:
    void schedule();
    void fire();
    double interval_;
    bool repeats_;
    bool valid_ = true;
    Callback callback_;
    RunLoop::TaskId pending_ = 0;
    // Due times are origin_ + ticks_ * interval_, computed afresh each time so
    // a long run of firings does not drift.
    double origin_ = 0;
    uint64_t ticks_ = 1;
};
