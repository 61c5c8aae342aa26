/*
 * Keeps the single maker in a function-local static, so a later setMaker replaces the earlier one
 * and make calls whichever maker was set last.
 */
#include "ui/AppTabs.h"

#include "uikit/TabBarController.h"

namespace AppTabs {
namespace {
std::function<std::shared_ptr<TabBarController>()>& maker() {
    static std::function<std::shared_ptr<TabBarController>()> made;
    return made;
}
}  // namespace

void setMaker(std::function<std::shared_ptr<TabBarController>()> m) { maker() = std::move(m); }

std::shared_ptr<TabBarController> make() { return maker() ? maker()() : nullptr; }

}  // namespace AppTabs
