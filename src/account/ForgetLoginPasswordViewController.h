#pragma once
// Login-password recovery "忘记密码": the phone number, an SMS code asked for
// with the send button (which then counts down), and "确认". The service then
// sends a temporary login password by SMS; the page tells the user so and, on
// the alert's button, returns to the login page. It checks nothing itself: the
// service's answer decides. It never handles a password and stores nothing.
//
// The recovery request recovers a password: taps are ignored while it is in
// flight, and a failed transport is told to the user. A visitor's page: it
// stays when a session ends.
#include <memory>

#include "account/SmsCodePage.h"
#include "ui/GroupView.h"
#include "ui/Session.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/ViewController.h"

class ForgetLoginPasswordViewController : public ViewController,
                                          public SmsCodePage,
                                          public AlertViewDelegate,
                                          public Session::OpenToVisitors,
                                          public FreshForm::Anew {
public:
    // Made again after an outcome not known (FreshForm.h).
    std::shared_ptr<ViewController> anew() const override;
    std::shared_ptr<GroupView> topView;     // phone number
    std::shared_ptr<GroupView> bottomView;  // SMS code
    std::shared_ptr<GroupView> midelView;   // host of the send button and the countdown label


    void viewDidLoad() override;
    void loadControl();
    void getNumber();
    void changeSetLoginPassword();
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;
    void cancelAction();
    void fingerTapped();

    bool submitting() const { return submission_.inFlight(); }

private:
    Submission submission_;
};
