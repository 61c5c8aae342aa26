#pragma once
// "找回交易密码": a logged-in user proves the account with the last digits of the
// identity-card number and an SMS code sent to the account's phone number, and
// sets a new transaction password in the same request.
//
// Each time the page is about to show it asks the user centre for the account
// and shows its phone number masked ("138****0000"); a text shorter than seven
// characters shows as it is, a missing one shows nothing. A refused or failed
// answer leaves the line as it was. Until an answer has named the number, the
// code button tells the transport-failure alert and asks the user centre again.
// The countdown is the shared
// SMS-code countdown, one at a time. The reset is a GET (the service's endpoint)
// with its values percent-encoded; taps are ignored while it is in flight and a
// failed transport is told to the user.
#include <memory>
#include <string>

#include "account/SmsCodePage.h"
#include "foundation/Value.h"
#include "ui/GroupView.h"
#include "ui/PageLoad.h"
#include "ui/Submission.h"
#include "uikit/AlertView.h"
#include "uikit/Label.h"
#include "uikit/ViewController.h"

class KT_ForgotPasswordViewController : public ViewController, public SmsCodePage, public AlertViewDelegate, public FreshForm::Anew {
public:
    // Made again after an outcome not known (FreshForm.h).
    std::shared_ptr<ViewController> anew() const override;
    static constexpr int kCodeButtonTag = 110;
    static constexpr int kCountdownLabelTag = 111;

    std::shared_ptr<GroupView> topView;     // identity-card tail
    std::shared_ptr<GroupView> bottomView;  // SMS code
    std::shared_ptr<GroupView> threeView;   // new transaction password (secure)
    std::shared_ptr<Label> oneLabel;        // the masked phone number
    // The last successful user-centre answer; absent until one arrives.
    Value dic;


    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void loadControll();
    void getNumber();
    void queren();
    void cancelAction();
    void fingerTapped();
    void alertViewClickedButtonAtIndex(AlertView& alert, long index) override;

    // "13800000000" -> "138****0000"; shorter texts as they are.
    static std::string maskedPhone(const std::string& phone);
    bool submitting() const { return submission_.inFlight(); }

private:
    void loadUserCentre();
    PageLoad userCentre_;
    Submission submission_;
};
