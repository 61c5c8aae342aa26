#pragma once
// The one login page "登录". Pages open it with the plain initialiser, most of
// them presented as the root of a new navigation controller; the purse's own
// "登录" button pushes it onto the purse tab's stack instead.
//
// A login stores the session token and the user id, then, half a second later,
// hands the user back in one of three ways chosen by what the opener set:
//   - PushMessage "push" (push routing): the presented stack is dismissed;
//   - markString "markString" (the product detail): the page dismisses itself and
//     the detail refreshes itself when it shows again;
//   - otherwise a new four-tab root replaces the window's root, on the purse tab.
// Then a page that waited for the login (Session::openForMember) opens.
// An answer "R0001" without a usable token stores nothing and is shown as a
// failure ("登录失败,请稍后再试"); any other refusal with the service's message, a failed
// transport with the kit's alert. Taps are ignored while a login is in flight or
// being handed off. The back button dismisses the stack (push), pops the page
// when it was pushed, and otherwise dismisses the page.
#include <memory>
#include <optional>
#include <string>

#include "ui/GroupView.h"
#include "ui/Session.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/ViewController.h"

class KODULoginViewController : public ViewController, public AlertViewDelegate, public Session::LoginPage {
public:
    // "push": opened by push routing; the page then dismisses its stack instead of popping.
    void setPushMessage(const std::string& m) { PushMessage = m; }
    std::string PushMessage;
    // "markString": opened by the product detail; after a login the page only dismisses itself.
    void setMarkString(const std::string& m) { markString = m; }
    std::string markString;

    std::shared_ptr<GroupView> topView;     // phone number
    std::shared_ptr<GroupView> bottomView;  // login password (secure)

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void configurationLeftButton();
    void cancelAction();
    void loadcontrol();
    void loginAction();
    void registerAction();
    void forgetPasswordAction();
    void fingerTapped();
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override {}

    // The hand-off after a login (run 0.5 s after the answer).
    void handOff();

private:
    // Pushed onto a stack it does not root (the purse's "登录" button).
    bool isPushed() const;
    // A login that started no session: "提示" with `text`, "取消" and "确定".
    void showRefusal(const std::string& text);
    Submission submission_;
    bool handingOff_ = false;
    void restoreBarLook();
    // The bar look the page replaced on a stack it was pushed onto.
    struct BarLook { ImagePtr background; Font font; Color color; };
    std::optional<BarLook> savedBar_;
};
