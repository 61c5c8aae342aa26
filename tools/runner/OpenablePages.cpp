/*
 * Opens registered pages over the screen: openPage checks there is somewhere to show one, then
 * hands it to Session::openForMember, whose callback has showOver push or present it.
 */
#include "OpenablePages.h"

#include "ui/Session.h"
#include "uikit/Application.h"
#include "uikit/NavigationController.h"
#include "uikit/Window.h"

namespace {
// Pushing onto top's stack wins over presenting; false only when there is neither a navigation
// stack nor a presented controller.
bool showOver(const std::shared_ptr<ViewController>& page, const std::shared_ptr<ViewController>& top) {
    if (auto nav = top ? top->navigationController() : nullptr) {
        page->hidesBottomBarWhenPushed = true;
        nav->pushViewController(page, true);
        return true;
    }
    auto window = Application::shared().keyWindow();
    if (auto from = window ? window->topPresentedController() : nullptr) {
        from->presentViewController(NavigationController::withRoot(page), true);
        return true;
    }
    return false;
}
}  // namespace

bool openPage(const std::shared_ptr<ViewController>& page, std::function<std::shared_ptr<ViewController>()> top) {
    auto window = Application::shared().keyWindow();
    // Checked here, before the call, because showOver may run later and its result is not
    // returned.
    if (!(top() && top()->navigationController()) && !(window && window->topPresentedController())) return false;
    // The login page dismisses itself after the login: the page opens where the member was.
    Session::openForMember(*page, Session::LoginHandOff::Opener, [page, top] { showOver(page, top()); });
    return true;
}

void registerOpenablePages(std::map<std::string, PageFactory>& pages) {
    registerAccountPages(pages);
    registerInvestPages(pages);
    registerWalletPages(pages);
    registerContentPages(pages);
}
