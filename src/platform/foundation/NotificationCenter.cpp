#include "NotificationCenter.h"

#include <algorithm>

#include "SharedServices.h"

NotificationCenter& NotificationCenter::defaultCenter() { return SharedServices::installed().notificationCenter(); }

void NotificationCenter::addObserver(const std::string& name, const void* owner, Observer fn) {
    if (!fn) return;
    entries_.push_back(Entry{++nextId_, name, owner, std::move(fn)});
}

void NotificationCenter::removeObserver(const void* owner) {
    std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    std::erase_if(entries_, [owner, &name](const Entry& e) { return e.owner == owner && e.name == name; });
}

void NotificationCenter::post(const std::string& name, const Value& userInfo) {
    // Deliver to the observers registered now; each is looked up again before its
    // call, so one removed by an earlier observer is skipped.
    std::vector<uint64_t> ids;
    for (const auto& e : entries_)
        if (e.name == name) ids.push_back(e.id);
    const Notification notice{name, userInfo};
    for (uint64_t id : ids) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        if (it == entries_.end()) continue;
        Observer fn = it->fn;  // a copy: the observer may remove itself while it runs
        fn(notice);
    }
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    return (size_t)std::count_if(entries_.begin(), entries_.end(), [&name](const Entry& e) { return e.name == name; });
}

bool NotificationCenter::isObserving(const void* owner, const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [owner, &name](const Entry& e) { return e.owner == owner && e.name == name; });
}
