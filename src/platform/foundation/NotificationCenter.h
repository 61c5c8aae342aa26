#pragma once
// NotificationCenter: named notices posted to whoever observes them, on the
// thread that posts (the main thread), at once, in the order observers were added.
//
// An observer is a closure registered under a notice name by an owner (usually
// the object's own address); removeObserver(owner) takes back everything that
// owner registered, so an object removes itself in one call when it goes.
// Closures should hold their object weakly. While a notice is being delivered,
// an observer removed by an earlier one is no longer called, and an observer
// added meanwhile waits for the next notice. Adding the same owner twice for one
// name registers two observers (both are called), as on the phone.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Value.h"

struct Notification {
    std::string name;
    Value userInfo;  // absent when the poster gave none
};

class NotificationCenter {
public:
    using Observer = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    void addObserver(const std::string& name, const void* owner, Observer fn);
    // Everything the owner registered, under any name.
    void removeObserver(const void* owner);
    // What the owner registered under one name.
    void removeObserver(const void* owner, const std::string& name);
    void post(const std::string& name, const Value& userInfo = Value());

    size_t observerCount(const std::string& name) const;
    bool isObserving(const void* owner, const std::string& name) const;

private:
    struct Entry {
        uint64_t id;
        std::string name;
        const void* owner;
        Observer fn;
    };
    std::vector<Entry> entries_;
    uint64_t nextId_ = 0;
};
