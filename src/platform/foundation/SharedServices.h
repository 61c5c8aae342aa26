#pragma once
// SharedServices: where foundation's shared accessors (RunLoop::main(),
// Defaults::standard(), NotificationCenter::defaultCenter()) find the
// process's instances. Foundation makes none of them and includes nothing above
// it: the platform's environment (host/Environment.h), which owns every
// process-wide service and makes them anew in its one reset, installs itself
// here when it is made, before main() runs in every program that links it.
// The log and the settings keep their own state (they are read from any
// thread, also by programs without the environment, such as the demo service).
#include <memory>

class Defaults;
class NotificationCenter;
class RunLoop;

class SharedServices {
public:
    // Each made on first use.
    virtual RunLoop& mainLoop() = 0;
    virtual Defaults& defaults() = 0;
    virtual void setDefaults(std::shared_ptr<Defaults> store) = 0;  // nullptr: a fresh in-memory store
    virtual NotificationCenter& notificationCenter() = 0;

    // The installed services. A program that never installed any (built without
    // the environment) is told so: std::logic_error.
    static SharedServices& installed();
    // Installs `services` for the rest of the process (they are never destroyed).
    static void install(SharedServices& services);

protected:
    ~SharedServices() = default;
};
