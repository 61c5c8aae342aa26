#pragma once
// Registration "注册": a phone number, an SMS code (asked for with the send
// button, which then counts down), and the login password typed twice. A
// confirmed registration logs the user in at once: the token and user id of the
// answer are stored and a new four-tab root replaces the window's root on the
// purse tab, without a message.
//
// The phone-number rule guards only the code request. The registration's answer
// acts even when the user has left the page (it refers to nothing of the page).
// An answer "R0001" without a usable token stores nothing and is shown as a
// refusal. The submission sets a password: taps are ignored while it is in
// flight, and a failed transport is told to the user. A visitor's page: it
// stays when a session ends.
#include <memory>
#include <string>

#include "account/SmsCodePage.h"
#include "ui/GroupView.h"
#include "ui/Session.h"
#include "ui/Submission.h"
#include "uikit/ViewController.h"

class RegisterViewController : public ViewController, public SmsCodePage, public Session::OpenToVisitors, public FreshForm::Anew {
public:
    // Made again after an outcome not known (FreshForm.h).
    std::shared_ptr<ViewController> anew() const override;
    std::shared_ptr<GroupView> topView;     // phone number
    std::shared_ptr<GroupView> midelView;   // SMS code
    std::shared_ptr<GroupView> bottomView;  // host of the send button and the countdown label
    std::shared_ptr<GroupView> thirdView;   // login password (secure)
    std::shared_ptr<GroupView> UserView;    // login password again (secure)


    void viewDidLoad() override;
    void loadControl();
    void getNumber();
    // Eleven digits opening with 13x, 15x (not 154), 17x or 18x, nothing else.
    static bool isValidateMobile(const std::string& mobile);
    void registerUser();
    void login();
    void cancelAction();
    void fingerTapped();

    bool registering() const { return submission_.inFlight(); }

private:
    Submission submission_;

private:
    // The phone a page made anew starts with (anew()).
    std::string keptPhone_;
};
