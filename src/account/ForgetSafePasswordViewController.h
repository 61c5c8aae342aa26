#pragma once
// The older transaction-password recovery "忘记交易密码" (opened only by the older
// change page): it shows the phone number handed over, proves the user with the
// login password and an SMS code (asked for without a number: the service sends
// it to the session's account), and on the service's consent opens the older
// set-transaction-password page. The code countdown is the shared one, inside
// the SMS-code row, one countdown at a time. Each request goes one at a time,
// and a failed transport is told.
#include <memory>
#include <string>

#include "account/SmsCodePage.h"
#include "ui/GroupView.h"
#include "ui/Submission.h"
#include "uikit/TableView.h"
#include "uikit/ViewController.h"

class ForgetSafePasswordViewController : public ViewController,
                                         public SmsCodePage,
                                         public TableViewDataSource,
                                         public TableViewDelegate,
                                         public FreshForm::Anew {
public:
    // Made again after an outcome not known (FreshForm.h).
    std::shared_ptr<ViewController> anew() const override;
    static constexpr int kCodeButtonTag = 105;
    static constexpr int kCountdownLabelTag = 106;

    std::shared_ptr<GroupView> topView;     // login password (secure)
    std::shared_ptr<GroupView> bottomView;  // SMS code; hosts the code button and the countdown label
    void setPhoneNumber(const std::string& phone) { phoneNumber = phone; }
    std::string phoneNumber;


    // The one-row table of the phone number, made on first use.
    std::shared_ptr<TableView> tableView();

    void viewDidLoad() override;
    void loadControl();
    void getNumber();
    void setSafeNumber();
    void cancelAction();
    void fingerTapped();

    long numberOfRowsInSection(TableView&, long section) override { return 1; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, IndexPath indexPath) override;
    double heightForHeaderInSection(TableView&, long section) override { return 0.001; }

private:
    std::shared_ptr<TableView> tableView_;
    Submission code_;
    Submission reset_;
};
