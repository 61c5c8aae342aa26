#pragma once
// Real-name verification "实名认证": the user's real name, identity-card number
// and a new transaction password go to the service in one request ("/userReal"),
// which verifies the identity and sets the transaction password together.
//
// The binding page opens it and says through `Flagstr` where the back button
// returns: "bank" to the page under the binding page (where the binding road
// started), "chongzhi" to the stack's root, anything else one page back. After a
// success, confirmed in an alert, the page stores "realName" = "1" (account
// settings then shows its guide once) and leaves one page back half a second
// later, whatever `Flagstr` says; the back button pressed meanwhile leads there
// too, so the page that opened this one stays.
//
// The submission sets a password, so taps are ignored while it is in flight and
// a failed transport is told to the user. The identity number never reaches the
// log.
#include <memory>
#include <string>

#include "ui/GroupView.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/ViewController.h"

class KT_RealNameController : public ViewController, public AlertViewDelegate, public FreshForm::Anew {
public:
    // Made again after an outcome not known (FreshForm.h).
    std::shared_ptr<ViewController> anew() const override;
    void setFlagstr(const std::string& flag) { Flagstr = flag; }
    std::string Flagstr;

    std::shared_ptr<GroupView> oneView;    // real name
    std::shared_ptr<GroupView> twoView;    // identity-card number
    std::shared_ptr<GroupView> threeView;  // new transaction password (secure)

    void viewDidLoad() override;
    void loadControll();
    void wancheng();
    void cancelAction();
    void fingerTapped();
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;

    bool submitting() const { return submission_.inFlight(); }

private:
    Submission submission_;
    // The success was confirmed: leaving goes one page back.
    bool verified_ = false;
};
