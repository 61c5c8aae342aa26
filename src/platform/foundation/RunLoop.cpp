#include "RunLoop.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "SharedServices.h"

namespace {

// How long one wait for a busy source lasts while pumping: short, so the
// watchdog and posted work are looked at often; the source returns earlier
// as soon as it has something.
constexpr int kPumpWaitMs = 10;

int toMs(double seconds) {
    if (!(seconds > 0)) return 0;
    double ms = std::ceil(seconds * 1000.0);
    return ms > 1e6 ? 1000000 : static_cast<int>(ms);
}

}  // namespace

// The services are never destroyed: timers and clients held in statics may still talk to the loop at exit.
RunLoop& RunLoop::main() { return SharedServices::installed().mainLoop(); }

void RunLoop::post(Task task) {
    if (task) posted_.push_back(std::move(task));
}

RunLoop::TaskId RunLoop::after(double seconds, Task task) {
    if (!(seconds > 0)) seconds = 0;  // also catches NaN
    return at(now() + seconds, std::move(task));
}

RunLoop::TaskId RunLoop::at(double dueTime, Task task, bool repeating) {
    TaskId id = nextId_++;
    if (!task) return id;
    if (std::isnan(dueTime)) dueTime = now();
    // The id doubles as the tie-breaker: equal due times fire in scheduling order.
    auto key = std::make_pair(dueTime, id);
    delayed_.emplace(key, std::move(task));
    delayedIndex_.emplace(id, key);
    if (repeating) repeating_.insert(id);
    return id;
}

void RunLoop::cancel(TaskId id) {
    auto it = delayedIndex_.find(id);
    if (it == delayedIndex_.end()) return;
    delayed_.erase(it->second);
    repeating_.erase(id);
    delayedIndex_.erase(it);
}

double RunLoop::realNow() const {
    return std::chrono::duration<double>(Steady::now() - start_).count();
}

double RunLoop::now() const {
    return virtual_ ? virtualNow_ : realNow();
}

void RunLoop::setVirtualTime(bool on) {
    virtual_ = on;
}

double RunLoop::nextDueTime() const {
    if (delayed_.empty()) return std::numeric_limits<double>::infinity();
    return delayed_.begin()->first.first;
}

double RunLoop::nextOneShotDueTime() const {
    for (const auto& [key, task] : delayed_)
        if (!repeating_.count(key.second)) return key.first;
    return std::numeric_limits<double>::infinity();
}

void RunLoop::reset() {
    posted_.clear();
    delayed_.clear();
    delayedIndex_.clear();
    repeating_.clear();
}

