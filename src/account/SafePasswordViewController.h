#pragma once
// The older set-transaction-password page "交易密码" (opened only by older
// pages): the new transaction password typed twice, at least 8 characters, sent
// alone as a form POST, one at a time (a failed transport is told). Its back button returns to the root of the stack and
// forgets "bank" when an opener stored "bank" = 1 before opening it; otherwise it
// pops one page.
#include <memory>

#include "ui/GroupView.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/ViewController.h"

class SafePasswordViewController : public ViewController, public AlertViewDelegate {
public:
    std::shared_ptr<GroupView> topView;     // new password
    std::shared_ptr<GroupView> bottomView;  // new password again

    void viewDidLoad() override;
    void loadControl();
    void changePassword();
    void cancelAction();
    void fingerTapped();
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;

private:
    Submission submission_;
};
