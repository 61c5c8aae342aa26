#pragma once
// Small pieces the account page tests share.
#include <memory>
#include <string>

#include "TestHost.h"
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

// What the text field of that placeholder (or label beside it) shows.
inline std::string fieldText(TestHost& host, const std::string& field) {
    auto found = host.driver().findField(field);
    return found ? found->text() : "<no field \"" + field + "\">";
}

// Runs the app until the service holds `count` requests.
inline bool waitUntilHeld(TestHost& host, size_t count) {
    return RunLoop::main().runUntil([&] { return host.service().hanging() >= count; });
}
