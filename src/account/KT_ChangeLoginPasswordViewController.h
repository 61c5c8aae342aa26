#pragma once
// "修改登录密码": the current login password and the new one twice. The page
// checks that all three are there, that the new ones match and that the new one
// has 8 to 20 characters, then sends both passwords in one GET (the service's
// endpoint is a GET; the values are percent-encoded as query values). A success
// is confirmed in an alert whose button leaves the page half a second later; the
// session goes on unchanged.
//
// Taps on "确认" are ignored while the request is in flight, and a failed
// transport is told to the user.
#include <memory>

#include "ui/GroupView.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/ViewController.h"

class KT_ChangeLoginPasswordViewController : public ViewController, public AlertViewDelegate {
public:
    std::shared_ptr<GroupView> oneView;    // current password
    std::shared_ptr<GroupView> twoView;    // new password
    std::shared_ptr<GroupView> threeView;  // new password again

    void viewDidLoad() override;
    void loadControll();
    void sure();
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;
    void cancelAction();
    void fingerTapped();

    bool submitting() const { return submission_.inFlight(); }

private:
    Submission submission_;
};
