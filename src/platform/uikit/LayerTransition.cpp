/*
 * Keeps a process-wide list of running transitions, each with a weak and a raw pointer to its
 * view, its key and the run-loop task that ends it. add schedules end(id) after the duration, so
 * the entry leaves the list when the main run loop reaches that time. running and removeAll find
 * entries by the raw pointer, and purge and removeAll drop entries whose view is gone.
 */
#include "LayerTransition.h"

#include <algorithm>
#include <cstdio>

#include "View.h"
#include "foundation/RunLoop.h"

namespace {
struct Running {
    uint64_t id;
    std::weak_ptr<View> view;
    // Compared by address, so lookups from a const View& do not need to lock the weak pointer.
    const View* raw;
    std::string key;
    LayerTransition transition;
    RunLoop::TaskId task;
};

std::vector<Running>& all() {
    static std::vector<Running> entries;
    return entries;
}

void purge() {
    auto& v = all();
    v.erase(std::remove_if(v.begin(), v.end(), [](const Running& r) { return r.view.expired(); }), v.end());
}

void end(uint64_t id) {
    auto& v = all();
    v.erase(std::remove_if(v.begin(), v.end(), [id](const Running& r) { return r.id == id; }), v.end());
}
}  // namespace

std::string LayerTransition::describe() const {
    // Indexed by the enums' order, so each enum value needs its name at the same position here.
    static const char* types[] = {"fade", "moveIn", "push", "reveal"};
    static const char* subtypes[] = {"", "fromLeft", "fromRight", "fromTop", "fromBottom"};
    static const char* timings[] = {"default", "linear", "easeIn", "easeOut", "easeInEaseOut"};
    char secs[32];
    std::snprintf(secs, sizeof secs, "%.2fs", duration);
    std::string s = types[(int)type];
    if (subtype != Subtype::None) s += std::string(" ") + subtypes[(int)subtype];
    return s + " " + secs + " " + timings[(int)timing];
}

namespace LayerAnimations {

void add(const std::shared_ptr<View>& view, const LayerTransition& transition, const std::string& key) {
    if (!view) return;
    purge();
    auto& v = all();
    if (!key.empty()) {
        for (auto it = v.begin(); it != v.end();) {
            // Only a non-empty key replaces anything: that view's earlier entries under the key
            // are dropped and their end tasks cancelled.
            if (it->raw == view.get() && it->key == key) {
                RunLoop::main().cancel(it->task);
                it = v.erase(it);
            } else {
                ++it;
            }
        }
    }
    static uint64_t nextId = 0;
    const uint64_t id = ++nextId;
    // A negative duration is treated as 0.
    auto task = RunLoop::main().after(std::max(0.0, transition.duration), [id] { end(id); });
    v.push_back(Running{id, view, view.get(), key, transition, task});
}

std::vector<LayerTransition> running(const View& view) {
    purge();
    std::vector<LayerTransition> out;
    for (const auto& r : all())
        if (r.raw == &view) out.push_back(r.transition);
    return out;
}

void removeAll(const View& view) {
    auto& v = all();
    for (auto it = v.begin(); it != v.end();) {
        // Also drops entries of any view that has gone.
        if (it->raw == &view || it->view.expired()) {
            RunLoop::main().cancel(it->task);
            it = v.erase(it);
        } else {
            ++it;
        }
    }
}

// The end tasks are not cancelled here; an end(id) that fires later finds no entry and removes
// nothing.
void reset() { all().clear(); }

}  // namespace LayerAnimations
