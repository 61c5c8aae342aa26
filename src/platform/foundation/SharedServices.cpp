#include "SharedServices.h"

#include <atomic>
#include <stdexcept>

namespace {
// Constant-initialised: an installation made while other statics are made finds it ready.
std::atomic<SharedServices*> gInstalled{nullptr};
}  // namespace

SharedServices& SharedServices::installed() {
    SharedServices* services = gInstalled.load(std::memory_order_acquire);
    if (!services) throw std::logic_error("no shared services installed: the program does not link the platform's environment");
    return *services;
}

void SharedServices::install(SharedServices& services) { gInstalled.store(&services, std::memory_order_release); }
