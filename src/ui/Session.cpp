#include "ui/Session.h"

#include <optional>
#include <vector>

#include "foundation/Defaults.h"
#include "foundation/Log.h"
#include "net/NetWorkingEngine.h"
#include "net/ServiceConfig.h"
#include "net/SessionKeys.h"
#include "ui/Answer.h"
#include "ui/Envelope.h"
#include "ui/LoadLog.h"
#include "ui/WindowCovers.h"
#include "uikit/Application.h"
#include "uikit/NavigationController.h"
#include "uikit/TabBarController.h"
#include "uikit/Transition.h"
#include "uikit/Window.h"

namespace {

std::function<std::shared_ptr<ViewController>(Session::LoginHandOff)>& loginFactory() {
    static std::function<std::shared_ptr<ViewController>(Session::LoginHandOff)> factory;
    return factory;
}

std::shared_ptr<Window> appWindow() { return Application::shared().keyWindow(); }

// The top-most presented page of the window (its root when nothing is presented).
std::shared_ptr<ViewController> topPresented(const std::shared_ptr<Window>& window) {
    auto top = window->rootViewController();
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return top;
}

bool isLoginPage(const std::shared_ptr<ViewController>& page) {
    if (std::dynamic_pointer_cast<Session::LoginPage>(page)) return true;
    auto nav = std::dynamic_pointer_cast<NavigationController>(page);
    return nav && !nav->viewControllers().empty() &&
           std::dynamic_pointer_cast<Session::LoginPage>(nav->viewControllers().front());
}

bool openToVisitors(const std::shared_ptr<ViewController>& page) {
    return std::dynamic_pointer_cast<Session::OpenToVisitors>(page) != nullptr;
}

void tellEnded(const std::shared_ptr<ViewController>& page) {
    if (auto stays = std::dynamic_pointer_cast<Session::Stays>(page)) stays->sessionEnded();
}

// A stack keeps its root and the pages open to visitors above it, up to the
// first page that needs the session.
void closeSessionPages(const std::shared_ptr<ViewController>& tab) {
    auto nav = std::dynamic_pointer_cast<NavigationController>(tab);
    if (!nav) {
        tellEnded(tab);
        return;
    }
    const auto stack = nav->viewControllers();
    size_t keep = stack.size();
    for (size_t i = 1; i < stack.size(); ++i)
        if (!openToVisitors(stack[i]) && !isLoginPage(stack[i])) {
            keep = i;
            break;
        }
    if (keep < stack.size()) nav->popToViewController(stack[keep - 1], false);
    for (size_t i = 0; i < keep; ++i) tellEnded(stack[i]);
}

// Whether a presented page (or its stack) holds a page that needs the session.
bool holdsSessionPage(const std::shared_ptr<ViewController>& presented) {
    if (isLoginPage(presented)) return false;
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(presented)) {
        for (auto& page : nav->viewControllers())
            if (!openToVisitors(page)) return true;
        return false;
    }
    return !openToVisitors(presented);
}

void closeAll() {
    auto window = appWindow();
    auto root = window ? window->rootViewController() : nullptr;
    if (!root) return;
    // Presented pages first: the first one holding a session page goes, with all above it.
    for (auto presenter = root; presenter && presenter->presentedViewController();
         presenter = presenter->presentedViewController()) {
        auto presented = presenter->presentedViewController();
        if (holdsSessionPage(presented)) {
            presenter->dismissViewControllerAnimated(false);
            break;
        }
        closeSessionPages(presented);
    }
    if (auto tabs = std::dynamic_pointer_cast<TabBarController>(root)) {
        for (auto& tab : tabs->viewControllers()) closeSessionPages(tab);
    } else {
        closeSessionPages(root);
    }
}

// The token of the session now held; empty while none is.
std::string heldToken() {
    auto& defaults = Defaults::standard();
    return defaults.has(SessionKey::Token) ? defaults.string(SessionKey::Token) : std::string();
}

// Counts the sessions ended: the next one is served as another party.
unsigned long& sessionsEnded() {
    static unsigned long count = 0;
    return count;
}

