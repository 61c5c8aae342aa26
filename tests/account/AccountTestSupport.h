#pragma once
// Small pieces the account page tests share.
#include <memory>
#include <functional>
#include <string>

#include "TestHost.h"
#include "components/StatusOverlay.h"
#include "foundation/RunLoop.h"
#include "uikit/TextField.h"
#include "uikit/NavigationController.h"
#include "uikit/ViewController.h"

// A page that stands for whichever page opens the page under test; counts its appearances.
class OpenerPage : public ViewController {
public:
    void viewDidLoad() override { setTitle("上一页"); }
    void viewWillAppear(bool animated) override { ++appearances; }
    int appearances = 0;
};

// Shows an opener page in a navigation controller and pushes `page` over it, as
// the pages that open the account pages do. Answers the stack.
inline std::shared_ptr<NavigationController> pushOverOpener(TestHost& host, const std::shared_ptr<ViewController>& page,
                                                            std::shared_ptr<OpenerPage> opener = nullptr) {
    if (!opener) opener = make<OpenerPage>();
    host.showPage(opener);
    auto nav = opener->navigationController();
    nav->pushViewController(page, true);
    host.settle();
    return nav;
}

// The texts of the alert on top ("" when none).
inline std::string alertMessage(TestHost& host) { return host.alert() ? host.alert()->message() : ""; }
inline std::string alertTitle(TestHost& host) { return host.alert() ? host.alert()->title() : ""; }

// After a form's GET to `path` got no answer it could read: `told` (the result not known)
// with no overlay left; once the alert is closed the form stands as newly opened:
// the next tap on "确认" sends nothing until the member typed the form again
// (`retype`), and then it sends again and tells the service's refusal `rmg`.
inline void expectToldThenSentAgain(TestHost& host, const std::string& path, const std::string& told,
                                    const std::string& refusal, const std::string& rmg,
                                    const std::function<void()>& retype) {
    EXPECT_EQ(alertMessage(host), told);
    EXPECT_FALSE(StatusOverlay::isVisible());
    host.answer("确定");
    host.service().stub("GET", path, refusal);
    host.tap("确认");
    EXPECT_EQ(host.service().count(path), 1u);
    while (host.alert()) host.answer(host.alert()->buttonTitles().back());
    retype();
    host.tap("确认");
    EXPECT_EQ(host.service().count(path), 2u);
    EXPECT_EQ(alertMessage(host), rmg);
}

// What the text field of that placeholder (or label beside it) shows.
inline std::string fieldText(TestHost& host, const std::string& field) {
    auto found = host.driver().findField(field);
    return found ? found->text() : "<no field \"" + field + "\">";
}

// Runs the app until the service holds `count` requests.
inline bool waitUntilHeld(TestHost& host, size_t count) {
    return RunLoop::main().runUntil([&] { return host.service().hanging() >= count; });
}
