#include "Transition.h"

#include <deque>

namespace {
int g_depth = 0;
std::deque<std::function<void()>> g_pending;
}

namespace Transition {
bool inProgress() { return g_depth > 0; }

void run(std::function<void()> fn) {
    if (g_depth > 0) {
        g_pending.push_back(std::move(fn));
        return;
    }
    fn();
}

Scope::Scope() { ++g_depth; }

Scope::~Scope() {
    if (--g_depth > 0) return;
    while (!g_pending.empty()) {
        auto fn = std::move(g_pending.front());
        g_pending.pop_front();
        fn();
    }
}
}  // namespace Transition
