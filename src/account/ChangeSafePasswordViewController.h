#pragma once
// The older transaction-password page "修改交易密码" (no page opens it): the
// current password and the new one twice, sent as a form POST under a spinner,
// one at a time (a failed transport is told).
// It compares only the two new passwords (and empties both when they differ);
// a success alert's button pops the page. Its link "忘记交易密码?" opens the
// older recovery page and hands on `phoneNumber`.
#include <memory>
#include <string>

#include "ui/GroupView.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/ViewController.h"

class ChangeSafePasswordViewController : public ViewController, public AlertViewDelegate {
public:
    std::shared_ptr<GroupView> topView;     // current password
    std::shared_ptr<GroupView> midelView;   // new password
    std::shared_ptr<GroupView> bottomView;  // new password again
    // The user's phone number, set by an opener before the push.
    void setPhoneNumber(const std::string& phone) { phoneNumber = phone; }
    std::string phoneNumber;

    void viewDidLoad() override;
    void loadControl();
    void changePassword();
    void forgetPassword();
    void cancelAction();
    void fingerTapped();
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;

private:
    Submission submission_;
};