void RunLoop::addSource(RunLoopSource* source) {
    if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void RunLoop::removeSource(RunLoopSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

bool RunLoop::runPosted() {
    // Only what was posted before this turn: a task that posts itself again
    // must not starve the rest of the loop.
    size_t count = posted_.size();
    for (size_t i = 0; i < count && !posted_.empty(); ++i) {
        Task task = std::move(posted_.front());
        posted_.pop_front();
        task();
    }
    return count > 0;
}

bool RunLoop::hasDue() const {
    return !delayed_.empty() && delayed_.begin()->first.first <= now();
}

bool RunLoop::fireDue() {
    // Only items scheduled before this turn began, so after(0) in a loop still
    // lets posted tasks and sources have their turn.
    const TaskId limit = nextId_;
    bool fired = false;
    for (;;) {
        auto it = delayed_.begin();
        while (it != delayed_.end() && it->first.first <= now() && it->first.second >= limit) ++it;
        if (it == delayed_.end() || it->first.first > now()) break;
        Task task = std::move(it->second);
        delayedIndex_.erase(it->first.second);
        repeating_.erase(it->first.second);
        delayed_.erase(it);
        fired = true;
        task();
    }
    return fired;
}

bool RunLoop::sourcesBusy() const {
    for (auto* source : sources_)
        if (source->busy()) return true;
    return false;
}

void RunLoop::pollSources(int timeoutMs) {
    // A copy: a completion may add or remove sources. There are a few: on the stack.
    constexpr size_t kOnStack = 8;
    RunLoopSource* onStack[kOnStack];
    std::vector<RunLoopSource*> onHeap;
    RunLoopSource* const* sources = onStack;
    const size_t count = sources_.size();
    if (count <= kOnStack) {
        std::copy(sources_.begin(), sources_.end(), onStack);
    } else {
        onHeap = sources_;
        sources = onHeap.data();
    }
    bool waited = false;
    for (size_t i = 0; i < count; ++i) {
        RunLoopSource* source = sources[i];
        if (i > 0 && std::find(sources_.begin(), sources_.end(), source) == sources_.end()) continue;
        if (!source->busy()) continue;
        // Only the first busy source may block; the others are only serviced.
        source->poll(waited ? 0 : timeoutMs);
        waited = true;
    }
}

// Pumps posted tasks, due delayed tasks and busy sources until nothing is left
// to do or the deadline passes. Never moves the virtual clock.
bool RunLoop::settle(Steady::time_point deadline) {
    for (;;) {
        runPosted();
        fireDue();
        bool busy = sourcesBusy();
        if (posted_.empty() && !busy && !hasDue()) return true;
        if (Steady::now() >= deadline) return false;
        if (busy) pollSources(posted_.empty() && !hasDue() ? kPumpWaitMs : 0);
    }
}

bool RunLoop::runUntilIdle(double watchdogSeconds) {
    auto deadline = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                        std::chrono::duration<double>(std::max(0.0, watchdogSeconds)));
    return settle(deadline);
}

void RunLoop::advance(double seconds) {
    if (!(seconds > 0)) seconds = 0;
    if (!virtual_) {
        double end = realNow() + seconds;
        for (double left = seconds; left > 0; left = end - realNow()) runOnce(left);
        runPosted();
        fireDue();
        return;
    }
    // One watchdog for the whole advance: a source that never settles must not
    // cost the full watchdog at every firing.
    auto deadline = Steady::now() + std::chrono::seconds(20);
    const double target = virtualNow_ + seconds;
    // Items due within rounding error of the end of the window belong to it
    // (a test stepping by 0.1 s meets a 0.1 s timer a hair late).
    const double reach = target + 1e-9 * std::max(1.0, std::fabs(target));
    settle(deadline);
    while (!delayed_.empty() && delayed_.begin()->first.first <= reach) {
        auto it = delayed_.begin();
        virtualNow_ = std::max(virtualNow_, std::min(it->first.first, target));
        Task task = std::move(it->second);
        delayedIndex_.erase(it->first.second);
        repeating_.erase(it->first.second);
        delayed_.erase(it);
        task();
        settle(deadline);
    }
    virtualNow_ = std::max(virtualNow_, target);
    settle(deadline);
}

void RunLoop::runOnce(double maxWaitSeconds) {
    runPosted();
    fireDue();
    double wait = std::max(0.0, maxWaitSeconds);
    if (!posted_.empty() || hasDue()) wait = 0;
    else if (!virtual_) wait = std::min(wait, std::max(0.0, nextDueTime() - realNow()));
    if (sourcesBusy()) {
        pollSources(toMs(wait));
    } else if (!virtual_ && wait > 0) {
        // Nothing can arrive: just wait for the next timer (or the caller's bound).
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
}

bool RunLoop::runUntil(const std::function<bool()>& pred, double watchdogSeconds) {
    auto deadline = Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                        std::chrono::duration<double>(std::max(0.0, watchdogSeconds)));
    for (;;) {
        if (pred()) return true;
        if (Steady::now() >= deadline) return false;
        runPosted();
        fireDue();
        if (pred()) return true;
        if (!posted_.empty() || hasDue()) continue;
        if (sourcesBusy()) {
            pollSources(kPumpWaitMs);
        } else if (virtual_ && !delayed_.empty()) {
            // Idle under virtual time: jump to the next scheduled item and fire it.
            auto it = delayed_.begin();
            virtualNow_ = std::max(virtualNow_, it->first.first);
            Task task = std::move(it->second);
            delayedIndex_.erase(it->first.second);
            repeating_.erase(it->first.second);
            delayed_.erase(it);
            task();
        } else if (virtual_) {
            // Nothing scheduled: only another thread can make pred() true.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } else {
            auto left = std::chrono::duration<double>(deadline - Steady::now()).count();
            runOnce(std::min(0.05, std::max(0.0, left)));
        }
    }
}

// ---- Timer

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, Callback callback) {
    auto timer = std::make_shared<Timer>(interval, repeats, std::move(callback));
    timer->origin_ = RunLoop::main().now();
    timer->schedule();
    return timer;
}

Timer::Timer(double interval, bool repeats, Callback callback)
    : interval_(interval > 0 ? interval : 0), repeats_(repeats), callback_(std::move(callback)) {
    // A repeating timer of no interval would spin the loop: hold it to a tenth of a millisecond.
    if (repeats_ && interval_ < 0.0001) interval_ = 0.0001;
}

Timer::~Timer() {
    invalidate();
}

void Timer::invalidate() {
    valid_ = false;
    if (pending_) {
        RunLoop::main().cancel(pending_);
        pending_ = 0;
    }
    // Let go of whatever the callback holds (often its owner).
    callback_ = nullptr;
}

void Timer::schedule() {
    std::weak_ptr<Timer> weak = weak_from_this();
    pending_ = RunLoop::main().at(
        origin_ + static_cast<double>(ticks_) * interval_,
        [weak] {
            if (auto self = weak.lock()) self->fire();
        },
        repeats_);
}

void Timer::fire() {
    // The caller holds a strong reference for the whole call.
    pending_ = 0;
    if (!valid_) return;
    if (repeats_) {
        // Keep the cadence; a timer that fell behind (real time) fires once, not once per missed tick.
        double now = RunLoop::main().now();
        ++ticks_;
        if (origin_ + static_cast<double>(ticks_) * interval_ < now) {
            origin_ = now;
            ticks_ = 1;
        }
        schedule();  // before the callback, so invalidate() inside it cancels this
    }
    Callback callback = callback_;  // the callback may invalidate (and so clear) callback_
    if (!repeats_) valid_ = false;
    if (callback) callback(*this);
    if (!repeats_) callback_ = nullptr;
}
