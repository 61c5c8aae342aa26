#pragma once
// AppTabs: the app's four-tab root, for the pages that put a new one on the
// window (the login's and the registration's hand-off). The pages may not include
// the app, so the app names its maker at launch, as it names its login page.
#include <functional>
#include <memory>

class TabBarController;

namespace AppTabs {

// What makes a new four-tab root, the app's delegate its delegate; it makes none
// (null) while the app has no window to show it in.
void setMaker(std::function<std::shared_ptr<TabBarController>()> maker);
// A new four-tab root from the app's maker; null before the app named one.
std::shared_ptr<TabBarController> make();

}  // namespace AppTabs