// The session period now (Session::Ticket): begun anew at every login and
// logout, and whenever the token held is found replaced by other means.
struct Period {
    unsigned long number = 0;
    std::string token;
};
Period& period() {
    static Period now;
    return now;
}
// The period now, begun anew if the token held changed since it was last read.
unsigned long periodNow() {
    Period& now = period();
    if (std::string held = heldToken(); held != now.token) {
        now.token = std::move(held);
        ++now.number;
    }
    return now.number;
}
void beginPeriod() {
    Period& now = period();
    now.token = heldToken();
    ++now.number;
}

void forget() {
    ++sessionsEnded();
    auto& defaults = Defaults::standard();
    defaults.removeObjectForKey(SessionKey::Token);
    defaults.setObject("down", SessionKey::TimeFlag);
    defaults.synchronize();
    beginPeriod();
}

}  // namespace

namespace Session {

void setLoginPage(std::function<std::shared_ptr<ViewController>(LoginHandOff)> factory) {
    loginFactory() = std::move(factory);
}

bool active() {
    auto& defaults = Defaults::standard();
    return defaults.has(SessionKey::Token) && !defaults.string(SessionKey::Token).empty();
}

std::string party() { return active() ? "member " + std::to_string(sessionsEnded()) : std::string(); }

Ticket Ticket::take() {
    Ticket ticket;
    ticket.period_ = periodNow();
    return ticket;
}

bool Ticket::current() const { return period_ == periodNow(); }

namespace {
std::optional<std::string> storableText(const Value& v) {
    if (!(v.isString() || v.isInteger())) return std::nullopt;
    std::string s = v.stringValue();
    if (s.empty()) return std::nullopt;
    return s;
}
}  // namespace

bool start(const Value& answer) {
    auto token = storableText(answer["token"]);
    if (!Envelope::succeeded(answer) || !token) return false;
    auto& store = Defaults::standard();
    store.removeObjectForKey(SessionKey::TimeFlag);
    if (auto userId = storableText(answer["userId"])) store.setObject(*userId, SessionKey::UserId);
    else store.removeObjectForKey(SessionKey::UserId);
    store.setObject(*token, SessionKey::Token);
    store.synchronize();
    beginPeriod();
    return true;
}

void logout(const ViewController& page) {
    const std::string url = ServiceConfig::serviceBase() + "/logout";
    LoadLog::started(page, url, LoadLog::Kind::Submission);
    NetWorkingEngine::make(
        [](const Value& answer, const SentWith& sentWith) {
            // Sent with the session that ends here: its "U0000" ends nothing more.
            if (endIfLost(answer, sentWith)) return;
            if (!Envelope::succeeded(answer)) Log::f("logout: %@", Envelope::message(answer));
        },
        [](const NetError& error) { Log::f("logout: %@", error.describe()); })
        // It ends the session at the service: sent once, as a submission is.
        ->getString(url, NetWorkingEngine::Sends::Once);
    end();
}

void report(const std::string& url, const std::map<std::string, std::string>& form) {
    LoadLog::started(url, LoadLog::Kind::Submission);
    NetWorkingEngine::make([](const Value& answer, const SentWith& sentWith) { endIfLost(answer, sentWith); },
                           [](const NetError&) {})
        ->postGetData(url, form);
}

bool lost(const Value& answer) { return Envelope::sessionLost(answer); }

bool endIfLost(const Value& answer, const SentWith& sentWith) {
    if (!lost(answer)) return false;
    // Only the session's own request says that it is lost.
    if (sentWith && !sentWith->empty() && *sentWith == heldToken()) end();
    return true;
}

void close() {
    const std::string member = party();
    forget();
    // What was laid or shown on the window for the member goes at once.
    WindowCovers::sessionEnded();
    Application::shared().partyLeft(member);
    // Once no transition is under way, so that the stacks are the ones that stay.
    Transition::run([] { closeAll(); });
}

void end() {
    close();
    presentLogin();
}

namespace {
// The login page presented, if one is.
LoginPage* presentedLogin() {
    auto window = appWindow();
    for (auto page = window ? window->rootViewController() : nullptr; page; page = page->presentedViewController()) {
        if (page == window->rootViewController() || !isLoginPage(page)) continue;
        auto nav = std::dynamic_pointer_cast<NavigationController>(page);
        return dynamic_cast<LoginPage*>(nav ? nav->viewControllers().front().get() : page.get());
    }
    return nullptr;
}

void presentLogin(LoginHandOff handOff, std::function<void()> afterLogin) {
    Transition::run([handOff, afterLogin = std::move(afterLogin)] {
        // Several answers may say so, and a login page may be up already: one is enough.
        auto window = appWindow();
        auto top = window ? topPresented(window) : nullptr;
        if (!top || !loginFactory()) return;
        if (auto up = presentedLogin()) {
            if (afterLogin) up->setAfterLogin(afterLogin);
            return;
        }
        auto page = loginFactory()(handOff);
        if (auto login = std::dynamic_pointer_cast<LoginPage>(page); login && afterLogin) login->setAfterLogin(afterLogin);
        auto stack = NavigationController::withRoot(page);
        stack->modalTransitionStyle = ModalTransitionStyle::CoverVertical;
        top->presentViewController(stack, true);
    });
}
}  // namespace

bool loginPresented() { return presentedLogin() != nullptr; }

void presentLogin(LoginHandOff handOff) { presentLogin(handOff, nullptr); }

void pushLogin(const std::shared_ptr<NavigationController>& stack) {
    if (!stack || !loginFactory() || loginPresented()) return;
    for (auto& page : stack->viewControllers())
        if (isLoginPage(page)) return;
    auto page = loginFactory()(LoginHandOff::PurseTab);
    page->hidesBottomBarWhenPushed = true;
    stack->pushViewController(page, true);
}

bool openWithoutSession(const ViewController& page) {
    return dynamic_cast<const OpenToVisitors*>(&page) || dynamic_cast<const LoginPage*>(&page);
}

void LoginPage::handedBack() {
    auto then = std::move(afterLogin_);
    afterLogin_ = nullptr;
    if (then) Transition::run(std::move(then));
}

bool openForMember(const ViewController& page, LoginHandOff handOff, std::function<void()> open) {
    if (active() || openWithoutSession(page)) {
        open();
        return true;
    }
    // The page waits for the login: on the login page up already, else on the one presented now.
    if (auto up = presentedLogin()) {
        up->setAfterLogin(std::move(open));
        return false;
    }
    presentLogin(handOff, std::move(open));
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

namespace {
struct Probe {
    std::shared_ptr<const ViewController> page;  // held until the answer is handled, as a load's
    std::function<void(bool loggedIn)> state;
    std::string loggedOutMark;
    std::string logPrefix;
};

// Asks the user centre for the probe, through the kit's one answer path: an
// answer or a failure of a session period that ended while it was out is not
// handed on, and the probe goes again.
void askUserCentre(const std::shared_ptr<const Probe>& probe) {
    const std::string url = ServiceConfig::serviceBase() + "/userCenter";
    LoadLog::started(*probe->page, url, LoadLog::Kind::Load);
    kit::answeredThrough({
        .toNobody = [probe](kit::Ending) { askUserCentre(probe); },
        .lost =
            [probe](const Value&) {
                auto& defaults = Defaults::standard();
                defaults.setObject(probe->loggedOutMark, SessionKey::Select);
                defaults.synchronize();
            },
        .afterLost = [probe] { probe->state(false); },
        .success = [probe](const Value&) { probe->state(true); },
        .failed = [probe](const NetError& error) { Log::f("%@%@", probe->logPrefix, error.describe()); },
    })->getString(url);
}
}  // namespace

void probeLoginState(const ViewController& page, std::function<void(bool loggedIn)> state,
                     const std::string& loggedOutMark, const std::string& logPrefix) {
    askUserCentre(std::make_shared<const Probe>(Probe{page.shared_from_this(), std::move(state), loggedOutMark, logPrefix}));
}

}  // namespace Session
