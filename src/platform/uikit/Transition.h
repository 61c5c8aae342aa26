#pragma once
// Transitions complete at once, but a page may start another one from inside a
// lifecycle callback (presenting the login page from viewWillAppear, say). Such a
// nested transition waits until the running one has delivered all its callbacks,
// then runs, still before the outer call returns.
#include <functional>

namespace Transition {
bool inProgress();
// Runs fn now, or after the running transition when one is in progress.
void run(std::function<void()> fn);
class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};
}  // namespace Transition
