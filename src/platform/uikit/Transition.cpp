/*
 * Defers transitions started during another: Scope counts nesting depth in the shared environment
 * queue, run() queues work while that depth is above zero, and the outermost Scope's destructor
 * runs the queue.
 */
#include "Transition.h"

#include "host/Environment.h"

namespace {
Environment::TransitionQueue& queue() { return Environment::shared().transitions(); }
}

namespace Transition {
bool inProgress() { return queue().depth > 0; }

void run(std::function<void()> fn) {
    if (queue().depth > 0) {
        queue().pending.push_back(std::move(fn));
        return;
    }
    fn();
}

Scope::Scope() { ++queue().depth; }

Scope::~Scope() {
    if (--queue().depth > 0) return;
    auto& pending = queue().pending;
    while (!pending.empty()) {
        auto fn = std::move(pending.front());
        pending.pop_front();
        fn();
    }
}
}  // namespace Transition
