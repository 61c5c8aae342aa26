#include "ui/Session.h"

#include "account/KODULoginViewController.h"
#include "app/AppDelegate.h"
#include "foundation/Defaults.h"
#include "foundation/Log.h"
#include "net/NetWorkingEngine.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "uikit/Transition.h"
#include "uikit/Window.h"

namespace {
constexpr long kPurseTab = 2;

std::shared_ptr<Window> appWindow() {
    auto delegate = AppDelegate::current();
    return delegate ? delegate->window : nullptr;
}

// The top-most presented page of the window (its root when nothing is presented).
std::shared_ptr<ViewController> topPresented(const std::shared_ptr<Window>& window) {
    auto top = window->rootViewController();
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return top;
}
}  // namespace

namespace Session {

bool lost(const Value& answer) {
    return answer["rcd"].isString() && answer["rcd"].stringValue() == ResultCode::SessionInvalid;
}

bool endIfLost(const Value& answer) {
    if (!lost(answer)) return false;
    end();
    return true;
}

void end() {
    auto& defaults = Defaults::standard();
    defaults.removeObjectForKey(SessionKey::Token);
    defaults.setObject("down", SessionKey::TimeFlag);
    std::weak_ptr<Window> weakWindow = appWindow();
    Transition::run([weakWindow] {
        // Several answers may say so, and a login page may be up already (a
        // record list opened over it): one login page is enough.
        auto window = weakWindow.lock();
        auto top = window ? topPresented(window) : nullptr;
        if (!top || loginPresented()) return;
        auto login = NavigationController::withRoot(make<KODULoginViewController>());
        login->modalTransitionStyle = ModalTransitionStyle::CoverVertical;
        top->presentViewController(login, true);
    });
}

bool loginPresented() {
    auto window = appWindow();
    for (auto page = window ? window->rootViewController() : nullptr; page; page = page->presentedViewController()) {
        auto nav = std::dynamic_pointer_cast<NavigationController>(page);
        if (nav && !nav->viewControllers().empty() &&
            std::dynamic_pointer_cast<KODULoginViewController>(nav->viewControllers().front()))
            return true;
    }
    return false;
}

void presentOnTop(const std::shared_ptr<ViewController>& page) {
    std::weak_ptr<Window> weakWindow = appWindow();
    // Run when no transition is under way, so the top is the one that will stay.
    Transition::run([weakWindow, page] {
        auto window = weakWindow.lock();
        if (auto from = window ? topPresented(window) : nullptr) from->presentViewController(page, true);
    });
}

void returnPurseToRoot() {
    auto window = appWindow();
    auto tabs = window ? std::dynamic_pointer_cast<TabBarController>(window->rootViewController()) : nullptr;
    if (!tabs || (long)tabs->viewControllers().size() <= kPurseTab) return;
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(tabs->viewControllers()[kPurseTab]))
        if (nav->viewControllers().size() > 1) nav->popToRootViewControllerAnimated(false);
}

void probe(std::function<void(const Value&)> answered, std::function<void(const NetError&)> failed) {
    NetWorkingEngine::make(std::move(answered), std::move(failed))->getString(ServiceConfig::serviceBase() + "/userCenter");
}

void probeLoginState(std::function<void(bool loggedIn)> state, const std::string& loggedOutMark,
                     const std::string& logPrefix) {
    probe(
        [state = std::move(state), loggedOutMark](const Value& answer) {
            const std::string rcd = answer["rcd"].stringValue();
            if (rcd == ResultCode::SessionInvalid) {
                auto& defaults = Defaults::standard();
                defaults.setObject(loggedOutMark, SessionKey::Select);
                defaults.synchronize();
                state(false);
            } else if (rcd == ResultCode::Success) {
                state(true);
            }
        },
        [logPrefix](const NetError& error) { Log::f("%@%@", logPrefix, error.describe()); });
}

}  // namespace Session
