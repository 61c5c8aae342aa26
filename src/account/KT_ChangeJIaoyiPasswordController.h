#pragma once
// "修改交易密码": the current transaction password and the new one twice. The
// page checks that all three are there, that the new ones match and that the new
// one has 8 to 20 characters, then sends both in one GET (the service's endpoint
// is a GET; the values are percent-encoded as query values). A success is
// confirmed in an alert whose button leaves the page half a second later. The
// link "忘记交易密码" opens the recovery page.
//
// Taps on "确认" are ignored while the request is in flight, and a failed
// transport is told to the user.
#include <memory>

#include "ui/GroupView.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/ViewController.h"

class KT_ChangeJIaoyiPasswordController : public ViewController, public AlertViewDelegate {
public:
    std::shared_ptr<GroupView> oneView;    // current password
    std::shared_ptr<GroupView> twoView;    // new password
    std::shared_ptr<GroupView> threeView;  // new password again

    void viewDidLoad() override;
    void loadControll();
    void queren();
    void forgotPassword();
    void cancelAction();
    void fingerTapped();
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;

    bool submitting() const { return submission_.inFlight(); }

private:
    Submission submission_;
};
