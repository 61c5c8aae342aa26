#pragma once
// The older login-password page "登录密码" (no page opens it): the current
// password and the new one twice, sent as a form POST, one at a time (a failed
// transport is told). It refuses only an empty
// current password and new passwords that differ (and then empties both new
// rows); a success alert's button returns to the root of the stack.
#include <memory>

#include "ui/GroupView.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/ViewController.h"

class SetLoginPasswordViewController : public ViewController, public AlertViewDelegate {
public:
    std::shared_ptr<GroupView> topView;     // current password
    std::shared_ptr<GroupView> midelView;   // new password
    std::shared_ptr<GroupView> bottomView;  // new password again

    void viewDidLoad() override;
    void loadControl();
    void changePassword();
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;
    void cancelAction();
    void fingerTapped();

private:
    Submission submission_;
};
